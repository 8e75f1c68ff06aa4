#pragma once

#include <QList>

namespace vesmor {

// Round tick values for a value axis that shows everything from `low` to `high` and zero: a
// step of 1, 2, 2.5 or 5 times a power of ten giving about `count` intervals, the first tick at
// or below the lowest value and the last at or above the highest.
QList<double> axisTicks(double low, double high, int count = 4);

} // namespace vesmor
