/*
 * Supplies the rows with tick boxes for the filter lists: an account tree of three levels, a
 * category table and a plain list of texts. The models hold the rows to show, while the ticks live
 * in the selection they are given and are looked up whenever a view asks. refresh resets a model
 * because its rows may differ; ticksChanged only announces new check states, for a selection
 * changed outside setData.
 */
#include "reports/ReportFilterModels.h"

#include "reports/ReportTable.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QFont>

namespace vesmor {

namespace {

Qt::CheckState tick(bool chosen)
{
    return chosen ? Qt::Checked : Qt::Unchecked;
}

// Views pass the new check state as a number inside the variant; a partial state counts as not
// ticked.
bool ticked(const QVariant& value)
{
    return value.toInt() == Qt::Checked;
}

} // namespace

AccountChoiceModel::AccountChoiceModel(ReportCustomization& state, QObject* parent)
    : QAbstractItemModel(parent)
    , state_(state)
{
    build();
}

// Rebuilds the tree as a flat vector in which a node's position is its id. Groups hold kinds and
// kinds hold accounts, and each node carries the ids of the accounts at or below it. One group
// with one kind and two accounts gives ids 0 to 3: top_ holds 0, node 0 has child 1, and node 1
// has children 2 and 3.
void AccountChoiceModel::build()
{
    nodes_.clear();
    top_.clear();
    const QList<ReportAccount> visible = state_.visibleAccounts();
    const auto addNode = [this](Node node, int parent) {
        const int id = int(nodes_.size());
        // This reference may point into nodes_, so it has to be finished with before nodes_ grows:
        // the push_back below can move the nodes and leave it dangling. The row is taken before
        // the id is added, which makes the first child row 0.
        std::vector<int>& siblings = parent < 0 ? top_ : nodes_[size_t(parent)].children;
        node.parent = parent;
        node.row = int(siblings.size());
        siblings.push_back(id);
        nodes_.push_back(std::move(node));
        return id;
    };
    for (AccountGroup group : AccountGroups::all()) {
        QList<qint64> groupIDs;
        for (const ReportAccount& account : visible) {
            if (AccountKinds::group(account.kind) == group)
                groupIDs << account.id;
        }
        // Groups without a visible account get no node, and the same goes for kinds below, so no
        // empty headings appear.
        if (groupIDs.isEmpty())
            continue;
        const int groupNode = addNode({AccountGroups::rawValue(group), {}, groupIDs}, -1);
        for (AccountKind kind : AccountGroups::kinds(group)) {
            QList<qint64> kindIDs;
            for (const ReportAccount& account : visible) {
                if (account.kind == kind)
                    kindIDs << account.id;
            }
            if (kindIDs.isEmpty())
                continue;
            const int kindNode = addNode({AccountKinds::title(kind), {}, kindIDs}, groupNode);
            for (const ReportAccount& account : visible) {
                if (account.kind == kind)
                    addNode({account.name, AccountKinds::title(kind), {account.id}}, kindNode);
            }
        }
    }
}

// Rebuilding gives the node ids new meanings, so it has to happen inside a reset, which tells
// views to drop the indexes they hold.
void AccountChoiceModel::refresh()
{
    beginResetModel();
    build();
    endResetModel();
}

void AccountChoiceModel::ticksChanged()
{
    // A tick anywhere changes the boxes of the rows above it: every row is asked again.
    for (size_t id = 0; id < nodes_.size(); ++id) {
        // The walk is over the flat vector, so each index is made directly from the node's stored
        // row and id. Only the name column is announced, as it alone holds boxes.
        const QModelIndex at = createIndex(nodes_[id].row, name, quintptr(id));
        Q_EMIT dataChanged(at, at, {Qt::CheckStateRole});
    }
}

// An invalid parent stands for the invisible root, whose children are the groups in top_.
const std::vector<int>& AccountChoiceModel::childrenOf(const QModelIndex& parent) const
{
    return parent.isValid() ? nodes_[size_t(parent.internalId())].children : top_;
}

QModelIndex AccountChoiceModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<int>& children = childrenOf(parent);
    if (row < 0 || size_t(row) >= children.size() || column < 0 || column >= columnCount_)
        return {};
    // The node id travels inside the index, so data, setData and parent reach the node without
    // walking the tree.
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex AccountChoiceModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int parent = nodes_[size_t(child.internalId())].parent;
    // Parents are given in column 0, in agreement with rowCount, which reports children for that
    // column alone.
    return parent < 0 ? QModelIndex() : createIndex(nodes_[size_t(parent)].row, 0, quintptr(parent));
}

int AccountChoiceModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int AccountChoiceModel::columnCount(const QModelIndex&) const
{
    return columnCount_;
}

