#include "graphs/GraphSeries.h"

#include <cstdlib>

namespace vesmor {

qint64 GraphSeries::change() const
{
    if (points.isEmpty())
        return 0;
    return points.last().cents - points.first().cents;
}

std::optional<double> GraphSeries::percent() const
{
    if (points.isEmpty() || points.first().cents == 0)
        return std::nullopt;
    return double(change()) / double(std::llabs(points.first().cents)) * 100.0;
}

} // namespace vesmor
