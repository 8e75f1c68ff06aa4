/*
 * Computes one month of the budget by setting the category sums of the transactions against the
 * plan's active items and income sources. addedUpResult drives the work: it reads the sums back to
 * the earliest period start, builds the budget rows and their sections, sorts the remaining
 * categories into unbudgeted spending and unplanned income, and then builds the income rows.
 * PeriodSums and IncomeTest are passed through these steps so that period totals and income
 * decisions are reused. A sum that does not fit raises ReportOverflow, which budgetResult turns
 * into a result without figures.
 */
#include "budget/BudgetResult.h"

#include "budget/BudgetActuals.h"
#include "core/MoneyTotal.h"
#include "reports/ReportFilters.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vesmor {

namespace {

using Sums = QHash<QString, qint64>;

// The category sums from the first day of a period to the end of the computed month. One query
// reads every month back to the earliest period start the computation asks for; a period adds
// up its months.
class PeriodSums {
public:
    // Only months back to `earliest` are asked for, and addedUp skips months it does not find. A
    // later request for an earlier start would therefore come out too small without any error.
    PeriodSums(
        AppStore& store, const BudgetMonth& earliest, const BudgetMonth& month, const QStringList& exclusions)
        : month_(month)
        , months_(budgetMonthlyActuals(store, earliest, month, exclusions))
    {
    }

    // Totals are kept by the index of their start month, so all items and sources whose periods
    // begin together share one addition.
    const Sums& from(const BudgetMonth& start)
    {
        auto found = cache_.find(start.index);
        if (found == cache_.end())
            found = cache_.insert(start.index, addedUp(start));
        return *found;
    }

    const Sums& month() { return from(month_); }

private:
    Sums addedUp(const BudgetMonth& start) const
    {
        Sums sums;
        // Both ends are included: for a yearly period seen in May this adds January to May. A
        // month without an entry adds nothing.
        for (qint64 index = start.index; index <= month_.index; ++index) {
            const auto month = months_.constFind(index);
            if (month == months_.constEnd())
                continue;
            for (auto entry = month->cbegin(); entry != month->cend(); ++entry)
                addCents(sums[entry.key()], entry.value());
        }
        return sums;
    }

    BudgetMonth month_;
    QHash<qint64, Sums> months_;
    QHash<qint64, Sums> cache_;
};

// Who is income among the categories of one computation, decided once per name.
class IncomeTest {
public:
    explicit IncomeTest(const AppStore& store)
        : store_(store)
        , known_(store.categoryNames().cbegin(), store.categoryNames().cend())
    {
    }

