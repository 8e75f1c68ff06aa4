/*
 * Builds the sidebar's rows as a tree from the accounts, the filter and the insight count. The
 * setters store their input and go through rebuild(), which builds a complete new tree and
 * compares its shape with the present one: if the rows are the same, only their figures are copied
 * over, otherwise the model is reset. Indexes carry bare pointers to the nodes, so they are good
 * only until the next reset. What has to last longer, such as a selection or a closed group, is
 * found again by its key.
 */
#include "sidebar/SidebarModel.h"

#include "core/Money.h"
#include "graphs/GraphKind.h"

namespace vesmor {

// One row. A node owns its children, while parent is a plain pointer back; it stays valid when the
// lists grow or are moved, because the nodes themselves stay at their place on the heap. row has
// to equal the node's position among its siblings, since indexes are made from it.
struct SidebarModel::Node {
    RowKind kind = RowKind::page;
    QString key;
    QString title;
    QString glyph;
    // Set for pages and accounts only. Its presence is what makes a row selectable.
    std::optional<SidebarItem> item;
    std::optional<qint64> cents = 0; // nothing: a total too large to hold
    // Tells a row that has no amount, whose cents are simply 0, from one with a real balance of
    // zero.
    bool hasAmount = false;
    int badge = 0;
    // Filled in account rows only; in the others it is a default Account, so check the kind before
    // using it.
    Account account;
    Node* parent = nullptr;
    int row = 0;
    Nodes children;
};

namespace {

using Page = SidebarItem::Page;

struct Fixed {
    const char* title;
    const char* glyph;
    Page page;
};

// The rows appear in the order of this table, and so do those of the two tables below.
const Fixed pageRows[] = {
    {"Home", "house", Page::home},
    {"All Transactions", "list.bullet.rectangle", Page::all},
    {"Budget", "chart.pie", Page::budget},
    {"Calendar", "calendar", Page::calendar},
    {"Scheduled", "calendar.badge.clock", Page::scheduled},
};

const Fixed reportRows[] = {
    {"Custom Graphs", "slider.horizontal.3", Page::customGraphs},
    {"Reports", "doc.text.magnifyingglass", Page::reports},
};

const Fixed toolRows[] = {
    {"Properties", "house.and.flag", Page::homeValue},
    {"Insights", "lightbulb", Page::insights},
    {"Import Check", "checkmark.seal", Page::importCheck},
};

QString graphGlyph(GraphKind kind)
{
    // There is no default case, so a compiler can warn when a new graph kind has no picture; such
    // a kind would get an empty name.
    switch (kind) {
    case GraphKind::accountBalance:
    case GraphKind::netWorth:
        return QStringLiteral("chart.line.uptrend.xyaxis");
    case GraphKind::assetAllocation:
        return QStringLiteral("chart.pie");
    case GraphKind::expenses:
    case GraphKind::income:
    case GraphKind::incomeExpenses:
        return QStringLiteral("chart.bar");
    }
    return {};
}

// The prefix keeps the sorts of rows apart, as with "g:", "k:" and "s:" elsewhere: account 7 is
// "a:7" and cannot meet a page's key. Accounts go by id and not by name, so renaming one keeps its
// key, its selection and its place.
QString itemKey(const SidebarItem& item)
{
    switch (item.page) {
    case Page::graph:
        return QStringLiteral("p:graph:") + GraphKinds::title(item.graph);
    case Page::account:
        return QStringLiteral("a:") + QString::number(item.accountID);
    default:
        return QStringLiteral("p:") + item.caseName();
    }
}

} // namespace

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // The pages and empty groups are there from the start, before any account is set.
    rebuild();
}

// Defined here because Node is an incomplete type in the header, and the owning pointers need the
// whole type to delete it.
SidebarModel::~SidebarModel() = default;

QString SidebarModel::groupKey(AccountGroup group)
{
    return QStringLiteral("g:") + AccountGroups::rawValue(group);
}

QString SidebarModel::kindKey(AccountKind kind)
{
    return QStringLiteral("k:") + AccountKinds::rawValue(kind);
}

void SidebarModel::setAccounts(const QList<Account>& accounts)
{
    accounts_ = accounts;
    rebuild();
}

void SidebarModel::setFilter(const Filter& filter)
{
    // The column sets the filter after every change of selection, so an equal one is common and
    // costs no rebuild.
    if (filter == filter_)
        return;
    filter_ = filter;
    rebuild();
}

void SidebarModel::setInsightCount(int count)
{
    if (count == insightCount_)
        return;
    insightCount_ = count;
    rebuild();
}

