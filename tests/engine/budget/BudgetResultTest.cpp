/*
 * Checks how recorded transactions are matched against a plan for one month, using a real store
 * that each test fills with items, income sources and rows. Most tests write their data, call
 * compute, and read the sections, income rows and leftover lists of the BudgetResult. Others call
 * the underlying sums directly: budgetActuals for a span of days, budgetMonthlyActuals for the
 * same sums split by month, and the payee queries. Spending is stored as negative cents but shown
 * as positive in a result, while the raw sums keep the stored sign.
 */
#include "BudgetFixture.h"

#include "budget/BudgetActuals.h"
#include "budget/BudgetResult.h"

#include "support/FollowedChanges.h"

#include <functional>
#include <vector>

using namespace vesmor;

namespace {

// Adds a fixed set of categories to the shared budget fixture, with helpers to compute a month and
// to find a row in the outcome.
class BudgetResultTest : public test::BudgetFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any category is added, as the helpers used here come
        // from it.
        BudgetFixture::SetUp();
        // Foodstuff starts with the same letters as Food without being one of its subcategories,
        // so a match on bare text instead of on the path would show up.
        categories({"Food", "Food:Groceries", "Food:Groceries:Organic", "Food:Restaurants", "Foodstuff",
            "Rent", "Insurance", "Fees"});
        categories({"Salary", "Salary:Bonus", "Salary:Bonus:Q1", "Interest"}, true);
    }

    // Calls plan() anew each time, so items or income changed with sql() between two calls are not
    // hidden by a plan loaded earlier.
    BudgetResult compute(const char* key) { return budgetResult(*store, plan(), month(key)); }

    // Finds the nth row of a category, counted from 0 across the sections in order. The pointer
    // leads into the given result, so keep that result alive in a variable while using it. No
    // match gives null, which the callers dereference without a check.
    static const BudgetRow* row(const BudgetResult& result, const QString& category, int nth = 0)
    {
        for (const BudgetSection& section : result.sections) {
            for (const BudgetRow& candidate : section.rows) {
                // The count goes down only on a matching category, because the left side of && is
                // tested first. With nth = 1 the first match is passed over and the second one
                // returned.
                if (candidate.item.category == category && nth-- == 0)
                    return &candidate;
            }
        }
        return nullptr;
    }
};

TEST(BudgetBestMatch, TheNearestCandidateWinsAndTheFirstOfEquals)
{
    const QStringList candidates {"Food", "Food:Groceries", "Food"};
    // The path is shortened piece by piece until a candidate fits, so Food:Groceries wins over
    // Food for its subcategory Organic. Matching is by whole pieces and by exact letter case,
    // which leaves Foodstuff and "food" without a match.
    EXPECT_EQ(budgetBestMatch("Food:Groceries:Organic", candidates), "Food:Groceries");
    EXPECT_EQ(budgetBestMatch("Food:Restaurants", candidates), "Food");
    EXPECT_EQ(budgetBestMatch("Food", candidates), "Food");
    EXPECT_EQ(budgetBestMatch("Foodstuff", candidates), std::nullopt);
    EXPECT_EQ(budgetBestMatch("food", candidates), std::nullopt);
    EXPECT_EQ(budgetBestMatch("Food", {}), std::nullopt);
}

TEST_F(BudgetResultTest, SpendingGoesToTheNearestBudgetedAncestor)
{
    item("Food", 50000, "2024-01");
    item("Food:Groceries", 30000, "2024-01");
    txn("2024-05-02", -1000, "Food:Groceries:Organic");
    txn("2024-05-03", -2000, "Food:Restaurants");
    txn("2024-05-04", -300, "Food");
    // The last day of May still counts, while the rows of April 30 and June 1 do not; their 7000
    // would stand out in any sum they slipped into.
    txn("2024-05-31", -50, "Foodstuff");
    txn("2024-04-30", -7000, "Food"); // last month
    txn("2024-06-01", -7000, "Food"); // next month
    const BudgetResult result = compute("2024-05");
    ASSERT_EQ(result.sections.size(), 1);
    // Food gets 2000 from Restaurants, which has no item of its own, plus its own 300. Groceries
    // takes the 1000 of Organic, and that money is not counted again in Food, so the budgeted
    // total is 2300 + 1000 = 3300.
    EXPECT_EQ(row(result, "Food")->monthSpentCents, 2300);
    EXPECT_EQ(row(result, "Food")->spentCents, 2300);
    EXPECT_EQ(row(result, "Food:Groceries")->monthSpentCents, 1000);
    EXPECT_EQ(result.unbudgeted, (QList<BudgetCategoryAmount> {{"Foodstuff", 50}}));
    EXPECT_EQ(result.plannedCents, 80000);
    EXPECT_EQ(result.budgetedSpentCents, 3300);
    EXPECT_EQ(result.unbudgetedCents, 50);
}

