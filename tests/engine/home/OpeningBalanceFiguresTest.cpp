/*
 * Takes a set of income, spending, report, chart and budget figures, changes the book, and takes
 * them again to see which ones moved. The figures sit in one shared list, and results are matched
 * by position, so the list's order ties a value before a change to the same value after it.
 * Opening balances and market value updates must leave the figures as they were while still
 * counting in account balances. Rows the user categorised, other uncategorised income and
 * reconcile adjustments must move them. Changes made by plain SQL or by the fixture's helpers are
 * followed by a reload of the store before the figures are taken again.
 */
#include "budget/BudgetActuals.h"
#include "database/Database.h"
#include "graphs/CashflowData.h"
#include "home/HomeStats.h"
#include "properties/Properties.h"
#include "register/RegisterQueries.h"
#include "reports/ReportConfig.h"
#include "reports/ReportFilters.h"
#include "reports/ReportQueries.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace vesmor;

namespace {

// Puts the nodes in the place that incomeTotal() sums, whatever they hold, so spending nodes are
// added up by the same code as income nodes.
qint64 totalOf(const QList<CatNode>& nodes)
{
    return CategoryTrees {{}, nodes}.incomeTotal();
}

// A figure of income or spending, as each page reads it.
struct Figure {
    const char* name;
    // Usually cents, but it can be a count or a mixed sum. Only compare a value with another from
    // the same figure.
    std::function<qint64(AppStore&)> read;
};

// Tests rely on positions 0 (home income, year to date) and 3 (items) and look others up by exact
// name, so add new figures at the end and rename with care.
const QList<Figure>& figures()
{
    static const QList<Figure> list {
        {"Home income, year to date", [](AppStore& s) { return totalOf(homeStats(s).incomeYTD); }},
        {"Home spending, year to date", [](AppStore& s) { return totalOf(homeStats(s).spendingYTD); }},
        {"Home income, twelve months", [](AppStore& s) { return totalOf(homeStats(s).income12); }},
        {"Spending and Income items",
            [](AppStore& s) {
                // Absolute amounts keep opposite rows from cancelling, and the extra 1 makes a row
                // of zero visible: 2000 and -2000 add 4002, not 0.
                qint64 sum = 0;
                for (const ReportItem& item : reportItems(s, std::nullopt, std::nullopt, std::nullopt, std::nullopt))
                    sum += std::abs(item.amountCents) + 1;
                return sum;
            }},
        {"Items of the charts",
            [](AppStore& s) {
                qint64 sum = 0;
                scanReportItems(s, std::nullopt, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"),
                    [&sum](QByteArrayView, QByteArrayView, qint64 cents) { sum += std::abs(cents) + 1; });
                return sum;
            }},
        {"Income graph",
            [](AppStore& s) {
                return Cashflow::build(s, {GraphKind::income, GraphRange::oneYear, ScopeChoice::all}).incomeTotal;
            }},
        {"Expenses graph",
            [](AppStore& s) {
                return Cashflow::build(s, {GraphKind::expenses, GraphRange::oneYear, ScopeChoice::all})
                    .expenseTotal;
            }},
        {"Report lines",
            [](AppStore& s) {
                // The number of lines, not their amounts: a row that gets in shows even if its
                // amount is zero.
                return qint64(reportLines(s, ReportConfig::forType(ReportType::categorySummary)).size());
            }},
        {"Budget payee total",
            [](AppStore& s) { return budgetPayeeTotal(s, "Balance", "2024-01-01", "2025-01-01"); }},
        {"Budget latest payee deposit",
            [](AppStore& s) { return budgetLatestPayeeDeposit(s, "Balance").value_or(0); }},
    };
    return list;
}

// Today is 2024-05-15 (TxnFixture): a month of pay and shopping in one account.
class OpeningBalanceFiguresTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0)");
        // These three rows leave the account at 300000 - 5000 + 1500 = 296500, which later tests
        // build on. The last has no category.
        makeTxn(checking, "2024-05-01", 300000, "Employer", "Salary");
        makeTxn(checking, "2024-05-02", -5000, "Grocer", "Food");
        makeTxn(checking, "2024-05-03", 1500, "Found money");
        store->reload();
    }

    // Values come back in the order of figures(), so two calls can be compared index by index.
    QList<qint64> read()
    {
        QList<qint64> values;
        for (const Figure& figure : figures())
            values << figure.read(*store);
        return values;
    }

    qint64 checking = 0;
};