    bool operator()(const QString& category)
    {
        auto found = decided_.constFind(category);
        if (found == decided_.constEnd())
            found = decided_.insert(category, isIncomeCategory(store_, category, known_));
        return *found;
    }

private:
    const AppStore& store_;
    QSet<QString> known_;
    QHash<QString, bool> decided_;
};

// Seen in May, a quarterly item counts from April and an annual one from January, while a monthly
// item's period is the month itself.
BudgetMonth periodStart(BudgetFreq freq, const BudgetMonth& month)
{
    switch (freq) {
    case BudgetFreq::quarterly:
        return month.quarterStart();
    case BudgetFreq::annual:
        return month.yearStart();
    case BudgetFreq::monthly:
        break;
    }
    return month;
}

// Weekly, biweekly and one-time sources are measured over the single month, like monthly ones.
BudgetMonth incomePeriodStart(IncomeFreq freq, const BudgetMonth& month)
{
    switch (freq) {
    case IncomeFreq::quarterly:
        return month.quarterStart();
    case IncomeFreq::annual:
        return month.yearStart();
    default:
        break;
    }
    return month;
}

// The first month any item's or source's period reaches back to.
BudgetMonth earliestPeriodStart(
    const BudgetMonth& month, const QList<BudgetItem>& items, const QList<BudgetIncomeSource>& sources)
{
    // Starting from the month itself means that a plan with nothing active still reads that month,
    // which the unbudgeted and unplanned lists need.
    BudgetMonth earliest = month;
    for (const BudgetItem& item : items)
        earliest = std::min(earliest, periodStart(item.freq, month));
    for (const BudgetIncomeSource& source : sources)
        earliest = std::min(earliest, incomePeriodStart(source.freq, month));
    return earliest;
}

// The spending of each budgeted category in `sums`: every non-income category counts, negated,
// toward its nearest budgeted ancestor.
QHash<QString, qint64> spendingByBestMatch(
    const Sums& sums, const QStringList& budgeted, IncomeTest& isIncome)
{
    QHash<QString, qint64> spent;
    if (budgeted.isEmpty())
        return spent;
    for (auto entry = sums.cbegin(); entry != sums.cend(); ++entry) {
        if (isIncome(entry.key()))
            continue;
        // Money going out is negative in the sums, so subtracting makes spending positive and lets
        // refunds lower it: -5000 and +1200 under one budget give 3800. A category without a
        // budgeted ancestor is dropped here and picked up as unbudgeted by addedUpResult.
        if (const std::optional<QString> best = budgetBestMatch(entry.key(), budgeted))
            spent[*best] = minusCents(spent[*best], entry.value());
    }
    return spent;
}

void sortLargestFirst(QList<BudgetCategoryAmount>& amounts)
{
    std::sort(
        amounts.begin(), amounts.end(), [](const BudgetCategoryAmount& a, const BudgetCategoryAmount& b) {
            // The lists are collected from a hash, whose order is arbitrary, so equal amounts need
            // the category name to come out in a stable order.
            return a.cents != b.cents ? a.cents > b.cents : a.category < b.category;
        });
}

QList<BudgetSection> budgetSections(const QList<BudgetRow>& rows)
{
    QList<BudgetSection> sections;
    QHash<QString, qsizetype> positions;
    // Sections appear in the order in which their groups first occur. Rows of one group join the
    // same section even when other groups stand between them in the plan.
    for (const BudgetRow& row : rows) {
        auto found = positions.constFind(row.item.group);
        if (found == positions.constEnd()) {
            found = positions.insert(row.item.group, sections.size());
            sections.append(BudgetSection {row.item.group, {}});
        }
        sections[*found].rows.append(row);
    }
    return sections;
}

QList<BudgetRow> budgetRows(const BudgetPlan& plan, const BudgetMonth& month, const QList<BudgetItem>& active,
    PeriodSums& sums, IncomeTest& isIncome)
{
    // Only active items take part in the matching, so spending under an inactive item's category
    // goes to its nearest active ancestor, if there is one.
    QStringList budgeted;
    for (const BudgetItem& item : active)
        budgeted.append(item.category);
    // Matching depends on the period start, not on the item, so it is done once per distinct
    // start. In January the month, quarter and year starts coincide and one table serves every
    // row.
    QHash<qint64, QHash<QString, qint64>> spentByPeriod;
    const auto spentFrom = [&](const BudgetMonth& start) -> const QHash<QString, qint64>& {
        auto found = spentByPeriod.constFind(start.index);
        if (found == spentByPeriod.constEnd())
            found = spentByPeriod.insert(
                start.index, spendingByBestMatch(sums.from(start), budgeted, isIncome));
        return *found;
    };
    QList<BudgetRow> rows;
    for (const BudgetItem& item : active) {
        BudgetRow row;
        row.item = item;
        row.budgetCents = plan.amount(item, month).value_or(0);
        // A quarterly 10000 gives (10000 + 1) / 3 = 3333 a month.
        row.monthlyCents = monthlyShare(row.budgetCents, BudgetFreqs::monthsPerPeriod(item.freq));
        row.monthSpentCents = spentFrom(month).value(item.category);
        // The whole period's spending is what compares with budgetCents; the month's own spending
        // compares with monthlyCents. For a monthly item both lookups read the same table and
        // agree.
        row.spentCents = spentFrom(periodStart(item.freq, month)).value(item.category);
        rows.append(row);
    }
    return rows;
}

// A figure of the plan, which throws ReportOverflow when amounts cannot hold it.
qint64 heldOrOverflow(const std::optional<qint64>& cents)
{
    if (!cents)
        throw ReportOverflow();
    return *cents;
}

// `received` holds the month-by-month totals of the source's payee text over its period.
BudgetIncomeRow incomeRow(const BudgetPlan& plan, const BudgetMonth& month, const BudgetIncomeSource& source,
    const QHash<qint64, qint64>& received, const QStringList& sourceCategories, PeriodSums& sums,
    IncomeTest& isIncome)
{
    BudgetIncomeRow row;
    row.source = source;
    const BudgetMonth start = incomePeriodStart(source.freq, month);
    // March, June, September and December divide evenly by 3 and close a quarter. Sources of other
    // frequencies keep the default true, as every month ends their period.
    if (source.freq == IncomeFreq::quarterly)
        row.periodEnds = month.monthNumber() % 3 == 0;
    else if (source.freq == IncomeFreq::annual)
        row.periodEnds = month.monthNumber() == 12;
    // These payments are left out of the category sums through budgetPayeeExclusions, so adding
    // the source's category below does not count them twice.
    for (const qint64 cents : received)
        addCents(row.actualCents, cents);
    if (!source.category.isEmpty()) {
        const Sums& period = sums.from(start);
        for (auto entry = period.cbegin(); entry != period.cend(); ++entry) {
            // Matching runs against the categories of all active sources, so a source on a parent
            // category does not also take what belongs to a source on one of its subcategories.
            if (isIncome(entry.key()) && budgetBestMatch(entry.key(), sourceCategories) == source.category)
                addCents(row.actualCents, entry.value());
        }
    }
    // Quarterly and annual sources show their whole payment in every month of the period, to
    // compare with what has arrived since its start. plan.expectedIncome would give it only in the
    // months they pay.
    switch (source.freq) {
    case IncomeFreq::quarterly:
        row.expectedCents = source.cents;
        row.monthlyCents = monthlyShare(source.cents, 3);
        break;
    case IncomeFreq::annual:
        row.expectedCents = source.cents;
        row.monthlyCents = monthlyShare(source.cents, 12);
        break;
    default:
        row.expectedCents = heldOrOverflow(plan.expectedIncome(source, month));
        row.monthlyCents = row.expectedCents;
        break;
    }
    return row;
}

} // namespace