TEST_F(BudgetResultTest, OnlyCategorisedNonTransferRowsOfReportedBankingAccountsCount)
{
    const qint64 hidden = makeAccount("Hidden");
    sql("UPDATE accounts SET hide_reports = 1 WHERE name = 'Hidden'");
    const qint64 mortgage = makeAccount("Mortgage", "mortgage");
    const qint64 card = makeAccount("Card", "creditCard");
    item("Food", 50000, "2024-01");
    // The amounts double from row to row, so a wrong total tells which row was counted or left out
    // by mistake.
    txn("2024-05-02", -100, "Food");
    txn("2024-05-02", -200, "Food", {}, hidden);
    txn("2024-05-02", -400, "Food", {}, mortgage);
    txn("2024-05-02", -800, "Food", {}, card);
    txn("2024-05-02", -1600, "");
    test::addRow(*store->db(),
        {.account = checking, .date = "2024-05-03", .cents = -3200, .category = "Food", .transfer = "Card"});
    // A split row is counted through its lines, not by its own category, so Fees gets nothing from
    // the 7000. Of the lines, 5000 goes to Food and 1500 to Rent, and the 500 marked as a transfer
    // is dropped.
    const qint64 split = test::addRow(*store->db(),
        {.account = checking, .date = "2024-05-04", .cents = -7000, .category = "Fees", .splitCount = 3});
    test::addSplit(*store->db(), {.txn = split, .cents = -5000, .category = "Food"});
    test::addSplit(*store->db(), {.txn = split, .cents = -1500, .category = "Rent"});
    test::addSplit(*store->db(), {.txn = split, .cents = -500, .category = "Food", .transfer = "Card"});
    const BudgetResult result = compute("2024-05");
    // The ordinary row, the card purchase and the split line remain: 100 + 800 + 5000 = 5900. The
    // hidden account, the mortgage, the row without a category and the transfer add nothing.
    EXPECT_EQ(row(result, "Food")->monthSpentCents, 100 + 800 + 5000);
    EXPECT_EQ(result.unbudgeted, (QList<BudgetCategoryAmount> {{"Rent", 1500}}));
}

TEST_F(BudgetResultTest, QuarterlyAndAnnualRowsCountTheirWholePeriodToDate)
{
    item("Insurance", 30000, "2024-01", BudgetFreq::quarterly);
    item("Fees", 120000, "2024-01", BudgetFreq::annual);
    txn("2024-03-31", -999, "Insurance"); // last quarter
    txn("2024-04-01", -1000, "Insurance");
    txn("2024-05-31", -2000, "Insurance");
    txn("2024-01-01", -500, "Fees");
    txn("2024-05-10", -700, "Fees");
    txn("2023-12-31", -5, "Fees");
    const BudgetResult result = compute("2024-05");
    const BudgetRow* insurance = row(result, "Insurance");
    // The quarter of May began on April 1, so spentCents is 1000 + 2000 = 3000 and monthSpentCents
    // just the 2000 of May. The row keeps the full budget of 30000 beside its monthly share of
    // 10000.
    EXPECT_EQ(insurance->budgetCents, 30000);
    EXPECT_EQ(insurance->monthlyCents, 10000);
    EXPECT_EQ(insurance->spentCents, 3000);
    EXPECT_EQ(insurance->monthSpentCents, 2000);
    const BudgetRow* fees = row(result, "Fees");
    EXPECT_EQ(fees->monthlyCents, 10000);
    // The year to date is 500 + 700 = 1200, and the row of December 31 belongs to the year before.
    EXPECT_EQ(fees->spentCents, 1200);
    EXPECT_EQ(fees->monthSpentCents, 700);
    // The totals of the result stay monthly whatever the period of a row: 10000 + 10000 planned,
    // and 2000 + 700 spent in May.
    EXPECT_EQ(result.plannedCents, 20000);
    EXPECT_EQ(result.budgetedSpentCents, 2700);
}

