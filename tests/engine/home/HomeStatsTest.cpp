#include "home/HomeStats.h"
#include "home/DebtPayments.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "home/RecentlyEntered.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <limits>

using namespace vesmor;

namespace {

// Today is 2024-05-15 (TxnFixture).
class HomeStatsTest : public test::TxnFixture {
protected:
    qint64 transfer(qint64 account, const QString& date, qint64 cents, const QString& other)
    {
        return store->db()->run(
            "INSERT INTO transactions(account_id, date, amount_cents, transfer_account) VALUES (?, ?, ?, ?)",
            {account, date, cents, other});
    }
};

TEST_F(HomeStatsTest, DebtPaymentsCountOnlyTransfersIntoDebtAccountsUpToToday)
{
    const qint64 card = makeAccount("Visa", "creditCard");
    const qint64 checking = makeAccount("Checking");
    const qint64 mortgage = makeAccount("House Loan", "mortgage");
    sql("UPDATE accounts SET hide_lists = 1, hide_reports = 1 WHERE name = 'House Loan';");

    transfer(card, "2024-05-15", 50000, "Checking"); // counts
    transfer(card, "2024-05-16", 70000, "Checking"); // tomorrow
    makeTxn(card, "2024-05-10", -2000, "Shop"); // a charge
    makeTxn(card, "2024-05-11", 2000, "Refund"); // no transfer
    transfer(checking, "2024-05-12", 30000, "Visa"); // into checking
    transfer(mortgage, "2024-04-01", 100000, "Checking"); // hidden, still counts
    transfer(card, "2023-05-14", 900, "Checking"); // before the start

    EXPECT_EQ(debtPayments(*store, "2023-05-15"), 150000);
    EXPECT_EQ(debtPayments(*store, "2024-05-15"), 50000);
}

TEST_F(HomeStatsTest, AnEmptyFileGivesEmptyTreesAndNoPayments)
{
    makeAccount("Checking");
    EXPECT_EQ(homeStats(*store), HomeStats {});
}

// Sums past what amounts hold are marked, not shown as empty summaries with nothing earned.
TEST_F(HomeStatsTest, SumsPastTheBoundAreMarkedTooLarge)
{
    const qint64 checking = makeAccount("Checking");
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0);");
    store->reload();
    makeTxn(checking, "2024-02-01", std::numeric_limits<qint64>::max(), "Employer", "Salary");
    makeTxn(checking, "2024-03-01", 1, "Employer", "Salary");
    makeTxn(checking, "2024-04-01", -1234, "Shop", "Food");
    store->setErrorMessage(std::nullopt);
    const HomeStats stats = homeStats(*store);
    EXPECT_TRUE(stats.tooLarge);
    EXPECT_FALSE(store->errorMessage().has_value()) << "the figures say it where they go";

    sql("DELETE FROM transactions WHERE amount_cents = 1;");
    EXPECT_FALSE(homeStats(*store).tooLarge);
}

TEST_F(HomeStatsTest, YearToDateAndTwelveMonthsCoverTheirOwnRanges)
{
    const qint64 checking = makeAccount("Checking");
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0);");
    store->reload();
    makeTxn(checking, "2024-02-01", 300000, "Employer", "Salary");
    makeTxn(checking, "2023-06-01", 200000, "Employer", "Salary"); // last 12 months only
    makeTxn(checking, "2023-05-14", 999999, "Employer", "Salary"); // too old for either
    makeTxn(checking, "2024-03-01", -4500, "Market", "Food");
    makeTxn(checking, "2024-01-01", 100, "Employer", "Salary"); // the first day of the year
    makeTxn(checking, "2023-12-31", 10, "Employer", "Salary"); // the last day before it
    const qint64 card = makeAccount("Visa", "creditCard");
    transfer(card, "2023-05-15", 12000, "Checking"); // the first day of the twelve months

    const HomeStats stats = homeStats(*store);
    ASSERT_EQ(stats.incomeYTD.size(), 1);
    EXPECT_EQ(stats.incomeYTD[0].total, 300100);
    ASSERT_EQ(stats.spendingYTD.size(), 1);
    EXPECT_EQ(stats.spendingYTD[0].name, "Food");
    EXPECT_EQ(stats.spendingYTD[0].total, 4500);
    ASSERT_EQ(stats.income12.size(), 1);
    EXPECT_EQ(stats.income12[0].total, 500110);
    EXPECT_EQ(stats.debtPayments12, 12000);
}

