#pragma once

#include "budget/BudgetResult.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vesmor {

// What the comparison of last month with this month measures.
enum class BudgetCompareMeasure { spent, budget };

// One bar: a category's value in one of the two months.
struct BudgetCompareEntry {
    QString category;
    QString series; // the month's title
    qint64 cents = 0;

    bool operator==(const BudgetCompareEntry&) const = default;
};

// Two bars (last month, then this month) for each of the twelve budget categories with the
// largest value in either month, largest first, ties by name.
QList<BudgetCompareEntry> budgetCompareEntries(const BudgetResult& current, const BudgetResult& previous,
    const QHash<QString, qint64>& previousSpent, BudgetCompareMeasure measure);

// The text shown instead of the chart, or "" when there is a chart to draw.
QString budgetCompareEmptyText(
    const BudgetResult& previous, const QList<BudgetCompareEntry>& entries, BudgetCompareMeasure measure);

} // namespace vesmor
