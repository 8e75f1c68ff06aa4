#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesmor {

// The real-estate sites whose estimates a property keeps, in the order they are shown.
enum class HomeSource { zillow, redfin, realtor, remax, compass, homes };

// Where the sites and the services behind the page lookups live. The addresses are settings
// (keys below), so a moved service needs no new release; every default is HTTPS.
struct HomeSites {
    QString search = QStringLiteral("https://www.google.com");
    QString zillow = QStringLiteral("https://www.zillow.com");
    QString redfin = QStringLiteral("https://www.redfin.com");
    QString realtor = QStringLiteral("https://www.realtor.com");
    QString realtorSuggest = QStringLiteral("https://parser-external.geo.moveaws.com");
    QString remax = QStringLiteral("https://www.remax.com/home-value-estimates");
    int timeoutMs = 8000;

    // The defaults, each replaced by a non-empty text stored under "propertySite.search",
    // "propertySite.zillow", "propertySite.redfin", "propertySite.realtor",
    // "propertySite.realtorSuggest" or "propertySite.remax".
    static HomeSites fromSettings();
};

namespace HomeSources {

const QList<HomeSource>& all();

// The name shown to the user and the key of the site's estimates and links in the data file:
// it must never change.
QString rawValue(HomeSource source);
std::optional<HomeSource> fromRawValue(const QString& text);

// The site's registered domain, for the search filter and the editor's hints.
QString domain(HomeSource source);

// A web search for the property's value pages on the site; nothing when no address can be made.
std::optional<QUrl> searchURL(HomeSource source, const QString& address, const HomeSites& sites = {});

} // namespace HomeSources

} // namespace vesmor
