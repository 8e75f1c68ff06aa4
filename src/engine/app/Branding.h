#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What names the program and its maker on screen and in mails: the version text, the maker's
// web addresses and mail addresses, and the few fixed lines around them. The addresses are
// preferences with built-in defaults, so that a packager can point them elsewhere without a
// rebuild; a stored value that is not a usable address is ignored.
namespace vesmor::Branding {

// Preference keys of the addresses.
inline constexpr const char* websiteKey = "brandingWebsiteURL";
inline constexpr const char* guideKey = "brandingGuideURL";
inline constexpr const char* contactMailKey = "brandingContactMail";
inline constexpr const char* bugReportMailKey = "brandingBugReportMail";
inline constexpr const char* supportMailKey = "brandingSupportMail";

// "0.9.0.6": shown by the About and splash windows and written into bug reports.
QString version();

// The maker's name, as the Help menu's "… Website" item and the texts below show it.
QString makerName();

// The maker's web site ("https://vesmor.app/" unless set otherwise); always an http or https
// address with a host.
QUrl websiteURL();
// The user guide page on that site ("https://vesmor.app/guide/").
QUrl guideURL();
// The web site's host as the footer and splash window show it ("vesmor.app").
QString webDomain();

// Mail addresses ("hello@", "bugs@" and "support@" the product's domain unless set otherwise).
QString contactMail();
QString bugReportMail();
QString supportMail();
// "mailto:" and the contact address; nothing when that does not form a link.
std::optional<QUrl> contactMailURL();

// Fixed lines of the About window, the splash window and the sidebar footer.
QString tagline();
QString legalNotice();
QString rightsLine();
QString footerLabel();
// "Visit " and the web domain: the footer's tooltip.
QString footerToolTip();
// The footer read as one element: its label, ". " and the rights line.
QString footerAccessibleLabel();
// The splash card read as one element: the footer's label, ", version " and the version.
QString splashAccessibleLabel();

} // namespace vesmor::Branding
