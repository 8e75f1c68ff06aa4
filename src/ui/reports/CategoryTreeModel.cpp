/*
 * Flattens a tree of categories into one vector and serves it to a view as a four-column outline.
 * The constructor fills items_ through add() and nothing changes it afterwards. A model index
 * carries the item's position in items_ as its internal id, and index(), parent(), rowCount() and
 * data() all find their item by that id.
 */
#include "reports/CategoryTreeModel.h"

#include "core/Money.h"
#include "reports/ReportStyle.h"

#include <algorithm>

namespace vesmor {

CategoryTreeModel::CategoryTreeModel(const QList<CatNode>& nodes, qint64 columnTotal, QObject* parent)
    : QAbstractItemModel(parent)
    , total_(columnTotal)
{
    add(nodes, -1);
}

// Stores nodes depth first. For A with children A1 and A2, followed by B, the ids are 0, 1, 2 and
// 3, top_ is {0, 3} and A's children are {1, 2}. A parent of -1 means the top level.
void CategoryTreeModel::add(const QList<CatNode>& nodes, int parent)
{
    int row = 0;
    for (const CatNode& node : nodes) {
        const int id = int(items_.size());
        // Pushed before the parent's child list is looked up, since growing items_ may move its
        // elements. For the same reason links are positions, not pointers.
        items_.push_back({node.name, node.total, parent, row++, {}});
        (parent < 0 ? top_ : items_[size_t(parent)].children).push_back(id);
        if (const std::optional<QList<CatNode>> shown = node.optionalChildren())
            add(*shown, id);
    }
}

const std::vector<int>& CategoryTreeModel::childrenOf(const QModelIndex& parent) const
{
    return parent.isValid() ? items_[size_t(parent.internalId())].children : top_;
}

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<int>& children = childrenOf(parent);
    if (row < 0 || size_t(row) >= children.size() || column < 0 || column >= columnCount_)
        return {};
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex CategoryTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int parent = items_[size_t(child.internalId())].parent;
    if (parent < 0)
        return {};
    // Parents are reported in column 0, the one column for which rowCount() gives children.
    return createIndex(items_[size_t(parent)].row, 0, quintptr(parent));
}

int CategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int CategoryTreeModel::columnCount(const QModelIndex&) const
{
    return columnCount_;
}

QString CategoryTreeModel::shareText(qint64 cents, qint64 total)
{
    // A zero or negative total gives no meaningful percentage, so the text is left empty.
    if (total < 1)
        return {};
    return QString::asprintf("%.1f%%", double(cents) / double(total) * 100.0);
}

double CategoryTreeModel::barShare(qint64 cents, qint64 total)
{
    if (total < 1)
        return 0;
    // A negative amount gives an empty bar and one above the total a full bar: 12000 of 10000
    // cents gives 1.0 here, while shareText() says 120.0%.
    return std::clamp(double(cents) / double(total), 0.0, 1.0);
}

QVariant CategoryTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Item& item = items_[size_t(index.internalId())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == name)
            return item.name;
        if (index.column() == share)
            return shareText(item.total, total_);
        if (index.column() == amount)
            return Money::format(item.total);
        return {};
    case Qt::ToolTipRole:
        return index.column() == name ? QVariant(item.name) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == name ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return index.column() == amount ? ReportStyle::moneyForeground(item.total) : QVariant();
    case BarRole:
        return barShare(item.total, total_);
    case Qt::AccessibleTextRole:
        // The name cell speaks for the whole row, share and amount included.
        if (index.column() == name)
            return QStringList({item.name, shareText(item.total, total_), Money::format(item.total)})
                .join(QStringLiteral(", "));
        return {};
    default:
        return {};
    }
}

} // namespace vesmor
