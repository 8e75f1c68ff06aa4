#pragma once

#include "themes/Theme.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>

#include <memory>

namespace vesmor {

class BankImportModel;

// The rows of the statement shown in the bank import review, as a table: whether each is
// imported, its day, payee, how the payee was found, category, amount and status. Edits go
// straight into the review model.
class ImportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { include, date, payee, hint, category, amount, status, columns };
    // The amount column's cents, for the delegate that shows a figure too wide in its short form.
    static constexpr int centsRole = Qt::UserRole + 1;

    explicit ImportRowsModel(std::shared_ptr<BankImportModel> review, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Selects or deselects the row, as Space does anywhere on it.
    void toggleInclude(int row);

    // The colour of an amount of the review on the list's ground: payments in the negative
    // colour, everything else in the positive one, dimmed for a row left out, always readable.
    static QColor amountInk(const Theme& theme, const QPalette& palette, qint64 cents, bool included);

private:
    QVariant foreground(int row, int column) const;

    std::shared_ptr<BankImportModel> review_;
};

} // namespace vesmor
