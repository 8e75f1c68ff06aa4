#include "BudgetFixture.h"

#include "budget/BudgetHistory.h"
#include "budget/BudgetTrend.h"
#include "database/BesideReading.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace vesmor;

namespace {

BudgetMonth may2024()
{
    return BudgetMonth::of(2024, 5);
}

// Month `back` months before May 2024 → spending.
BudgetHistory historyOf(const QList<std::pair<int, QHash<QString, qint64>>>& months)
{
    BudgetHistory history;
    for (const auto& [back, spending] : months)
        history.months.insert(may2024().index - back, spending);
    return history;
}

TEST(BudgetHistoryAverage, WindowsRoundingAndTheEarliestMonth)
{
    struct Case {
        const char* what;
        BudgetHistory history;
        int window;
        BudgetHistory::Average expected;
    };
    const Case cases[] = {
        {"no data at all", {}, 6, {0, 0}},
        {"earliest data two months back divides by 2", historyOf({{2, {{"Food", 1001}}}}), 6, {501, 2}},
        {"empty months inside the window count as 0", historyOf({{6, {{"Food", 600}}}, {1, {{"Food", 600}}}}),
            6, {200, 6}},
        {"1000 over 3", historyOf({{3, {{"Food", 1000}}}}), 3, {333, 3}},
        {"1002 over 4", historyOf({{4, {{"Food", 1002}}}}), 12, {251, 4}},
        {"refunds larger than purchases give 0", historyOf({{2, {{"Food", -500}}}, {1, {{"Food", 100}}}}), 6,
            {0, 2}},
        {"a window of 0", historyOf({{1, {{"Food", 100}}}}), 0, {0, 0}},
        {"data only in another category still starts the range",
            historyOf({{3, {{"Rent", 5}}}, {1, {{"Food", 30}}}}), 6, {10, 3}},
        {"the window cuts older months", historyOf({{8, {{"Food", 9000}}}, {1, {{"Food", 300}}}}), 3,
            {100, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.history.average("Food", false, {}, c.window, may2024()), c.expected) << c.what;
    // A month whose earliest data lies at or after it.
    EXPECT_EQ(historyOf({{0, {{"Food", 100}}}}).average("Food", false, {}, 6, may2024()),
        (BudgetHistory::Average {}));
}

TEST(BudgetHistoryAverage, SubcategoriesCountUnlessANearerBudgetTakesThem)
{
    const BudgetHistory history = historyOf({{1,
        {{"Food", 100}, {"Food:Dining", 20}, {"Food:Dining:Late", 3}, {"Food:Snacks", 4000},
            {"Foodstuff", 50000}}}});
    const auto average = [&](bool subcategories, const QStringList& others) {
        return history.average("Food", subcategories, others, 1, may2024()).cents;
    };
    EXPECT_EQ(average(false, {}), 100);
    EXPECT_EQ(average(true, {}), 4123);
    EXPECT_EQ(average(true, {"Food:Dining"}), 4100);
    EXPECT_EQ(average(true, {"Food:Dining:Late", "Food"}), 4120);
    EXPECT_EQ(average(true, {"Rent"}), 4123);
}

class BudgetHistoryStore : public test::BudgetFixture { };

TEST_F(BudgetHistoryStore, TwelveMonthsBeforeTheMonthWithoutZeroTotals)
{
    categories({"Food", "Rent"});
    txn("2024-04-30", -100, "Food");
    txn("2024-04-02", 30, "Food");
    txn("2024-04-02", -500, "Rent");
    txn("2024-04-03", 500, "Rent");
    txn("2023-05-01", -7, "Food");
    txn("2023-04-30", -9, "Food"); // thirteen months back
    txn("2024-05-01", -11, "Food"); // the month itself
    txn("2024-02-10", -40, "Rent");
    txn("2024-02-11", 40, "Rent");
    const BudgetHistory history = budgetHistory(*store, may2024());
    EXPECT_EQ(history.months.size(), 2);
    EXPECT_EQ(history.months.value(may2024().index - 1), (QHash<QString, qint64> {{"Food", 70}}));
    EXPECT_EQ(history.months.value(may2024().index - 12), (QHash<QString, qint64> {{"Food", 7}}));
}

class BudgetTrendTest : public test::BudgetFixture { };

TEST_F(BudgetTrendTest, SixMonthsOldestFirstWithAllSpendingOutsideIncome)
{
    categories({"Food", "Fun"});
    categories({"Salary"}, true);
    item("Food", 1000, "2024-02");
    income("Side job", 5000, IncomeFreq::monthly, "2024-04", {}, "acme");
    txn("2024-03-02", -200, "Fun", "Acme");
    txn("2024-04-02", -300, "Fun", "Acme");
    txn("2024-04-03", -50, "Food");
    txn("2024-04-04", 9000, "Salary");
    const QList<BudgetTrendPoint> trend = budgetTrend(*store, plan(), may2024(), 6);
    ASSERT_EQ(trend.size(), 6);
    EXPECT_EQ(trend.first().month.key(), "2023-12");
    EXPECT_EQ(trend.last().month.key(), "2024-05");
    EXPECT_EQ(trend[1].plannedCents, 0);
    EXPECT_EQ(trend[2].plannedCents, 1000);
    EXPECT_EQ(trend[3].actualCents, 200); // the source is not active in March yet
    EXPECT_EQ(trend[4].actualCents, 50);
    EXPECT_TRUE(budgetTrend(*store, plan(), may2024(), 0).isEmpty());
}

// On a big book the trend's months not yet read are read beside the window: nothing is at hand
// until they are in, and then the trend is what a reading at once gives, a change made meanwhile
// included. The source's payee is left out from April on, so two runs of months are read.
TEST_F(BudgetTrendTest, ABigBooksTrendIsReadBesideTheWindow)
{
    categories({"Food", "Fun"});
    item("Food", 1000, "2024-01");
    income("Side job", 5000, IncomeFreq::monthly, "2024-04", {}, "acme");
    txn("2023-12-02", -400, "Food");
    txn("2024-03-02", -200, "Fun", "Acme");
    txn("2024-04-02", -300, "Fun", "Acme");
    txn("2024-04-03", -50, "Food");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = txn("2010-01-01", -100, "Food");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    store->reload();

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(budgetTrendAtHand(*store, plan(), may2024(), 6).has_value());
    // Made after the readings started, whether or not they have finished by now.
    txn("2024-01-20", -25, "Food");
    while (budgetTrendAtHand(*store, plan(), may2024(), 6) == std::nullopt)
        ASSERT_TRUE(over.wait(20000));
    const std::optional<QList<BudgetTrendPoint>> atHand = budgetTrendAtHand(*store, plan(), may2024(), 6);
    ASSERT_TRUE(atHand.has_value());
    EXPECT_EQ(*atHand, budgetTrend(*store, plan(), may2024(), 6));
    EXPECT_EQ(atHand->first().actualCents, 400);
    EXPECT_EQ(atHand->at(1).actualCents, 25);
    EXPECT_EQ(atHand->at(3).actualCents, 200);
    EXPECT_EQ(atHand->at(4).actualCents, 50);

    // A change to the last month is read at once.
    txn("2024-05-02", -70, "Food");
    const std::optional<QList<BudgetTrendPoint>> afterAnEdit
        = budgetTrendAtHand(*store, plan(), may2024(), 6);
    ASSERT_TRUE(afterAnEdit.has_value());
    EXPECT_EQ(afterAnEdit->last().actualCents, 70);
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

TEST_F(BudgetTrendTest, SpendingByBudgetCategoryUsesTheNearestGivenCategory)
{
    categories({"Food", "Food:Groceries", "Food:Groceries:Organic", "Food:Restaurants", "Rent"});
    txn("2024-04-02", -100, "Food:Groceries:Organic");
    txn("2024-04-02", -20, "Food:Restaurants");
    txn("2024-04-02", 20, "Food:Restaurants");
    txn("2024-04-02", -7, "Rent");
    const QHash<QString, qint64> spent = spendingByBudgetCategory(
        *store, {"Food", "Food:Groceries", "Food"}, BudgetMonth::of(2024, 4), plan());
    EXPECT_EQ(spent, (QHash<QString, qint64> {{"Food:Groceries", 100}, {"Food", 0}}));
}

} // namespace
