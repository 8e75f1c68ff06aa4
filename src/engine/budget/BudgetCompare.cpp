/*
 * Compares two months category by category, by budgeted or by spent cents. Sums are gathered per
 * category, narrowed to plain cents, ranked by the larger of the two months and cut to the top
 * twelve, then laid out as a flat list with two neighbouring entries per category.
 * budgetCompareEmptyText takes that list and words the message for when there is nothing to
 * compare.
 */
#include "budget/BudgetCompare.h"

#include "core/MoneyTotal.h"

#include <QSet>

#include <algorithm>

namespace vesmor {

namespace {

// Rows sharing a category are added together, so lines of 3000 and 2000 compare as 5000.
QHash<QString, MoneyTotal> totals(const BudgetResult& result, BudgetCompareMeasure measure)
{
    QHash<QString, MoneyTotal> values;
    for (const BudgetRow& row : result.allRows())
        values[row.item.category]
            += measure == BudgetCompareMeasure::budget ? row.monthlyCents : row.monthSpentCents;
    return values;
}

QHash<QString, MoneyTotal> totals(const QHash<QString, qint64>& spent)
{
    QHash<QString, MoneyTotal> values;
    for (auto it = spent.cbegin(); it != spent.cend(); ++it)
        values[it.key()] += it.value();
    return values;
}

} // namespace

QList<BudgetCompareEntry> budgetCompareEntries(const BudgetResult& current, const BudgetResult& previous,
    const QHash<QString, qint64>& previousSpent, BudgetCompareMeasure measure)
{
    const QHash<QString, MoneyTotal> nowSums = totals(current, measure);
    // Spending of the earlier month comes from `previousSpent`, so it does not depend on which
    // lines `previous` holds.
    const QHash<QString, MoneyTotal> beforeSums
        = measure == BudgetCompareMeasure::budget ? totals(previous, measure) : totals(previousSpent);
    // A category whose sum in either month is past what amounts hold is left out of the
    // comparison, rather than shown wrapped round or as nothing spent.
    QSet<QString> tooLarge;
    QHash<QString, qint64> now;
    QHash<QString, qint64> before;
    // The pairs hold pointers so that the loop fills `now` and `before` themselves rather than
    // copies.
    for (const auto& [sums, values] : {std::pair {&nowSums, &now}, std::pair {&beforeSums, &before}}) {
        for (auto it = sums->cbegin(); it != sums->cend(); ++it) {
            if (const std::optional<qint64> cents = it.value().value())
                values->insert(it.key(), *cents);
            else
                tooLarge.insert(it.key());
        }
    }
    // Removed from both months: a missing category reads as 0 below, so one left in a single map
    // would be shown against a false 0.
    for (const QString& category : tooLarge) {
        now.remove(category);
        before.remove(category);
    }
    QSet<QString> candidates;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        candidates.insert(it.key());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        candidates.insert(it.key());
    QList<std::pair<QString, qint64>> kept;
    for (const QString& category : candidates) {
        // One positive month is enough: -500 and 2000 stay, -500 and 0 go.
        const qint64 larger = std::max(now.value(category), before.value(category));
        if (larger > 0)
            kept.append({category, larger});
    }
    // Ties are settled by name because a QSet has no fixed order; without that, equal categories
    // could swap places or drop in and out of the cut.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (kept.size() > 12)
        kept.resize(12);
    const QString previousTitle = previous.month.title();
    const QString currentTitle = current.month.title();
    QList<BudgetCompareEntry> entries;
    for (const auto& [category, larger] : kept) {
        // The earlier month comes first in each pair; a category absent from one month gets 0
        // there.
        entries.append({category, previousTitle, before.value(category)});
        entries.append({category, currentTitle, now.value(category)});
    }
    return entries;
}

QString budgetCompareEmptyText(
    const BudgetResult& previous, const QList<BudgetCompareEntry>& entries, BudgetCompareMeasure measure)
{
    // Tested before the entries, so this text is given even when the current month alone has
    // produced some. An empty result means the entries can be shown.
    if (measure == BudgetCompareMeasure::budget && previous.allRows().isEmpty())
        return QStringLiteral("No budget was set for ") + previous.month.title()
            + QStringLiteral(
                ", so there is nothing to compare. Switch to Spent to see what you spent in these "
                "categories.");
    if (!entries.isEmpty())
        return {};
    return measure == BudgetCompareMeasure::budget
        ? QStringLiteral("No categories were budgeted in either month.")
        : QStringLiteral("No spending in budgeted categories in either month yet.");
}

} // namespace vesmor
