/*
 * Supplies what is fixed about each real-estate site, its stored name and domain, together with
 * the configurable base addresses and a web search that works for every source. fromRawValue()
 * runs rawValue() over all(), so a new source needs an entry in that list as well as in both
 * switches, or its stored name is not recognised. fromSettings() reads the preferences on each
 * call, so a HomeSites made earlier keeps its old addresses.
 */
#include "properties/HomeSource.h"

#include "prefs/AppSettings.h"

namespace vesmor {

HomeSites HomeSites::fromSettings()
{
    HomeSites sites;
    // Leaves the default in place when the stored text is missing or blank. The time-out is not
    // read from the settings.
    const auto take = [](const char* key, QString& site) {
        const std::optional<QString> stored
            = AppSettings::textValue(QStringLiteral("propertySite.") + QLatin1String(key));
        if (stored && !stored->trimmed().isEmpty())
            site = stored->trimmed();
    };
    take("search", sites.search);
    take("zillow", sites.zillow);
    take("redfin", sites.redfin);
    take("realtor", sites.realtor);
    take("realtorSuggest", sites.realtorSuggest);
    take("remax", sites.remax);
    return sites;
}

namespace HomeSources {

const QList<HomeSource>& all()
{
    static const QList<HomeSource> sources {HomeSource::zillow, HomeSource::redfin, HomeSource::realtor,
        HomeSource::remax, HomeSource::compass, HomeSource::homes};
    return sources;
}

QString rawValue(HomeSource source)
{
    switch (source) {
    case HomeSource::zillow:
        return QStringLiteral("Zillow");
    case HomeSource::redfin:
        return QStringLiteral("Redfin");
    case HomeSource::realtor:
        return QStringLiteral("Realtor.com");
    case HomeSource::remax:
        return QStringLiteral("RE/MAX");
    case HomeSource::compass:
        return QStringLiteral("Compass");
    case HomeSource::homes:
        return QStringLiteral("Homes.com");
    }
    return {};
}

// The match is exact and case-sensitive: "Zillow" is found, "zillow" is not.
std::optional<HomeSource> fromRawValue(const QString& text)
{
    for (HomeSource source : all()) {
        if (rawValue(source) == text)
            return source;
    }
    return std::nullopt;
}

QString domain(HomeSource source)
{
    switch (source) {
    case HomeSource::zillow:
        return QStringLiteral("zillow.com");
    case HomeSource::redfin:
        return QStringLiteral("redfin.com");
    case HomeSource::realtor:
        return QStringLiteral("realtor.com");
    case HomeSource::remax:
        return QStringLiteral("remax.com");
    case HomeSource::compass:
        return QStringLiteral("compass.com");
    case HomeSource::homes:
        return QStringLiteral("homes.com");
    }
    return {};
}

// "1 Elm St" on Zillow gives "q=1%20Elm%20St%20home%20value%20site%3Azillow.com".
std::optional<QUrl> searchURL(HomeSource source, const QString& address, const HomeSites& sites)
{
    QUrl url(sites.search + QStringLiteral("/search"));
    const QString terms = address + QStringLiteral(" home value site:") + domain(source);
    // Encoded by hand: a query item leaves "+" and ";" alone, which a search engine reads as
    // separators, and an address may well hold them.
    url.setQuery(
        QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(terms)), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace HomeSources

} // namespace vesmor
