/*
 * Filters the store's category names and the plan's items into the lists the budget page needs.
 * Each call works from the plan and store passed in and keeps nothing, so results must be fetched
 * again after either changes.
 */
#include "budget/BudgetPageLists.h"

#include "budget/BudgetActuals.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include <QSet>

namespace vesmor {

namespace {

QSet<QString> knownCategories(const AppStore& store)
{
    return QSet<QString>(store.categoryNames().cbegin(), store.categoryNames().cend());
}

} // namespace

QStringList activeBudgetCategories(const BudgetPlan& plan, const BudgetMonth& month)
{
    QStringList categories;
    for (const BudgetItem& item : plan.activeItems(month))
        categories.append(item.category);
    return categories;
}

QStringList availableBudgetCategories(const AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    const QStringList activeList = activeBudgetCategories(plan, month);
    // The set serves only for lookup; looping over the store's names below keeps their order.
    const QSet<QString> active(activeList.cbegin(), activeList.cend());
    const QSet<QString> known = knownCategories(store);
    QStringList available;
    for (const QString& name : store.categoryNames()) {
        if (!active.contains(name) && !isIncomeCategory(store, name, known))
            available.append(name);
    }
    return available;
}

QStringList budgetGroupNames(const BudgetPlan& plan)
{
    QStringList groups;
    // Goes through all items, not just those active in a month, so the group of an ended item can
    // still be offered.
    for (const BudgetItem& item : plan.items) {
        if (!groups.contains(item.group))
            groups.append(item.group);
    }
    return groups;
}

QStringList incomeCategoryNames(const AppStore& store)
{
    const QSet<QString> known = knownCategories(store);
    QStringList income;
    for (const QString& name : store.categoryNames()) {
        if (isIncomeCategory(store, name, known))
            income.append(name);
    }
    return income;
}

int budgetSubcategoryCount(
    const AppStore& store, const BudgetPlan& plan, const BudgetMonth& month, const QString& category)
{
    const QStringList active = activeBudgetCategories(plan, month);
    const QString prefix = category + QLatin1Char(':');
    int count = 0;
    for (const QString& name : store.categoryNames()) {
        // The prefix alone is not enough. With "Food" and "Food:Dining" both budgeted,
        // "Food:Dining:Lunch" belongs to "Food:Dining" and is not counted for "Food", while an
        // unbudgeted "Food:Groceries" is.
        if (name.startsWith(prefix) && budgetBestMatch(name, active) == category)
            ++count;
    }
    return count;
}

} // namespace vesmor
