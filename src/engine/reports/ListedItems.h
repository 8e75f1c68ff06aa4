#pragma once

#include "core/LargeBlock.h"
#include "core/PositionIterator.h"
#include "reports/ReportItems.h"

#include <QList>

#include <memory>
#include <vector>

namespace vesmor {

// Report items as a page lists them: some of a period's items, in an order of their own, kept as
// the period's list and the positions chosen from it. A list of a million items is then made,
// handed on and let go of without copying a single item. A plain list converts to one that lists
// all its items in their order.
class ListedItems : public PositionRange<ListedItems, ReportItem> {
public:
    using Positions = std::vector<qsizetype, LargeAllocator<qsizetype>>;

    ListedItems() = default;
    ListedItems(ReportItems items)
        : items_(std::move(items))
    {
    }
    ListedItems(const QList<ReportItem>& items)
        : items_(items)
    {
    }
    ListedItems(ReportItems items, Positions positions)
        : items_(std::move(items))
        , positions_(std::make_shared<const Positions>(std::move(positions)))
    {
    }

    qsizetype size() const { return positions_ ? qsizetype(positions_->size()) : items_.size(); }
    ReportItem at(qsizetype i) const { return items_.at(position(i)); }
    // Where the listed item `i` is in the period's items.
    qsizetype position(qsizetype i) const { return positions_ ? (*positions_)[size_t(i)] : i; }
    const ReportItems& periodItems() const { return items_; }
    qint64 txnID(qsizetype i) const { return items_.txnID(position(i)); }

    friend bool operator==(const ListedItems& a, const ListedItems& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    ReportItems items_;
    std::shared_ptr<const Positions> positions_; // none: all the items, in their order
};

} // namespace vesmor
