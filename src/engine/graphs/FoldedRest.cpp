/*
 * Finds a name for the folded rest that no kept name equals.
 */
#include "graphs/FoldedRest.h"

namespace vesmor::FoldedRest {

QString name(const QStringList& kept, const QString& noun)
{
    const QString plain = QStringLiteral("Other");
    if (!kept.contains(plain))
        return plain;
    const QString described = plain + QLatin1Char(' ') + noun;
    QString candidate = described;
    // With "Other" and "Other accounts" both kept, the result is "Other accounts (2)".
    for (int number = 2; kept.contains(candidate); ++number)
        candidate = described + QStringLiteral(" (%1)").arg(number);
    return candidate;
}

} // namespace vesmor::FoldedRest
