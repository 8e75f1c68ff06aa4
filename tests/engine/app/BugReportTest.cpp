/*
 * Checks how a bug report or support mail is put together. Raw system texts gathered in a
 * SystemSources are turned into a computer model, processor name and memory size, those into three
 * lines of details, and the details into a mail draft. The draft is then offered either as a
 * mailto link or as text for the clipboard. Most tests pass in fixed sources, so the results do
 * not depend on the machine; one reads the real system and checks only the shape of the answer.
 */
#include "app/Branding.h"
#include "app/BugReport.h"
#include "prefs/AppSettings.h"
#include "support/ScratchSettings.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vesmor;
using namespace vesmor::BugReport;

namespace {

// The shift is done on a 64-bit value, so products such as 16 * GiB stay in 64 bits as well.
constexpr quint64 GiB = quint64(1) << 30;

// The two processors have different model names on purpose: the expected name is the first one, so
// a reader that kept the last match would fail.
const char* cpuinfoX86 = "processor\t: 0\n"
                         "vendor_id\t: GenuineIntel\n"
                         "model name\t: 11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n"
                         "flags\t\t: fpu vme\n\n"
                         "processor\t: 1\n"
                         "model name\t: Another Model\n";

// There is no "model name" line here, which forces the processor name to fall back to the
// architecture.
const char* cpuinfoArm = "processor\t: 0\n"
                         "BogoMIPS\t: 108.00\n"
                         "CPU implementer\t: 0x41\n"
                         "CPU part\t: 0xd08\n";

// A complete set of sources that tests copy and then alter field by field. The vendor and product
// end in a newline, which must not reach the model name. The build is left unset, which the
// details report as a development run.
SystemSources laptop()
{
    SystemSources sources;
    sources.osName = "Debian GNU/Linux 12 (bookworm)";
    sources.cpuArchitecture = "x86_64";
    sources.dmiVendor = "LENOVO\n";
    sources.dmiProduct = "20XWCTO1WW\n";
    sources.cpuinfo = cpuinfoX86;
    sources.physicalBytes = 16 * GiB;
    return sources;
}

} // namespace

