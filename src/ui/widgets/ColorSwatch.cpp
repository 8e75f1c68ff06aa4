/*
 * Paints a borderless, antialiased rounded rectangle over a widget of fixed size; colour and
 * radius are set at construction and read again at each paint.
 */
#include "widgets/ColorSwatch.h"

#include <QPainter>

namespace vesmor {

ColorSwatch::ColorSwatch(std::optional<QColor> color, int side, qreal radius, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , radius_(radius)
{
    setFixedSize(side, side);
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    if (!color_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*color_);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

} // namespace vesmor
