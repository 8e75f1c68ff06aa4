/*
 * Compares two readings of the same graphs after each of a series of changes to a small ledger:
 * one that may use what the builders kept from earlier calls, and one made inside a transaction,
 * which may not. The fixture fills the ledger, read() builds balances, cash flows and custom
 * graphs, and expectSame() compares them position by position. The changes build on each other, so
 * their order matters.
 */
#include "database/Database.h"
#include "graphs/BalanceTable.h"
#include "graphs/CashflowData.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"
#include "store/AppStore.h"

#include "support/FollowedChanges.h"
#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

#include <functional>
#include <vector>

using namespace vesmor;

namespace {

// The graph pages build their data again after every change of the store, and the builders keep
// what they read from one call to the next. Whatever the change, what they give must be what a
// reading of the file gives.
class GraphDataFollowsChangesTest : public test::TxnFixture {
protected:
    // The ids are known once SetUp has made the accounts; the changes use them to address an
    // account.
    qint64 checking = 0;
    qint64 savings = 0;

    void SetUp() override
    {
        TxnFixture::SetUp();
        // Clears the categories the fixture may have brought along, so that just these three names
        // decide what is income and what is spending.
        sql("DELETE FROM categories");
        for (const auto& [name, income] :
            std::initializer_list<std::pair<const char*, int>> {{"Food", 0}, {"Home", 0}, {"Salary", 1}}) {
            store->db()->run("INSERT INTO categories(name, is_income) VALUES (?, ?)", {name, income});
        }
        checking = makeAccount("Checking");
        savings = makeAccount("Savings", "savings");
        // The amounts differ from one another, as the changes below find their row by its amount.
        // The dates run from March 2022 to May 2024, giving the short ranges and the long ones
        // different rows to read.
        for (const auto& [account, date, cents, category] :
            std::initializer_list<std::tuple<qint64, const char*, qint64, const char*>> {
                {checking, "2022-03-01", 100000, "Salary"}, {checking, "2023-06-10", -2500, "Food"},
                {checking, "2023-11-20", -7000, "Home"}, {savings, "2024-01-05", 50000, "Salary"},
                {checking, "2024-02-14", -1200, "Food"}, {savings, "2024-04-30", -300, "Home"},
                {checking, "2024-05-02", -450, "Food"}, {checking, "2024-05-14", 250000, "Salary"}}) {
            // The payee repeats the category, so a graph by payee starts with the series Food,
            // Home and Salary. One of the changes then gives a row the payee Landlord, which moves
            // its amount to another series.
            test::addRow(*store->db(),
                {.account = account, .date = date, .cents = cents, .payee = category, .category = category});
        }
        // The rows were written directly to the database, so the store must load them before the
        // first graph is built.
        store->reload();
    }

    // The results of one round, in the order of the requests in read(). A position stands for the
    // same request in two rounds, which is what makes them comparable.
    struct Readings {
        QList<BalanceTable> balances;
        QList<CashflowData> cashflows;
        QList<CustomGraphData> customGraphs;
    };

    // Names the fields in which the requests differ; style and the other filters stay as in a new
    // graph. The dates are the raw range text of the configuration, such as "All Dates".
    static CustomGraph customGraph(
        const char* dates, const char* measure, const char* groupBy, const char* period)
    {
        CustomGraph graph = CustomGraph::create();
        graph.config.dateRaw = QString::fromLatin1(dates);
        graph.measure = QString::fromLatin1(measure);
        graph.groupBy = QString::fromLatin1(groupBy);
        graph.period = QString::fromLatin1(period);
        return graph;
    }

    // Builds a fixed set of graphs and keeps no state of its own. The set mixes short and long
    // ranges, months and years, and series by category, payee and account, so that a change
    // reaches at least one of them through what it touches.
    Readings read()
    {
        Readings readings;
        for (const GraphRange range : {GraphRange::oneYear, GraphRange::all})
            readings.balances.append(balanceTable(*store, store->accounts(), range));
        // The request limited to banking depends on the kind of an account, not just on its
        // transactions.
        for (const CashflowRequest& request :
            {CashflowRequest {GraphKind::expenses, GraphRange::oneYear, ScopeChoice::all},
                CashflowRequest {GraphKind::incomeExpenses, GraphRange::all, ScopeChoice::banking},
                CashflowRequest {GraphKind::income, GraphRange::tenYears, ScopeChoice::all}})
            readings.cashflows.append(Cashflow::build(*store, request));
        // The graph by payee notices a changed payee, and those by account notice a row that
        // changes accounts or an account with a new name. An amount or date alone would not test
        // this.
        for (const CustomGraph& graph : {customGraph("Last 12 Months", "expenses", "category", "month"),
                 customGraph("All Dates", "net", "payee", "month"),
                 customGraph("All Dates", "both", "account", "year"),
                 customGraph("All Dates", "expenses", "account", "month")})
            readings.customGraphs.append(CustomGraphs::build(*store, graph));
        return readings;
    }

    // Inside a transaction nothing read is kept nor taken from what is kept.
    Readings readAfresh()
    {
        // The transaction has to stay open until read() has returned, so it is held by a named
        // variable; a temporary would end at once and the reading could use what is kept.
        Database::Transaction untouched(*store->db());
        return read();
    }

