/*
 * Checks what AppStore holds after reload() has read the book again: balances, account and
 * category lists, recent names, net worth and the revision. Most tests put rows in through the
 * fixture or plain SQL, reload, and then compare the store's cached values. The clock is fixed, so
 * "today" is the same on every run and dates on either side of it can be tested. The last part of
 * the path matters too: a reload that succeeds signals a new revision, while one without a
 * database or with a failing query leaves the number alone.
 */
#include "core/DateUtil.h"
#include "core/Money.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

#include <limits>

using namespace vesmor;

namespace {

class StoreReload : public test::StoreFixture {
protected:
    // Today is 2024-05-15 for each test here; the dates in the rows are chosen around it.
    test::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

// The row of the 16th is after today, so it is left out of the balance (1000, not 1500) but still
// counted in txnCount.
TEST_F(StoreReload, BalancesCountOnlyTransactionsUpToToday)
{
    const qint64 id = makeAccount("Checking");
    makeTxn(id, "2024-05-14", 1000);
    makeTxn(id, "2024-05-16", 500);
    store->reload();
    const auto account = store->account(id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->balanceCents, 1000);
    EXPECT_EQ(account->txnCount, 2);
}

TEST_F(StoreReload, ValuationAccountsShowTheirLatestValuationOnOrBeforeToday)
{
    const qint64 id = makeAccount("Brokerage", "investment");
    makeTxn(id, "2024-05-01", 99999);
    EXPECT_EQ(store->account(id)->balanceCents, 0) << "no valuation yet: transactions never count";
    // With today at 2024-05-15, April's 50000 is the latest valuation that counts; June's 60000 is
    // still in the future.
    sql("INSERT INTO valuations(account_id, date, value_cents) VALUES (" + QString::number(id)
        + ", '2024-04-15', 50000), (" + QString::number(id) + ", '2024-06-15', 60000)");
    store->reload();
    EXPECT_EQ(store->account(id)->balanceCents, 50000);

    // Two valuations on one day: the one entered last wins.
    sql("INSERT INTO valuations(account_id, date, value_cents) VALUES (" + QString::number(id)
        + ", '2024-05-10', 70000), (" + QString::number(id) + ", '2024-05-10', 80000)");
    store->reload();
    EXPECT_EQ(store->account(id)->balanceCents, 80000);
}

// Comparing by character code would put "beta" after "Gamma", since capitals come first. An
// unknown kind in the file doesn't drop the account: it stays in the list, at index 1, as cash.
TEST_F(StoreReload, UnknownKindReadsAsCashAndNamesSortWithoutCase)
{
    makeAccount("beta", "spaceship");
    makeAccount("Alpha");
    makeAccount("Gamma");
    QStringList names;
    for (const Account& account : store->accounts())
        names << account.name;
    EXPECT_EQ(names, (QStringList {"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(store->accounts().at(1).kind, AccountKind::cash);
}

// 'Salary:Bonus:Q1' lacks two levels above it, and both are made. A made parent takes the income
// flag of the child it was made for, so "Salary:Bonus" is income and "Auto" is not.
TEST_F(StoreReload, MissingParentCategoriesAreRepaired)
{
    sql("INSERT INTO categories(name, is_income) VALUES ('Auto:Fuel', 0), ('Salary:Bonus:Q1', 1)");
    store->reload();
    EXPECT_EQ(store->categoryNames(),
        (QStringList {"Auto", "Auto:Fuel", "Salary", "Salary:Bonus", "Salary:Bonus:Q1"}));
    EXPECT_TRUE(store->incomeCategories().contains("Salary:Bonus"));
    EXPECT_FALSE(store->incomeCategories().contains("Auto"));
}

// Categories stop at four, so "E", the oldest, falls off, while all five payees are listed. The
// 2023 row has no category and adds no blank entry, and its older date doesn't change P1's place.
TEST_F(StoreReload, RecentCategoriesAndPayeesAreNewestFirst)
{
    const qint64 id = makeAccount("Checking");
    makeTxn(id, "2024-01-01", -1, "P1", "E");
    makeTxn(id, "2024-02-01", -1, "P2", "D");
    makeTxn(id, "2024-03-01", -1, "P3", "C");
    makeTxn(id, "2024-04-01", -1, "P4", "B");
    makeTxn(id, "2024-04-01", -1, "P5", "A"); // same day, higher id: comes first
    makeTxn(id, "2023-01-01", -1, "P1", "");
    store->reload();
    EXPECT_EQ(store->recentCategories(), (QStringList {"A", "B", "C", "D"}));
    EXPECT_EQ(store->payeeNames(), (QStringList {"P5", "P4", "P3", "P2", "P1"}));
}

// Both groups have 2024-05-01 as their latest date. "Late" owns the last row entered, though that
// row is dated January, so it wins the tie. Comparing just the ids of the rows on the latest date
// would put "Early" first.
TEST_F(StoreReload, TiesOnTheLatestDateAreBrokenByTheHighestIdOfTheWholeGroup)
{
    const qint64 id = makeAccount("Checking");
    makeTxn(id, "2024-05-01", -1, "Early entry", "Late");
    makeTxn(id, "2024-05-01", -1, "Later entry", "Early");
    makeTxn(id, "2024-01-01", -1, "Early entry", "Late"); // an old row entered last
    store->reload();
    EXPECT_EQ(store->recentCategories(), (QStringList {"Late", "Early"}));
    EXPECT_EQ(store->payeeNames(), (QStringList {"Early entry", "Later entry"}));
}

TEST_F(StoreReload, WithoutAFileNothingChanges)
{
    auto database = store->takeDatabase();
    store->setDatabase(nullptr);
    // Read after the database is taken away, so that only reload() could change it.
    const int before = store->revision();
    store->reload();
    EXPECT_EQ(store->revision(), before);
}

// Dropping a table that reload() reads makes it fail partway. It doesn't put back what it had
// already read: accounts are new, categories are old, and the unchanged revision shows that the
// reload didn't finish.
TEST_F(StoreReload, AFailingQueryStopsTheReloadAndKeepsTheRevision)
{
    const qint64 id = makeAccount("Checking");
    sql("INSERT INTO categories(name) VALUES ('Old')");
    store->reload();
    const int before = store->revision();
    sql("DROP TABLE import_check; INSERT INTO categories(name) VALUES ('New');");
    sql("UPDATE accounts SET name = 'Renamed' WHERE id = " + QString::number(id));
    store->reload();
    EXPECT_EQ(store->revision(), before);
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->contains("import_check"));
    EXPECT_EQ(store->accounts().at(0).name, "Renamed") << "accounts were read before the failure";
    EXPECT_FALSE(store->categoryNames().contains("New")) << "later lists keep their old values";
}

// The card's debt is a negative balance, so a plain sum is enough: 10000 - 4000 = 6000.
TEST_F(StoreReload, NetWorthSumsEveryAccount)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    makeTxn(checking, "2024-05-01", 10000);
    makeTxn(card, "2024-05-01", -4000);
    store->reload();
    EXPECT_EQ(store->netWorthCents(), 6000);
}

// A balance past what amounts hold is kept at the bound; a net worth with it would look true
// (the bound less 12.34) and be wrong.
TEST_F(StoreReload, NetWorthWithABalancePastTheBoundIsTooLarge)
{
    // The second row takes the sum 100 past the largest qint64, which caps this balance; the
    // card's stays an ordinary -1234.
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    makeTxn(checking, "2024-05-01", std::numeric_limits<qint64>::max());
    makeTxn(checking, "2024-05-02", 100);
    makeTxn(card, "2024-05-01", -1234);
    store->setErrorMessage(std::nullopt);
    store->reload();
    EXPECT_EQ(store->netWorthCents(), std::nullopt);
    EXPECT_EQ(Money::formatTotal(store->netWorthCents()), "Too large");
    // Every total with that balance is no total either; one without it is.
    ASSERT_TRUE(store->account(checking).has_value());
    EXPECT_TRUE(store->account(checking)->balanceCapped);
    EXPECT_EQ(balanceTotal({*store->account(checking)}), std::nullopt);
    EXPECT_FALSE(store->account(card)->balanceCapped);
    EXPECT_EQ(balanceTotal({*store->account(card)}), -1234);
}

// One reload gives one signal, not one for each list it reads.
TEST_F(StoreReload, RevisionChangeIsSignalled)
{
    QSignalSpy spy(store.get(), &AppStore::revisionChanged);
    store->reload();
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
