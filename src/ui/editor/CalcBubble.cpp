/*
 * Draws one line of text in a rounded capsule that AnchoredOverlay keeps next to the field.
 * showPreview() stores the text first and then calls showBeside(), which sizes the bubble from
 * sizeHint() and places it with placement(). A result is painted in the normal text colour, other
 * text in the secondary one.
 */
#include "editor/CalcBubble.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QPainter>

namespace vesmor {

namespace {
constexpr int sidePadding = 8;
constexpr int topPadding = 2;
constexpr int drop = 24;
} // namespace

CalcBubble::CalcBubble(QWidget* field)
    : AnchoredOverlay(field)
{
    // The bubble may cover other widgets, so clicks go through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont CalcBubble::bubbleFont() const
{
    return styledFont(font(), TextStyle::caption);
}

void CalcBubble::showPreview(const QString& text, bool isResult)
{
    text_ = text;
    isResult_ = isResult;
    setAccessibleName(text);
    updateGeometry();
    update();
    showBeside();
}

QSize CalcBubble::sizeHint() const
{
    const QFontMetrics metrics(bubbleFont());
    // The last 2 leaves room for the outline, one unit on each side. A text 40 wide and 14 high
    // gives 58 by 20.
    return QSize(
        metrics.horizontalAdvance(text_) + 2 * sidePadding + 2, metrics.height() + 2 * topPadding + 2);
}

QPoint CalcBubble::placement(const QSize& size) const
{
    QWidget* field = anchor();
    QWidget* window = parentWidget();
    if (!field || !window)
        return {};
    // Under the field's trailing corner, lowered so that the field's own text stays readable.
    const QPoint corner = field->mapTo(window, QPoint(field->width(), field->height()));
    // With the corner at (300, 100) and a size of 60 by 20 this gives (240, 104): right edges
    // aligned, the bottom 24 below the field.
    return QPoint(corner.x() - size.width(), corner.y() + drop - size.height());
}

void CalcBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme theme = ThemeStore::shared().effective();
    // The half-unit inset centres the 1-wide outline inside the widget, so its edges are not cut
    // off.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    painter.setBrush(palette().color(QPalette::Window));
    painter.setPen(QPen(ThemePaint::accent(theme, palette()), 1));
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setFont(bubbleFont());
    painter.setPen(
        isResult_ ? palette().color(QPalette::WindowText) : ThemePaint::secondaryText(theme, palette()));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

} // namespace vesmor
