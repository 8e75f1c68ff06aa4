/*
 * Picks a round step for a value axis and lists its multiples around the range and zero.
 */
#include "graphs/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace vesmor {

QList<double> axisTicks(double low, double high, int count)
{
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!(high > low))
        high = low + 1;
    // For 0 to 870 in four intervals, rough is 217.5 and power 100, so the step is 250 and the
    // ticks run from 0 to 1000.
    const double rough = (high - low) / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (rough <= factor * power) {
            step = factor * power;
            break;
        }
    }
    QList<double> ticks;
    const qint64 first = qint64(std::floor(low / step));
    const qint64 last = qint64(std::ceil(high / step));
    for (qint64 i = first; i <= last; ++i)
        ticks.append(double(i) * step);
    return ticks;
}

} // namespace vesmor
