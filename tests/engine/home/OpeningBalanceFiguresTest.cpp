#include "budget/BudgetActuals.h"
#include "database/Database.h"
#include "graphs/CashflowData.h"
#include "home/HomeStats.h"
#include "register/RegisterQueries.h"
#include "reports/ReportConfig.h"
#include "reports/ReportFilters.h"
#include "reports/ReportQueries.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace vesmor;

namespace {

qint64 totalOf(const QList<CatNode>& nodes)
{
    return CategoryTrees {{}, nodes}.incomeTotal();
}

// A figure of income or spending, as each page reads it.
struct Figure {
    const char* name;
    std::function<qint64(AppStore&)> read;
};

const QList<Figure>& figures()
{
    static const QList<Figure> list {
        {"Home income, year to date", [](AppStore& s) { return totalOf(homeStats(s).incomeYTD); }},
        {"Home spending, year to date", [](AppStore& s) { return totalOf(homeStats(s).spendingYTD); }},
        {"Home income, twelve months", [](AppStore& s) { return totalOf(homeStats(s).income12); }},
        {"Spending and Income items",
            [](AppStore& s) {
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
        makeTxn(checking, "2024-05-01", 300000, "Employer", "Salary");
        makeTxn(checking, "2024-05-02", -5000, "Grocer", "Food");
        makeTxn(checking, "2024-05-03", 1500, "Found money");
        store->reload();
    }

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
    ASSERT_NE(before.value(0), 0);
    ASSERT_TRUE(addAccount(*store, "Savings", AccountKind::savings, 675000));
    ASSERT_TRUE(addAccount(*store, "Visa", AccountKind::creditCard, -25000));
    ASSERT_TRUE(addAccount(*store, "Overdrawn", AccountKind::checking, -3000));
    const QList<qint64> after = read();
    for (qsizetype i = 0; i < figures().size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << figures().at(i).name;
    // They stay in the balances.
    qint64 balances = 0;
    for (const Account& account : store->accounts())
        balances += account.balanceCents;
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
        const qsizetype i = std::find_if(figures().cbegin(), figures().cend(),
                                [name](const Figure& f) { return QByteArray(f.name) == name; })
            - figures().cbegin();
        EXPECT_NE(after.at(i), before.at(i)) << name;
    }
}

} // namespace
