/*
 * Turns a street address into the address of the property's page on one real-estate site. find()
 * picks the route by source: Zillow and RE/MAX pages are built from the text alone, while Redfin
 * and Realtor.com need a request, whose JSON answer fetchJson() passes to the matching page
 * builder. Compass and Homes.com have no route here and end in nothing. The builders keep no state
 * and touch no network, so each can be called by itself. Outcomes that need no request still go
 * through later(), so a caller's callback does not run inside its own call to find().
 */
#include "properties/HomeLookup.h"

#include "core/Blanks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace vesmor::HomeLookup {

namespace {

const QByteArray userAgent
    = QByteArrayLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
                        "(KHTML, like Gecko) Version/17.0 Safari/605.1.15");

// Runs of spaces count as one break, so "NJ  07450" gives two words. Only the plain space splits,
// not a tab.
QStringList words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One piece of a path, with every character that could end the segment or the path encoded.
QString encoded(const QString& piece)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(piece));
}

// Pieces are encoded before they are joined, which keeps the separator literal while the same
// character inside a piece is escaped: "A+B" and "C" joined by "+" give "A%2BB+C".
QString encodedJoined(const QStringList& pieces, QChar separator)
{
    QStringList parts;
    for (const QString& piece : pieces)
        parts << encoded(piece);
    return parts.join(separator);
}

