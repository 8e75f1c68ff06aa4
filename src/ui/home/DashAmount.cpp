/*
 * Makes a right-aligned label for an amount in cents, with its weight and colour role chosen once,
 * at construction.
 */
#include "home/DashAmount.h"

#include "core/Money.h"

namespace vesmor {

DashAmount::DashAmount(qint64 cents, bool bold, std::optional<TextRole> tint, QWidget* parent)
    : QLabel(Money::formatWithSymbol(cents), parent)
    , cents_(cents)
{
    setObjectName(QStringLiteral("dashAmount"));
    setTextFormat(Qt::PlainText);
    QFont face = font();
    face.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    setFont(face);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextRole(this, roleFor(cents, tint));
}

TextRole DashAmount::roleFor(qint64 cents, std::optional<TextRole> tint)
{
    // The sign is tested before the tint: -1 with `positive` gives `negative`, 0 without a tint
    // gives `primary`.
    if (cents < 0)
        return TextRole::negative;
    return tint.value_or(TextRole::primary);
}

} // namespace vesmor
