/*
 * Lays items out left to right at their preferred sizes and wraps them into rows. measure()
 * rehearses the walk that setGeometry() performs; both must break rows alike, or the height
 * reported would not match the rows placed.
 */
#include "widgets/FlowLayout.h"

#include <algorithm>

namespace vesmor {

namespace {
constexpr int openWidth = 700;
} // namespace

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : ListLayout(parent)
    , gap_(spacing)
{
}

QSize FlowLayout::measure(int width) const
{
    const int available = width > 0 ? width : openWidth;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int widest = 0;
    for (const QLayoutItem* item : items()) {
        const QSize size = item->sizeHint();
        // The second test keeps an item wider than the row from leaving an empty row above it.
        // With a gap of 10 and a width of 100, three items of 40 by 20 give two rows, measuring 90
        // by 50.
        if (x + size.width() > available && x > 0) {
            y += rowHeight + gap_;
            x = 0;
            rowHeight = 0;
        }
        x += size.width() + gap_;
        widest = std::max(widest, x - gap_);
        rowHeight = std::max(rowHeight, size.height());
    }
    return {widest, y + rowHeight};
}

QSize FlowLayout::sizeHint() const
{
    return measure(openWidth);
}

QSize FlowLayout::minimumSize() const
{
    QSize least;
    for (const QLayoutItem* item : items())
        least = least.expandedTo(item->sizeHint());
    return least;
}

int FlowLayout::heightForWidth(int width) const
{
    return measure(width).height();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    int x = rect.left();
    int y = rect.top();
    int rowHeight = 0;
    for (QLayoutItem* item : std::as_const(items())) {
        const QSize size = item->sizeHint();
        // QRect::right() is the last pixel inside, hence the added 1.
        if (x + size.width() > rect.right() + 1 && x > rect.left()) {
            y += rowHeight + gap_;
            x = rect.left();
            rowHeight = 0;
        }
        item->setGeometry(QRect(QPoint(x, y), size));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + gap_;
    }
}

} // namespace vesmor