// The site's address followed by an already encoded path; nothing when that is no web address.
std::optional<QUrl> onSite(const QString& site, const QString& encodedPath)
{
    const QUrl url(site + encodedPath, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Keys and values are encoded one by one before "=" and "&" are added, so an address holding "A&B"
// stays one value, "A%26B". The result is not checked here; fetchJson() turns down an unusable
// address.
QUrl withQuery(const QString& address, const QList<std::pair<QString, QString>>& items)
{
    QStringList pairs;
    for (const auto& [key, value] : items)
        pairs << encoded(key) + QLatin1Char('=') + encoded(value);
    QUrl url(address);
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

// A path taken from a site's answer: one leading "/" (two would name another host), and the
// address it makes must still be on the site's host.
std::optional<QUrl> answerPathOnSite(const QString& site, const QString& path)
{
    // Browsers read a backslash as a slash, so a path like "/\name" would work as "//name" and
    // lead to another host.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("//"))
        || path.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl base(site);
    const QUrl url(site + path, QUrl::TolerantMode);
    // Scheme and port are compared as well as the host, so an answer cannot move the page to
    // another service on the same machine. A port that is not given reads as -1 on both sides and
    // matches.
    if (!url.isValid() || url.host() != base.host() || url.scheme() != base.scheme()
        || url.port() != base.port())
        return std::nullopt;
    return url;
}

// Queues the work on the thread of `context`, to run from its event loop. If `context` is
// destroyed first, Qt drops the call and the work never runs.
void later(QObject& context, std::function<void()> work)
{
    QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
}

} // namespace

// Counts from both ends, so a unit in the middle does no harm: "123 Main St, Apt 4, Ridgewood, NJ
// 07450" gives piece 0 as street, the last but one as city, and the last piece split into state
// and zip.
std::optional<HomeAddressParts> parse(const QString& address)
{
    QStringList pieces;
    for (const QString& piece : address.split(QLatin1Char(','), Qt::SkipEmptyParts))
        pieces << Blanks::trimmed(piece);
    if (pieces.size() < 3)
        return std::nullopt;
    const QStringList last = words(pieces.last());
    // A last part made of spaces gets past SkipEmptyParts, and last.first() below needs at least
    // one word.
    if (last.isEmpty())
        return std::nullopt;
    // value(1) yields an empty zip when the state stands alone; words after the second are
    // ignored.
    return HomeAddressParts {pieces.first(), pieces.at(pieces.size() - 2), last.first(), last.value(1)};
}

// Periods go before the split, so "N.W." becomes the single word "NW" and "St. Paul, MN" becomes
// "St-Paul-MN".
QString dashed(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('.'));
    static const QRegularExpression breaks(QStringLiteral("[ ,]"));
    return plain.split(breaks, Qt::SkipEmptyParts).join(QLatin1Char('-'));
}

// Does not need an address that parses: one character other than a space, comma or period is
// enough. "123 Main St, Ridgewood, NJ 07450" gives "/homes/123-Main-St-Ridgewood-NJ-07450_rb/".
std::optional<QUrl> zillowPage(const QString& address, const HomeSites& sites)
{
    const QString slug = dashed(address);
    if (slug.isEmpty())
        return std::nullopt;
    return onSite(sites.zillow, QStringLiteral("/homes/") + encoded(slug) + QStringLiteral("_rb/"));
}

// "123 Main St, Ridgewood, NJ 07450" gives "/address/123+MAIN+ST-RIDGEWOOD-NJ-07450" behind the
// site's own path. Upper case is applied before encoding, while accented letters are still
// letters.
std::optional<QUrl> remaxPage(const QString& address, const HomeSites& sites)
{
    const std::optional<HomeAddressParts> parts = parse(address);
    if (!parts)
        return std::nullopt;
    const QString path = QStringLiteral("/address/")
        + encodedJoined(words(parts->street.toUpper()), QLatin1Char('+')) + QLatin1Char('-')
        + encodedJoined(words(parts->city.toUpper()), QLatin1Char('+')) + QLatin1Char('-')
        + encoded(parts->state.toUpper()) + QLatin1Char('-') + encoded(parts->zip);
    return onSite(sites.remax, path);
}

QUrl redfinRequest(const QString& address, const HomeSites& sites)
{
    return withQuery(sites.redfin + QStringLiteral("/stingray/do/location-autocomplete"),
        {{QStringLiteral("location"), address}, {QStringLiteral("v"), QStringLiteral("2")}});
}

std::optional<QUrl> redfinPage(const QJsonObject& answer, const HomeSites& sites)
{
    const QJsonObject payload = answer.value(QLatin1String("payload")).toObject();
    if (!answer.value(QLatin1String("payload")).isObject())
        return std::nullopt;
    std::optional<QString> path;
    const QJsonValue exact = payload.value(QLatin1String("exactMatch"));
    if (exact.isObject() && exact.toObject().value(QLatin1String("url")).isString()) {
        path = exact.toObject().value(QLatin1String("url")).toString();
    } else {
        // Without an exact match, the first row of each section is tried in turn and the first
        // text found is final. An empty "rows" array yields an undefined value, which reads as an
        // object without a "url".
        for (const QJsonValue& section : payload.value(QLatin1String("sections")).toArray()) {
            const QJsonValue first = section.toObject().value(QLatin1String("rows")).toArray().first();
            const QJsonValue url = first.toObject().value(QLatin1String("url"));
            if (url.isString()) {
                path = url.toString();
                break;
            }
        }
    }
    // Applies to the exact match too: when its path lacks "/home/", the sections are not searched
    // instead.
    if (!path || !path->contains(QStringLiteral("/home/")))
        return std::nullopt;
    return answerPathOnSite(sites.redfin, *path);
}

std::optional<QUrl> realtorRequest(const QString& address, const HomeSites& sites)
{
    if (!parse(address))
        return std::nullopt;
    return withQuery(sites.realtorSuggest + QStringLiteral("/suggest"),
        {{QStringLiteral("input"), address}, {QStringLiteral("client_id"), QStringLiteral("qtv-lamp")},
            {QStringLiteral("limit"), QStringLiteral("3")},
            {QStringLiteral("area_types"), QStringLiteral("address")}});
}

// The answer supplies only the id; the rest of the path comes from the parsed address. With the id
// "1234567890" the path ends in "123-Main-St_Ridgewood_NJ_07450_M12345-67890".
std::optional<QUrl> realtorPage(
    const QJsonObject& answer, const HomeAddressParts& parts, const HomeSites& sites)
{
    const QJsonArray suggestions = answer.value(QLatin1String("autocomplete")).toArray();
    if (suggestions.isEmpty())
        return std::nullopt;
    const QJsonValue mprID = suggestions.first().toObject().value(QLatin1String("mpr_id"));
    // The id is cut after its fifth character, so six are needed to leave something behind the
    // dash. An id sent as a JSON number is refused.
    if (!mprID.isString() || mprID.toString().size() < 6)
        return std::nullopt;
    const QString id = mprID.toString();
    const QString path = QStringLiteral("/realestateandhomes-detail/") + encoded(dashed(parts.street))
        + QLatin1Char('_') + encoded(dashed(parts.city)) + QLatin1Char('_') + encoded(parts.state)
        + QLatin1Char('_') + encoded(parts.zip) + QStringLiteral("_M") + encoded(id.left(5))
        + QLatin1Char('-') + encoded(id.mid(5));
    return onSite(sites.realtor, path);
}

void fetchJson(
    QNetworkAccessManager& network, const QUrl& url, const QString& stripPrefix, int timeoutMs, JsonDone done)
{
    // Qt's network manager also opens schemes such as file: and data:, which a site address from
    // the settings must not reach.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        later(network, [done] { done(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    QNetworkReply* reply = network.get(request);
    // Both handlers run after this function has returned, so the flag they share has to live on
    // the heap.
    const auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
            // `total` is -1 while the size is unknown, and then only the received count can trip
            // the limit. The flag is set before abort(), because abort() emits finished() and that
            // handler reads the flag.
            if (received > maxAnswerBytes || total > maxAnswerBytes) {
                *tooLarge = true;
                reply->abort();
            }
        });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, stripPrefix, done] {
        // The reply is still emitting its signal here, so it may only be deleted later; its body
        // is read further down.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*tooLarge || reply->error() != QNetworkReply::NoError || status.toInt() != 200) {
            done(std::nullopt);
            return;
        }
        // Reading one byte past the limit tells a body of exactly maxAnswerBytes, which is
        // accepted, from a longer one.
        const QByteArray body = reply->read(maxAnswerBytes + 1);
        if (body.size() > maxAnswerBytes) {
            done(std::nullopt);
            return;
        }
        QString text = QString::fromUtf8(body);
        // Redfin's answer has "{}&&" in front of its object, which would make the whole text
        // invalid JSON.
        if (!stripPrefix.isEmpty() && text.startsWith(stripPrefix))
            text.remove(0, stripPrefix.size());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            done(std::nullopt);
            return;
        }
        done(document.object());
    });
}

