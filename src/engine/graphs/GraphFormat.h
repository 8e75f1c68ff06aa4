#pragma once

#include <QString>

// Money texts of charts, with the chosen currency's symbol read on every call.
namespace vesmor::GraphFormat {

// A short axis label of an amount in whole currency units: "$1.5M", "-$2K", "$250". The
// thresholds look at the unrounded magnitude, so 999,999 reads "$1000K".
QString compact(double units);

// The label of an axis tick in the same short form, with as many decimals as the tick needs to
// read as its own value: 1,500 is "$1.5K" beside "$1K" and "$2K", never a second "$2K".
QString tick(double units);

// The full amount of cents with the symbol after the sign: "-$1,234.56".
QString dollars(qint64 cents);

} // namespace vesmor::GraphFormat
