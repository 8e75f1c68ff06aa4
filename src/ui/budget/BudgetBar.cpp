/*
 * Holds a fraction and a colour and leaves the drawing to BudgetPaint; setFraction() stores the
 * value as given, without limiting it, and asks for a repaint.
 */
#include "budget/BudgetBar.h"

#include "budget/BudgetPaint.h"

#include <QPainter>

namespace vesmor {

BudgetBar::BudgetBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BudgetBar::setFraction(double fraction, const QColor& color)
{
    fraction_ = fraction;
    color_ = color;
    update();
}

void BudgetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BudgetPaint::paintBar(painter, QRectF(rect()), fraction_, color_, palette());
}

} // namespace vesmor