TEST(BugReportEncoding, OnlyUnreservedCharactersStayAsTheyAre)
{
    // Encoding works on UTF-8 bytes, not characters: "é" is the two bytes C3 A9 and becomes
    // "%C3%A9". Line breaks are encoded as they stand, so "\n" gives "%0A" and is not widened to
    // "%0D%0A".
    const struct {
        const char* text;
        const char* encoded;
    } table[] = {
        {"AZaz09", "AZaz09"},
        {"-._~", "-._~"},
        {" ", "%20"},
        {"\n", "%0A"},
        {"\r\n", "%0D%0A"},
        {"\t", "%09"},
        {"(", "%28"},
        {")", "%29"},
        {":", "%3A"},
        {"&", "%26"},
        {"=", "%3D"},
        {"?", "%3F"},
        {"#", "%23"},
        {"%", "%25"},
        {"+", "%2B"},
        {"/", "%2F"},
        {"@", "%40"},
        {",", "%2C"},
        {";", "%3B"},
        {"!*'", "%21%2A%27"},
        {"\"<>", "%22%3C%3E"},
        {"é", "%C3%A9"},
        {"€", "%E2%82%AC"},
        {"—", "%E2%80%94"},
        {"😀", "%F0%9F%98%80"},
        {"version 0.9.0.6", "version%200.9.0.6"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(percentEncoded(QString::fromUtf8(row.text)), QString::fromLatin1(row.encoded));
    }
}

TEST(BugReportMemory, RoundsToTheNearestGibibyteHalvesUp)
{
    // The last row is the largest 64-bit value. Adding half a gibibyte before dividing would wrap
    // round to a tiny number, so the rounding has to avoid that sum; the right answer is 2^34. In
    // the MemTotal row, 16318040 KiB is about 15.56 GiB and rounds up to 16.
    const struct {
        quint64 bytes;
        quint64 gigabytes;
    } table[] = {
        {17179869184ull, 16},
        {25769803776ull, 24},
        {1610612736ull, 2}, // 1.5 GiB
        {GiB + GiB / 2 - 1, 1},
        {GiB / 2, 1},
        {GiB / 2 - 1, 0},
        {0, 0},
        {16318040ull * 1024, 16}, // a typical MemTotal of a 16 GB machine
        {~quint64(0), (~quint64(0) >> 30) + 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(roundedGigabytes(row.bytes), row.gigabytes);
    }
}

TEST(BugReportDetails, ReadsEachSource)
{
    // The same object is changed step by step below, so each check also depends on the fields set
    // before it.
    SystemSources sources = laptop();
    EXPECT_EQ(computerModel(sources), "LENOVO 20XWCTO1WW");
    EXPECT_EQ(processorName(sources), "11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz");

    // Makers that repeat their name in the product name are not named twice.
    sources.dmiVendor = "Dell Inc.";
    sources.dmiProduct = "Dell Inc. XPS 13";
    EXPECT_EQ(computerModel(sources), "Dell Inc. XPS 13");
    sources.dmiProduct = "";
    EXPECT_EQ(computerModel(sources), "Dell Inc.");
    sources.dmiVendor = "";
    EXPECT_EQ(computerModel(sources), "unknown");

    // Many ARM kernels name no model.
    sources.cpuinfo = cpuinfoArm;
    // With no model in cpuinfo the architecture stands in, and only when that is empty too does
    // the name become "unknown".
    sources.cpuArchitecture = "arm64";
    EXPECT_EQ(processorName(sources), "arm64");
    sources.cpuArchitecture = "";
    EXPECT_EQ(processorName(sources), "unknown");
}

TEST(BugReportDetails, MemoryFromMeminfoWhenSysconfGivesNothing)
{
    SystemSources sources = laptop();
    // Clearing the direct figure makes the meminfo text the source. Its number is in units of 1024
    // bytes, hence the factor in the expected value.
    sources.physicalBytes.reset();
    sources.meminfo = "MemTotal:       16318040 kB\nMemFree:         1000000 kB\n";
    EXPECT_EQ(memoryBytes(sources), 16318040ull * 1024);

    // In turn: no text, no number, another unit, no MemTotal line, and a total of zero. Each must
    // give no value, so that the report says "unknown memory" and not a wrong size.
    for (const char* broken :
        {"", "MemTotal: lots kB\n", "MemTotal: 1024 MB\n", "MemFree: 5 kB\n", "MemTotal: 0 kB"}) {
        SCOPED_TRACE(broken);
        sources.meminfo = broken;
        EXPECT_EQ(memoryBytes(sources), std::nullopt);
    }
    // The sources still hold the last broken text from the loop, with a total of zero.
    EXPECT_TRUE(systemDetails(sources).endsWith(", unknown memory"));
}

TEST(BugReportDetails, ThreeLinesLabelledForLinux)
{
    SystemSources sources = laptop();
    EXPECT_EQ(systemDetails(sources),
        "Vesmor: version 0.9.0.6 (build development run)\n"
        "Linux: Debian GNU/Linux 12 (bookworm)\n"
        "Computer: LENOVO 20XWCTO1WW, 11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz, 16 GB memory");

    // Starting from empty sources shows that each missing part is named as unknown while the three
    // lines and their order stay the same.
    sources = SystemSources();
    sources.build = "412";
    EXPECT_EQ(systemDetails(sources),
        "Vesmor: version 0.9.0.6 (build 412)\n"
        "Linux: unknown\n"
        "Computer: unknown, unknown, unknown memory");
}

TEST(BugReportDetails, ThisComputerCanBeDescribed)
{
    // The values differ from machine to machine, so only the labels and line count are checked.
    // The ending " GB memory" does require that the memory size can be read where the test runs,
    // since "unknown memory" would not match.
    const QString details = systemDetails(readSystemSources());
    const QStringList lines = details.split('\n');
    // The lines are indexed below, so the test must stop here if the count is wrong.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Vesmor: version 0.9.0.6 (build "));
    EXPECT_TRUE(lines[1].startsWith("Linux: "));
    EXPECT_TRUE(lines[2].startsWith("Computer: "));
    EXPECT_TRUE(lines[2].endsWith(" GB memory")) << lines[2].toStdString();
}

class BugReportMail : public ::testing::Test {
protected:
    // The mail addresses are read from the preferences, so the drafts depend on these settings
    // too.
    test::ScratchSettings settings;
};

TEST_F(BugReportMail, BugReportTexts)
{
    const MailDraft mail = bugReportMail(laptop());
    EXPECT_EQ(mail.address, "bugs@vesmor.app");
    EXPECT_EQ(mail.subject, "Vesmor bug report (version 0.9.0.6)");
    EXPECT_EQ(mail.body,
        "What went wrong:\n\n\nWhat you expected to happen:\n\n\nWhat you did just before it happened:\n\n\n"
        "----- Details (please leave these in) -----\n"
            + systemDetails(laptop())
            + "\n\nPlease do not attach your Vesmor data file unless asked to. It holds your financial "
              "records.");
    EXPECT_EQ(mail.alertTitle, "Vesmor couldn't open your email app");
    EXPECT_EQ(mail.alertText,
        "A bug report with your details is on the clipboard. Paste it into a new email to bugs@vesmor.app.");
    // The clipboard text repeats address and subject above the body, because pasting it is the
    // user's way on when no mail program opens.
    EXPECT_EQ(mail.clipboardText(),
        "To: bugs@vesmor.app\nSubject: Vesmor bug report (version 0.9.0.6)\n\n" + mail.body);
}

TEST_F(BugReportMail, SupportTexts)
{
    const MailDraft mail = supportMail(laptop());
    EXPECT_EQ(mail.address, "support@vesmor.app");
    EXPECT_EQ(mail.subject, "Vesmor support (version 0.9.0.6)");
    // The two leading line breaks leave room for the user's message above the details. Unlike the
    // bug report, this body asks no questions and has no closing note on the data file.
    EXPECT_EQ(mail.body, "\n\n----- Details (please leave these in) -----\n" + systemDetails(laptop()));
    EXPECT_EQ(mail.alertText,
        "Your message details are on the clipboard. Paste them into a new email to support@vesmor.app.");
    EXPECT_TRUE(mail.clipboardText().startsWith(
        "To: support@vesmor.app\nSubject: Vesmor support (version 0.9.0.6)\n\n"));
}

TEST_F(BugReportMail, TheLinkCarriesEveryCharacterEncoded)
{
    // Brackets, colons and line breaks in the subject and body are all encoded, while the "@" of
    // the address stays readable because it is part of the link's own structure.
    const MailDraft mail = bugReportMail(laptop());
    const QString text = mail.mailtoText();
    EXPECT_TRUE(
        text.startsWith("mailto:bugs@vesmor.app?subject=Vesmor%20bug%20report%20%28version%200.9.0.6%29"
                        "&body=What%20went%20wrong%3A%0A%0A%0AWhat%20you%20expected"));
    EXPECT_TRUE(text.endsWith("It%20holds%20your%20financial%20records."));
    EXPECT_FALSE(text.contains(' '));
    EXPECT_FALSE(text.contains('\n'));

    // The link keeps exactly that encoding and gives the texts back whole.
    const std::optional<QUrl> url = mail.mailtoURL();
    ASSERT_TRUE(url.has_value());
    // Going through QUrl must not rewrite the encoding, for example by turning "%28" back into a
    // bracket.
    EXPECT_EQ(QString::fromLatin1(url->toEncoded()), text);
    EXPECT_EQ(url->scheme(), "mailto");
    EXPECT_EQ(url->path(), "bugs@vesmor.app");
    const QUrlQuery query(*url);
    // Full decoding is asked for because the default form may leave some sequences
    // percent-encoded, and the comparison with the plain text would then fail.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), mail.subject);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), mail.body);
}

TEST_F(BugReportMail, TrickyDetailsSurviveTheLink)
{
    SystemSources sources = laptop();
    // Texts of the system that would end the body early or add a header if left as they are.
    sources.osName = "Linux & Co. (test) body=x?cc=evil@example.org #1 100%";
    // Accented letters, Chinese characters and an emoji take two, three and four bytes in UTF-8,
    // so each length goes through the link and back.
    sources.dmiProduct = "Café Modèle 漢字 😀";
    const MailDraft mail = supportMail(sources);
    const std::optional<QUrl> url = mail.mailtoURL();
    ASSERT_TRUE(url.has_value());
    const QUrlQuery query(*url);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), mail.body);
    EXPECT_FALSE(query.hasQueryItem("cc"));
    // Exactly the subject and the body are left, so no "&" in the system texts has split off
    // another item.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST_F(BugReportMail, AddressesComeFromTheBrandingPreferences)
{
    // A changed preference must reach the draft's address, its link and the alert text alike,
    // since all three name the recipient.
    AppSettings::setValue(Branding::bugReportMailKey, "reports@example.org");
    AppSettings::setValue(Branding::supportMailKey, "help@example.org");
    EXPECT_EQ(bugReportMail(laptop()).address, "reports@example.org");
    EXPECT_TRUE(bugReportMail(laptop()).mailtoText().startsWith("mailto:reports@example.org?subject="));
    EXPECT_EQ(supportMail(laptop()).address, "help@example.org");
    EXPECT_TRUE(supportMail(laptop()).alertText.endsWith("help@example.org."));
}