    // Both arguments come from read(), so their lists have equal lengths and one index serves for
    // both. The name of the change goes into each message, as the same checks run after many
    // changes.
    static void expectSame(const Readings& kept, const Readings& fresh, const char* after)
    {
        for (qsizetype i = 0; i < kept.balances.size(); ++i) {
            EXPECT_EQ(kept.balances[i].dates, fresh.balances[i].dates)
                << "balances " << i << " after " << after;
            // Stops here when the numbers of rows differ, because the loop below would otherwise
            // index past the end of the shorter table.
            ASSERT_EQ(kept.balances[i].rows.size(), fresh.balances[i].rows.size()) << after;
            for (qsizetype row = 0; row < kept.balances[i].rows.size(); ++row) {
                EXPECT_EQ(kept.balances[i].rows[row].values, fresh.balances[i].rows[row].values)
                    << "balances " << i << ", row " << row << " after " << after;
            }
        }
        for (qsizetype i = 0; i < kept.cashflows.size(); ++i)
            EXPECT_EQ(kept.cashflows[i], fresh.cashflows[i]) << "cash flow " << i << " after " << after;
        for (qsizetype i = 0; i < kept.customGraphs.size(); ++i)
            EXPECT_EQ(kept.customGraphs[i], fresh.customGraphs[i])
                << "custom graph " << i << " after " << after;
    }
};

// Runs the changes one after another on the same ledger, without resetting it in between. A later
// step relies on the amounts and rows that earlier ones have left.
TEST_F(GraphDataFollowsChangesTest, WhatIsKeptFromAnEarlierReadingFollowsEveryChange)
{
    // Looks up the row when a step runs, not when the list is built; the row of -900 does not
    // exist until an earlier step has added it. The amount has to belong to a single row.
    const auto idOf = [&](qint64 cents) {
        return scalar(QStringLiteral("SELECT id FROM transactions WHERE amount_cents = %1").arg(cents));
    };
    // The first step changes nothing and shows that two readings agree to begin with. A row that
    // moves to another month alters two months, the one it leaves and the one it enters: -1200
    // goes from February 2024 to August 2023. Making Home an income category changes the meaning
    // of rows without touching any transaction.
    const test::FollowedChange transactionsAndCategories[] = {
        {"nothing", [] {}},
        {"a recent amount edited",
            [&] { sql("UPDATE transactions SET amount_cents = -650 WHERE amount_cents = -450"); }},
        {"a row moved to an earlier month",
            [&] { sql("UPDATE transactions SET date = '2023-08-01' WHERE amount_cents = -1200"); }},
        {"a row moved to a later month",
            [&] { sql("UPDATE transactions SET date = '2024-05-10' WHERE amount_cents = -7000"); }},
        {"a row added in an old month",
            [&] {
                // This month had no row before, so a reading kept from earlier has to notice an
                // amount where it had found none.
                test::addRow(*store->db(),
                    {.account = savings, .date = "2023-02-02", .cents = -900, .category = "Food"});
            }},
        {"a row deleted", [&] { sql("DELETE FROM transactions WHERE amount_cents = -2500"); }},
        {"a row's category changed in place",
            [&] { sql("UPDATE transactions SET category = 'Salary' WHERE amount_cents = -300"); }},
        {"an old row's payee changed in place",
            [&] { sql("UPDATE transactions SET payee = 'Landlord' WHERE amount_cents = -7000"); }},
        {"a category made income", [&] { sql("UPDATE categories SET is_income = 1 WHERE name = 'Home'"); }},
        {"an old row split into lines",
            [&] {
                const qint64 id = idOf(-900);
                sql(QStringLiteral("UPDATE transactions SET split_count = 2 WHERE id = %1").arg(id));
                // The two parts, -400 and -500, add up to the -900 of the row, and the count set
                // just before matches their number. The part of -400 is what the next step finds
                // and changes.
                test::addSplit(*store->db(), {.txn = id, .cents = -400, .category = "Home"});
                test::addSplit(*store->db(), {.txn = id, .cents = -500, .category = "Food"});
            }},
        {"a split line changed",
            [&] { sql("UPDATE splits SET category = 'Salary' WHERE amount_cents = -400"); }},
        {"a row moved to another account",
            [&] {
                // The row of -650 is the one that began as -450 and was edited in the second step.
                // Its amount and date stay the same, so just the graphs that separate or select
                // accounts can change.
                sql(QStringLiteral("UPDATE transactions SET account_id = %1 WHERE amount_cents = -650")
                        .arg(savings));
            }},
    };
    // These come last, after the writes to the savings account. The row of -7000 must still have
    // that amount here, so a new step before this one must not edit it.
    const test::FollowedChange accountsAndOutside[] = {
        {"an account hidden from reports",
            [&] { sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(savings)); }},
        test::anotherConnectionsCommit(
            *store, "UPDATE transactions SET amount_cents = -7100 WHERE amount_cents = -7000"),
        test::rolledBackAfterAReading(*store,
            {.account = checking, .date = "2024-03-03", .cents = -999, .category = "Food"}, [&] { read(); }),
    };
    // The custom graph by account names its series after the accounts; as a loan the account
    // leaves the cash flow of banking and investing accounts.
    const std::vector<test::FollowedChange> steps = test::inOrder({transactionsAndCategories,
        test::accountWrites(*store, savings, QStringLiteral("Reserve"), AccountKind::loanAuto),
        accountsAndOutside});
    // The first callback reads so that the builders have something kept; the second is told the
    // name of the change and does the comparison.
    test::followEachChange(
        *store, steps, [&] { read(); },
        [&](const char* after) {
            // The reading under test has to come first. A reading inside a transaction can leave
            // nothing kept, and then both would come straight from the file and agree without
            // testing anything.
            const Readings kept = read();
            expectSame(kept, readAfresh(), after);
        });
}

} // namespace
