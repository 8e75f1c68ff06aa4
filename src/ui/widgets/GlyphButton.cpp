/*
 * Paints a flat button by hand: the hover events flip one flag and ask for a repaint, and painting
 * layers a wash, the focus ring and the picture from that flag, the pressed state and the palette.
 */
#include "widgets/GlyphButton.h"

#include "themes/ThemePaint.h"
#include "widgets/Glyphs.h"

#include <QPainter>

namespace vesmor {

GlyphButton::GlyphButton(const QString& glyph, const QString& tooltip, QWidget* parent)
    : QToolButton(parent)
    , glyph_(glyph)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize GlyphButton::sizeHint() const
{
    return QSize(24, 24);
}

void GlyphButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QToolButton::enterEvent(event);
}

void GlyphButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QToolButton::leaveEvent(event);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button takes its ink from the Disabled group, and wash and picture both follow
    // it.
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (hovered_ || isDown()) {
        QColor wash = ink;
        // Pressed wins over hovered: 18% of the ink against 10%.
        wash.setAlphaF(isDown() ? 0.18f : 0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
    if (ThemePaint::showsFocus(this))
        ThemePaint::drawFocusRing(painter, QRectF(rect()), palette(), 5);
    // At the hinted 24 by 24 this leaves 14 by 14 for the picture.
    const QRectF picture = QRectF(rect()).adjusted(5, 5, -5, -5);
    Glyphs::paint(painter, picture, glyph_, ink);
}

} // namespace vesmor
