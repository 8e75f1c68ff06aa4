#include "graphs/GraphFormat.h"

#include "core/Money.h"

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

QString dollars(qint64 cents)
{
    return Money::formatWithSymbol(cents);
}

} // namespace vesmor::GraphFormat
