#include "graphs/BalanceTable.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "graphs/GraphSeries.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

using namespace vesmor;

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QList<QDate> days(std::initializer_list<const char*> texts)
{
    QList<QDate> result;
    for (const char* text : texts)
        result.append(day(text));
    return result;
}

struct SampleCase {
    const char* from;
    const char* to;
    QList<QDate> expected;
};

TEST(SampleDates, WeeklyUpTo400DaysMonthEndsBeyondAndAlwaysBothEnds)
{
    const QList<SampleCase> cases = {
        {"2024-01-01", "2024-01-15", days({"2024-01-01", "2024-01-08", "2024-01-15"})},
        {"2024-01-01", "2024-01-16", days({"2024-01-01", "2024-01-08", "2024-01-15", "2024-01-16"})},
        {"2024-01-01", "2024-01-01", days({"2024-01-01"})},
        // A month end on `to` is not added twice; one on `from` is not added again.
        {"2023-01-31", "2024-04-30",
            days({"2023-01-31", "2023-02-28", "2023-03-31", "2023-04-30", "2023-05-31", "2023-06-30",
                "2023-07-31", "2023-08-31", "2023-09-30", "2023-10-31", "2023-11-30", "2023-12-31",
                "2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"})},
    };
    for (const SampleCase& c : cases)
        EXPECT_EQ(sampleDates(day(c.from), day(c.to)), c.expected) << c.from << " to " << c.to;
}

TEST(SampleDates, ExactlyFourHundredDaysIsWeeklyOneMoreIsMonthly)
{
    const QDate from = day("2023-01-01");
    const QList<QDate> weekly = sampleDates(from, from.addDays(400));
    EXPECT_EQ(weekly.size(), 59);
    EXPECT_EQ(weekly[1], from.addDays(7));
    EXPECT_EQ(weekly.last(), from.addDays(400));

    const QList<QDate> monthly = sampleDates(from, from.addDays(401));
    EXPECT_EQ(monthly[1], day("2023-01-31"));
    EXPECT_EQ(monthly.last(), from.addDays(401));
    EXPECT_TRUE(std::is_sorted(monthly.begin(), monthly.end()));
}

TEST(GraphRanges, StartsStepBackInTheCalendarWithoutWrapping)
{
    const QDate today = day("2024-05-31");
    EXPECT_EQ(GraphRanges::start(GraphRange::threeMonths, today), day("2024-02-29"));
    EXPECT_EQ(GraphRanges::start(GraphRange::sixMonths, today), day("2023-11-30"));
    EXPECT_EQ(GraphRanges::start(GraphRange::ytd, today), day("2024-01-01"));
    EXPECT_EQ(GraphRanges::start(GraphRange::oneYear, day("2024-02-29")), day("2023-02-28"));
    EXPECT_EQ(GraphRanges::start(GraphRange::tenYears, today), day("2014-05-31"));
    EXPECT_EQ(GraphRanges::start(GraphRange::all, today), std::nullopt);
}

TEST(GraphRanges, TitlesMatchExactly)
{
    for (GraphRange range : GraphRanges::all())
        EXPECT_EQ(GraphRanges::fromTitle(GraphRanges::title(range)), range);
    EXPECT_EQ(GraphRanges::fromTitle("all"), std::nullopt);
    EXPECT_EQ(GraphRanges::fromTitle("ytd"), std::nullopt);
}

TEST(GraphSeries, ChangeAndPercentAgainstTheFirstPointsSize)
{
    const GraphSeries debt {"Card", {{day("2024-01-01"), -20000}, {day("2024-02-01"), -10000}}};
    EXPECT_EQ(debt.change(), 10000);
    EXPECT_DOUBLE_EQ(debt.percent().value(), 50.0);

    const GraphSeries fromZero {"New", {{day("2024-01-01"), 0}, {day("2024-02-01"), 500}}};
    EXPECT_EQ(fromZero.change(), 500);
    EXPECT_EQ(fromZero.percent(), std::nullopt);

    const GraphSeries empty {"Empty", {}};
    EXPECT_EQ(empty.change(), 0);
    EXPECT_EQ(empty.percent(), std::nullopt);
}

