#pragma once

#include "core/Models.h"
#include "window/SidebarItem.h"

#include <QAbstractItemModel>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace vesmor {

// The rows of a main window's sidebar as a tree: the page rows, the three account groups with
// their kinds and accounts (with totals and balances), and the "Graphs & Reports" and "Tools"
// sections. Rebuilt from the store's accounts and the window's filters; when only figures
// change the rows stay and only their data is announced, so the list keeps its place.
class SidebarModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class RowKind { page, group, kind, account, section };

    enum Role {
        RowKindRole = Qt::UserRole + 1, // int(RowKind)
        ItemRole, // QVariant holding the SidebarItem the row selects; invalid for labels
        CentsRole, // qint64: the balance or total; invalid for a total too large to hold
        HasAmountRole, // bool
        GlyphRole, // QString: the name of the row's picture
        BadgeRole, // int: the count shown at the end of the row; 0 for none
        KeyRole, // QString: the row's stable key ("g:Banking", "k:checking", "a:12", "p:home")
        AccountIDRole, // qint64
    };

    // What the list shows of the accounts.
    struct Filter {
        bool hideZero = false;
        bool showHidden = false;
        // A zero-balance account stays listed while it is selected.
        std::optional<qint64> selectedAccount;

        bool operator==(const Filter&) const = default;
    };

    explicit SidebarModel(QObject* parent = nullptr);
    ~SidebarModel() override;

    void setAccounts(const QList<Account>& accounts);
    void setFilter(const Filter& filter);
    const Filter& filter() const { return filter_; }
    void setInsightCount(int count);

    // The accounts of one kind that the list shows, in store order.
    QList<Account> visibleAccounts(AccountKind kind) const;
    // The sum over every account of the kind (or group), hidden ones included.
    std::optional<qint64> kindTotal(AccountKind kind) const;
    std::optional<qint64> groupTotal(AccountGroup group) const;

    // The row that selects `item`, or an invalid index.
    QModelIndex indexOf(const SidebarItem& item) const;
    // The row with this key, or an invalid index.
    QModelIndex indexOfKey(const QString& key) const;
    std::optional<Account> accountAt(const QModelIndex& index) const;

    static QString groupKey(AccountGroup group);
    static QString kindKey(AccountKind kind);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    using Nodes = std::vector<std::unique_ptr<Node>>;

    void rebuild();
    Nodes build() const;
    static void signature(const Nodes& nodes, int depth, QStringList& out);
    void copyFigures(Nodes& into, Nodes& from, const QModelIndex& parent);
    Node* node(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    const Node* find(const Nodes& nodes, const QString& key) const;

    QList<Account> accounts_;
    Filter filter_;
    int insightCount_ = 0;
    Nodes roots_;
};

} // namespace vesmor
