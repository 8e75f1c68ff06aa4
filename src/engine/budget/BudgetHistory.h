#pragma once

#include "budget/BudgetMonth.h"

#include <QHash>
#include <QStringList>

namespace vesmor {

class AppStore;

// Spending per category in each of the twelve months before a month: month index → category →
// cents, spending positive and net refunds negative. Categories that add up to 0 are left out,
// and so are months in which every category does.
struct BudgetHistory {
    struct Average {
        qint64 cents = 0; // rounded, never negative
        int months = 0; // what the total was divided by; 0 when there was nothing to average

        bool operator==(const Average&) const = default;
    };

    QHash<qint64, QHash<QString, qint64>> months;

    bool operator==(const BudgetHistory&) const = default;

    // What the category usually costs a month over the `window` months before `before`, never
    // counting months before the earliest month with any data. With `includingSubcategories`
    // its subcategories count too, unless one of `otherBudgets` is nearer to them.
    Average average(const QString& category, bool includingSubcategories, const QStringList& otherBudgets,
        int window, const BudgetMonth& before) const;
};

// The history of the twelve months before `before`.
BudgetHistory budgetHistory(AppStore& store, const BudgetMonth& before);

} // namespace vesmor