QVariant AccountChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node& node = nodes_[size_t(index.internalId())];
    // build gives a type text to account rows only, so this column stays blank beside groups and
    // kinds.
    if (index.column() == type) {
        if (role == Qt::DisplayRole)
            return node.type;
        if (role == LookRole)
            return int(ReportCell::Look::secondary);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return node.name;
    case Qt::CheckStateRole:
        // There is no partial state: a group or kind for which allChosen is false looks plainly
        // unticked.
        return tick(state_.allChosen(node.ids));
    case Qt::FontRole:
        if (node.parent < 0) {
            QFont font;
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    default:
        return {};
    }
}

bool AccountChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != name || role != Qt::CheckStateRole)
        return false;
    // A group or kind passes on the ids of all its accounts, so one tick sets them together. Rows
    // above and below may change with it, which is why every box is announced and not just this
    // one.
    state_.setChosen(nodes_[size_t(index.internalId())].ids, ticked(value));
    ticksChanged();
    return true;
}

Qt::ItemFlags AccountChoiceModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return index.column() == name ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

QVariant AccountChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == name ? QStringLiteral("Account") : QStringLiteral("Type");
}

CategoryChoiceModel::CategoryChoiceModel(ReportCustomization& state, QObject* parent)
    : QAbstractTableModel(parent)
    , state_(state)
    , shown_(state.filteredCats())
{
}

void CategoryChoiceModel::refresh()
{
    beginResetModel();
    shown_ = state_.filteredCats();
    endResetModel();
}

void CategoryChoiceModel::ticksChanged()
{
    // With no rows the last row would be -1 and both indexes invalid, so nothing is announced.
    if (!shown_.isEmpty())
        Q_EMIT dataChanged(index(0, name), index(rowCount() - 1, name), {Qt::CheckStateRole});
}

// Only the root has rows. Answering for a valid parent as well would make every category look like
// the top of another table.
int CategoryChoiceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int CategoryChoiceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant CategoryChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ReportCategory& category = shown_.at(index.row());
    switch (index.column()) {
    case name:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return category.name;
        // The selection is keyed by name, so setData must insert and remove the same text that is
        // looked up here.
        if (role == Qt::CheckStateRole)
            return tick(state_.selCats.contains(category.name));
        return {};
    case tax:
        // The mark keeps its column even where it is not shown, so the forms stay aligned.
        if (role == Qt::DecorationRole && category.isTax)
            return Glyphs::pixmap(QStringLiteral("checkmark.circle.fill"),
                ThemePaint::positive(ThemeStore::shared().effective()), 14);
        // The mark is only an image, so this gives assistive tools its meaning in words.
        if (role == Qt::AccessibleTextRole)
            return category.isTax ? QStringLiteral("Tax-related") : QString();
        return {};
    case taxForm:
        if (role == Qt::DisplayRole)
            return category.taxForm;
        if (role == LookRole)
            return int(ReportCell::Look::secondary);
        return {};
    default:
        return {};
    }
}

bool CategoryChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != name || role != Qt::CheckStateRole)
        return false;
    const QString& category = shown_.at(index.row()).name;
    if (ticked(value))
        state_.selCats.insert(category);
    else
        state_.selCats.remove(category);
    // No other row's box depends on this one, so a single index is enough here, unlike in the
    // account tree.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CategoryChoiceModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return index.column() == name ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

QVariant CategoryChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return section == name ? QStringLiteral("Category")
            : section == tax   ? QStringLiteral("Tax")
                               : QStringLiteral("Tax Form");
    if (role == Qt::TextAlignmentRole)
        return section == tax ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// The selection comes as a non-const reference because ticks are meant to land in the caller's
// set. state is used only to filter the items.
TextChoiceModel::TextChoiceModel(
    ReportCustomization& state, const QStringList& items, QSet<QString>& selection, QObject* parent)
    : QAbstractListModel(parent)
    , state_(state)
    , items_(items)
    , selection_(selection)
    , shown_(state.shownItems(items))
{
}

// Filters the full list afresh rather than the rows now shown, so entries left out by an earlier
// search can come back.
void TextChoiceModel::refresh()
{
    beginResetModel();
    shown_ = state_.shownItems(items_);
    endResetModel();
}

void TextChoiceModel::ticksChanged()
{
    // An empty list has no last row to name, so it is skipped as in the category table.
    if (!shown_.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int TextChoiceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant TextChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown_.at(index.row());
    // Ticks are looked up by text in the selection, which refresh does not touch. An entry that
    // was ticked and then filtered out is still ticked when it returns.
    if (role == Qt::CheckStateRole)
        return tick(selection_.contains(shown_.at(index.row())));
    return {};
}

bool TextChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    if (ticked(value))
        selection_.insert(shown_.at(index.row()));
    else
        selection_.remove(shown_.at(index.row()));
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// The list has a single column, so no test for the column holding the boxes is needed.
Qt::ItemFlags TextChoiceModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

} // namespace vesmor
