#include "graphs/GraphFormat.h"

#include "core/Money.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vesmor::GraphFormat {

namespace {

// C's own printf: a half rounds to the even neighbour (2.5 gives "2"), where Qt's asprintf rounds
// it away from zero.
QString printed(const char* format, double value)
{
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return QString::fromLatin1(buffer.data());
}

} // namespace

QString compact(double units)
{
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(units);
    QString number;
    if (magnitude >= 1000000)
        number = printed("%.1fM", magnitude / 1000000);
    else if (magnitude >= 1000)
        number = printed("%.0fK", magnitude / 1000);
    else
        number = printed("%.0f", magnitude);
    return sign + Money::choice().symbol + number;
}

QString tick(double units)
{
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(units);
    double scaled = magnitude;
    QString unit;
    int decimals = 0;
    if (magnitude >= 1000000) {
        scaled = magnitude / 1000000;
        unit = QStringLiteral("M");
        decimals = 1;
    } else if (magnitude >= 1000) {
        scaled = magnitude / 1000;
        unit = QStringLiteral("K");
    }
    // Ticks are round numbers (1, 2, 2.5 or 5 in each power of ten): two more places always do.
    const auto exact = [scaled](int places) {
        const double shifted = scaled * std::pow(10.0, places);
        return std::fabs(shifted - std::round(shifted)) < 1e-6 * std::max(1.0, shifted);
    };
    while (decimals < 3 && !exact(decimals))
        ++decimals;
    return sign + Money::choice().symbol + QString::number(scaled, 'f', decimals) + unit;
}

QString dollars(qint64 cents)
{
    return Money::formatWithSymbol(cents);
}

} // namespace vesmor::GraphFormat
