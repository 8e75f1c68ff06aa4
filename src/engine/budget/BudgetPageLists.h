#pragma once

#include "budget/BudgetPlan.h"

#include <QStringList>

namespace vesmor {

class AppStore;

// The category lists the budget page hands to its dialogs and its table, derived from the plan,
// the shown month and the store's category names. Names compare exactly, letter case included.

// The categories of the plan's items active in the month, in plan order.
QStringList activeBudgetCategories(const BudgetPlan& plan, const BudgetMonth& month);

// Every expense category not yet budgeted in the month, in the store's order.
QStringList availableBudgetCategories(
    const AppStore& store, const BudgetPlan& plan, const BudgetMonth& month);

// The groups of the plan's items (active or not) in first-appearance order.
QStringList budgetGroupNames(const BudgetPlan& plan);

// The income categories, in the store's order.
QStringList incomeCategoryNames(const AppStore& store);

// How many strict descendants of `category` roll into its budget line in the month: those whose
// nearest budgeted ancestor is the category itself. 0 for a category not budgeted in the month.
int budgetSubcategoryCount(
    const AppStore& store, const BudgetPlan& plan, const BudgetMonth& month, const QString& category);

} // namespace vesmor
