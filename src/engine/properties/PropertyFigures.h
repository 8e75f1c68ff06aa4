#pragma once

#include "properties/Properties.h"

#include <QHash>
#include <QString>

#include <optional>

namespace vesmor {

// What the property editor derives from the estimates typed into it and the saved history.
namespace PropertyFigures {

// The estimates of the typed texts (keyed by site) that hold an amount of at least one cent;
// "=" signs are ignored and a calculator expression counts by its value.
EstimateMap entered(const QHash<QString, QString>& texts);

// The mean of the estimates in whole cents, halves away from zero; nothing without estimates.
std::optional<qint64> average(const EstimateMap& estimates);

// The average of the newest update dated before `today`; updates of today and later do not count.
std::optional<qint64> previousAverage(const QList<HomeSnapshot>& history, const QString& today);

// "+1,500.00 since last update" or "−1,500.00 since last update" (a true minus sign); nothing
// without an average or a previous one, or when the previous one is 0.
struct Change {
    QString text;
    bool loss = false;
};
std::optional<Change> change(std::optional<qint64> average, std::optional<qint64> previous);

// "Saved 3 estimates for Main home." ("this property" for an empty name).
QString savedMessage(int count, const QString& name);

} // namespace PropertyFigures

} // namespace vesmor
