/*
 * Covers the valuation functions from the stored row to the chart point. The fixture tests put
 * rows straight into the database, then check how entries are listed, how an edit or a deletion
 * reaches the account balance, and what a failing write leaves behind. The plain tests need no
 * store: they turn a listed history into dated points and typed text into cents.
 */
#include "valuations/Valuations.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class Valuations : public test::StoreFixture {
protected:
    // isFutureValuation() takes no clock, so its "today" comes from this fixed one: 2024-05-15.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // Writes past the store, so balances stay old until store->reload(). Returns the id of the new
    // row, which grows with each insert and decides the order within a day.
    qint64 value(qint64 account, const QString& date, qint64 cents)
    {
        return store->db()->run(
            "INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)", {account, date, cents});
    }
};

TEST_F(Valuations, ListedNewestFirstTheLaterRowOfADayFirst)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const qint64 other = makeAccount("Other", "investment");
    const qint64 older = value(broker, "2024-01-01", 100);
    const qint64 first = value(broker, "2024-03-01", 200);
    const qint64 second = value(broker, "2024-03-01", 300);
    // The newest row of all belongs to another account, so a missing account filter would put it
    // first.
    value(other, "2024-04-01", 999);

    EXPECT_EQ(valuationEntries(*store, broker),
        (QList<ValuationEntry> {
            {second, "2024-03-01", 300}, {first, "2024-03-01", 200}, {older, "2024-01-01", 100}}));
    // Without a database the list is empty instead of the call failing.
    store->setDatabase(nullptr);
    EXPECT_TRUE(valuationEntries(*store, broker).isEmpty());
}

TEST_F(Valuations, UpdatingAndDeletingReloadTheBalance)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const qint64 id = value(broker, "2024-01-01", 100);
    const qint64 later = value(broker, "2024-01-01", 150);
    store->reload();
    // The balance is the newest entry, not a sum: of two rows on one day the later one wins,
    // giving 150 and not 100 or 250.
    ASSERT_EQ(store->account(broker)->balanceCents, 150);

    // The edited row keeps its id, so it stays behind the later row of the same day.
    updateValuation(*store, id, "2024-01-01", 5000);
    EXPECT_EQ(store->account(broker)->balanceCents, 150);
    // Moving the row to a later day makes it the newest, so its 5000 becomes the balance.
    updateValuation(*store, id, "2024-02-01", 5000);
    EXPECT_EQ(store->account(broker)->balanceCents, 5000);

    const int revision = store->revision();
    deleteValuation(*store, id);
    EXPECT_EQ(store->account(broker)->balanceCents, 150);
    EXPECT_GT(store->revision(), revision);

    // A row that is gone already still counts as done.
    const int again = store->revision();
    deleteValuation(*store, id);
    updateValuation(*store, id, "2024-02-01", 1);
    EXPECT_GT(store->revision(), again);
    // Updating the deleted id must not bring it back as a new row; the other entry is all that
    // remains.
    EXPECT_EQ(valuationEntries(*store, broker), (QList<ValuationEntry> {{later, "2024-01-01", 150}}));
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

TEST_F(Valuations, AFailingWriteIsReportedAndChangesNothing)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const qint64 id = value(broker, "2024-01-01", 100);
    // Makes updates of the table fail while inserts still work; "locked" is the text that must
    // reach the user through errorMessage().
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON valuations BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    const int revision = store->revision();
    updateValuation(*store, id, "2024-02-01", 5);
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->contains("locked"));
    EXPECT_EQ(store->revision(), revision);
    // value(0) yields a default entry for an empty list, so a lost row fails this check instead of
    // crashing the test.
    EXPECT_EQ(valuationEntries(*store, broker).value(0).cents, 100);
}

TEST_F(Valuations, OnlyDaysAfterTodayAreFuture)
{
    // The current day itself is not in the future, so a valuation can be dated today.
    EXPECT_FALSE(isFutureValuation({1, "2024-05-15", 0}));
    EXPECT_TRUE(isFutureValuation({1, "2024-05-16", 0}));
    EXPECT_FALSE(isFutureValuation({1, "2023-12-31", 0}));
}

TEST(ValuationPoints, RunOldestFirstAndLeaveOutUnreadableDays)
{
    // Newest first, as the history lists them; the later row of 2024-03-01 comes first.
    const QList<ValuationEntry> entries = {
        {4, "2024-03-01", 30050},
        {3, "2024-03-01", 20000},
        {2, "not a day", 500},
        {5, "", 700},
        {1, "2024-01-01", -12345},
    };
    const QList<ValuationPoint> points = valuationPoints(entries);
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(0).date, QDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(points.at(0).units, -123.45);
    // The listing is turned round, so of the two rows of 2024-03-01 the earlier one (20000 cents,
    // 200.0) comes before the later (30050, 300.5), and the last point is the current value.
    EXPECT_DOUBLE_EQ(points.at(1).units, 200.0);
    EXPECT_DOUBLE_EQ(points.at(2).units, 300.5);
    EXPECT_EQ(points.at(2).date, QDate(2024, 3, 1));
}

TEST(TypedValuation, PlainAmountsAndExpressionsWithinBounds)
{
    struct Case {
        const char* text;
        std::optional<qint64> cents;
    };
    // An equals sign is ignored wherever it stands, so "1=00" reads as 100. Halves round away from
    // zero: 0.25/2 is 12.5 cents and gives 13, its negative -13. The bound applies to the result
    // on both sides of zero: 89999999999999 passes, while 45000000000000*2 reaches 90000000000000
    // and is refused. Empty, unfinished or undefined input gives no value rather than 0.
    const QList<Case> cases = {
        {"1,234.56", 123456},
        {"=100", 10000},
        {"1=00", 10000},
        {"0.25/2", 13},
        {"-0.25/2", -13},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1/0", std::nullopt},
        {"(1+2", std::nullopt},
        {"45000000000000*2", std::nullopt},
        {"-45000000000000*2", std::nullopt},
        {"89999999999999", 8999999999999900},
        {"=9e13", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedValuationCents(QString::fromUtf8(c.text)), c.cents) << c.text;
}

} // namespace
