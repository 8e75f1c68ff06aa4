#pragma once

#include "properties/HomeSource.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vesmor {

// A US street address taken apart: "123 Main St, Ridgewood, NJ 07450".
struct HomeAddressParts {
    QString street;
    QString city;
    QString state;
    QString zip; // may be empty

    bool operator==(const HomeAddressParts&) const = default;
};

// Finds the address of a property's page on a real-estate site from its street address: built
// from the address alone, or from the answer of the site's own address service. Estimates are
// never read off the sites; only where the page is. Every text from the user or from a site is
// percent-encoded before it becomes part of an address, and a page path from a site must stay
// on that site.
namespace HomeLookup {

// Answers above this size are refused unread; the services answer a few kilobytes.
inline constexpr qint64 maxAnswerBytes = 1024 * 1024;

// Nothing when the address has fewer than three comma-separated parts or its last part holds
// no word. Middle parts (a unit) are passed over.
std::optional<HomeAddressParts> parse(const QString& address);

// The words of a text joined by "-", periods dropped and commas as breaks.
QString dashed(const QString& text);

std::optional<QUrl> zillowPage(const QString& address, const HomeSites& sites);
std::optional<QUrl> remaxPage(const QString& address, const HomeSites& sites);

QUrl redfinRequest(const QString& address, const HomeSites& sites);
std::optional<QUrl> redfinPage(const QJsonObject& answer, const HomeSites& sites);

// Nothing, and no request, for an address that does not parse.
std::optional<QUrl> realtorRequest(const QString& address, const HomeSites& sites);
std::optional<QUrl> realtorPage(
    const QJsonObject& answer, const HomeAddressParts& parts, const HomeSites& sites);

// GETs `url` with the browser's User-Agent and the timeout, and hands over the answer's JSON
// object, with `stripPrefix` removed from its front when present. Nothing on any failure: no
// connection, time-out, a status other than 200, an answer above maxAnswerBytes, or a body that
// is not a JSON object. `done` runs once, on the thread of `network`.
using JsonDone = std::function<void(std::optional<QJsonObject>)>;
void fetchJson(QNetworkAccessManager& network, const QUrl& url, const QString& stripPrefix, int timeoutMs,
    JsonDone done);

// The property's page on the site, or nothing when it cannot be found; at most one request.
// `done` always runs later, from the event loop, also when no request is needed.
using PageDone = std::function<void(std::optional<QUrl>)>;
void find(QNetworkAccessManager& network, HomeSource source, const QString& address, const HomeSites& sites,
    PageDone done);

} // namespace HomeLookup

} // namespace vesmor
