#pragma once

#include "reports/CategoryReport.h"

#include <QAbstractItemModel>

#include <vector>

namespace vesmor {

// One column of the category summary as an outline: a node's children are the ones an outline
// shows (with the leaf of a parent's own amount first). Every share is of the column's total.
class CategoryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { name, bar, share, amount, columnCount_ };
    // The node's share of the column total, 0…1, for the bar.
    static constexpr int BarRole = Qt::UserRole + 1;

    CategoryTreeModel(const QList<CatNode>& nodes, qint64 columnTotal, QObject* parent = nullptr);

    qint64 columnTotal() const { return total_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "12.5%", or "" when the column total is below one cent.
    static QString shareText(qint64 cents, qint64 total);
    static double barShare(qint64 cents, qint64 total);

private:
    struct Item {
        QString name;
        qint64 total = 0;
        int parent = -1;
        int row = 0;
        std::vector<int> children;
    };
    void add(const QList<CatNode>& nodes, int parent);
    const std::vector<int>& childrenOf(const QModelIndex& parent) const;

    std::vector<Item> items_;
    std::vector<int> top_;
    qint64 total_;
};

} // namespace vesmor
