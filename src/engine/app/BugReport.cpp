/*
 * Gathers facts about the computer and turns them into prepared mail drafts. Reading and
 * formatting are kept apart: readSystemSources reads the system once and returns raw text, and the
 * functions after it work from that SystemSources value without opening files themselves.
 * systemDetails joins the results of the model, processor and memory helpers into one block, and
 * the two draft builders put that block into a mail body. A MailDraft then renders itself either
 * as a mailto link or as plain clipboard text.
 */
#include "app/BugReport.h"

#include "app/Branding.h"

#include <QFile>
#include <QSysInfo>

#include <unistd.h>

namespace vesmor::BugReport {

namespace {

const QString unknown = QStringLiteral("unknown");
const QString detailsHeading = QStringLiteral("----- Details (please leave these in) -----\n");

// Gives an empty string both for a file that cannot be opened and for an empty one; the callers
// treat the two alike.
QString readSmallFile(const QString& path)
{
    QFile file(path);
    // /proc and /sys files report no size, so they are read to their end.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::optional<quint64> sysconfMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, so the signs are checked before the casts, which would turn
    // -1 into a huge unsigned number.
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    return quint64(pages) * quint64(pageSize);
}

// The value of the first "name : value" line of a /proc file whose name is `name`.
std::optional<QString> procField(const QString& text, QLatin1String name)
{
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Cutting at the first colon keeps later colons in the value, and trimming drops the
        // padding around both halves. The name must match in full and in case.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || line.left(colon).trimmed() != name)
            continue;
        return line.mid(colon + 1).trimmed().toString();
    }
    return std::nullopt;
}

QString orUnknown(const QString& text)
{
    return text.isEmpty() ? unknown : text;
}

} // namespace