TEST_F(OpeningBalanceFiguresTest, OpeningBalancesCountInBalancesButNotAsIncomeOrSpending)
{
    const QList<qint64> before = read();
    // With an income of zero, unchanged figures could simply mean that nothing was read.
    ASSERT_NE(before.value(0), 0);
    ASSERT_TRUE(addAccount(*store, "Savings", AccountKind::savings, 675000));
    // Negative openings would show up as spending if they were counted, as the positive one would
    // as income.
    ASSERT_TRUE(addAccount(*store, "Visa", AccountKind::creditCard, -25000));
    ASSERT_TRUE(addAccount(*store, "Overdrawn", AccountKind::checking, -3000));
    const QList<qint64> after = read();
    for (qsizetype i = 0; i < figures().size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << figures().at(i).name;
    // They stay in the balances.
    qint64 balances = 0;
    for (const Account& account : store->accounts())
        balances += account.balanceCents;
    // 943500 in all: the 296500 from SetUp plus the three openings.
    EXPECT_EQ(balances, 296500 + 675000 - 25000 - 3000);
}

// A row of that payee that the user categorised, split or made a transfer is the user's own:
// it keeps counting.
TEST_F(OpeningBalanceFiguresTest, ARowOfThatPayeeTheUserCategorisedStillCounts)
{
    const QList<qint64> before = read();
    makeTxn(checking, "2024-05-04", 2000, "Opening Balance", "Salary");
    store->reload();
    const QList<qint64> after = read();
    for (const char* name : {"Home income, year to date", "Spending and Income items", "Income graph",
             "Report lines", "Budget payee total"}) {
        // Compares text, not pointers. A name missing from figures() would give an index past the
        // end, which at() does not accept.
        const qsizetype i = std::find_if(figures().cbegin(), figures().cend(),
                                [name](const Figure& f) { return QByteArray(f.name) == name; })
            - figures().cbegin();
        EXPECT_NE(after.at(i), before.at(i)) << name;
    }
}

// A property's account brought to its estimated value, up and then down, changes what it is worth,
// not what was earned or spent.
TEST_F(OpeningBalanceFiguresTest, MarketValueUpdatesCountInBalancesButNotAsIncomeOrSpending)
{
    const qint64 house = makeAccount("House", "asset");
    store->reload();
    const QList<qint64> before = read();
    setPropertyValue(*store, house, 3175025, "Average of 3 estimates");
    // Lower than the value before by 175025, so a fall is tested as well as a rise.
    setPropertyValue(*store, house, 3000000, "Average of 2 estimates");
    // Without both rows written, the unchanged figures below would prove nothing.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'Market Value Update'"), 2);
    const QList<qint64> after = read();
    for (qsizetype i = 0; i < figures().size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << figures().at(i).name;
    EXPECT_EQ(store->account(house)->balanceCents, 3000000);
}

// Which rows count as income or spending: only the shapes the program writes for a change of
// value stay out; whatever the user gave a category keeps counting, and so does a reconcile
// adjustment, which brings in money the register had missed.
TEST_F(OpeningBalanceFiguresTest, OnlyUncategorisedValueChangesStayOutOfIncome)
{
    struct Case {
        const char* payee;
        const char* category;
        // Whether the row must change the year's home income.
        bool counts;
    };
    const Case cases[] = {
        {"Opening Balance", "", false},
        {"Market Value Update", "", false},
        {"Market Value Update", "Salary", true},
        {"Market value update", "", true}, // typed by the user, not written by the program
        {"Interest", "", true}, // uncategorised income is still income
    };
    // Taken once for all cases, which works because each case deletes its row again before the
    // next.
    const qint64 before = figures().at(0).read(*store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payee + std::string(" / ") + c.category);
        const qint64 id = test::addRow(*store->db(),
            {.account = checking, .date = "2024-05-04", .cents = 31775, .payee = c.payee, .category = c.category});
        store->reload();
        EXPECT_EQ(figures().at(0).read(*store) != before, c.counts);
        sql(QStringLiteral("DELETE FROM transactions WHERE id = %1").arg(id));
        store->reload();
    }

    const qint64 items = figures().at(3).read(*store);
    // The book stands at 296500 here, and 296500 + 13500 gives the statement's 310000.
    ASSERT_TRUE(finishReconciliation(*store, checking, "2024-05-10", 310000, 13500));
    EXPECT_NE(figures().at(3).read(*store), items) << figures().at(3).name << ": a reconcile adjustment is real money";
}

} // namespace
