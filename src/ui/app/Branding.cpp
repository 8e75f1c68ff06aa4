/*
 * Supplies the fixed names, addresses and lines of text that identify the program and its maker.
 */
#include "app/Branding.h"

namespace vesmor::Branding {

QString versionText()
{
    // The version is a string literal defined by the build.
    return QStringLiteral(VESMOR_VERSION);
}

QUrl websiteURL()
{
    // Parsed on the first call, then shared by later ones.
    static const QUrl url(QStringLiteral("https://kelmarrow.com/"));
    return url;
}

QUrl guideURL()
{
    static const QUrl url(QStringLiteral("https://kelmarrow.com/vesmor/guide/"));
    return url;
}

QString webDomain()
{
    return QStringLiteral("kelmarrow.com");
}

QString makerName()
{
    return QStringLiteral("Kelmarrow");
}

QString footerLabel()
{
    return QStringLiteral("Vesmor by Kelmarrow");
}

QString rightsLine()
{
    return QStringLiteral("© Kelmarrow. All rights reserved.");
}

} // namespace vesmor::Branding
