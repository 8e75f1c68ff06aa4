/*
 * Supplies the program's version, addresses and fixed texts. Each address getter asks AppSettings
 * on every call, checks what it finds and falls back to the built-in default when the value is
 * absent or fails the check. The composed lines call the other getters, so a changed web address
 * also reaches the domain and the tooltip.
 */
#include "app/Branding.h"

#include "prefs/AppSettings.h"

#include <QRegularExpression>

namespace vesmor::Branding {

namespace {

// The product's own domain: mail sent there reaches the people who make the program.
const QString defaultWebsite = QStringLiteral("https://vesmor.app/");
const QString defaultGuide = QStringLiteral("https://vesmor.app/guide/");
const QString defaultContactMail = QStringLiteral("hello@vesmor.app");
const QString defaultBugReportMail = QStringLiteral("bugs@vesmor.app");
const QString defaultSupportMail = QStringLiteral("support@vesmor.app");

std::optional<QUrl> webAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Text without a scheme, such as a bare domain, parses as a relative path and has no host, so
    // it is refused here.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // QUrl gives the scheme in lower case, so one typed in capitals passes too.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return std::nullopt;
    return url;
}

QUrl webPreference(const char* key, const QString& fallback)
{
    if (const std::optional<QString> stored = AppSettings::textValue(QString::fromLatin1(key))) {
        // Trimmed first because strict parsing does not forgive stray blanks.
        if (const std::optional<QUrl> url = webAddress(stored->trimmed()))
            return *url;
    }
    return QUrl(fallback, QUrl::StrictMode);
}

// The address goes into mailto links unencoded, so only plain addresses are taken: anything
// with "?", "&", "%", blanks or a second "@" could add headers or recipients of its own.
bool isPlainMailAddress(const QString& text)
{
    // Built once and reused. The last group needs at least one dot in the domain, so a bare host
    // name after the "@" does not match.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return plain.match(text).hasMatch();
}

QString mailPreference(const char* key, const QString& fallback)
{
    if (const std::optional<QString> stored = AppSettings::textValue(QString::fromLatin1(key))) {
        const QString address = stored->trimmed();
        if (isPlainMailAddress(address))
            return address;
    }
    // Reached both when nothing is stored and when the stored text is refused, so callers cannot
    // tell the two apart.
    return fallback;
}

} // namespace

QString version()
{
    // VESMOR_VERSION must expand to a quoted string, since QStringLiteral accepts only a literal.
    return QStringLiteral(VESMOR_VERSION);
}

QString makerName()
{
    return QStringLiteral("Kelmarrow");
}

QUrl websiteURL()
{
    return webPreference(websiteKey, defaultWebsite);
}

QUrl guideURL()
{
    return webPreference(guideKey, defaultGuide);
}

QString webDomain()
{
    // Only the host is taken: a port or path in a configured address does not show.
    return websiteURL().host();
}

QString contactMail()
{
    return mailPreference(contactMailKey, defaultContactMail);
}

QString bugReportMail()
{
    return mailPreference(bugReportMailKey, defaultBugReportMail);
}

QString supportMail()
{
    return mailPreference(supportMailKey, defaultSupportMail);
}

std::optional<QUrl> contactMailURL()
{
    // contactMail() returns either a plain address or the default, so nothing needs
    // percent-encoding before it is joined to the scheme.
    const QUrl url(QStringLiteral("mailto:") + contactMail(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString tagline()
{
    return QStringLiteral("Personal and household finances, kept in a file of your own.");
}

QString legalNotice()
{
    return QStringLiteral("Vesmor is made by ") + makerName()
        + QStringLiteral(". It is provided as is, without warranty of any kind.");
}

QString rightsLine()
{
    return QStringLiteral("© ") + makerName() + QStringLiteral(". All rights reserved.");
}

QString footerLabel()
{
    return QStringLiteral("Vesmor by ") + makerName();
}

QString footerToolTip()
{
    return QStringLiteral("Visit ") + webDomain();
}

QString footerAccessibleLabel()
{
    return footerLabel() + QStringLiteral(". ") + rightsLine();
}

QString splashAccessibleLabel()
{
    return footerLabel() + QStringLiteral(", version ") + version();
}

} // namespace vesmor::Branding
