#include "import/BankFileReader.h"

#include "core/UserError.h"

#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// About 2.5 MB of text, so that the file is read in several pieces, with characters of two,
// three and four bytes in UTF-8 all along it, some of them across the cuts between pieces.
QString longText()
{
    QString line = QString::fromUtf8("<NAME>CAFÉ € 4,20 “x” ");
    QString text;
    for (int i = 0; text.size() < 2'500'000; ++i)
        text += line + QString::number(i) + QLatin1StringView(i % 3 ? "\r\n" : "\n");
    return text;
}

} // namespace

TEST(BankFileReader, ThePiecesOfAFileJoinToItsWholeText)
{
    const QString text = longText();
    QByteArray utf16 = "\xFF\xFE";
    utf16 += QStringEncoder(QStringConverter::Utf16LE).encode(text);
    // É as one byte; € and the quotes, which have no Latin-1 form, become the euro sign's 0x80.
    const QByteArray windows1252 = text.toLatin1().replace('?', '\x80');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8", text.toUtf8()},
        {"utf8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"windows-1252", windows1252},
        {"utf16", utf16},
        // UTF-8 up to a bad byte near the end, after a 0x81 that is part of a character.
        {"repaired", text.toUtf8() + "\xC3\x81 \xFF"},
        {"empty", ""},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name) + ".ofx");
        test::writeFile(path, c.bytes);
        const QByteArray expected = BankFileText::decode(c.bytes);
        BankFileReader file(path);
        QByteArray joined;
        int pieces = 0;
        file.readText([&](QByteArrayView piece) {
            joined += piece;
            ++pieces;
        });
        EXPECT_EQ(joined, expected) << c.name;
        EXPECT_EQ(file.text(), expected) << c.name;
        const QByteArray head = file.head();
        EXPECT_TRUE(expected.startsWith(head)) << c.name;
        EXPECT_GE(head.size(), std::min<qsizetype>(16000, expected.size())) << c.name;
        if (c.name == std::string("utf8")) {
            EXPECT_GT(pieces, 1) << "read in pieces";
        }
    }
}

TEST(BankFileReader, AFileThatCannotBeReadSaysSo)
{
    QTemporaryDir folder;
    try {
        BankFileReader file(folder.filePath("missing.ofx"));
        ADD_FAILURE();
    } catch (const UserError& error) {
        EXPECT_EQ(error.message(), "Could not read “missing.ofx”. No such file or directory");
    }
}

TEST(BankFileReader, AMarkIsLookedForInTheBytesAcrossPieces)
{
    // The pieces are 1 MiB: the mark is put across the first cut, and after it.
    const QByteArray filler((1 << 20) - 2, 'x');
    QByteArray utf16 = "\xFF\xFE";
    utf16 += QStringEncoder(QStringConverter::Utf16LE).encode(QStringLiteral("no mark here"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool mayHold;
    } cases[] = {
        {"across the cut", filler + "<oFx>", true},
        {"after the cut", filler + "yyyy\xFF<OFX>", true},
        {"at the start", "<OFX>", true},
        {"binary", filler + "\x81\xFF<OF X>", false},
        {"cut short", filler + "<OF", false},
        {"empty", "", false},
        {"utf16 cannot be told by its bytes", utf16, true},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("f.ofx"));
        test::writeFile(path, c.bytes);
        BankFileReader file(path);
        EXPECT_EQ(file.mayHold("<OFX>"), c.mayHold) << c.name;
    }
}