TEST_F(BudgetResultTest, SameCategoryTwiceInactiveItemsAndZeroSums)
{
    item("Food", 100, "2024-01");
    // The same category may be budgeted in two sections, and both rows then show the whole
    // spending.
    item("Food", 200, "2024-01", BudgetFreq::monthly, "Other");
    item("Rent", 100, "2024-06"); // not yet active
    item("Fees", 100, "2024-01");
    // An end month is exclusive, so Fees is already inactive in May, just as Rent is not active
    // before June. The spending of both therefore lands in the unbudgeted list.
    sql("UPDATE budget_items SET ends_month = '2024-05' WHERE category = 'Fees'");
    txn("2024-05-02", -400, "Food:Restaurants");
    txn("2024-05-02", -900, "Rent");
    txn("2024-05-02", -300, "Fees");
    // The two rows cancel to zero, and a category whose sum is zero is left out of the unbudgeted
    // list instead of appearing with 0.
    txn("2024-05-03", -250, "Insurance");
    txn("2024-05-04", 250, "Insurance"); // refunded in full
    const BudgetResult result = compute("2024-05");
    ASSERT_EQ(result.sections.size(), 2);
    EXPECT_EQ(result.sections[0].name, "General");
    EXPECT_EQ(result.sections[1].name, "Other");
    EXPECT_EQ(row(result, "Food", 0)->monthSpentCents, 400);
    EXPECT_EQ(row(result, "Food", 1)->monthSpentCents, 400);
    EXPECT_EQ(result.unbudgeted, (QList<BudgetCategoryAmount> {{"Rent", 900}, {"Fees", 300}}));
    // The 400 is held by two rows, and the total adds up the rows, giving 800.
    EXPECT_EQ(result.budgetedSpentCents, 800);
}

TEST_F(BudgetResultTest, PayeesOfActiveIncomeSourcesAreNeverSpending)
{
    item("Food", 100, "2024-01");
    // The payee text matches in any letter case and within a longer name, so "acme" covers both
    // "ACME Store" and "Acme rentals".
    income("Side job", 5000, IncomeFreq::monthly, "2024-01", {}, "acme");
    income("Old job", 5000, IncomeFreq::monthly, "2023-01", {}, "oldco");
    // Ends the second source before May. Its payee no longer keeps rows out of spending, so the 60
    // paid to OldCo counts.
    sql("UPDATE budget_income SET end_month = '2024-01' WHERE name = 'Old job'");
    txn("2024-05-02", -400, "Food", "ACME Store");
    txn("2024-05-02", -50, "Rent", "Acme rentals");
    txn("2024-05-02", -60, "Rent", "OldCo");
    const BudgetResult result = compute("2024-05");
    // The row exists and is budgeted, but its one transaction belongs to an income payee, so
    // nothing is spent.
    EXPECT_EQ(row(result, "Food")->monthSpentCents, 0);
    EXPECT_EQ(result.unbudgeted, (QList<BudgetCategoryAmount> {{"Rent", 60}}));
}

