#include "budget/BudgetTrend.h"

#include "budget/BudgetActuals.h"
#include "budget/BudgetResult.h"
#include "core/MoneyTotal.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include <QSet>

namespace vesmor {

namespace {

QHash<QString, qint64> monthSums(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    // By month, so that a month the page's results already read is not read again.
    return budgetMonthlyActuals(store, month, month, budgetPayeeExclusions(plan, month)).value(month.index);
}

// The sums of each month from `first` to `last`, each run of months read by `read(first, last,
// exclusions)`; nothing when a run is not at hand. A month leaves out the payees of the income
// sources active in it; a run of months that leave out the same payees shares one query.
template<class Read>
std::optional<QHash<qint64, QHash<QString, qint64>>> monthlySums(
    const BudgetPlan& plan, const BudgetMonth& first, const BudgetMonth& last, Read read)
{
    QHash<qint64, QHash<QString, qint64>> months;
    bool atHand = true;
    for (BudgetMonth runStart = first; runStart <= last;) {
        const QStringList exclusions = budgetPayeeExclusions(plan, runStart);
        BudgetMonth runEnd = runStart;
        while (runEnd < last && budgetPayeeExclusions(plan, runEnd.next()) == exclusions)
            runEnd = runEnd.next();
        // Every run is asked for, even after one not at hand: their readings beside then run
        // side by side.
        if (const std::optional<QHash<qint64, QHash<QString, qint64>>> run
            = read(runStart, runEnd, exclusions))
            months.insert(*run);
        else
            atHand = false;
        runStart = runEnd.next();
    }
    if (!atHand)
        return std::nullopt;
    return months;
}

QSet<QString> knownCategories(const AppStore& store)
{
    return QSet<QString>(store.categoryNames().cbegin(), store.categoryNames().cend());
}

// The trend from the sums of its months.
QList<BudgetTrendPoint> trendOf(AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending,
    int months, const QHash<qint64, QHash<QString, qint64>>& sumsByMonth)
{
    QList<BudgetTrendPoint> points;
    const QSet<QString> known = knownCategories(store);
    for (int i = 0; i < months; ++i) {
        const BudgetMonth month(ending.index - months + 1 + i);
        const QHash<QString, qint64> sums = sumsByMonth.value(month.index);
        MoneyTotal spent;
        for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
            if (!isIncomeCategory(store, entry.key(), known))
                spent -= entry.value();
        }
        points.append(BudgetTrendPoint {month, plan.plannedExpenses(month), spent.value()});
    }
    return points;
}

} // namespace

QList<BudgetTrendPoint> budgetTrend(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending, int months)
{
    const auto read
        = [&store](const BudgetMonth& first, const BudgetMonth& last, const QStringList& exclusions) {
              return std::optional(budgetMonthlyActuals(store, first, last, exclusions));
          };
    return trendOf(store, plan, ending, months, *monthlySums(plan, ending.plus(1 - months), ending, read));
}

std::optional<QList<BudgetTrendPoint>> budgetTrendAtHand(
    AppStore& store, const BudgetPlan& plan, const BudgetMonth& ending, int months)
{
    // The page's results have read the month and the one before; a first showing leaves four
    // months of a big book to read, which the page does not wait for. The month or two a change
    // touched are read at once.
    constexpr qint64 besideSpan = 3;
    const auto read
        = [&store](const BudgetMonth& first, const BudgetMonth& last, const QStringList& exclusions) {
              return budgetMonthlyActualsAtHand(store, first, last, exclusions, besideSpan);
          };
    const std::optional<QHash<qint64, QHash<QString, qint64>>> sums
        = monthlySums(plan, ending.plus(1 - months), ending, read);
    if (!sums)
        return std::nullopt;
    return trendOf(store, plan, ending, months, *sums);
}

QHash<QString, qint64> spendingByBudgetCategory(
    AppStore& store, const QStringList& categories, const BudgetMonth& month, const BudgetPlan& plan)
{
    QHash<QString, MoneyTotal> summed;
    const QSet<QString> known = knownCategories(store);
    const QHash<QString, qint64> sums = monthSums(store, plan, month);
    for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
        if (isIncomeCategory(store, entry.key(), known))
            continue;
        if (const std::optional<QString> best = budgetBestMatch(entry.key(), categories))
            summed[*best] -= entry.value();
    }
    QHash<QString, qint64> spent;
    for (auto it = summed.cbegin(); it != summed.cend(); ++it) {
        if (const std::optional<qint64> cents = it.value().value())
            spent.insert(it.key(), *cents);
    }
    return spent;
}

} // namespace vesmor