// A book big enough to be read in ranges of days side by side gives the figures of one pass: lines
// on the first and last days and on days where ranges meet, split lines, payments into debts.
TEST_F(HomeStatsTest, ABookReadInRangesGivesTheFiguresOfOnePass)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Visa", "creditCard");
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0), ('Rent', 0);");
    store->reload();
    for (QDate day(2023, 5, 15); day <= QDate(2024, 5, 16); day = day.addDays(6)) {
        const QString text = day.toString(Qt::ISODate);
        makeTxn(checking, text, 100000 + day.day(), "Employer", "Salary");
        makeTxn(checking, text, -(500 + day.month()), "Market", "Food");
        transfer(card, text, 1000 + day.day(), "Checking");
        const qint64 split = makeTxn(checking, text, -3000, "Landlord");
        sql(QStringLiteral("UPDATE transactions SET split_count = 2 WHERE id = %1;"
                           "INSERT INTO splits(txn_id, category, amount_cents) VALUES (%1, 'Rent', -2000), "
                           "(%1, 'Food', -1000);")
                .arg(split));
    }
    makeTxn(checking, "2024-05-15", 7, "Employer", "Salary");
    makeTxn(checking, "2023-05-14", 999999, "Employer", "Salary");
    // An old row far along the ids: a book of that many rows is read by reader threads.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Market", "Food");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));

    const HomeStats ranged = homeStats(*store);
    HomeStats onePass;
    {
        // Inside a transaction no other connection may read: one pass on the store's own.
        Database::Transaction transaction(*store->db());
        onePass = homeStats(*store);
    }
    EXPECT_EQ(ranged, onePass);
    ASSERT_EQ(ranged.spendingYTD.size(), 2);
    ASSERT_EQ(ranged.income12.size(), 1);
    EXPECT_EQ(ranged.income12[0].total,
        scalar("SELECT SUM(amount_cents) FROM transactions WHERE category = "
               "'Salary' AND date >= '2023-05-15' AND date <= '2024-05-15'"));
    EXPECT_GT(ranged.debtPayments12, 0);
    EXPECT_EQ(ranged.debtPayments12,
        scalar("SELECT SUM(amount_cents) FROM transactions WHERE transfer_account "
               "<> '' AND date >= '2023-05-15' AND date <= '2024-05-15'"));
}

// On a big book the year's months are read beside the window: nothing is at hand until they are
// in, and then the figures are those of a whole reading, a change made meanwhile included. A
// change of the last month is then read at once.
TEST_F(HomeStatsTest, ABigBooksFiguresAreReadBesideTheWindow)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Visa", "creditCard");
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0), ('Rent', 0);");
    store->reload();
    makeTxn(checking, "2023-06-01", 200000, "Employer", "Salary");
    makeTxn(checking, "2024-03-01", -4500, "Market", "Food");
    transfer(card, "2023-09-10", 12000, "Checking");
    const qint64 split = makeTxn(checking, "2024-02-03", -3000, "Landlord");
    sql(QStringLiteral("UPDATE transactions SET split_count = 2 WHERE id = %1;"
                       "INSERT INTO splits(txn_id, category, amount_cents) VALUES (%1, 'Rent', -2000), "
                       "(%1, 'Food', -1000);")
            .arg(split));
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Market", "Food");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    const auto whole = [this] {
        // Inside a transaction nothing is kept nor taken from what is kept.
        Database::Transaction transaction(*store->db());
        return homeStats(*store);
    };

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(homeStatsAtHand(*store).has_value());
    // Made after the reading started, whether or not it has finished by now.
    makeTxn(checking, "2023-08-01", -700, "Market", "Food");
    std::optional<HomeStats> atHand;
    while (!(atHand = homeStatsAtHand(*store)))
        ASSERT_TRUE(over.wait(20000));
    EXPECT_EQ(*atHand, whole());
    ASSERT_EQ(atHand->spendingYTD.size(), 2);
    EXPECT_EQ(atHand->income12.value(0).total, 200000);
    EXPECT_EQ(atHand->debtPayments12, 12000);

    // The whole reading inside a transaction left nothing kept: the months are read beside again.
    while (!homeStatsAtHand(*store))
        ASSERT_TRUE(over.wait(20000));
    makeTxn(checking, "2024-05-02", -50, "Market", "Food");
    atHand = homeStatsAtHand(*store);
    ASSERT_TRUE(atHand.has_value());
    EXPECT_EQ(*atHand, whole());
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

TEST_F(HomeStatsTest, RecentlyEnteredIsInOrderOfEntryWhateverTheDates)
{
    const qint64 checking = makeAccount("Checking");
    EXPECT_TRUE(recentlyEntered(*store, 5).isEmpty());
    makeTxn(checking, "2024-05-01", -100, "First");
    makeTxn(checking, "2024-05-02", -200, "Second");
    const qint64 backDated = makeTxn(checking, "2020-01-01", -300, "Back-dated");

    const QList<Txn> recent = recentlyEntered(*store, 5);
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent[0].id, backDated);
    EXPECT_EQ(recent[0].accountName, "Checking");
    EXPECT_EQ(recent[0].amountCents, -300);
    EXPECT_EQ(recent[2].payee, "First");
    EXPECT_EQ(recentlyEntered(*store, 2).size(), 2);
}

} // namespace