QList<BudgetRow> BudgetResult::allRows() const
{
    QList<BudgetRow> rows;
    for (const BudgetSection& section : sections)
        rows.append(section.rows);
    return rows;
}

QList<BudgetTypeTotal> BudgetResult::typeTotals() const
{
    QList<BudgetTypeTotal> totals;
    const QList<BudgetRow> rows = allRows();
    for (const BudgetCostType type : BudgetCostTypes::all()) {
        BudgetTypeTotal total {type, {}};
        for (const BudgetRow& row : rows) {
            if (row.item.effectiveCostType() == type)
                total.rows.append(row);
        }
        if (!total.rows.isEmpty())
            totals.append(total);
    }
    return totals;
}

int BudgetResult::overCount() const
{
    int count = 0;
    for (const BudgetSection& section : sections) {
        // Spending exactly the budget is not over: 10000 of 10000 does not count, 10001 does.
        for (const BudgetRow& row : section.rows)
            count += row.spentCents > row.budgetCents ? 1 : 0;
    }
    return count;
}

QStringList budgetPayeeExclusions(const BudgetPlan& plan, const BudgetMonth& month)
{
    // The texts keep the order of plan.income. The trend code compares the lists of neighbouring
    // months for equality to decide whether they can share a query, so the order must not vary
    // between months.
    QStringList payees;
    for (const BudgetIncomeSource& source : plan.income) {
        if (!source.payeeMatch.isEmpty() && plan.incomeIsActive(source, month))
            payees.append(source.payeeMatch);
    }
    return payees;
}

