#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The bug-report and support mails: subject, body with a block of system details, the mailto
// link that hands them to the user's mail program, and the text and alert for the clipboard
// when no mail program takes the link. Nothing is sent by the program itself.
namespace vesmor::BugReport {

// What the details block is made from, as read from the system. Kept raw so that the reading
// of each source can be checked with made-up contents.
struct SystemSources {
    QString build; // empty: a development run
    QString osName; // QSysInfo::prettyProductName()
    QString cpuArchitecture; // QSysInfo::currentCpuArchitecture(), when cpuinfo names no model
    QString dmiVendor; // /sys/class/dmi/id/sys_vendor
    QString dmiProduct; // /sys/class/dmi/id/product_name
    QString cpuinfo; // /proc/cpuinfo
    std::optional<quint64> physicalBytes; // sysconf: physical pages × page size
    QString meminfo; // /proc/meminfo, read when sysconf gives nothing
};

// The sources of this computer.
SystemSources readSystemSources();

// The three lines of the details block, without a line feed at the end:
//   Vesmor: version 0.9.0.6 (build development run)
//   Linux: Debian GNU/Linux 12 (bookworm)
//   Computer: LENOVO 20XW, Intel(R) Core(TM) i7-1165G7 @ 2.80GHz, 16 GB memory
// A source that cannot be read reads "unknown".
QString systemDetails(const SystemSources& sources);

// The computer's maker and model; "unknown" without DMI data.
QString computerModel(const SystemSources& sources);
// The first "model name" of cpuinfo, else the architecture, else "unknown".
QString processorName(const SystemSources& sources);
// Physical memory in bytes: sysconf's figure, else MemTotal of meminfo.
std::optional<quint64> memoryBytes(const SystemSources& sources);
// Bytes in GiB rounded to the nearest whole number, halves up: 1.5 GiB gives 2.
quint64 roundedGigabytes(quint64 bytes);

// Percent-encodes everything except A–Z, a–z, 0–9 and "-._~", as the bytes of its UTF-8 form.
QString percentEncoded(const QString& text);

// One prepared mail.
struct MailDraft {
    QString address;
    QString subject;
    QString body;
    // The alert shown when the text went to the clipboard instead.
    QString alertTitle;
    QString alertText;

    // "mailto:" + address + "?subject=" + encoded subject + "&body=" + encoded body.
    QString mailtoText() const;
    // The same as a link; nothing when it does not form one.
    std::optional<QUrl> mailtoURL() const;
    // "To: " + address, "Subject: " + subject, an empty line and the body.
    QString clipboardText() const;

    bool operator==(const MailDraft&) const = default;
};

// "Report a Bug…" and "Contact Support…", addressed as the branding preferences say.
MailDraft bugReportMail(const SystemSources& sources);
MailDraft supportMail(const SystemSources& sources);

} // namespace vesmor::BugReport
