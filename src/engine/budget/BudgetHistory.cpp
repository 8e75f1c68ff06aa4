/*
 * Gathers spending per category and month and averages it over the months before a given one.
 * budgetHistory() reads the store once, and average() then works on that copy alone, so it can be
 * asked for many categories without reading again. Both depend on empty months being absent from
 * the map, because its smallest key decides where averaging may start.
 */
#include "budget/BudgetHistory.h"

#include "budget/BudgetActuals.h"

#include <algorithm>
#include <limits>

namespace vesmor {

BudgetHistory budgetHistory(AppStore& store, const BudgetMonth& before)
{
    BudgetHistory history;
    const QHash<qint64, QHash<QString, qint64>> months
        = budgetMonthlyActuals(store, before.plus(-12), before.previous(), {});
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        const QHash<QString, qint64>& sums = month.value();
        QHash<QString, qint64> spending;
        for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
            // The actuals count spending as negative, so the sign is turned here.
            if (entry.value() != 0)
                spending.insert(entry.key(), -entry.value());
        }
        if (!spending.isEmpty())
            history.months.insert(month.key(), spending);
    }
    return history;
}

BudgetHistory::Average BudgetHistory::average(const QString& category, bool includingSubcategories,
    const QStringList& otherBudgets, int window, const BudgetMonth& before) const
{
    if (months.isEmpty())
        return {};
    const qint64 earliest = *std::min_element(months.keyBegin(), months.keyEnd());
    // With `before` at index 100, a window of 6 and the earliest data at 97, the start is 97 and
    // the total is divided by 3, not 6.
    const qint64 start = std::max(before.index - window, earliest);
    if (start >= before.index)
        return {};
    QStringList candidates;
    for (const QString& other : otherBudgets) {
        if (other != category)
            candidates.append(other);
    }
    // The category competes with the other budgets, so a subcategory counts only when none of them
    // is nearer.
    candidates.append(category);
    const QString prefix = category + QLatin1Char(':');

    // Summed wider than amounts, so that the months' sum cannot wrap round; an average that
    // amounts cannot hold is left out.
    __int128 total = 0;
    for (qint64 index = start; index < before.index; ++index) {
        const auto month = months.constFind(index);
        // A gap adds nothing but still counts in the divisor below.
        if (month == months.constEnd())
            continue;
        for (auto entry = month->cbegin(); entry != month->cend(); ++entry) {
            if (entry.key() == category)
                total += entry.value();
            else if (includingSubcategories && entry.key().startsWith(prefix)
                && budgetBestMatch(entry.key(), candidates) == category)
                total += entry.value();
        }
    }
    const qint64 count = before.index - start;
    // Adding half the divisor rounds to the nearest cent: 1,001 over 2 months gives 501. A
    // negative result, from net refunds, becomes 0 below.
    const __int128 average = (total + count / 2) / count;
    if (average > std::numeric_limits<qint64>::max() || average < std::numeric_limits<qint64>::min())
        return {};
    const qint64 cents = qint64(average);
    return Average {std::max<qint64>(cents, 0), int(count)};
}

} // namespace vesmor
