#pragma once

#include "core/Models.h"

#include <QAbstractTableModel>

namespace vesmor {

// The rows of the import check page: one per imported account, with its written and imported
// balances, their difference and the amount dated after the import day.
class ImportCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { mark, account, quicken, imported, difference, future, columnCount_ };
    // bool: the imported balance equals the written one.
    static constexpr int MatchRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<ImportCheckRow>& rows);
    int matching() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ImportCheckRow> rows_;
};

} // namespace vesmor
