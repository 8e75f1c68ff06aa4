#pragma once

#include "budget/BudgetMonth.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesmor {

// The period a budgeted category's amount covers.
enum class BudgetFreq { monthly, quarterly, annual };
// How often an income source pays.
enum class IncomeFreq { weekly, biweekly, monthly, quarterly, annual, once };
// How a budgeted cost behaves.
enum class BudgetCostType { fixed, flexible, nonMonthly };

namespace BudgetFreqs {
const QList<BudgetFreq>& all();
QString rawValue(BudgetFreq freq);
std::optional<BudgetFreq> fromRaw(const QString& raw);
// 1, 3 or 12.
int monthsPerPeriod(BudgetFreq freq);
// "Monthly", "Quarterly", "Annual".
QString title(BudgetFreq freq);
} // namespace BudgetFreqs

namespace IncomeFreqs {
const QList<IncomeFreq>& all();
QString rawValue(IncomeFreq freq);
std::optional<IncomeFreq> fromRaw(const QString& raw);
} // namespace IncomeFreqs

namespace BudgetCostTypes {
const QList<BudgetCostType>& all();
QString rawValue(BudgetCostType type);
std::optional<BudgetCostType> fromRaw(const QString& raw);
// "Fixed", "Flexible", "Non-Monthly".
QString title(BudgetCostType type);
} // namespace BudgetCostTypes

// One budgeted category (a row of budget_items).
struct BudgetItem {
    qint64 id = 0;
    QString category; // the full ":" path
    QString group; // the section it is shown in (column grp)
    int sortOrder = 0;
    BudgetFreq freq = BudgetFreq::monthly;
    QString endsMonth; // "" or the key of the first month it no longer counts in
    QString costType; // "" (never chosen) or a cost type's raw value

    bool operator==(const BudgetItem&) const = default;

    // The stored type, or for an empty or unknown one: flexible for a monthly item, non-monthly
    // for a quarterly or annual one.
    BudgetCostType effectiveCostType() const;
};

// One amount of an item, in force from a month on; per period of the item's frequency.
struct BudgetAmount {
    QString month;
    qint64 cents = 0;

    bool operator==(const BudgetAmount&) const = default;
};

// One expected income (a row of budget_income).
struct BudgetIncomeSource {
    qint64 id = 0;
    QString name;
    QString category; // an income category path, or ""
    qint64 cents = 0; // one payment
    IncomeFreq freq = IncomeFreq::monthly;
    QString startMonth;
    QString endMonth; // "" or the first month key it no longer counts in
    QString payeeMatch; // "" or a text found without regard to case inside payees

    bool operator==(const BudgetIncomeSource&) const = default;
};

// A saved set of amounts by category.
struct BudgetTemplate {
    qint64 id = 0;
    QString name;
    QMap<QString, qint64> amounts;

    bool operator==(const BudgetTemplate&) const = default;
};

// How far spending has come against a budget.
enum class BudgetStatus { comfortable, approaching, nearing, over };

namespace BudgetStatuses {
// Over above the budget; comfortable for a budget below a cent; else nearing from 90 %,
// approaching from 70 %, comfortable below (negative spending included).
BudgetStatus of(qint64 spent, qint64 budget);
} // namespace BudgetStatuses

// Everything the budget tables hold, and the rules that say in which months an item or an
// income source counts and which amount is in force.
struct BudgetPlan {
    QList<BudgetItem> items; // by sort order, then category without regard to case
    QHash<qint64, QList<BudgetAmount>> amounts; // per item, ascending by month key
    QHash<qint64, QHash<QString, qint64>> overrides; // per item: month key → cents
    QList<BudgetIncomeSource> income; // by name without regard to case
    QList<BudgetTemplate> templates; // by name without regard to case

    bool operator==(const BudgetPlan&) const = default;

    // The month key of the item's first amount, "" when it has none.
    QString firstMonth(const BudgetItem& item) const;
    // Has an amount, the month is not before the first one, and is before its end month.
    bool isActive(const BudgetItem& item, const BudgetMonth& month) const;
    // The month's override, else the last amount not after the month; nothing when inactive.
    std::optional<qint64> amount(const BudgetItem& item, const BudgetMonth& month) const;
    // The monthly shares of every item with an amount in the month; nothing when their sum is
    // past what amounts hold.
    std::optional<qint64> plannedExpenses(const BudgetMonth& month) const;

    bool incomeIsActive(const BudgetIncomeSource& source, const BudgetMonth& month) const;
    // What the source pays in the month: quarterly and annual sources in the months they pay.
    // Nothing when that is past what amounts hold.
    std::optional<qint64> expectedIncome(const BudgetIncomeSource& source, const BudgetMonth& month) const;
    // The month's expected income, quarterly and annual sources spread evenly; nothing when it is
    // past what amounts hold.
    std::optional<qint64> expectedIncome(const BudgetMonth& month) const;
    // The items active in the month, in plan order.
    QList<BudgetItem> activeItems(const BudgetMonth& month) const;
    QList<BudgetIncomeSource> activeIncome(const BudgetMonth& month) const;
};

// The share of one month of an amount per period: (cents + months / 2) / months.
qint64 monthlyShare(qint64 cents, int monthsPerPeriod);

} // namespace vesmor
