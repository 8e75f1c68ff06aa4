/*
 * Works out what a budget plan means in a given month: which items and income sources are active,
 * what amount applies and what the totals are. Item amounts and one-month overrides are looked up
 * by item id, and activity is checked before an amount is read. The amount entries of an item must
 * be sorted by month, since the first one marks its start and the search stops at the first later
 * one. Months are compared as text keys, which works because those are zero-padded. Totals spread
 * longer periods evenly over months.
 */
#include "budget/BudgetPlan.h"

#include "core/EnumNames.h"
#include "core/MoneyTotal.h"

#include <limits>

namespace vesmor {

namespace {

const EnumNames<BudgetFreq, 3> freqNames {{
    {BudgetFreq::monthly, "monthly"},
    {BudgetFreq::quarterly, "quarterly"},
    {BudgetFreq::annual, "annual"},
}};

const EnumNames<IncomeFreq, 6> incomeFreqNames {{
    {IncomeFreq::weekly, "weekly"},
    {IncomeFreq::biweekly, "biweekly"},
    {IncomeFreq::monthly, "monthly"},
    {IncomeFreq::quarterly, "quarterly"},
    {IncomeFreq::annual, "annual"},
    {IncomeFreq::once, "once"},
}};

const EnumNames<BudgetCostType, 3> costTypeNames {{
    {BudgetCostType::fixed, "fixed"},
    {BudgetCostType::flexible, "flexible"},
    {BudgetCostType::nonMonthly, "nonMonthly"},
}};

// A month's share of what `cents` paid `timesAYear` comes to; nothing when amounts cannot hold
// it (a weekly amount a twelfth of the bound already pays more than that in a month).
std::optional<qint64> yearlyShare(qint64 cents, int timesAYear)
{
    // The product is formed in 128 bits, because a large amount times 52 can pass the 64-bit range
    // even when its twelfth fits.
    const __int128 yearly = __int128(cents) * timesAYear;
    // Adding half the divisor rounds to the nearest cent: 10,000 a week is 520,000 a year, and
    // 520,006 / 12 gives 43,333.
    const __int128 share = (yearly + 6) / 12;
    if (share > std::numeric_limits<qint64>::max() || share < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(share);
}

} // namespace

namespace BudgetFreqs {

VESMOR_ENUM_NAME_FUNCTIONS(BudgetFreq, freqNames)

int monthsPerPeriod(BudgetFreq freq)
{
    switch (freq) {
    case BudgetFreq::quarterly:
        return 3;
    case BudgetFreq::annual:
        return 12;
    case BudgetFreq::monthly:
        break;
    }
    return 1;
}

QString title(BudgetFreq freq)
{
    switch (freq) {
    case BudgetFreq::quarterly:
        return QStringLiteral("Quarterly");
    case BudgetFreq::annual:
        return QStringLiteral("Annual");
    case BudgetFreq::monthly:
        break;
    }
    return QStringLiteral("Monthly");
}

} // namespace BudgetFreqs

namespace IncomeFreqs {

VESMOR_ENUM_NAME_FUNCTIONS(IncomeFreq, incomeFreqNames)

} // namespace IncomeFreqs

namespace BudgetCostTypes {

VESMOR_ENUM_NAME_FUNCTIONS(BudgetCostType, costTypeNames)

QString title(BudgetCostType type)
{
    switch (type) {
    case BudgetCostType::fixed:
        return QStringLiteral("Fixed");
    case BudgetCostType::nonMonthly:
        return QStringLiteral("Non-Monthly");
    case BudgetCostType::flexible:
        break;
    }
    return QStringLiteral("Flexible");
}

} // namespace BudgetCostTypes

// The stored text wins if it names a known type. Otherwise the type is derived from the frequency,
// by the same rule that BudgetItemDraft::setFreq() applies to new items.
BudgetCostType BudgetItem::effectiveCostType() const
{
    if (const std::optional<BudgetCostType> stored = BudgetCostTypes::fromRaw(costType))
        return *stored;
    return freq == BudgetFreq::monthly ? BudgetCostType::flexible : BudgetCostType::nonMonthly;
}

namespace BudgetStatuses {

// Spending equal to the budget is still nearing, not over: of 100, spending 70 is approaching, 90
// to 100 nearing and 101 over.
BudgetStatus of(qint64 spent, qint64 budget)
{
    if (spent > budget)
        return BudgetStatus::over;
    // Keeps a zero budget out of the division below. Any spending against it was already reported
    // as over.
    if (budget < 1)
        return BudgetStatus::comfortable;
    const double ratio = double(spent) / double(budget);
    if (ratio >= 0.9)
        return BudgetStatus::nearing;
    if (ratio >= 0.7)
        return BudgetStatus::approaching;
    return BudgetStatus::comfortable;
}

} // namespace BudgetStatuses

// Rounds to the nearest cent: 200 a quarter is (200 + 1) / 3 = 67. The number of months must not
// be zero.
qint64 monthlyShare(qint64 cents, int monthsPerPeriod)
{
    // Rounded wide: an amount near the bound must not wrap round on the way to its share.
    return qint64((__int128(cents) + monthsPerPeriod / 2) / monthsPerPeriod);
}

// An item starts with its first amount entry. One without entries gives an empty text, which
// isActive() takes as never active.
QString BudgetPlan::firstMonth(const BudgetItem& item) const
{
    const auto found = amounts.constFind(item.id);
    if (found == amounts.constEnd() || found->isEmpty())
        return {};
    return found->first().month;
}

bool BudgetPlan::isActive(const BudgetItem& item, const BudgetMonth& month) const
{
    const QString first = firstMonth(item);
    if (first.isEmpty())
        return false;
    const QString key = month.key();
    // The end month is exclusive: an item starting 2025-03 and ending 2025-06 is active from March
    // to May.
    return key >= first && (item.endsMonth.isEmpty() || key < item.endsMonth);
}

std::optional<qint64> BudgetPlan::amount(const BudgetItem& item, const BudgetMonth& month) const
{
    if (!isActive(item, month))
        return std::nullopt;
    const QString key = month.key();
    // An override replaces the regular amount for its own month only, so it is looked up before
    // the running amounts. It has no effect in a month where the item is inactive.
    const auto itemOverrides = overrides.constFind(item.id);
    if (itemOverrides != overrides.constEnd()) {
        const auto found = itemOverrides->constFind(key);
        if (found != itemOverrides->constEnd())
            return *found;
    }
    // The latest entry not after the month applies. With 30,000 from 2025-01 and 36,000 from
    // 2025-04, March gives 30,000 and May 36,000.
    std::optional<qint64> inForce;
    for (const BudgetAmount& entry : amounts.value(item.id)) {
        if (entry.month > key)
            break;
        inForce = entry.cents;
    }
    return inForce;
}

std::optional<qint64> BudgetPlan::plannedExpenses(const BudgetMonth& month) const
{
    MoneyTotal total;
    for (const BudgetItem& item : items) {
        // Amounts are per period, so each is reduced to its monthly share before adding. Inactive
        // items add nothing.
        if (const std::optional<qint64> cents = amount(item, month))
            total += monthlyShare(*cents, BudgetFreqs::monthsPerPeriod(item.freq));
    }
    return total.value();
}

bool BudgetPlan::incomeIsActive(const BudgetIncomeSource& source, const BudgetMonth& month) const
{
    const QString key = month.key();
    if (key < source.startMonth)
        return false;
    if (!source.endMonth.isEmpty() && key >= source.endMonth)
        return false;
    // A one-time income counts in its start month alone, even when no end month is set.
    return source.freq != IncomeFreq::once || key == source.startMonth;
}

// Gives what the source is expected to pay in this month, with quarterly and annual income in full
// in the months it falls due. Zero means no payment is expected; nothing means that the monthly
// share of a weekly or biweekly amount is too large to hold.
std::optional<qint64> BudgetPlan::expectedIncome(const BudgetIncomeSource& source, const BudgetMonth& month) const
{
    if (!incomeIsActive(source, month))
        return 0;
    const std::optional<BudgetMonth> start = BudgetMonth::fromKey(source.startMonth);
    if (!start)
        return 0;
    // Due months are counted from the start month, not the calendar quarter: a quarterly source
    // starting in February pays in May, August and November.
    const qint64 monthsSinceStart = month.index - start->index;
    switch (source.freq) {
    case IncomeFreq::weekly:
        return yearlyShare(source.cents, 52);
    case IncomeFreq::biweekly:
        return yearlyShare(source.cents, 26);
    case IncomeFreq::monthly:
        return source.cents;
    case IncomeFreq::quarterly:
        return monthsSinceStart % 3 == 0 ? source.cents : 0;
    case IncomeFreq::annual:
        return monthsSinceStart % 12 == 0 ? source.cents : 0;
    case IncomeFreq::once:
        return month == *start ? source.cents : 0;
    }
    return 0;
}

// Adds up a typical month, so it differs from summing the single-source version: 30,000 a quarter
// counts as 10,000 in each active month here, but there as 30,000 in a due month and 0 in the two
// between.
std::optional<qint64> BudgetPlan::expectedIncome(const BudgetMonth& month) const
{
    MoneyTotal total;
    for (const BudgetIncomeSource& source : income) {
        if (!incomeIsActive(source, month))
            continue;
        switch (source.freq) {
        case IncomeFreq::quarterly:
            total += monthlyShare(source.cents, 3);
            break;
        case IncomeFreq::annual:
            total += monthlyShare(source.cents, 12);
            break;
        default:
            // A share too large to hold is marked on the total instead of skipped, so that the sum
            // does not pass for complete.
            if (const std::optional<qint64> cents = expectedIncome(source, month))
                total += *cents;
            else
                total.addTooLarge();
            break;
        }
    }
    return total.value();
}

// Returns copies in plan order, so changing them does not change the plan.
QList<BudgetItem> BudgetPlan::activeItems(const BudgetMonth& month) const
{
    QList<BudgetItem> active;
    for (const BudgetItem& item : items) {
        if (isActive(item, month))
            active.append(item);
    }
    return active;
}

QList<BudgetIncomeSource> BudgetPlan::activeIncome(const BudgetMonth& month) const
{
    QList<BudgetIncomeSource> active;
    for (const BudgetIncomeSource& source : income) {
        if (incomeIsActive(source, month))
            active.append(source);
    }
    return active;
}

} // namespace vesmor
