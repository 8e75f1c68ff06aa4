#pragma once

#include "budget/BudgetPlan.h"

#include <QList>
#include <QString>

namespace vesmor {

class AppStore;

// One budgeted category in one month.
struct BudgetRow {
    BudgetItem item;
    qint64 budgetCents = 0; // the amount in force, for the item's whole period
    qint64 monthlyCents = 0; // its monthly share
    qint64 spentCents = 0; // spending from the start of the item's period to the end of the month
    qint64 monthSpentCents = 0; // spending in the month alone

    bool operator==(const BudgetRow&) const = default;
    BudgetStatus status() const { return BudgetStatuses::of(spentCents, budgetCents); }
};

// The rows of one group, in plan order.
struct BudgetSection {
    QString name;
    QList<BudgetRow> rows;

    bool operator==(const BudgetSection&) const = default;
};

// One line of spending without a budget (positive when money went out) or of income that no
// source plans for (positive when money came in).
struct BudgetCategoryAmount {
    QString category;
    qint64 cents = 0;

    bool operator==(const BudgetCategoryAmount&) const = default;
};

// One active income source in one month.
struct BudgetIncomeRow {
    BudgetIncomeSource source;
    qint64 expectedCents = 0; // the whole payment for quarterly and annual sources
    qint64 actualCents = 0; // received from the start of the source's period to the end of the month
    qint64 monthlyCents = 0;
    bool periodEnds = true; // the month closes the source's quarter or year

    bool operator==(const BudgetIncomeRow&) const = default;
    bool isPeriodic() const
    {
        return source.freq == IncomeFreq::quarterly || source.freq == IncomeFreq::annual;
    }
};

// The rows of one cost type.
struct BudgetTypeTotal {
    BudgetCostType type = BudgetCostType::flexible;
    QList<BudgetRow> rows;

    bool operator==(const BudgetTypeTotal&) const = default;
};

// One month of the budget computed against the file's transactions.
struct BudgetResult {
    BudgetMonth month;
    QList<BudgetSection> sections;
    QList<BudgetCategoryAmount> unbudgeted; // largest first
    QList<BudgetIncomeRow> incomeRows;
    QList<BudgetCategoryAmount> unplannedIncome; // largest first
    qint64 plannedCents = 0;
    qint64 budgetedSpentCents = 0;
    qint64 unbudgetedCents = 0;
    qint64 expectedIncomeCents = 0;
    qint64 actualIncomeCents = 0;

    bool operator==(const BudgetResult&) const = default;

    // Every section's rows, section by section.
    QList<BudgetRow> allRows() const;
    // Fixed, flexible and non-monthly rows, each type only when it has rows.
    QList<BudgetTypeTotal> typeTotals() const;
    // Rows spent beyond their period budget.
    int overCount() const;
};

// The month's budget: the items active in it with their budgets and spending, spending outside
// them, the active income sources with what they expect and brought, unplanned income and the
// totals. With no file open the figures from the file are 0, the plan's still count. Sums past
// what amounts hold leave the month without figures and set the store's error message.
BudgetResult budgetResult(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month);

// The payee texts of the plan's income sources active in the month: transactions they find are
// income, never spending.
QStringList budgetPayeeExclusions(const BudgetPlan& plan, const BudgetMonth& month);

} // namespace vesmor
