#pragma once

#include "budget/BudgetResult.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QToolButton;

namespace vesmor {

class BudgetTableModel;
class FittedTreeView;

// The content of the "Category Budgets" card: the month's budget lines by section with their
// budget, spending, usage and status, the total, and the folded list of spending without a
// budget; or, with nothing budgeted, the empty state. It reports what the user asks for; the
// page opens the dialogs.
class BudgetCategoryTable : public QWidget {
    Q_OBJECT
public:
    explicit BudgetCategoryTable(QWidget* parent = nullptr);

    void setContents(
        const BudgetResult& result, const QHash<QString, int>& subcategories, const QSet<QString>& collapsed);

    FittedTreeView* table() const { return table_; }
    BudgetTableModel* model() const { return model_; }
    QWidget* emptyState() const { return empty_; }
    QLabel* emptyText() const { return emptyText_; }
    QToolButton* unbudgetedToggle() const { return unbudgetedToggle_; }
    FittedTreeView* unbudgetedList() const { return unbudgetedList_; }

    // The actions of a category line's context menu, in order.
    QList<QAction*> rowActions(const QModelIndex& index);

Q_SIGNALS:
    void foldToggled(const QString& section);
    void drillRequested(const QString& category);
    void editRequested(const vesmor::BudgetItem& item, qint64 currentCents);
    void removeRequested(const vesmor::BudgetItem& item);
    void addRequested(const std::optional<QString>& category, std::optional<qint64> cents);
    void copyLastMonthRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTable();
    void fitColumns();
    void buildUnbudgeted();
    void fillUnbudgeted();
    void applyFolds();
    void lineChosen(const QModelIndex& index);
    void showMenu(const QPoint& position);

    BudgetResult result_;
    QSet<QString> collapsed_;
    QWidget* empty_;
    QLabel* emptyText_;
    QWidget* filled_;
    BudgetTableModel* model_;
    FittedTreeView* table_;
    QWidget* unbudgeted_;
    QToolButton* unbudgetedToggle_;
    QStandardItemModel* unbudgetedModel_;
    FittedTreeView* unbudgetedList_;
};

} // namespace vesmor
