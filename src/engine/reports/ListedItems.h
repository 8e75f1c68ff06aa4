#pragma once

#include "core/LargeBlock.h"
#include "core/PositionIterator.h"
#include "reports/ReportFilters.h"

#include <QList>

#include <memory>
#include <vector>

namespace vesmor {

// Report items as a page lists them: some of a period's items, in an order of their own, kept as
// the period's list and the positions chosen from it. A list of a million items is then made,
// handed on and let go of without copying a single item. A plain list converts to one that lists
// all its items in their order.
class ListedItems {
public:
    using Positions = std::vector<qsizetype, LargeAllocator<qsizetype>>;
    using const_iterator = PositionIterator<ListedItems, const ReportItem&>;

    ListedItems() = default;
    ListedItems(QList<ReportItem> items)
        : items_(std::move(items))
    {
    }
    ListedItems(QList<ReportItem> items, Positions positions)
        : items_(std::move(items))
        , positions_(std::make_shared<const Positions>(std::move(positions)))
    {
    }

    qsizetype size() const { return positions_ ? qsizetype(positions_->size()) : items_.size(); }
    bool isEmpty() const { return size() == 0; }
    const ReportItem& at(qsizetype i) const { return items_.at(positions_ ? (*positions_)[size_t(i)] : i); }
    const ReportItem& operator[](qsizetype i) const { return at(i); }
    const ReportItem& first() const { return at(0); }
    // The item at `i`, or an empty one past the end.
    ReportItem value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : ReportItem(); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    QList<ReportItem> toList() const { return QList<ReportItem>(begin(), end()); }

    friend bool operator==(const ListedItems& a, const ListedItems& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    QList<ReportItem> items_;
    std::shared_ptr<const Positions> positions_; // none: all the items, in their order
};

} // namespace vesmor