TEST_F(BudgetResultTest, QuarterlyIncomeIsReceivedOverItsQuarter)
{
    income("Dividend", 300000, IncomeFreq::quarterly, "2024-01", "Salary");
    txn("2024-01-15", 100000, "Salary");
    txn("2024-02-15", 50000, "Salary:Bonus");
    txn("2024-03-15", 10000, "Salary");
    // February is the middle of the quarter, which makes the period to date differ both from the
    // month and from the whole quarter.
    const BudgetResult february = compute("2024-02");
    ASSERT_EQ(february.incomeRows.size(), 1);
    const BudgetIncomeRow& row = february.incomeRows[0];
    EXPECT_EQ(row.expectedCents, 300000);
    EXPECT_EQ(row.monthlyCents, 100000);
    EXPECT_FALSE(row.periodEnds);
    EXPECT_TRUE(row.isPeriodic());
    // The row adds January's 100000 and February's 50000, the latter found under the subcategory
    // Salary:Bonus. The totals of the result cover the month alone: 300000 / 3 = 100000 expected
    // and 50000 received.
    EXPECT_EQ(row.actualCents, 150000);
    EXPECT_EQ(february.expectedIncomeCents, 100000);
    EXPECT_EQ(february.actualIncomeCents, 50000);
    // March closes the quarter, and its 10000 brings the row to 160000.
    EXPECT_TRUE(compute("2024-03").incomeRows[0].periodEnds);
    EXPECT_EQ(compute("2024-03").incomeRows[0].actualCents, 160000);
}

TEST_F(BudgetResultTest, IncomeFoundByPayeeCountsOnceAndUnplannedIncomeIsListed)
{
    // This source can be found both by category and by payee, so a deposit that fits both ways
    // would be doubled if the two sums were simply added.
    income("Salary", 400000, IncomeFreq::monthly, "2024-01", "Salary", "employer");
    income("Bonus", 10000, IncomeFreq::monthly, "2024-01", "Salary:Bonus");
    txn("2024-05-01", 400000, "Salary", "Employer Inc");
    txn("2024-05-02", 2000, "Salary", "Other");
    txn("2024-05-03", 3000, "Salary:Bonus:Q1");
    txn("2024-05-04", 70, "Interest");
    txn("2024-05-05", 30, "Interest");
    const BudgetResult result = compute("2024-05");
    ASSERT_EQ(result.incomeRows.size(), 2);
    // Bonus comes first although it was added second, so the rows do not follow the order of
    // entry.
    EXPECT_EQ(result.incomeRows[0].source.name, "Bonus");
    // Salary:Bonus:Q1 goes to the nearer source, Bonus, and not to Salary as well.
    EXPECT_EQ(result.incomeRows[0].actualCents, 3000);
    // The employer's 400000 is counted once, by payee, and the other 2000 comes by category.
    EXPECT_EQ(result.incomeRows[1].actualCents, 402000);
    EXPECT_EQ(result.unplannedIncome, (QList<BudgetCategoryAmount> {{"Interest", 100}}));
    // Unplanned income belongs to the received total too, so the 100 of Interest is part of the
    // 405100.
    EXPECT_EQ(result.actualIncomeCents, 2000 + 3000 + 100 + 400000);
    EXPECT_EQ(result.expectedIncomeCents, 410000);
    EXPECT_TRUE(result.unbudgeted.isEmpty());
}

TEST_F(BudgetResultTest, TypeTotalsAndRowsOverBudget)
{
    item("Food", 1000, "2024-01");
    item("Fees", 1200, "2024-01", BudgetFreq::annual);
    // With a budget of zero, the single cent spent below is enough to put the row over.
    item("Rent", 0, "2024-01");
    sql("UPDATE budget_items SET cost_type = 'fixed' WHERE category = 'Rent'");
    txn("2024-05-02", -1, "Rent");
    txn("2024-05-02", -1001, "Food");
    const BudgetResult result = compute("2024-05");
    const QList<BudgetTypeTotal> types = result.typeTotals();
    ASSERT_EQ(types.size(), 3);
    // The groups come in a fixed order of cost types. Rent is in the first because its stored type
    // overrides the flexible type that its monthly frequency would give.
    EXPECT_EQ(types[0].type, BudgetCostType::fixed);
    EXPECT_EQ(types[0].rows[0].item.category, "Rent");
    EXPECT_EQ(types[1].type, BudgetCostType::flexible);
    EXPECT_EQ(types[2].type, BudgetCostType::nonMonthly);
    // Food is over by one cent and Rent by its only cent; Fees has no spending and does not count.
    EXPECT_EQ(result.overCount(), 2);
    EXPECT_EQ(row(result, "Rent")->status(), BudgetStatus::over);
}

