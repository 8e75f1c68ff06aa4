#pragma once

#include "reports/ReportFilters.h"

#include <QAbstractTableModel>

namespace vesmor {

// The transactions and split lines behind the level the drill-down shows, newest first.
class BudgetDrillListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, payee, category, amount, account, memo, columnCount_ };

    explicit BudgetDrillListModel(QObject* parent = nullptr);

    void setItems(const QList<ReportItem>& items);
    const QList<ReportItem>& items() const { return items_; }
    const ReportItem* item(const QModelIndex& index) const;
    // The first line of a transaction, so that a selection follows the transaction across reloads.
    QModelIndex firstLineOf(qint64 txnID) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ReportItem> items_;
};

} // namespace vesmor
