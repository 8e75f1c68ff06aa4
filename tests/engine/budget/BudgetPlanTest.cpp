/*
 * Pins the calendar arithmetic of BudgetMonth, the plan lookups of BudgetPlan and the classifying
 * rules of BudgetStatuses and BudgetItem, with plans built in memory and no database. Month keys
 * become BudgetMonth values, which the plan then uses to pick an amount or an expected income for
 * that month. Money is whole cents throughout, so the expected numbers also fix how shares are
 * rounded. Tests that depend on today create a FixedClock first, and it has to stay in scope while
 * current() or elapsedFraction() is called.
 */
#include "budget/BudgetPlan.h"
#include "budget/BudgetMonth.h"

#include "support/FixedClock.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Unwraps the parsed key at once, so it suits well-formed keys; text that fromKey rejects has no
// value to take and belongs in the parsing test.
BudgetMonth month(const char* key)
{
    return BudgetMonth::fromKey(QString::fromLatin1(key)).value();
}

TEST(BudgetMonth, KeysReadOnlyTwoDecimalPiecesWithAMonthOfOneToTwelve)
{
    // The index counts months from year zero with January as 0, so March 2025 is 2025 * 12 + 2 =
    // 24302. Consecutive months therefore differ by one, across a year's end too.
    EXPECT_EQ(BudgetMonth::fromKey("2025-03")->index, 2025 * 12 + 2);
    EXPECT_EQ(BudgetMonth::fromKey("2025-3")->index, 2025 * 12 + 2);
    for (const char* bad : {"2025-13", "2025-00", "2025", "abc-03", "2025-03-01", "1-2-3", "", "2025-x3"})
        EXPECT_FALSE(BudgetMonth::fromKey(QString::fromLatin1(bad))) << bad;
}

TEST(BudgetMonth, DayTextsAndTitles)
{
    EXPECT_EQ(month("2024-12").key(), "2024-12");
    EXPECT_EQ(month("2024-12").startISO(), "2024-12-01");
    // The end is the first day of the next month, an exclusive bound, so December runs into the
    // next year. lastDayISO gives the inclusive day instead and follows leap years.
    EXPECT_EQ(month("2024-12").endISO(), "2025-01-01");
    EXPECT_EQ(month("2024-02").lastDayISO(), "2024-02-29");
    EXPECT_EQ(month("2025-02").lastDayISO(), "2025-02-28");
    EXPECT_EQ(month("2025-03").formatted("MMMM yyyy"), "March 2025");
    EXPECT_EQ(month("2025-03").formatted("MMM"), "Mar");
    EXPECT_EQ(month("2025-05").quarterStart().key(), "2025-04");
    EXPECT_EQ(month("2025-05").yearStart().key(), "2025-01");
}

