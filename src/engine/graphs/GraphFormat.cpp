#include "graphs/GraphFormat.h"

#include "core/Money.h"

#include <cmath>

namespace vesmor::GraphFormat {

QString compact(double units)
{
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(units);
    QString number;
    if (magnitude >= 1000000)
        number = QString::asprintf("%.1fM", magnitude / 1000000);
    else if (magnitude >= 1000)
        number = QString::asprintf("%.0fK", magnitude / 1000);
    else
        number = QString::asprintf("%.0f", magnitude);
    return sign + Money::choice().symbol + number;
}

QString dollars(qint64 cents)
{
    return Money::formatWithSymbol(cents);
}

} // namespace vesmor::GraphFormat
