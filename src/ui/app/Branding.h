#pragma once

#include <QString>
#include <QUrl>

// What identifies the program and its maker on screen.
namespace vesmor::Branding {

// "0.9.0.6": shown by the About window and written into support mails.
QString versionText();
QUrl websiteURL();
QUrl guideURL();
// The maker's web domain as shown to the user.
QString webDomain();
QString makerName();
// The footer's first line, naming the program and its maker.
QString footerLabel();
QString rightsLine();

} // namespace vesmor::Branding
