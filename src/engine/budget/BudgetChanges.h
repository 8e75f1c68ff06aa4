#pragma once

#include "budget/BudgetPlan.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// Every change of the budget tables. Each runs in one transaction and, when it worked, raises
// the store's revision (also when it changed no row); a failure rolls everything back, sets
// the error message and leaves the revision alone. With no file open nothing happens. The
// results say whether the change was written, so that callers never report a failed write as
// done or as "nothing to change".

// A new budgeted category, counting from `from` on, placed after every other item.
bool addBudgetItem(AppStore& store, const QString& category, const QString& group, BudgetFreq freq,
    std::optional<BudgetCostType> costType, qint64 cents, const BudgetMonth& from);

// The item's amount for `month` alone (an override), or from `month` on (an amount that later
// amounts still replace in their own months).
bool setBudgetAmount(
    AppStore& store, qint64 itemID, qint64 cents, const BudgetMonth& month, bool thisMonthOnly);

bool setBudgetCostType(AppStore& store, qint64 itemID, BudgetCostType costType);

// What the item dialog changes of an existing line; a field left empty stays as it is.
struct BudgetItemEdit {
    std::optional<QString> group;
    std::optional<BudgetCostType> costType;
    std::optional<qint64> cents; // for `month` only or from `month` on
    bool thisMonthOnly = false;

    bool isEmpty() const { return !group && !costType && !cents; }
};

// Writes an edit of the item dialog in one transaction, so a failure leaves the line as it
// was. An empty edit writes nothing and succeeds.
bool editBudgetItem(AppStore& store, qint64 itemID, const BudgetItemEdit& edit, const BudgetMonth& month);
bool setBudgetGroup(AppStore& store, qint64 itemID, const QString& group);

// Stops an item from `from` on: an item with earlier amounts keeps them and ends; one that
// starts in `from` or later goes with its amounts and overrides.
bool removeBudgetItem(
    AppStore& store, const BudgetItem& item, const BudgetPlan& plan, const BudgetMonth& from);

// Stops an income source from `from` on: ends it when it started earlier, else deletes it.
bool removeIncomeSource(AppStore& store, const BudgetIncomeSource& source, const BudgetMonth& from);

// Gives every item active in `month` whose amount last month differs last month's amount, as
// an override of `month`. The number of items changed; nothing when the write failed.
std::optional<int> copyPreviousBudget(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month);

// Stores the amounts of the items active in `month` as a template of that name, replacing one
// whose name matches without regard to case.
bool saveBudgetTemplate(
    AppStore& store, const QString& name, const BudgetPlan& plan, const BudgetMonth& month);

// Gives every item active in `month` whose category the template names the template's amount
// where it differs, for `month` only or from `month` on. The number of items changed; nothing
// when the write failed. Template categories without an active item are left alone.
std::optional<int> applyBudgetTemplate(AppStore& store, const BudgetTemplate& budgetTemplate,
    const BudgetPlan& plan, const BudgetMonth& month, bool thisMonthOnly);

bool deleteBudgetTemplate(AppStore& store, qint64 templateID);

// Several budgeted categories in one transaction with consecutive positions, all counting from
// `from` on. An empty list changes nothing (and raises no revision).
bool addBudgetItems(AppStore& store, const QList<std::pair<QString, qint64>>& lines, const QString& group,
    BudgetFreq freq, std::optional<BudgetCostType> costType, const BudgetMonth& from);

} // namespace vesmor