QList<Account> SidebarModel::visibleAccounts(AccountKind kind) const
{
    QList<Account> shown;
    for (const Account& account : accounts_) {
        if (account.kind != kind)
            continue;
        // Being hidden in lists weighs more than being selected: such an account stays out even
        // while its page is shown, unless hidden accounts are asked for. Only the zero-balance
        // filter below makes an exception for the selected account.
        if (account.hideInLists && !filter_.showHidden)
            continue;
        // Valuation accounts are always listed, and so is the account the user is looking at.
        const bool zeroHidden = filter_.hideZero && account.balanceCents == 0
            && !AccountKinds::isValuation(account.kind) && filter_.selectedAccount != account.id;
        if (!zeroHidden)
            shown << account;
    }
    return shown;
}

// Adds up all accounts of the kind, not only the visible ones: with 10000 cents in a listed
// account and 5000 in a hidden one the label shows the total of 15000. The result is empty when
// the total is too large to hold.
std::optional<qint64> SidebarModel::kindTotal(AccountKind kind) const
{
    QList<Account> ofKind;
    for (const Account& account : accounts_) {
        if (account.kind == kind)
            ofKind << account;
    }
    return balanceTotal(ofKind);
}

std::optional<qint64> SidebarModel::groupTotal(AccountGroup group) const
{
    QList<Account> inGroup;
    for (const Account& account : accounts_) {
        if (AccountKinds::group(account.kind) == group)
            inGroup << account;
    }
    return balanceTotal(inGroup);
}

// Makes the whole tree without touching the one in use, so that rebuild() can compare the two.
// Groups stand at the top level beside the pages, with kinds and then accounts below them.
SidebarModel::Nodes SidebarModel::build() const
{
    Nodes roots;
    // Takes the row number from the list's size before the node goes in, so nodes have to be added
    // in their final order. The pointer returned stays valid as the list grows and serves as the
    // parent of the rows below.
    const auto add = [](Nodes& into, Node* parent, std::unique_ptr<Node> node) -> Node* {
        node->parent = parent;
        node->row = int(into.size());
        into.push_back(std::move(node));
        return into.back().get();
    };
    const auto pageNode = [](const QString& title, const QString& glyph, const SidebarItem& item) {
        auto node = std::make_unique<Node>();
        node->kind = RowKind::page;
        node->title = title;
        node->glyph = glyph;
        node->item = item;
        node->key = itemKey(item);
        return node;
    };
    const auto sectionNode = [](const QString& title) {
        auto node = std::make_unique<Node>();
        node->kind = RowKind::section;
        node->title = title;
        node->key = QStringLiteral("s:") + title;
        return node;
    };

    for (const Fixed& row : pageRows) {
        add(roots, nullptr,
            pageNode(QString::fromUtf8(row.title), QString::fromUtf8(row.glyph), SidebarItem::of(row.page)));
    }

    for (AccountGroup group : AccountGroups::all()) {
        auto groupNode = std::make_unique<Node>();
        groupNode->kind = RowKind::group;
        groupNode->title = AccountGroups::rawValue(group);
        groupNode->key = groupKey(group);
        groupNode->cents = groupTotal(group);
        groupNode->hasAmount = true;
        Node* parent = add(roots, nullptr, std::move(groupNode));
        for (AccountKind kind : AccountGroups::kinds(group)) {
            const QList<Account> shown = visibleAccounts(kind);
            // A kind with nothing to show gets no row, but its accounts still count in the total
            // of the group, whose own row is always there.
            if (shown.isEmpty())
                continue;
            auto kindNode = std::make_unique<Node>();
            kindNode->kind = RowKind::kind;
            kindNode->title = AccountKinds::title(kind);
            kindNode->key = kindKey(kind);
            kindNode->cents = kindTotal(kind);
            kindNode->hasAmount = true;
            Node* kindParent = add(parent->children, parent, std::move(kindNode));
            for (const Account& account : shown) {
                auto accountNode = std::make_unique<Node>();
                accountNode->kind = RowKind::account;
                accountNode->title = account.name;
                accountNode->item = SidebarItem::accountOf(account.id);
                accountNode->key = itemKey(*accountNode->item);
                accountNode->cents = account.balanceCents;
                accountNode->hasAmount = true;
                accountNode->account = account;
                add(kindParent->children, kindParent, std::move(accountNode));
            }
        }
    }

    add(roots, nullptr, sectionNode(QStringLiteral("Graphs & Reports")));
    for (GraphKind kind : GraphKinds::all())
        add(roots, nullptr, pageNode(GraphKinds::title(kind), graphGlyph(kind), SidebarItem::graphOf(kind)));
    for (const Fixed& row : reportRows) {
        add(roots, nullptr,
            pageNode(QString::fromUtf8(row.title), QString::fromUtf8(row.glyph), SidebarItem::of(row.page)));
    }

    add(roots, nullptr, sectionNode(QStringLiteral("Tools")));
    for (const Fixed& row : toolRows) {
        Node* node = add(roots, nullptr,
            pageNode(QString::fromUtf8(row.title), QString::fromUtf8(row.glyph), SidebarItem::of(row.page)));
        if (row.page == Page::insights)
            node->badge = insightCount_;
    }
    return roots;
}

