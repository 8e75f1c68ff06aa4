/*
 * Stores and owns the items of a layout, and marks the layout for recalculation whenever one is
 * added or taken.
 */
#include "widgets/ListLayout.h"

namespace vesmor {

ListLayout::ListLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ListLayout::~ListLayout()
{
    qDeleteAll(items_);
}

void ListLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

int ListLayout::count() const
{
    return int(items_.size());
}

QLayoutItem* ListLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how Qt's loops over a layout's items find the
    // end.
    return items_.value(index);
}

QLayoutItem* ListLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    invalidate();
    return items_.takeAt(index);
}

} // namespace vesmor
