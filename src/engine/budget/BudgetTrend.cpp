#include "budget/BudgetTrend.h"

#include "budget/BudgetActuals.h"
#include "budget/BudgetResult.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include <QSet>

namespace vesmor {

namespace {

QHash<QString, qint64> monthSums(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    return budgetActuals(store, month.startISO(), month.endISO(), budgetPayeeExclusions(plan, month));
}

// The sums of each month from `first` to `last`. A month leaves out the payees of the income
// sources active in it; a run of months that leave out the same payees shares one query.
QHash<qint64, QHash<QString, qint64>> monthlySums(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& first, const BudgetMonth& last)
{
    QHash<qint64, QHash<QString, qint64>> months;
    for (BudgetMonth runStart = first; runStart <= last;) {
        const QStringList exclusions = budgetPayeeExclusions(plan, runStart);
        BudgetMonth runEnd = runStart;
        while (runEnd < last && budgetPayeeExclusions(plan, runEnd.next()) == exclusions)
            runEnd = runEnd.next();
        months.insert(budgetMonthlyActuals(store, runStart, runEnd, exclusions));
        runStart = runEnd.next();
    }
    return months;
}

QSet<QString> knownCategories(const AppStore& store)
{
    return QSet<QString>(store.categoryNames().cbegin(), store.categoryNames().cend());
}

} // namespace

QList<BudgetTrendPoint> budgetTrend(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending, int months)
{
    QList<BudgetTrendPoint> points;
    const QSet<QString> known = knownCategories(store);
    const QHash<qint64, QHash<QString, qint64>> sumsByMonth
        = monthlySums(store, plan, ending.plus(1 - months), ending);
    for (int i = 0; i < months; ++i) {
        const BudgetMonth month(ending.index - months + 1 + i);
        const QHash<QString, qint64> sums = sumsByMonth.value(month.index);
        qint64 spent = 0;
        for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
            if (!isIncomeCategory(store, entry.key(), known))
                spent -= entry.value();
        }
        points.append(BudgetTrendPoint {month, plan.plannedExpenses(month), spent});
    }
    return points;
}

QHash<QString, qint64> spendingByBudgetCategory(
    AppStore& store, const QStringList& categories, const BudgetMonth& month, const BudgetPlan& plan)
{
    QHash<QString, qint64> spent;
    const QSet<QString> known = knownCategories(store);
    const QHash<QString, qint64> sums = monthSums(store, plan, month);
    for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
        if (isIncomeCategory(store, entry.key(), known))
            continue;
        if (const std::optional<QString> best = budgetBestMatch(entry.key(), categories))
            spent[*best] -= entry.value();
    }
    return spent;
}

} // namespace vesmor
