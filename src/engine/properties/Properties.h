#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One row of `properties`.
struct PropertyRec {
    qint64 id = 0;
    QString name; // "" for an unnamed property
    QString address;
    std::optional<qint64> accountID;

    bool operator==(const PropertyRec&) const = default;
};

// One day's update of a property: the rounded average of that day's estimates.
struct HomeSnapshot {
    QString date; // "yyyy-MM-dd"
    qint64 averageCents = 0;
    int count = 0;

    bool operator==(const HomeSnapshot&) const = default;
};

// The newest stored estimate of one site.
struct LatestEstimate {
    qint64 cents = 0;
    QString date;

    bool operator==(const LatestEstimate&) const = default;
};

// The maps below are keyed by the site's stored name (HomeSource's raw value).
using EstimateMap = QHash<QString, qint64>;
using LatestEstimates = QHash<QString, LatestEstimate>;
using HomeLinks = QHash<QString, QString>;

// The properties in list order. Reads give nothing without an open file or when they fail.
QList<PropertyRec> properties(const AppStore& store);
LatestEstimates latestHomeEstimates(const AppStore& store, qint64 propertyID);
HomeLinks homeLinks(const AppStore& store, qint64 propertyID);
// One update per day that has estimates, oldest first.
QList<HomeSnapshot> homeHistory(const AppStore& store, qint64 propertyID);

// Adds a property at the end of the list with an empty address and no account; its id, or
// nothing when no file is open or the write failed (the store's error message tells why).
std::optional<qint64> addProperty(AppStore& store, const QString& name);
void saveProperty(AppStore& store, const PropertyRec& rec);
// Removes the property with its estimates and links; its account is left alone.
void deleteProperty(AppStore& store, qint64 id);

// Stores the estimates as the property's update of `date`, replacing each site's value of that
// day, in one transaction; then raises the revision.
void saveHomeEstimates(AppStore& store, const EstimateMap& estimates, qint64 propertyID, const QString& date);
// Stores the page address of a site, trimmed; a blank address forgets it. Failures are dropped.
void saveHomeLink(AppStore& store, qint64 propertyID, const QString& source, const QString& url);
// Deletes one day's update; the revision is raised even when the delete failed, so that the
// pages redraw from what the file holds.
void deleteHomeUpdate(AppStore& store, qint64 propertyID, const QString& date);

// Adds a "Market Value Update" dated today that brings the account's balance to `target`;
// nothing when the account is unknown or already there.
void setPropertyValue(AppStore& store, qint64 accountID, qint64 target, const QString& note);

// Drops the estimates stored under a site that is no longer offered. A file that held some is
// marked changed, so a protected file saves the removal like any other change.
void removeRetiredEstimates(AppStore& store);

// "N estimate" or "N estimates".
QString estimateCount(int count);

} // namespace vesmor