TEST_F(BudgetResultTest, WithoutAFileThePlanStillCounts)
{
    item("Food", 1000, "2024-01");
    income("Salary", 5000, IncomeFreq::monthly, "2024-01", {}, "employer");
    // The plan is loaded while the store still has its database and is then passed in directly,
    // since compute would ask for it again after the file is gone.
    const BudgetPlan loaded = plan();
    store->setDatabase(nullptr);
    const BudgetResult result = budgetResult(*store, loaded, month("2024-05"));
    EXPECT_EQ(result.plannedCents, 1000);
    EXPECT_EQ(result.expectedIncomeCents, 5000);
    EXPECT_EQ(result.budgetedSpentCents, 0);
    EXPECT_EQ(result.incomeRows.size(), 1);
    // Having no file open is an ordinary state: the sums are empty and no error is set, unlike
    // when a query fails.
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(BudgetResultTest, PayeeQueries)
{
    txn("2024-05-01", 400000, "Salary", "EMPLOYER inc");
    txn("2024-05-20", 410000, "", "Employer Inc");
    txn("2024-05-20", -10000, "", "Employer Inc");
    txn("2024-06-01", 5, "", "Employer Inc");
    // The end day is exclusive, so the 5 of June 1 stays out. The negative row lowers the total:
    // 400000 + 410000 - 10000 = 800000. Neither the letter case nor a missing category matters.
    EXPECT_EQ(budgetPayeeTotal(*store, "employer", "2024-05-01", "2024-06-01"), 800000);
    // An empty payee matches no row, although as a piece of text it would be found in every name.
    EXPECT_EQ(budgetPayeeTotal(*store, "", "2024-05-01", "2024-06-01"), 0);
    // The latest deposit is chosen by date and not by size, so the 5 of June wins over the 410000
    // of May.
    EXPECT_EQ(budgetLatestPayeeDeposit(*store, "employer"), 5);
    EXPECT_EQ(budgetLatestPayeeDeposit(*store, "nobody"), std::nullopt);
    EXPECT_EQ(budgetLatestPayeeDeposit(*store, ""), std::nullopt);
}

TEST_F(BudgetResultTest, MonthByMonthSumsAddUpToTheSumsOfTheWholeSpan)
{
    const qint64 hidden = makeAccount("Hidden");
    sql("UPDATE accounts SET hide_reports = 1 WHERE name = 'Hidden'");
    txn("2023-12-31", -1, "Food");
    txn("2024-01-01", -10, "Food:Groceries");
    txn("2024-01-31", 20, "Food:Groceries");
    txn("2024-02-29", -40, "Rent", "ACME rentals");
    txn("2024-03-15", -80, "Food", {}, hidden);
    txn("2024-03-15", -160, "");
    txn("2024-04-30", -320, "Fees");
    txn("2024-05-01", 640, "Salary", "Employer");
    txn("2024-05-31", -1280, "Rent");
    txn("2024-06-01", -2560, "Rent");
    const qint64 split = test::addRow(*store->db(),
        {.account = checking, .date = "2024-03-01", .cents = -700, .category = "Fees", .splitCount = 2});
    test::addSplit(*store->db(), {.txn = split, .cents = -500, .category = "Food"});
    test::addSplit(*store->db(), {.txn = split, .cents = -200, .category = "Rent"});

    struct Case {
        const char* first;
        const char* last;
        QStringList excluded;
    };
    // The cases cover a span with and without excluded payees, a single month, a span reaching
    // past the data at its early end, and one with no rows at all.
    const Case cases[] = {
        {"2024-01", "2024-05", {}},
        {"2024-01", "2024-05", {"acme"}},
        {"2024-03", "2024-03", {}},
        {"2023-11", "2024-06", {"acme", "employer"}},
        {"2024-07", "2024-09", {}},
    };
    for (const Case& c : cases) {
        const BudgetMonth first = month(c.first);
        const BudgetMonth last = month(c.last);
        QHash<QString, qint64> added;
        // The outer key is BudgetMonth::index and the inner one the category, with signed cents as
        // the value.
        const QHash<qint64, QHash<QString, qint64>> months
            = budgetMonthlyActuals(*store, first, last, c.excluded);
        for (auto entry = months.cbegin(); entry != months.cend(); ++entry) {
            // Both ends of the span are inclusive here. budgetActuals takes days with an exclusive
            // end, which is why the comparison passes last.endISO().
            EXPECT_TRUE(entry.key() >= first.index && entry.key() <= last.index) << c.first;
            for (auto sum = entry->cbegin(); sum != entry->cend(); ++sum)
                added[sum.key()] += sum.value();
        }
        EXPECT_EQ(added, budgetActuals(*store, first.startISO(), last.endISO(), c.excluded))
            << c.first << " to " << c.last;
    }
    const QHash<qint64, QHash<QString, qint64>> months
        = budgetMonthlyActuals(*store, month("2024-01"), month("2024-03"), {});
    // The two January rows net to -10 + 20 = 10. A refund larger than the spending leaves a
    // positive sum, as the stored sign is kept.
    EXPECT_EQ(months.value(month("2024-01").index), (QHash<QString, qint64> {{"Food:Groceries", 10}}));
    // The split of March appears as its two lines and not as Fees. The hidden account's 80 and the
    // 160 without a category are missing from the sums.
    EXPECT_EQ(
        months.value(month("2024-03").index), (QHash<QString, qint64> {{"Food", -500}, {"Rent", -200}}));
}

// The months a page asks for again are kept from the earlier reading while the file is unchanged;
// after any change every answer is still the one a reading of the file gives.
TEST_F(BudgetResultTest, MonthsKeptFromAnEarlierReadingFollowEveryChange)
{
    const qint64 other = makeAccount("Savings", "savings");
    txn("2024-01-10", -10, "Food");
    txn("2024-02-10", -20, "Rent", "ACME rentals");
    txn("2024-03-10", -40, "Food", {}, other);
    txn("2024-05-10", -80, "Fees");
    // Each month read on its own, as no kept month can answer.
    const auto readMonthByMonth = [&](const char* first, const char* last, const QStringList& excluded) {
        QHash<qint64, QHash<QString, qint64>> months;
        for (BudgetMonth m = month(first); m <= month(last); m = m.next()) {
            const QHash<QString, qint64> sums = budgetActuals(*store, m.startISO(), m.endISO(), excluded);
            // A month without sums has no entry in what budgetMonthlyActuals returns, so inserting
            // an empty one here would make equal answers compare as different.
            if (!sums.isEmpty())
                months.insert(m.index, sums);
        }
        return months;
    };
    // Compares the answer that may use kept months with the month-by-month reading, and names the
    // change made just before it in a failure message.
    const auto expectAsRead
        = [&](const char* first, const char* last, const QStringList& excluded, const char* after) {
              EXPECT_EQ(budgetMonthlyActuals(*store, month(first), month(last), excluded),
                  readMonthByMonth(first, last, excluded))
                  << first << " to " << last << " after " << after;
          };
    // These steps run in order and build on each other. Rows are picked out by their amounts, so
    // each amount has to stay unique until the last step that searches for it.
    const test::FollowedChange transactions[] = {
        {"nothing", [] {}},
        {"a new row", [&] { txn("2024-03-20", -160, "Food"); }},
        {"a row moved to another month",
            [&] { sql("UPDATE transactions SET date = '2024-06-01' WHERE amount_cents = -20"); }},
        {"an old row's category changed in place",
            [&] { sql("UPDATE transactions SET category = 'Rent' WHERE amount_cents = -10"); }},
        {"a split line added to an old row",
            [&] {
                // The id is read before anything is written. The parent then needs both the split
                // count and the line, after which the row counts as Fees instead of Rent.
                const qint64 split = scalar("SELECT id FROM transactions WHERE amount_cents = -10");
                sql(QStringLiteral("UPDATE transactions SET split_count = 1 WHERE id = %1").arg(split));
                test::addSplit(*store->db(), {.txn = split, .cents = -10, .category = "Fees"});
            }},
        {"a row deleted", [&] { sql("DELETE FROM transactions WHERE amount_cents = -80"); }},
    };
    // The account steps leave the account with another kind, so it is turned back into savings
    // first. Its rows must count again before hiding it from reports can make a difference.
    const test::FollowedChange accountsAndOutside[] = {
        {"the account made savings again",
            [&] { sql(QStringLiteral("UPDATE accounts SET kind = 'savings' WHERE id = %1").arg(other)); }},
        {"an account hidden from reports",
            [&] { sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(other)); }},
        {"another connection's commit",
            [&] {
                // Opens a second connection to the same file, so this write does not pass through
                // the store's own connection.
                Database elsewhere(store->dataPath());
                elsewhere.run("UPDATE transactions SET amount_cents = -11 WHERE amount_cents = -10");
            }},
        {"a reading inside a transaction that was rolled back",
            [&] {
                // The reading below sees the -999 row, but the transaction leaves its scope
                // without a commit and the row is gone. Months kept from that reading would give
                // sums for a row that no longer exists.
                Database::Transaction rolledBack(*store->db());
                txn("2024-02-15", -999, "Food");
                budgetMonthlyActuals(*store, month("2024-01"), month("2024-06"), {});
            }},
    };
    // A loan is none of the kinds whose spending counts.
    const std::vector<test::FollowedChange> steps = test::inOrder(
        {transactions, test::accountWrites(*store, other, QStringLiteral("Reserve"), AccountKind::loanAuto),
            accountsAndOutside});
    for (const auto& step : steps) {
        step.change();
        // After the first span, the second lies inside months just read and the third reaches
        // beyond them on both sides, so an answer may come from kept months, new ones or a mix.
        // The last asks with an excluded payee, for which sums kept without one would be wrong.
        expectAsRead("2024-01", "2024-06", {}, step.after);
        expectAsRead("2024-02", "2024-04", {}, step.after);
        expectAsRead("2023-11", "2024-08", {}, step.after);
        expectAsRead("2024-01", "2024-06", {"acme"}, step.after);
    }
}

