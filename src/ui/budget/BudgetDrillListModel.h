#pragma once

#include "reports/ReportFilters.h"

#include <QAbstractTableModel>

#include <optional>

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
    // Keeps the transaction's first line as tall as `height` and blank, for an editor drawn over
    // it; nothing gives every line back its text.
    void reserveLine(std::optional<qint64> txnID, int height = 0);
    std::optional<qint64> reservedTxn() const { return reservedTxn_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool isReserved(const QModelIndex& index) const;

    QList<ReportItem> items_;
    std::optional<qint64> reservedTxn_;
    int reservedHeight_ = 0;
};

} // namespace vesmor