namespace {

// The sum of `rows`' monthly budgets or their month's spending; throws ReportOverflow when it is
// past what amounts hold, whatever the order of the rows.
qint64 heldSum(const QList<BudgetRow>& rows, qint64 BudgetRow::*cents)
{
    MoneyTotal total;
    for (const BudgetRow& row : rows)
        total += row.*cents;
    return heldOrOverflow(total.value());
}

// The page also shows each section's and each cost type's sums with what is left of them, how far
// a row is over its budget or an income from what was expected, and the month's spending and
// surplus beside its plan: these must fit too, or the month's figures are left out as a whole.
void checkShownSums(const BudgetResult& result)
{
    // The differences here and below are thrown away; the calls are made only for the exception
    // they raise when a result does not fit.
    for (const BudgetSection& section : result.sections) {
        for (const BudgetRow& row : section.rows)
            minusCents(row.spentCents, row.budgetCents);
    }
    for (const BudgetIncomeRow& row : result.incomeRows)
        minusCents(row.actualCents, row.expectedCents);
    const auto checkRows = [](const QList<BudgetRow>& rows) {
        minusCents(heldSum(rows, &BudgetRow::monthlyCents), heldSum(rows, &BudgetRow::monthSpentCents));
    };
    for (const BudgetSection& section : result.sections)
        checkRows(section.rows);
    for (const BudgetTypeTotal& type : result.typeTotals())
        checkRows(type.rows);
    minusCents(result.plannedCents, plusCents(result.budgetedSpentCents, result.unbudgetedCents));
    // The negation is checked separately because the smallest qint64 has no positive counterpart.
    negatedCents(minusCents(result.expectedIncomeCents, result.plannedCents));
}

// Throws ReportOverflow when a sum is past what amounts hold.
BudgetResult addedUpResult(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    BudgetResult result;
    result.month = month;
    IncomeTest isIncome(store);
    const QList<BudgetItem> active = plan.activeItems(month);
    const QList<BudgetIncomeSource> sources = plan.activeIncome(month);
    // The start must cover items and sources alike, since budgetRows and incomeRow both draw on
    // these sums.
    PeriodSums sums(
        store, earliestPeriodStart(month, active, sources), month, budgetPayeeExclusions(plan, month));
    const Sums& monthSums = sums.month();

    const QList<BudgetRow> rows = budgetRows(plan, month, active, sums, isIncome);
    result.sections = budgetSections(rows);
    // The month's totals use monthly shares and the month's own spending, so a quarterly item adds
    // a third of its amount, not all of it.
    for (const BudgetRow& row : rows) {
        addCents(result.plannedCents, row.monthlyCents);
        addCents(result.budgetedSpentCents, row.monthSpentCents);
    }

    // This must be the same list that budgetRows matches against. Then a spending category either
    // counts toward a budget row or is listed as unbudgeted, never both.
    QStringList budgeted;
    for (const BudgetItem& item : active)
        budgeted.append(item.category);
    QStringList sourceCategories;
    for (const BudgetIncomeSource& source : sources) {
        if (!source.category.isEmpty())
            sourceCategories.append(source.category);
    }

    for (auto entry = monthSums.cbegin(); entry != monthSums.cend(); ++entry) {
        // A category whose purchases and refunds cancel out gets no line.
        if (entry.value() == 0)
            continue;
        if (isIncome(entry.key())) {
            // All income by category counts toward the actual total, planned or not; the unplanned
            // list only names the part that no source's category covers.
            addCents(result.actualIncomeCents, entry.value());
            if (!budgetBestMatch(entry.key(), sourceCategories))
                result.unplannedIncome.append({entry.key(), entry.value()});
        } else if (!budgetBestMatch(entry.key(), budgeted)) {
            // Spending of -2500 is listed as 2500, and a category with more refunds than purchases
            // is listed as negative.
            result.unbudgeted.append({entry.key(), negatedCents(entry.value())});
            result.unbudgetedCents = minusCents(result.unbudgetedCents, entry.value());
        }
    }
    sortLargestFirst(result.unbudgeted);
    sortLargestFirst(result.unplannedIncome);

    for (const BudgetIncomeSource& source : sources) {
        const QHash<qint64, qint64> received = budgetMonthlyPayeeTotals(
            store, source.payeeMatch, incomePeriodStart(source.freq, month), month);
        result.incomeRows.append(incomeRow(plan, month, source, received, sourceCategories, sums, isIncome));
        // Payments found by payee are missing from the category sums, so they join the month's
        // income here. Only the month's own part counts: a quarterly source seen in May has April
        // and May in its row, but adds just May to this total.
        addCents(result.actualIncomeCents, received.value(month.index));
    }
    // Taken from the plan rather than summed from the rows, because an annual row expects its
    // whole payment while the month's total holds only a spread share.
    result.expectedIncomeCents = heldOrOverflow(plan.expectedIncome(month));
    // Comes last because it reads the finished sections, income rows and totals.
    checkShownSums(result);
    return result;
}

} // namespace

BudgetResult budgetResult(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    try {
        return addedUpResult(store, plan, month);
    } catch (const ReportOverflow& overflow) {
        // The month's figures are left out rather than shown wrapped round; the message says why.
        store.setErrorMessage(overflow.message());
        // The partly filled result is lost with the exception, so a fresh one is returned that
        // carries only the month.
        BudgetResult result;
        result.month = month;
        return result;
    }
}

} // namespace vesmor