SystemSources readSystemSources()
{
    // Without a build text compiled in, build stays empty and systemDetails prints "development
    // run".
    SystemSources sources;
#ifdef VESMOR_BUILD
    sources.build = QStringLiteral(VESMOR_BUILD);
#endif
    sources.osName = QSysInfo::prettyProductName();
    sources.cpuArchitecture = QSysInfo::currentCpuArchitecture();
    sources.dmiVendor = readSmallFile(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    sources.dmiProduct = readSmallFile(QStringLiteral("/sys/class/dmi/id/product_name"));
    sources.cpuinfo = readSmallFile(QStringLiteral("/proc/cpuinfo"));
    sources.physicalBytes = sysconfMemory();
    if (!sources.physicalBytes)
        sources.meminfo = readSmallFile(QStringLiteral("/proc/meminfo"));
    return sources;
}

QString computerModel(const SystemSources& sources)
{
    // The sysfs texts end in a line feed, which would otherwise split the "Computer:" line.
    const QString vendor = sources.dmiVendor.trimmed();
    const QString product = sources.dmiProduct.trimmed();
    if (product.isEmpty())
        return orUnknown(vendor);
    // Some makers repeat their name in the product name.
    if (vendor.isEmpty() || product.startsWith(vendor, Qt::CaseInsensitive))
        return product;
    // Vendor "ACME" with product "Model 5" gives "ACME Model 5", while product "Acme Model 5" was
    // already returned alone above.
    return vendor + QLatin1Char(' ') + product;
}

QString processorName(const SystemSources& sources)
{
    const std::optional<QString> model = procField(sources.cpuinfo, QLatin1String("model name"));
    // procField stops at the first matching line even when its value is empty, so emptiness is
    // checked separately.
    if (model && !model->isEmpty())
        return *model;
    return orUnknown(sources.cpuArchitecture.trimmed());
}

std::optional<quint64> memoryBytes(const SystemSources& sources)
{
    // A zero counts as no figure, so meminfo gets its turn.
    if (sources.physicalBytes && *sources.physicalBytes > 0)
        return sources.physicalBytes;
    // "MemTotal:       16318040 kB"
    const std::optional<QString> total = procField(sources.meminfo, QLatin1String("MemTotal"));
    if (!total)
        return std::nullopt;
    // Skipping empty parts makes the number and the unit the first two entries however wide the
    // padding is. value() gives an empty string for a missing entry, which then fails the check
    // below.
    const QStringList parts = total->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const quint64 kibibytes = parts.value(0).toULongLong(&ok);
    // The upper bound is the largest count that still fits in 64 bits after multiplying by 1024.
    // 16318040 kB passes and gives 16709672960 bytes.
    if (!ok || kibibytes == 0 || parts.value(1) != QLatin1String("kB") || kibibytes > (~quint64(0) >> 10))
        return std::nullopt;
    return kibibytes * 1024;
}

quint64 roundedGigabytes(quint64 bytes)
{
    constexpr quint64 gibibyte = quint64(1) << 30;
    // Rounding by the remainder avoids adding half a unit to bytes, which could overflow near the
    // top of the range. 16709672960 bytes hold 15 whole GiB with 603545600 left over, more than
    // half of 1073741824, so the result is 16.
    return bytes / gibibyte + (bytes % gibibyte >= gibibyte / 2 ? 1 : 0);
}

QString systemDetails(const SystemSources& sources)
{
    const QString build = sources.build.isEmpty() ? QStringLiteral("development run") : sources.build;
    const std::optional<quint64> memory = memoryBytes(sources);
    const QString memoryText = memory
        ? QString::number(roundedGigabytes(*memory)) + QStringLiteral(" GB memory")
        : QStringLiteral("unknown memory");
    return QStringLiteral("Vesmor: version ") + Branding::version() + QStringLiteral(" (build ") + build
        + QStringLiteral(")\n") + QStringLiteral("Linux: ") + orUnknown(sources.osName.trimmed())
        + QStringLiteral("\n") + QStringLiteral("Computer: ") + computerModel(sources) + QStringLiteral(", ")
        + processorName(sources) + QStringLiteral(", ") + memoryText;
}

// A space becomes %20, a line feed %0A and "é" %C3%A9. Encoding "&" and "#" matters most: left as
// they are, they would end the subject or body early in a mailto link.
QString percentEncoded(const QString& text)
{
    // Qt leaves exactly the unreserved characters of RFC 3986 as they are.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString MailDraft::mailtoText() const
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + percentEncoded(subject)
        + QStringLiteral("&body=") + percentEncoded(body);
}

std::optional<QUrl> MailDraft::mailtoURL() const
{
    // Strict parsing rejects a malformed link instead of repairing it.
    const QUrl url = QUrl::fromEncoded(mailtoText().toLatin1(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString MailDraft::clipboardText() const
{
    return QStringLiteral("To: ") + address + QStringLiteral("\nSubject: ") + subject + QStringLiteral("\n\n")
        + body;
}

MailDraft bugReportMail(const SystemSources& sources)
{
    MailDraft mail;
    mail.address = Branding::bugReportMail();
    mail.subject = QStringLiteral("Vesmor bug report (version ") + Branding::version() + QLatin1Char(')');
    // The empty lines leave room to type under each question. detailsHeading ends in a line feed,
    // so the details start on a line of their own.
    mail.body = QStringLiteral("What went wrong:\n\n\nWhat you expected to happen:\n\n\n"
                               "What you did just before it happened:\n\n\n")
        + detailsHeading + systemDetails(sources)
        + QStringLiteral("\n\nPlease do not attach your Vesmor data file unless asked to. "
                         "It holds your financial records.");
    mail.alertTitle = QStringLiteral("Vesmor couldn't open your email app");
    mail.alertText = QStringLiteral("A bug report with your details is on the clipboard. "
                                    "Paste it into a new email to ")
        + mail.address + QLatin1Char('.');
    return mail;
}

MailDraft supportMail(const SystemSources& sources)
{
    MailDraft mail;
    mail.address = Branding::supportMail();
    mail.subject = QStringLiteral("Vesmor support (version ") + Branding::version() + QLatin1Char(')');
    // Two line feeds leave room above the heading for the user's own message.
    mail.body = QStringLiteral("\n\n") + detailsHeading + systemDetails(sources);
    mail.alertTitle = QStringLiteral("Vesmor couldn't open your email app");
    mail.alertText
        = QStringLiteral("Your message details are on the clipboard. Paste them into a new email to ")
        + mail.address + QLatin1Char('.');
    return mail;
}

} // namespace vesmor::BugReport
