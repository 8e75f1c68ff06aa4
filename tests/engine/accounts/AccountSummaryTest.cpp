#include "accounts/AccountSummary.h"

#include "database/BesideReading.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

using namespace vesmor;

namespace {

class AccountSummaryTest : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    void add(qint64 account, const QString& date, qint64 cents, const QString& cleared = {})
    {
        test::addRow(*store->db(), {.account = account, .date = date, .cents = cents, .cleared = cleared});
    }
};

TEST_F(AccountSummaryTest, ClearedBalanceAndTheMonthsMoneyInAndOut)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 other = makeAccount("Other");
    add(checking, "2024-04-30", -10000, "X");
    add(checking, "2024-05-01", 2000, "*"); // the first of the month counts
    add(checking, "2024-05-10", -5000); // not cleared
    add(checking, "2024-05-15", -300, "*"); // today counts
    add(checking, "2024-05-16", 99999, "*"); // tomorrow counts nowhere
    add(other, "2024-05-02", 777, "*");
    EXPECT_EQ(accountSummary(*store, checking), (AccountSummary {-8300, 2000, 5300}));
    EXPECT_EQ(accountSummary(*store, other), (AccountSummary {777, 777, 0}));
}

// Money in and out counts what was earned, spent or moved, as Home and the reports do: the balance
// an account was opened with and a property's value update are neither, yet stay in the balance.
TEST_F(AccountSummaryTest, ChangesOfValueAreNeitherMoneyInNorOut)
{
    struct Case {
        const char* payee;
        const char* category;
        qint64 cents;
        AccountSummary expected;
    };
    const Case cases[] = {
        {"Opening Balance", "", 150000, {150000, 0, 0}},
        {"Opening Balance", "", -25000, {-25000, 0, 0}},
        {"Market Value Update", "", 3175025, {3175025, 0, 0}},
        {"Market Value Update", "", -10000, {-10000, 0, 0}},
        {"Opening Balance", "Gifts", 5000, {5000, 5000, 0}}, // categorised by the user: real money
        {"Employer", "", 360123, {360123, 360123, 0}},
        {"Grocer", "", -2500, {-2500, 0, 2500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payee + std::string(" ") + std::to_string(c.cents));
        const qint64 account = makeAccount(QString::fromLatin1(c.payee) + QString::number(c.cents));
        test::addRow(*store->db(),
            {.account = account, .date = "2024-05-02", .cents = c.cents, .payee = c.payee,
                .category = c.category, .cleared = "X"});
        EXPECT_EQ(accountSummary(*store, account), c.expected);
    }
}

TEST_F(AccountSummaryTest, WithoutAFileOrWithFailingStatementsTheFiguresAreZero)
{
    const qint64 checking = makeAccount("Checking");
    add(checking, "2024-05-01", -100, "*");
    sql("ALTER TABLE transactions RENAME TO gone");
    EXPECT_EQ(accountSummary(*store, checking), AccountSummary {});
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    store->setDatabase(nullptr);
    EXPECT_EQ(accountSummary(*store, checking), AccountSummary {});
}

// On a big book the strip is read beside the window: nothing is at hand until the reading is in,
// and then the figures are those a reading at once gives; a change the store takes in meanwhile is
// read again, and an unchanged file is not.
TEST_F(AccountSummaryTest, ABigBooksFiguresAreReadBesideTheWindow)
{
    const qint64 checking = makeAccount("Checking");
    add(checking, "2024-04-30", -10000, "X");
    add(checking, "2024-05-01", 2000, "*");
    add(checking, "2024-05-10", -5000);
    // A row far along the ids: a book of that many rows is read beside the window.
    add(checking, "2010-01-01", -100, "*");
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    const auto inOnceRead = [&] {
        std::optional<AccountSummary> atHand;
        while (!(atHand = accountSummaryAtHand(*store, checking)))
            EXPECT_TRUE(over.wait(20000));
        return *atHand;
    };
    EXPECT_FALSE(accountSummaryAtHand(*store, checking).has_value());
    EXPECT_EQ(inOnceRead(), accountSummary(*store, checking));
    EXPECT_EQ(inOnceRead(), (AccountSummary {-8100, 2000, 5000}));
    // The same state of the file answers at once, without another reading.
    EXPECT_TRUE(accountSummaryAtHand(*store, checking).has_value());

    add(checking, "2024-05-12", -700, "*");
    store->reload();
    EXPECT_FALSE(accountSummaryAtHand(*store, checking).has_value());
    EXPECT_EQ(inOnceRead(), (AccountSummary {-8800, 2000, 5700}));
    EXPECT_EQ(inOnceRead(), accountSummary(*store, checking));
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

} // namespace
