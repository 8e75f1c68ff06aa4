/*
 * Draws a line of text in a shadowed capsule and keeps it placed over an area of its parent.
 * Changes of text, area or font, and the watched events of the parent and the area, all lead to
 * place(), which takes its size from sizeHint and its position from areaRect. The widget is larger
 * than the visible capsule by the shadow on each side, and sizing, placing and painting all have
 * to allow for that margin.
 */
#include "window/StatusToast.h"

#include "themes/ThemePaint.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vesmor {

namespace {
constexpr int padX = 14;
constexpr int padY = 8;
constexpr int shadow = 3;
constexpr int sideGap = 8;
} // namespace

StatusToast::StatusToast(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    // The parent must not be null: its resizes and new children are what keep the toast in place.
    parent->installEventFilter(this);
    hide();
}

void StatusToast::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    setAccessibleName(text);
    place();
    update();
}

void StatusToast::setArea(QWidget* area)
{
    // The old area is let go first, so that its moves no longer reposition the toast.
    if (area_)
        area_->removeEventFilter(this);
    area_ = area;
    if (area_)
        area_->installEventFilter(this);
    place();
}

QSize StatusToast::sizeHint() const
{
    // Measured with fractions and rounded up, so that a text that fits is never shortened by
    // the rounding of its width.
    const QFontMetricsF metrics(font());
    // Two spare pixels are added after rounding: a text 100.2 wide counts as 103, and padding and
    // shadow on both sides bring the widget to 137.
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(text_))) + 2;
    return {textWidth + 2 * (padX + shadow), int(std::ceil(metrics.height())) + 2 * (padY + shadow)};
}

QRect StatusToast::areaRect() const
{
    QWidget* parent = parentWidget();
    // mapTo needs the parent to be an ancestor of the area, so an area that is gone or lies
    // elsewhere falls back to the whole parent.
    if (!area_ || !parent || !parent->isAncestorOf(area_))
        return parent ? parent->rect() : QRect();
    return QRect(area_->mapTo(parent, QPoint(0, 0)), area_->size());
}

void StatusToast::place()
{
    if (!parentWidget())
        return;
    const QRect area = areaRect();
    QSize size = sizeHint();
    // Long texts are capped to the area less a gap on each side, 184 in an area 200 wide; the
    // inner max keeps a very narrow area from giving a negative width.
    size.setWidth(std::min(size.width(), std::max(area.width() - 2 * sideGap, 0)));
    const int left = area.left() + (area.width() - size.width()) / 2;
    // QRect::bottom() is one less than the true edge, hence the 1. Adding the shadow lets the gap
    // count from the capsule: in an area 600 high from 0, the widget ends at 585 and the capsule
    // at 582.
    const int top = area.bottom() + 1 - bottomGap + shadow - size.height();
    setGeometry(left, std::max(area.top(), top), size.width(), size.height());
    raise();
}

void StatusToast::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        place();
    QWidget::changeEvent(event);
}

bool StatusToast::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later would lie above the toast, so place() runs again for its raise().
    const bool parentChanged = watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded);
    const bool areaChanged
        = watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move);
    if (parentChanged || areaChanged)
        place();
    return QWidget::eventFilter(watched, event);
}

void StatusToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    const double radius = capsule.height() / 2;
    // A blur of about 3 px of black at a third, built from rings that fade outwards.
    painter.setPen(Qt::NoPen);
    // Each ring has alpha 21, and they overlap, so the shade is darkest next to the capsule, where
    // all three lie on top of each other.
    for (int ring = shadow; ring >= 1; --ring) {
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.33 / (shadow + 1))));
        painter.drawRoundedRect(capsule.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
    }
    QColor material = palette().color(QPalette::Window);
    material = ThemePaint::isDark(palette()) ? material.lighter(125) : material.lighter(104);
    material.setAlphaF(0.96);
    painter.setBrush(material);
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setPen(ThemePaint::readable(palette().color(QPalette::WindowText), material));
    // Shortens the text when place() has capped the width.
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, int(capsule.width()) - 2 * padX);
    painter.drawText(capsule, Qt::AlignCenter, shown);
}

} // namespace vesmor
