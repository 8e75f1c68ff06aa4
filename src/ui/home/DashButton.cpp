/*
 * Makes one button out of a layout of widgets. Its size hints come from that layout, and enter and
 * leave events keep a hover flag that painting combines with the pressed state.
 */
#include "home/DashButton.h"

#include "themes/ThemePaint.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace vesmor {

DashButton::DashButton(QBoxLayout* layout, QWidget* parent)
    : QAbstractButton(parent)
{
    setLayout(layout);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize DashButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize DashButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

void DashButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // isDown() is tested as well, so a press from the keyboard is shaded without the pointer.
    // Pressed wins over hovered, at 0.10 against 0.05.
    if (hovered_ || isDown()) {
        QColor shade = palette().color(QPalette::WindowText);
        shade.setAlphaF(isDown() ? 0.10f : 0.05f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    if (hasFocus() && ThemePaint::showsFocus(this))
        ThemePaint::drawFocusRing(painter, QRectF(rect()), palette());
}

void DashButton::keyPressEvent(QKeyEvent* event)
{
    // Returning here keeps the base class from handling the same key again; other keys, Space
    // among them, go on to it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DashButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    // Changing the flag repaints nothing by itself.
    update();
    QAbstractButton::enterEvent(event);
}

void DashButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace vesmor
