/*
 * Shows a cent amount as formatted text, with construction and later changes both going through
 * setCents.
 */
#include "themes/AmountLabel.h"

#include "core/Money.h"
#include "themes/ThemedText.h"

namespace vesmor {

AmountLabel::AmountLabel(QWidget* parent)
    : AmountLabel(0, parent)
{
}

AmountLabel::AmountLabel(qint64 cents, QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCents(cents);
}

void AmountLabel::setCents(qint64 cents)
{
    cents_ = cents;
    setText(Money::format(cents));
    // Zero takes the primary role, so only nonzero amounts are coloured by sign.
    setTextRole(this, cents < 0 ? TextRole::negative : cents > 0 ? TextRole::positive : TextRole::primary);
}

} // namespace vesmor
