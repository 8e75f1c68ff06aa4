/*
 * Draws a list of names next to an anchor field and reports the one clicked. The owner passes
 * names and highlight to showNames(), which sizes, repaints and places the list, or hides it when
 * there are no names. Painting and mouse handling share one row geometry, rowHeight() with
 * rowRect() and rowAt(), so a change to one must be matched in the others.
 */
#include "editor/CompletionList.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {
constexpr int sidePadding = 6;
constexpr int rowPadding = 3;
constexpr int cornerRadius = 6;
constexpr int gap = 2;
} // namespace

CompletionList::CompletionList(QWidget* field)
    : AnchoredOverlay(field)
{
    // Without tracking, move events come only while a button is held and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Suggestions"));
}

void CompletionList::showNames(const QStringList& names, int highlight)
{
    names_ = names;
    highlight_ = highlight;
    // The hover is kept as a name, not a row, so it stays with its name when the list is filtered
    // and goes when that name does.
    if (hovered_ && !names_.contains(*hovered_))
        hovered_.reset();
    if (names_.isEmpty())
        return hideAway();
    updateGeometry();
    update();
    showBeside();
}

int CompletionList::rowHeight() const
{
    return fontMetrics().height() + 2 * rowPadding;
}

QSize CompletionList::sizeHint() const
{
    const int width = anchor() ? anchor()->width() : 160;
    return QSize(width, qMax(1, int(names_.size())) * rowHeight());
}

QRect CompletionList::rowRect(int row) const
{
    return QRect(0, row * rowHeight(), width(), rowHeight());
}

// Only y counts. With rows 20 high, y 45 gives row 2. The test for y >= 0 is needed because -3 /
// 20 rounds to 0 and would pass as the first row.
int CompletionList::rowAt(const QPoint& point) const
{
    const int row = point.y() / qMax(1, rowHeight());
    return point.y() >= 0 && row < names_.size() ? row : -1;
}

// In window coordinates: a field at y 560, 24 high, in a window 600 high puts a list of 100 at
// 586, which overruns, so it goes to 560 - 2 - 100 = 458. If that were negative, the place below
// is kept.
QPoint CompletionList::placement(const QSize& size) const
{
    QWidget* field = anchor();
    QWidget* window = parentWidget();
    if (!field || !window)
        return {};
    const QPoint below = field->mapTo(window, QPoint(0, field->height() + gap));
    // Above the field when the window has no room below it.
    if (below.y() + size.height() > window->height()) {
        const QPoint above = field->mapTo(window, QPoint(0, -gap - size.height()));
        if (above.y() >= 0)
            return above;
    }
    return below;
}

void CompletionList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    // The clip keeps the row washes inside the rounded corners.
    painter.setClipPath(shape);
    QColor material = palette().color(QPalette::Base);
    material.setAlphaF(0.97f);
    painter.fillPath(shape, material);

    const Theme theme = ThemeStore::shared().effective();
    QColor wash = ThemePaint::accent(theme, palette());
    wash.setAlphaF(0.35f);
    // The highlight is stored as given and limited only here: 5 with three names lights row 2.
    const int lit = qMin(highlight_, int(names_.size()) - 1);
    for (int row = 0; row < names_.size(); ++row) {
        const QRect area = rowRect(row);
        if (row == lit || hovered_ == names_.at(row))
            painter.fillRect(area, wash);
        painter.setPen(palette().color(QPalette::Text));
        const QRect text = area.adjusted(sidePadding, rowPadding, -sidePadding, -rowPadding);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(names_.at(row), Qt::ElideRight, text.width()));
    }
    painter.setClipping(false);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void CompletionList::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    const std::optional<QString> now = row >= 0 ? std::optional<QString>(names_.at(row)) : std::nullopt;
    if (now != hovered_) {
        hovered_ = now;
        update();
    }
}

void CompletionList::leaveEvent(QEvent*)
{
    if (hovered_) {
        hovered_.reset();
        update();
    }
}

void CompletionList::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0)
        Q_EMIT chosen(names_.at(row));
}

} // namespace vesmor
