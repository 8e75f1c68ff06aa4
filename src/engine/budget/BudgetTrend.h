#pragma once

#include "budget/BudgetPlan.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// One month of the spending trend: planned expenses against spending outside income
// categories, budgeted or not. A figure past what amounts hold is nothing, and left out.
struct BudgetTrendPoint {
    BudgetMonth month;
    std::optional<qint64> plannedCents = 0;
    std::optional<qint64> actualCents = 0;

    bool operator==(const BudgetTrendPoint&) const = default;
};

// The `months` months ending with `ending`, oldest first.
QList<BudgetTrendPoint> budgetTrend(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending, int months);

// The same, but on a big book months not read before are read beside the window when they are
// several: nothing until they are in, which besideReadings() tells.
std::optional<QList<BudgetTrendPoint>> budgetTrendAtHand(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending, int months);

// The month's spending (positive) counted toward the best-matching given category; categories
// that match none are dropped, and a given category appears once anything matched it, unless
// its spending is past what amounts hold.
QHash<QString, qint64> spendingByBudgetCategory(
    AppStore& store, const QStringList& categories, const BudgetMonth& month, const BudgetPlan& plan);

} // namespace vesmor