void find(QNetworkAccessManager& network, HomeSource source, const QString& address, const HomeSites& sites,
    PageDone done)
{
    switch (source) {
    case HomeSource::zillow: {
        const std::optional<QUrl> page = zillowPage(address, sites);
        later(network, [done, page] { done(page); });
        return;
    }
    case HomeSource::remax: {
        const std::optional<QUrl> page = remaxPage(address, sites);
        later(network, [done, page] { done(page); });
        return;
    }
    case HomeSource::redfin:
        // `sites` and `done` are captured by value, since find() has returned by the time the
        // answer arrives.
        fetchJson(network, redfinRequest(address, sites), QStringLiteral("{}&&"), sites.timeoutMs,
            [done, sites](const std::optional<QJsonObject>& answer) {
                done(answer ? redfinPage(*answer, sites) : std::nullopt);
            });
        return;
    case HomeSource::realtor: {
        // The parts are kept for the callback, because realtorPage() joins them with the id from
        // the answer.
        const std::optional<HomeAddressParts> parts = parse(address);
        const std::optional<QUrl> request = realtorRequest(address, sites);
        if (!parts || !request) {
            later(network, [done] { done(std::nullopt); });
            return;
        }
        fetchJson(network, *request, {}, sites.timeoutMs,
            [done, parts, sites](const std::optional<QJsonObject>& answer) {
                done(answer ? realtorPage(*answer, *parts, sites) : std::nullopt);
            });
        return;
    }
    // Named instead of left to a default case, so the compiler can warn when a new source has no
    // route.
    case HomeSource::compass:
    case HomeSource::homes:
        break;
    }
    later(network, [done] { done(std::nullopt); });
}

} // namespace vesmor::HomeLookup
