#pragma once

#include "budget/BudgetResult.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

namespace vesmor {

// The category table of the budget page as a tree: one top-level line per section with its
// category lines beneath, then the total line. Money and percentages come as display texts; the
// delegate reads the rest through the roles below.
class BudgetTableModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { category, budget, spent, remaining, used, status, action, columnCount_ };
    enum class Kind { section, row, total };
    enum Role {
        kindRole = Qt::UserRole + 1, // Kind as int
        notesRole, // QStringList: the lines under a category (subcategories, period)
        pillRole, // the cost-type label of a category line
        fractionRole, // double: how full the usage bar is
        toneRole, // int BudgetTone of the status, or of a negative remaining amount
        iconRole, // the status symbol
        negativeRole, // bool: the amount is below zero
    };

    explicit BudgetTableModel(QObject* parent = nullptr);

    // Shows the month's sections; `subcategories` counts, per category, the subcategories that
    // roll into its line, and `folded` names the sections shown closed (their headers say so to
    // assistive technology).
    void setContents(
        const BudgetResult& result, const QHash<QString, int>& subcategories, const QSet<QString>& folded = {});

    Kind kind(const QModelIndex& index) const;
    // The section of a section line; the row of a category line.
    const BudgetSection* section(const QModelIndex& index) const;
    const BudgetRow* row(const QModelIndex& index) const;
    // The line of a section by its name.
    QModelIndex sectionIndex(const QString& name) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant sectionData(const BudgetSection& section, int column, int role) const;
    QVariant rowData(const BudgetRow& row, int column, int role) const;
    QVariant totalData(int column, int role) const;

    BudgetResult result_;
    QHash<QString, int> subcategories_;
    QSet<QString> folded_;
};

} // namespace vesmor
