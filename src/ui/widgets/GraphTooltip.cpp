/*
 * Holds a caption, rows and an optional total, sizes itself to them and paints them as a rounded
 * panel. Setting the content stores it, resizes the widget and schedules a repaint. The size
 * calculation and the painting walk through the same fonts and spacings separately, so a change to
 * one has to be made in the other or text is cut off or gaps appear. Finding a position is a
 * separate static step that works on plain geometry.
 */
#include "widgets/GraphTooltip.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vesmor {

namespace {

constexpr int margin = 8;
constexpr int rowSpacing = 3;
constexpr int dotSize = 8;
constexpr int dotGap = 6;
constexpr int amountGap = 12;
constexpr int smallestWidth = 200;
constexpr int dividerSpace = 4;

QFont totalFont(const QFont& base)
{
    QFont font = styledFont(base, TextStyle::callout);
    font.setWeight(QFont::DemiBold);
    return font;
}

QString totalLabel()
{
    return QStringLiteral("Total");
}

} // namespace

GraphTooltip::GraphTooltip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("graphTooltip"));
    // Lets the chart underneath keep receiving mouse moves while the panel lies under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The size changes here, so a position has to be worked out after this call, from the new size.
void GraphTooltip::setContent(const QString& caption, const QList<Row>& rows, const QString& total)
{
    caption_ = caption;
    rows_ = rows;
    total_ = total;
    resize(sizeHint());
    update();
}

QSize GraphTooltip::sizeHint() const
{
    const QFontMetrics captionMetrics(styledFont(font(), TextStyle::caption));
    const QFontMetrics rowMetrics(styledFont(font(), TextStyle::callout));
    int width = captionMetrics.horizontalAdvance(caption_);
    int height = captionMetrics.height();
    for (const Row& row : rows_) {
        // A name of 60 and an amount of 50 need 8 + 6 + 60 + 12 + 50 = 136; with both margins that
        // is 152, and the minimum raises it to 200.
        width = std::max(width,
            dotSize + dotGap + rowMetrics.horizontalAdvance(row.name) + amountGap
                + rowMetrics.horizontalAdvance(row.amount));
        height += rowSpacing + rowMetrics.height();
    }
    if (!total_.isEmpty()) {
        const QFontMetrics totalMetrics(totalFont(font()));
        width = std::max(width,
            dotSize + dotGap + totalMetrics.horizontalAdvance(totalLabel()) + amountGap
                + totalMetrics.horizontalAdvance(total_));
        // The divider takes 4 + 1 + 4 = 9 pixels, as in the painting.
        height += 2 * dividerSpace + 1 + totalMetrics.height();
    }
    return QSize(std::max(smallestWidth, width + 2 * margin), height + 2 * margin);
}

QPoint GraphTooltip::placement(const QSize& size, const QPoint& anchor, const QRect& bounds)
{
    // QRect::right() is left + width - 1, hence the + 1. A panel 200 wide at x 50 in bounds from 0
    // to 400 wants to start at -50 and is moved to 0.
    const int left
        = std::clamp(anchor.x() - size.width() / 2, bounds.left(), bounds.right() + 1 - size.width());
    const int top = std::clamp(anchor.y() - size.height(), bounds.top(), bounds.bottom() + 1 - size.height());
    return QPoint(std::max(bounds.left(), left), std::max(bounds.top(), top));
}

void GraphTooltip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = ThemeStore::shared().effective();
    // The half pixel puts the one-pixel outline on whole pixels instead of smearing it across two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.97f);
    painter.fillPath(shape, fill);
    QColor outline = ThemePaint::secondaryText(theme, palette());
    outline.setAlphaF(0.4f);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);

    const QFont captionFont = styledFont(font(), TextStyle::caption);
    const QFont rowFont = styledFont(font(), TextStyle::callout);
    int y = margin;
    painter.setFont(captionFont);
    painter.setPen(ThemePaint::secondaryText(theme, palette()));
    const int captionHeight = QFontMetrics(captionFont).height();
    painter.drawText(
        QRect(margin, y, width() - 2 * margin, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    y += captionHeight;
    painter.setFont(rowFont);
    const int rowHeight = QFontMetrics(rowFont).height();
    for (const Row& row : rows_) {
        y += rowSpacing;
        const QRect line(margin, y, width() - 2 * margin, rowHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.color);
        // QRect::center() rounds down, so half a pixel is added back: in a row 17 high the dot
        // runs from 4.5 to 12.5, centred on 8.5.
        painter.drawEllipse(QRectF(line.left(), line.center().y() - dotSize / 2.0 + 0.5, dotSize, dotSize));
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text = line.adjusted(dotSize + dotGap, 0, 0, 0);
        const int amountWidth = painter.fontMetrics().horizontalAdvance(row.amount);
        // The amount keeps its full width; when space runs short the name is elided.
        painter.drawText(text.adjusted(0, 0, -(amountWidth + amountGap), 0), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(
                row.name, Qt::ElideRight, text.width() - amountWidth - amountGap));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, row.amount);
        y += rowHeight;
    }
    if (total_.isEmpty())
        return;
    y += dividerSpace;
    QColor divider = palette().color(QPalette::WindowText);
    divider.setAlphaF(0.2f);
    painter.setPen(QPen(divider, 1));
    painter.drawLine(QPointF(margin, y + 0.5), QPointF(width() - margin, y + 0.5));
    y += 1 + dividerSpace;
    const QFont bold = totalFont(font());
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    // Starts where the row names start, leaving the dot column empty.
    const QRect line(margin + dotSize + dotGap, y, width() - 2 * margin - dotSize - dotGap,
        QFontMetrics(bold).height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, totalLabel());
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, total_);
}

} // namespace vesmor
