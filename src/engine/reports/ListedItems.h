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
class ListedItems : public PositionRange<ListedItems, const ReportItem&> {
public:
    using Positions = std::vector<qsizetype, LargeAllocator<qsizetype>>;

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
    const ReportItem& at(qsizetype i) const { return items_.at(positions_ ? (*positions_)[size_t(i)] : i); }

    friend bool operator==(const ListedItems& a, const ListedItems& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    QList<ReportItem> items_;
    std::shared_ptr<const Positions> positions_; // none: all the items, in their order
};

} // namespace vesmor