TEST(BudgetMonth, TheCurrentMonthAndHowFarThroughItTodayIs)
{
    // June has 30 days and today counts as gone by, so the 15th gives 15 / 30 = 0.5. A month other
    // than the current one has no fraction at all, rather than 0 or 1.
    test::FixedClock clock(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    EXPECT_EQ(BudgetMonth::current().key(), "2024-06");
    EXPECT_DOUBLE_EQ(BudgetMonth::current().elapsedFraction().value(), 0.5);
    EXPECT_FALSE(month("2024-05").elapsedFraction());
    EXPECT_FALSE(month("2024-07").elapsedFraction());
}

TEST(BudgetMonth, TheLastDayPutsTheTickAtTheEnd)
{
    test::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    EXPECT_DOUBLE_EQ(BudgetMonth::current().elapsedFraction().value(), 1.0);
}

// Food: 100.00 from January, 200.00 from June, ending with September; 150.00 for July only.
BudgetPlan foodPlan()
{
    BudgetPlan plan;
    plan.items = {BudgetItem {1, "Food", "General", 1, BudgetFreq::monthly, "2025-09", ""}};
    // Amounts and overrides are looked up by the item's id, here 1. An amount holds from its month
    // until a later one replaces it, while an override counts for its own month alone.
    plan.amounts[1] = {{"2025-01", 10000}, {"2025-06", 20000}};
    plan.overrides[1] = {{"2025-07", 15000}};
    return plan;
}

TEST(BudgetPlan, AnItemCountsFromItsFirstAmountUntilItsEndMonth)
{
    const BudgetPlan plan = foodPlan();
    const BudgetItem& food = plan.items[0];
    struct Case {
        const char* month;
        bool active;
        std::optional<qint64> cents;
    };
    // The rows sit on both sides of each change: July takes the override of 15000 and August falls
    // back to the 20000 that began in June. The end month is exclusive, so September is already
    // inactive and has no amount, which differs from an amount of zero.
    const Case cases[] = {
        {"2024-12", false, std::nullopt},
        {"2025-01", true, 10000},
        {"2025-03", true, 10000},
        {"2025-06", true, 20000},
        {"2025-07", true, 15000},
        {"2025-08", true, 20000},
        {"2025-09", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan.isActive(food, month(c.month)), c.active) << c.month;
        EXPECT_EQ(plan.amount(food, month(c.month)), c.cents) << c.month;
    }
    EXPECT_EQ(plan.firstMonth(food), "2025-01");
    // The copy keeps the end month but gets an id with no amounts, and without a first amount an
    // item is never active.
    BudgetItem noAmounts = food;
    noAmounts.id = 2;
    EXPECT_FALSE(plan.isActive(noAmounts, month("2025-03")));
    EXPECT_EQ(plan.firstMonth(noAmounts), "");
}

TEST(BudgetPlan, PlannedExpensesAreMonthlySharesRoundedHalfUp)
{
    BudgetPlan plan;
    plan.items = {BudgetItem {1, "Insurance", "Bills", 1, BudgetFreq::quarterly, "", ""}};
    // A quarterly amount is spread over three months: 100 / 3 = 33.3 gives 33, and 101 / 3 = 33.7
    // gives 34.
    plan.amounts[1] = {{"2025-01", 100}};
    EXPECT_EQ(plan.plannedExpenses(month("2025-02")), 33);
    plan.amounts[1] = {{"2025-01", 101}};
    EXPECT_EQ(plan.plannedExpenses(month("2025-02")), 34);
    plan.items.append(BudgetItem {2, "Fees", "Bills", 2, BudgetFreq::annual, "", ""});
    plan.items.append(BudgetItem {3, "Rent", "Bills", 3, BudgetFreq::monthly, "", ""});
    // The annual 120000 adds 120000 / 12 = 10000 to every month it is active. Rent starts in
    // March, so February plans 34 + 10000 and March adds the 50000.
    plan.amounts[2] = {{"2025-01", 120000}};
    plan.amounts[3] = {{"2025-03", 50000}};
    EXPECT_EQ(plan.plannedExpenses(month("2025-02")), 34 + 10000);
    EXPECT_EQ(plan.plannedExpenses(month("2025-03")), 34 + 10000 + 50000);
}

TEST(BudgetPlan, ExpectedIncomeByFrequency)
{
    BudgetPlan plan;
    const auto source = [](IncomeFreq freq, qint64 cents, const char* start, const char* end = "") {
        return BudgetIncomeSource {
            1, "Pay", "", cents, freq, QString::fromLatin1(start), QString::fromLatin1(end), ""};
    };
    struct Case {
        BudgetIncomeSource source;
        const char* month;
        qint64 paid; // expectedIncome(source, month)
        qint64 share; // expectedIncome(month) with that source alone
    };
    // Weekly pay is 52 payments over 12 months, 10000 * 52 / 12 = 43333, and biweekly is 26 of
    // them, 21667. Quarterly and annual sources pay in full in months counted from their own
    // start, so a February start pays in May and November too, while the share spreads the same
    // money evenly. Before the start, and from the end month on, both are 0.
    const Case cases[] = {
        {source(IncomeFreq::weekly, 10000, "2025-01"), "2025-03", 43333, 43333},
        {source(IncomeFreq::biweekly, 10000, "2025-01"), "2025-03", 21667, 21667},
        {source(IncomeFreq::monthly, 10000, "2025-01"), "2025-03", 10000, 10000},
        {source(IncomeFreq::quarterly, 300000, "2025-02"), "2025-02", 300000, 100000},
        {source(IncomeFreq::quarterly, 300000, "2025-02"), "2025-03", 0, 100000},
        {source(IncomeFreq::quarterly, 300000, "2025-02"), "2025-05", 300000, 100000},
        {source(IncomeFreq::quarterly, 300000, "2025-02"), "2025-11", 300000, 100000},
        {source(IncomeFreq::quarterly, 300000, "2025-02"), "2025-01", 0, 0},
        {source(IncomeFreq::annual, 120000, "2025-04"), "2026-04", 120000, 10000},
        {source(IncomeFreq::annual, 120000, "2025-04"), "2026-03", 0, 10000},
        {source(IncomeFreq::once, 50000, "2025-04"), "2025-04", 50000, 50000},
        {source(IncomeFreq::once, 50000, "2025-04"), "2025-05", 0, 0},
        {source(IncomeFreq::monthly, 10000, "2025-01", "2025-06"), "2025-05", 10000, 10000},
        {source(IncomeFreq::monthly, 10000, "2025-01", "2025-06"), "2025-06", 0, 0},
        // Active by the text rule, but a start that is no month expects nothing.
        {source(IncomeFreq::monthly, 10000, "2025"), "2025-06", 0, 0},
    };
    for (const Case& c : cases) {
        // Replaces the whole income list, so the plan-wide sum holds this source alone and can be
        // compared with its share.
        plan.income = {c.source};
        EXPECT_EQ(plan.expectedIncome(c.source, month(c.month)), c.paid)
            << IncomeFreqs::rawValue(c.source.freq).toStdString() << " " << c.month;
        EXPECT_EQ(plan.expectedIncome(month(c.month)), c.share)
            << IncomeFreqs::rawValue(c.source.freq).toStdString() << " " << c.month;
    }
    // Activity compares the keys as text, where "2025" sorts before "2025-06". The same start
    // gives no month to count payments from, hence the zeros in the last case above.
    EXPECT_TRUE(plan.incomeIsActive(source(IncomeFreq::monthly, 1, "2025"), month("2025-06")));
}

TEST(BudgetStatus, Thresholds)
{
    struct Case {
        qint64 spent;
        qint64 budget;
        BudgetStatus status;
    };
    using enum BudgetStatus;
    // The steps lie at 70 and 90 percent, both inclusive, and over needs more than the whole
    // budget, so 1000 of 1000 is still nearing. With a budget of zero the first cent is over while
    // no spending stays comfortable. Negative budgets compare the same way: -5 is more than -10,
    // so it is over.
    const Case cases[] = {
        {699, 1000, comfortable},
        {700, 1000, approaching},
        {899, 1000, approaching},
        {900, 1000, nearing},
        {1000, 1000, nearing},
        {1001, 1000, over},
        {0, 0, comfortable},
        {1, 0, over},
        {-500, 1000, comfortable},
        {-5, -10, over},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BudgetStatuses::of(c.spent, c.budget), c.status) << c.spent << " of " << c.budget;
}

TEST(BudgetItem, EffectiveCostTypeFollowsTheFrequencyUnlessChosen)
{
    BudgetItem item;
    item.freq = BudgetFreq::monthly;
    EXPECT_EQ(item.effectiveCostType(), BudgetCostType::flexible);
    item.freq = BudgetFreq::annual;
    EXPECT_EQ(item.effectiveCostType(), BudgetCostType::nonMonthly);
    // A cost type that is not recognised counts as not chosen, so the annual frequency still
    // decides. A recognised one wins over the frequency.
    item.costType = "bogus";
    EXPECT_EQ(item.effectiveCostType(), BudgetCostType::nonMonthly);
    item.costType = "fixed";
    EXPECT_EQ(item.effectiveCostType(), BudgetCostType::fixed);
}

} // namespace