TEST_F(BudgetResultTest, QuarterlyIncomeFoundByPayeeCountsItsQuarterAndTheMonthAlone)
{
    income("Consulting", 300000, IncomeFreq::quarterly, "2024-01", {}, "client");
    // None of these rows has a category, so the payee alone finds them. December lies before the
    // quarter and March after the computed month, which leaves 100000 + 50000 for the row and
    // February's 50000 for the month.
    txn("2023-12-20", 9, "", "Client A");
    txn("2024-01-20", 100000, "", "Client A");
    txn("2024-02-20", 50000, "", "CLIENT B");
    txn("2024-03-01", 7, "", "Client A");
    const BudgetResult february = compute("2024-02");
    ASSERT_EQ(february.incomeRows.size(), 1);
    EXPECT_EQ(february.incomeRows[0].actualCents, 150000);
    EXPECT_EQ(february.actualIncomeCents, 50000);
}

TEST_F(BudgetResultTest, AFailingSumsQueryReportsAndCountsAsEmpty)
{
    item("Food", 1000, "2024-01");
    txn("2024-05-02", -400, "Food");
    // Loaded before the table is renamed, so the failure hits the sums of transactions and not the
    // reading of the plan.
    const BudgetPlan loaded = plan();
    // The query for the sums needs the splits table and now fails. The result keeps the planned
    // amounts, counts no spending and leaves an error message in the store.
    sql("ALTER TABLE splits RENAME TO splits_gone");
    const BudgetResult result = budgetResult(*store, loaded, month("2024-05"));
    EXPECT_EQ(result.budgetedSpentCents, 0);
    EXPECT_EQ(result.plannedCents, 1000);
    EXPECT_TRUE(store->errorMessage());
}

} // namespace
