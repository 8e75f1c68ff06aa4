#include "graphs/GraphSeries.h"

#include "core/Money.h"

#include <cmath>

namespace vesmor {

std::optional<qint64> GraphSeries::now() const
{
    if (endsTooLarge)
        return std::nullopt;
    return points.isEmpty() ? 0 : points.last().cents;
}

std::optional<qint64> GraphSeries::change() const
{
    if (endsTooLarge)
        return std::nullopt;
    if (points.isEmpty())
        return 0;
    return Money::difference(points.last().cents, points.first().cents);
}

std::optional<double> GraphSeries::percent() const
{
    if (endsTooLarge || points.isEmpty() || points.first().cents == 0)
        return std::nullopt;
    // In doubles: the change may be past what amounts hold, and the smallest amount has no
    // positive counterpart among them.
    const double first = double(points.first().cents);
    return (double(points.last().cents) - first) / std::abs(first) * 100.0;
}

} // namespace vesmor
