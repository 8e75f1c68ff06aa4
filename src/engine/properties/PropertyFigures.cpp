/*
 * Turns typed estimates into cents, averages them and measures the average against an earlier
 * day's. The functions keep no state and read no store. The map from entered fits average, whose
 * result goes with that of previousAverage into change; a missing value travels down that chain as
 * nothing.
 */
#include "properties/PropertyFigures.h"

#include "core/Money.h"
#include "properties/HomeSource.h"
#include "valuations/Valuations.h"

#include <cmath>

namespace vesmor::PropertyFigures {

EstimateMap entered(const QHash<QString, QString>& texts)
{
    EstimateMap estimates;
    for (HomeSource source : HomeSources::all()) {
        const QString key = HomeSources::rawValue(source);
        const std::optional<qint64> cents = typedValuationCents(texts.value(key));
        if (cents && *cents >= 1)
            estimates.insert(key, *cents);
    }
    return estimates;
}

std::optional<qint64> average(const EstimateMap& estimates)
{
    if (estimates.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (qint64 cents : estimates)
        sum += double(cents);
    // Averages of 100 and 101 cents come to 100.5 and give 101.
    return qint64(std::round(sum / double(estimates.size())));
}

std::optional<qint64> previousAverage(const QList<HomeSnapshot>& history, const QString& today)
{
    // The history comes oldest first, so walking it backwards meets the newest update first. Dates
    // written yyyy-MM-dd compare correctly as plain text.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (it->date < today)
            return it->averageCents;
    }
    return std::nullopt;
}

std::optional<Change> change(std::optional<qint64> average, std::optional<qint64> previous)
{
    if (!average || !previous || *previous == 0)
        return std::nullopt;
    const qint64 difference = *average - *previous;
    const QString sign = difference < 0 ? QStringLiteral("\u2212") : QStringLiteral("+");
    return Change {
        sign + Money::format(qAbs(difference)) + QStringLiteral(" since last update"), difference < 0};
}

QString savedMessage(int count, const QString& name)
{
    return QStringLiteral("Saved %1 for %2.")
        .arg(estimateCount(count), name.isEmpty() ? QStringLiteral("this property") : name);
}

} // namespace vesmor::PropertyFigures