class BalanceTables : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    void value(qint64 account, const QString& date, qint64 cents)
    {
        sql(QStringLiteral("INSERT INTO valuations(account_id, date, value_cents) VALUES (%1, '%2', %3)")
                .arg(account)
                .arg(date)
                .arg(cents));
    }

    QList<Account> accounts(std::initializer_list<qint64> ids)
    {
        QList<Account> result;
        for (qint64 id : ids)
            result.append(store->account(id).value());
        return result;
    }

    static std::optional<qint64> at(const BalanceTable& table, qsizetype row, const QDate& date)
    {
        const qsizetype column = table.dates.indexOf(date);
        EXPECT_GE(column, 0) << date.toString(Qt::ISODate).toStdString() << " is no sample date";
        return column < 0 ? std::nullopt : table.rows[row].values[column];
    }
};

TEST_F(BalanceTables, RunningSumsForLedgersLatestValueForInvestmentsFutureOnlyInValuations)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 broker = makeAccount("Broker", "investment");
    makeTxn(checking, "2024-03-01", 10000);
    makeTxn(checking, "2024-03-01", -2500);
    makeTxn(checking, "2024-04-01", 1000);
    makeTxn(checking, "2024-06-01", 999999); // after today: never counted
    value(broker, "2024-04-10", 50000);
    value(broker, "2024-04-10", 60000); // the later row of the day wins
    value(broker, "2024-05-01", 70000);

    const BalanceTable table = balanceTable(*store, accounts({checking, broker}), GraphRange::threeMonths);
    ASSERT_EQ(table.dates.first(), day("2024-02-15"));
    ASSERT_EQ(table.dates.last(), day("2024-05-15"));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0].account.id, checking);
    EXPECT_EQ(table.rows[1].account.id, broker);

    EXPECT_EQ(at(table, 0, day("2024-02-15")), 0);
    EXPECT_EQ(at(table, 0, day("2024-03-07")), 7500);
    EXPECT_EQ(at(table, 0, day("2024-05-15")), 8500);
    // Before its first valuation an investment has no value, not a zero.
    EXPECT_EQ(at(table, 1, day("2024-04-04")), std::nullopt);
    EXPECT_EQ(at(table, 1, day("2024-04-11")), 60000);
    EXPECT_EQ(at(table, 1, day("2024-05-15")), 70000);
}

TEST_F(BalanceTables, AllStartsAtTheEarliestPointOrAYearAgoWithoutData)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 broker = makeAccount("Broker", "investment");

    const BalanceTable empty = balanceTable(*store, accounts({checking, broker}), GraphRange::all);
    EXPECT_EQ(empty.dates.first(), day("2023-05-15"));
    EXPECT_EQ(empty.dates.last(), day("2024-05-15"));
    EXPECT_EQ(empty.rows[0].values, QList<std::optional<qint64>>(empty.dates.size(), 0));
    EXPECT_EQ(empty.rows[1].values, QList<std::optional<qint64>>(empty.dates.size(), std::nullopt));

    const BalanceTable noAccounts = balanceTable(*store, {}, GraphRange::all);
    EXPECT_EQ(noAccounts.dates, empty.dates);
    EXPECT_TRUE(noAccounts.rows.isEmpty());

    makeTxn(checking, "2021-03-02", 100);
    const BalanceTable all = balanceTable(*store, accounts({checking}), GraphRange::all);
    EXPECT_EQ(all.dates.first(), day("2021-03-02"));
    EXPECT_EQ(all.dates[1], day("2021-03-31"));
    EXPECT_EQ(all.rows[0].values.first(), 100);
}

TEST_F(BalanceTables, OnlyFutureValuationsGiveTodayAlone)
{
    const qint64 broker = makeAccount("Broker", "investment");
    value(broker, "2025-01-01", 100);
    const BalanceTable table = balanceTable(*store, accounts({broker}), GraphRange::all);
    EXPECT_EQ(table.dates, days({"2024-05-15"}));
    EXPECT_EQ(table.rows[0].values, (QList<std::optional<qint64>> {std::nullopt}));
}

TEST_F(BalanceTables, AnUnreadableDayStillCountsTowardTheLaterPoints)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-01-xx", 300);
    makeTxn(checking, "2024-05-01", 200);
    const BalanceTable table = balanceTable(*store, accounts({checking}), GraphRange::ytd);
    EXPECT_EQ(table.rows[0].values.first(), 0);
    EXPECT_EQ(table.rows[0].values.last(), 500);
}

