#pragma once

#include "budget/BudgetResult.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace vesmor {

class FittedTreeView;

// The content of the "Income" card: every planned source of the month with what was expected,
// received and the difference, the income no source plans for, and the formula from expected
// income through planned expenses to the projected surplus.
class BudgetIncomeCard : public QWidget {
    Q_OBJECT
public:
    enum Column { source, expected, received, difference, columnCount_ };

    explicit BudgetIncomeCard(QWidget* parent = nullptr);

    void setResult(const BudgetResult& result);

    FittedTreeView* lines() const { return lines_; }
    QStandardItemModel* model() const { return model_; }
    QLabel* emptyText() const { return empty_; }
    QPushButton* addButton() const { return add_; }
    // The three formula lines' amounts and the note under them.
    QList<QLabel*> formulaAmounts() const { return formulaAmounts_; }
    QLabel* periodicNote() const { return periodicNote_; }
    // The actions of a planned source's context menu, in order; none for other lines.
    QList<QAction*> lineActions(const QModelIndex& index);

Q_SIGNALS:
    void addRequested();
    void editRequested(const vesmor::BudgetIncomeSource& source);
    void removeRequested(const vesmor::BudgetIncomeSource& source);

private:
    void fill();
    void lineChosen(const QModelIndex& index);

    BudgetResult result_;
    QStandardItemModel* model_;
    FittedTreeView* lines_;
    QLabel* empty_;
    QPushButton* add_;
    QList<QLabel*> formulaLabels_;
    QList<QLabel*> formulaAmounts_;
    QLabel* periodicNote_;
};

} // namespace vesmor