// Lists the depth and key of each row, parents before children, for example "0g:…", "1k:…",
// "2a:7". The depth makes a row that moved to another level count as a change. Titles, amounts and
// badges are left out, since copyFigures() can bring those up to date without a reset.
void SidebarModel::signature(const Nodes& nodes, int depth, QStringList& out)
{
    for (const auto& node : nodes) {
        out << QString::number(depth) + node->key;
        signature(node->children, depth + 1, out);
    }
}

// Both trees must have the same shape: they are walked by one index with no check. Key, kind, item
// and row are not copied, because equal signatures already mean they agree. The nodes stay where
// they are, so indexes, selection, open rows and scroll position survive.
void SidebarModel::copyFigures(Nodes& into, Nodes& from, const QModelIndex& parent)
{
    for (std::size_t i = 0; i < into.size(); ++i) {
        Node& target = *into[i];
        Node& source = *from[i];
        target.title = source.title;
        target.cents = source.cents;
        target.badge = source.badge;
        target.account = source.account;
        copyFigures(target.children, source.children, index(int(i), 0, parent));
    }
    // One signal covers all siblings, as a range must lie under a single parent; an empty list has
    // no range to name.
    if (!into.empty())
        Q_EMIT dataChanged(index(0, 0, parent), index(int(into.size()) - 1, 0, parent));
}

void SidebarModel::rebuild()
{
    Nodes fresh = build();
    QStringList before;
    QStringList after;
    signature(roots_, 0, before);
    signature(fresh, 0, after);
    if (before == after && !roots_.empty()) {
        copyFigures(roots_, fresh, QModelIndex());
        return;
    }
    // The assignment destroys the old nodes, which indexes still point to, so it has to stand
    // between these two calls, where the views let go of their indexes.
    beginResetModel();
    roots_ = std::move(fresh);
    endResetModel();
}

// The pointer is not checked: the index has to come from this model and from the present tree.
SidebarModel::Node* SidebarModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

// A null node gives the invalid index, which in Qt stands for the root; that is how parent()
// answers for top-level rows.
QModelIndex SidebarModel::indexOfNode(const Node* node) const
{
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

// Searches depth first and returns the first match, or null when the row is not in the tree, as
// with an account that is filtered out. The callers turn that into an invalid index.
const SidebarModel::Node* SidebarModel::find(const Nodes& nodes, const QString& key) const
{
    for (const auto& node : nodes) {
        if (node->key == key)
            return node.get();
        if (const Node* inside = find(node->children, key))
            return inside;
    }
    return nullptr;
}

QModelIndex SidebarModel::indexOf(const SidebarItem& item) const
{
    return indexOfKey(itemKey(item));
}

QModelIndex SidebarModel::indexOfKey(const QString& key) const
{
    return indexOfNode(find(roots_, key));
}

std::optional<Account> SidebarModel::accountAt(const QModelIndex& index) const
{
    const Node* n = node(index);
    if (!n || n->kind != RowKind::account)
        return std::nullopt;
    return n->account;
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Nodes& nodes = parent.isValid() ? node(parent)->children : roots_;
    if (row >= int(nodes.size()))
        return {};
    return createIndex(row, 0, nodes[std::size_t(row)].get());
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const
{
    const Node* n = node(child);
    return n ? indexOfNode(n->parent) : QModelIndex();
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? node(parent)->children.size() : roots_.size());
}

int SidebarModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    const Node* n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return n->title;
    case Qt::ToolTipRole:
        return n->kind == RowKind::account ? QVariant(n->title) : QVariant();
    case Qt::AccessibleTextRole:
        // A screen reader does not see the amount painted beside the title, so it is spoken as
        // part of the text.
        return n->hasAmount ? n->title + QStringLiteral(", ") + Money::formatTotal(n->cents) : n->title;
    case RowKindRole:
        return int(n->kind);
    case ItemRole:
        return n->item ? QVariant::fromValue(*n->item) : QVariant();
    case CentsRole:
        // A total too large to hold is passed on as an invalid value, which the delegate turns
        // back into an empty one. Pages and sections answer 0; HasAmountRole tells them apart.
        return n->cents ? QVariant(*n->cents) : QVariant();
    case HasAmountRole:
        return n->hasAmount;
    case GlyphRole:
        return n->glyph;
    case BadgeRole:
        return n->badge;
    case KeyRole:
        return n->key;
    case AccountIDRole:
        return n->account.id;
    default:
        return {};
    }
}

// The list relies on these flags: the keyboard passes over rows that are not selectable, presses
// on them choose nothing, and the delegate gives them no hover. They stay enabled all the same.
Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    const Node* n = node(index);
    if (!n)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (n->item)
        flags |= Qt::ItemIsSelectable;
    if (n->kind == RowKind::account)
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

} // namespace vesmor
