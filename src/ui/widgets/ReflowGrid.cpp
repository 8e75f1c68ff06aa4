/*
 * Places the visible items in a grid of equal columns whose count follows the width. arrange both
 * measures and places, so the height heightForWidth reports and the rows setGeometry lays down
 * come from the same arithmetic. It takes the number of columns from columnsFor, which in turn
 * rests on widestMinimum. These all read their items through shown, so a hidden item affects
 * neither the column count nor the height.
 */
#include "widgets/ReflowGrid.h"

#include <QWidget>

#include <algorithm>

namespace vesmor {

ReflowGrid::ReflowGrid(int maxColumns, int minColumnWidth, int spacing, bool evenRows, QWidget* parent)
    : ListLayout(parent)
    , maxColumns_(std::max(1, maxColumns))
    , minColumnWidth_(minColumnWidth)
    , gap_(spacing)
    , evenRows_(evenRows)
{
}

QList<QLayoutItem*> ReflowGrid::shown() const
{
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : items()) {
        if (!item->isEmpty())
            visible.append(item);
    }
    return visible;
}

int ReflowGrid::widestMinimum() const
{
    int widest = minColumnWidth_;
    for (const QLayoutItem* item : shown())
        widest = std::max(widest, item->minimumSize().width());
    return widest;
}

int ReflowGrid::columnsFor(int width) const
{
    const int least = widestMinimum();
    const int items = std::max<int>(1, int(shown().size()));
    // Starting from no more columns than items lets a few items share the full width instead of
    // leaving empty columns.
    int columns = std::min(maxColumns_, items);
    // The gaps come off before dividing. With a gap of 10 and a least width of 160, three columns
    // fit in 500, as (500 - 20) / 3 is 160, but 499 gives 159 and drops to two. One column is
    // taken however narrow the width.
    while (columns > 1 && (width - (columns - 1) * gap_) / columns < least)
        --columns;
    // Three tiles over one leave a lone tile; two by two reads better.
    if (columns > 1 && columns < items && items % columns != 0 && items % 2 == 0 && columns % 2 == 1)
        --columns;
    return columns;
}

int ReflowGrid::itemHeight(const QLayoutItem* item, int width)
{
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return std::clamp(height, item->minimumSize().height(), item->maximumSize().height());
}

int ReflowGrid::arrange(const QRect& rect, bool place) const
{
    const QList<QLayoutItem*> items = shown();
    if (items.isEmpty())
        return 0;
    const int columns = columnsFor(rect.width());
    // Division rounds down, so up to columns - 1 pixels stay free at the right. The floor of 1
    // covers a width smaller than the gaps.
    const int columnWidth = std::max(1, (rect.width() - (columns - 1) * gap_) / columns);
    int y = rect.top();
    for (qsizetype first = 0; first < items.size(); first += columns) {
        const qsizetype end = std::min<qsizetype>(first + columns, items.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            rowHeight = std::max(rowHeight, itemHeight(items[i], columnWidth));
        // Placing needs a pass of its own, since an even row's height is known only after each
        // item in it was measured.
        if (place) {
            for (qsizetype i = first; i < end; ++i) {
                const int x = rect.left() + int(i - first) * (columnWidth + gap_);
                const int height = evenRows_ ? rowHeight : itemHeight(items[i], columnWidth);
                items[i]->setGeometry(QRect(x, y, columnWidth, height));
            }
        }
        y += rowHeight + gap_;
    }
    // The loop adds a gap after the last row too, which is taken off again here.
    return y - gap_ - rect.top();
}

QSize ReflowGrid::sizeHint() const
{
    const QList<QLayoutItem*> items = shown();
    int widest = widestMinimum();
    for (const QLayoutItem* item : items)
        widest = std::max(widest, item->sizeHint().width());
    const int columns = std::min<int>(maxColumns_, std::max<int>(1, int(items.size())));
    const int width = columns * widest + (columns - 1) * gap_;
    return {width, heightForWidth(width)};
}

QSize ReflowGrid::minimumSize() const
{
    // The height is left to heightForWidth: a minimum as tall as one column would keep a wide
    // page as long as a narrow one.
    int lowest = 0;
    for (const QLayoutItem* item : shown())
        lowest = std::max(lowest, item->minimumSize().height());
    const QMargins margins = contentsMargins();
    return QSize(widestMinimum(), lowest) + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int ReflowGrid::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) + margins.top()
        + margins.bottom();
}

void ReflowGrid::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that contentsRect derives from, so this has to come
    // first.
    QLayout::setGeometry(rect);
    arrange(contentsRect(), true);
}

} // namespace vesmor