// The sums come from one pass over the table in stored order: rows entered out of day order, a
// day split by other accounts' rows and a neighbour's unreadable day must not change an account.
TEST_F(BalanceTables, StoredOrderAndANeighboursUnreadableDayLeaveTheSumsAlone)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    makeTxn(checking, "2024-04-20", 50);
    makeTxn(savings, "2024-04-10", 7);
    makeTxn(checking, "2024-02-03", 1000);
    makeTxn(savings, "2024-02-3x", 11); // no plain day: counts from the next day after it by text
    makeTxn(checking, "2024-04-20", -20);
    makeTxn(checking, "2024-04-21", 3);
    const BalanceTable table = balanceTable(*store, accounts({checking, savings}), GraphRange::ytd);
    const struct {
        const char* day;
        qint64 checking;
        qint64 savings;
    } expected[] = {{"2024-01-01", 0, 0}, {"2024-02-05", 1000, 0}, {"2024-04-15", 1000, 18},
        {"2024-04-22", 1033, 18}, {"2024-05-15", 1033, 18}};
    for (const auto& e : expected) {
        EXPECT_EQ(at(table, 0, day(e.day)), e.checking) << e.day;
        EXPECT_EQ(at(table, 1, day(e.day)), e.savings) << e.day;
    }
}

TEST_F(BalanceTables, WithoutAnOpenFileEveryRowIsEmptyButTheDatesStand)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const QList<Account> list = accounts({broker});
    store->setDatabase(nullptr);
    const BalanceTable table = balanceTable(*store, list, GraphRange::oneYear);
    EXPECT_EQ(table.dates.first(), day("2023-05-15"));
    EXPECT_EQ(table.rows[0].values, QList<std::optional<qint64>>(table.dates.size(), std::nullopt));
}

// On a big book the balances not kept are read beside the window: nothing is at hand until they
// are in, asking again meanwhile starts no second reading, and the table then is the one a reading
// at once gives, with a change made meanwhile, also once a kept day changed again. An account with
// an unreadable day is then read on its own each time, not beside again.
TEST_F(BalanceTables, ABigBooksBalancesAreReadBesideTheWindow)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    makeTxn(checking, "2024-02-03", 1000);
    makeTxn(savings, "2024-02-3x", 11);
    makeTxn(savings, "2024-04-10", 7);
    // Rows out of the order of their days, one day's apart.
    makeTxn(checking, "2024-01-15", 300);
    makeTxn(checking, "2024-02-03", -100);
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", 5);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    const QList<Account> both = accounts({checking, savings});
    const auto values = [](const BalanceTable& table) {
        QList<QList<std::optional<qint64>>> rows;
        for (const BalanceRow& row : table.rows)
            rows << row.values;
        return rows;
    };

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(balanceTableAtHand(*store, both, GraphRange::all).has_value());
    // Asked again, the reading is waited for, or taken in when a tiny book's is over already.
    balanceTableAtHand(*store, both, GraphRange::all);
    // Made after the reading started, whether or not it has finished by now.
    makeTxn(checking, "2024-04-20", -20);
    ASSERT_TRUE(over.wait(20000));
    EXPECT_EQ(over.size(), 1);
    const std::optional<BalanceTable> atHand = balanceTableAtHand(*store, both, GraphRange::all);
    ASSERT_TRUE(atHand.has_value());
    const BalanceTable atOnce = balanceTable(*store, both, GraphRange::all);
    EXPECT_EQ(atHand->dates, atOnce.dates);
    EXPECT_EQ(values(*atHand), values(atOnce));
    EXPECT_EQ(atHand->rows[0].values.last(), 1185);
    EXPECT_EQ(atHand->rows[1].values.last(), 18);

    over.clear();
    EXPECT_TRUE(balanceTableAtHand(*store, both, GraphRange::all).has_value());
    EXPECT_FALSE(over.wait(200));

    // A kept day changed again is read from that day on; a whole reading (inside a transaction
    // nothing is kept nor taken from what is kept) agrees.
    makeTxn(checking, "2024-02-03", 1);
    const std::optional<BalanceTable> changed = balanceTableAtHand(*store, both, GraphRange::all);
    ASSERT_TRUE(changed.has_value());
    const BalanceTable whole = [&] {
        Database::Transaction transaction(*store->db());
        return balanceTable(*store, both, GraphRange::all);
    }();
    EXPECT_EQ(values(*changed), values(whole));
    EXPECT_EQ(changed->rows[0].values.last(), 1186);
}

} // namespace
