/*
 * Checks the rows that upcoming and overdue occurrences add to a register. Series are written
 * straight into the database; ghostTransactions turns each into rows, from its done count up to a
 * horizon given in days from today, and registerOccurrences then applies a register's query to
 * them. Each row gets a negative id made of series id and occurrence index, which keeps it apart
 * from stored transactions and leads back to its GhostRef.
 */
#include "schedule/ScheduledOccurrences.h"

#include "register/RegisterQueries.h"

#include "support/TxnFixture.h"

#include <limits>

using namespace vesmor;

namespace {

// Today is 2024-05-15 (TxnFixture).
class ScheduledOccurrences : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // A series written straight into the file, so that a test can choose its id and done count.
    void series(qint64 id, const QString& freq, const QString& start, qint64 done, qint64 cents = -1000,
        const QString& category = "Bills", int dayOfMonth = 1, const QString& splits = "[]")
    {
        // Weekday is fixed at 2, Monday, and matters just to weekly series. Columns not named
        // here, such as the interval and the end, take the table's defaults.
        store->db()->run(
            "INSERT INTO scheduled(id, account_id, payee, category, amount_cents, splits_json, freq, "
            "day_of_month, weekday, start_date, done_count) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            {id, checking, QStringLiteral("Payee %1").arg(id), category, cents, splits, freq, dayOfMonth, 2,
                start, done});
    }

    QStringList dates(const QList<GhostRow>& rows)
    {
        QStringList texts;
        for (const GhostRow& row : rows)
            texts << row.txn.date;
        return texts;
    }

    qint64 checking = 0;
};

TEST_F(ScheduledOccurrences, RowsStartAtTheDoneCountAndEndAtTheHorizon)
{
    // Monthly on the 16th from January: occurrence 3 (April) is overdue, 4 is tomorrow.
    series(7, "Monthly", "2024-01-16", 3, -1999, "Bills", 16);
    const QList<GhostRow> rows = ghostTransactions(*store, checking, 45);
    // The horizon is 45 days after May 15, June 29, so June 16 is in and July 16 is out.
    EXPECT_EQ(dates(rows), (QStringList {"2024-04-16", "2024-05-16", "2024-06-16"}));
    ASSERT_EQ(rows.size(), 3);
    // The id is -(series × 2^20 + index + 1): 7 × 1048576 + 3 + 1 = 7340036.
    EXPECT_EQ(rows[0].txn.id, -7340036);
    EXPECT_EQ(rows[0].ref, (GhostRef {7, 3, QDate(2024, 4, 16)}));
    EXPECT_EQ(rows[1].txn.id, -7340037);
    const Txn& txn = rows[1].txn;
    EXPECT_EQ(txn.accountID, checking);
    EXPECT_EQ(txn.accountName, "Checking");
    EXPECT_EQ(txn.payee, "Payee 7");
    EXPECT_EQ(txn.category, "Bills");
    EXPECT_EQ(txn.amountCents, -1999);
    EXPECT_EQ(txn.cleared, "S");
    EXPECT_EQ(txn.splitCount, 0);
}

TEST_F(ScheduledOccurrences, TheHorizonDayIsIncluded)
{
    // Five days from today is May 20 itself; with four the range ends on May 19, before the series
    // starts.
    series(1, "Daily", "2024-05-20", 0);
    EXPECT_EQ(dates(ghostTransactions(*store, checking, 5)), QStringList {"2024-05-20"});
    EXPECT_TRUE(ghostTransactions(*store, checking, 4).isEmpty());
    // A horizon of 0 still shows what is overdue and what is due today. Series 1 has nothing yet.
    series(2, "Daily", "2024-05-14", 0);
    EXPECT_EQ(dates(ghostTransactions(*store, checking, 0)), (QStringList {"2024-05-14", "2024-05-15"}));
}

TEST_F(ScheduledOccurrences, AFarOverdueSeriesShowsAtMostFortyRows)
{
    series(3, "Weekly", "2024-02-01", 0);
    const QList<GhostRow> rows = ghostTransactions(*store, checking, 45);
    EXPECT_EQ(rows.size(), 21); // every Monday from 5 February to 24 June
    series(4, "Daily", "2024-01-01", 2);
    const QList<GhostRow> all = ghostTransactions(*store, checking, 45);
    // The limit of forty holds for each series on its own. Series 4 begins at index 2, so its last
    // row is index 41, February 11. Rows stay grouped by series, which is why this early date
    // comes after the June rows of series 3.
    EXPECT_EQ(all.size(), 21 + 40);
    EXPECT_EQ(all.last().ref.index, 41);
    EXPECT_EQ(all.last().txn.date, "2024-02-11");
}

TEST_F(ScheduledOccurrences, TransfersAndSplitLinesAsRowsShowThem)
{
    // The spaces around the brackets are dropped. "[]" is a transfer that names no account, so
    // both fields end up empty, while a lone "[" is an ordinary category.
    series(1, "Monthly", "2024-05-01", 0, -100, " [Savings] ");
    series(2, "Monthly", "2024-05-01", 0, -100, "[]");
    series(3, "Monthly", "2024-05-01", 0, -100, "[");
    // An empty object counts as a line. In series 5 the amount is a number and not text, so its
    // list is rejected and no split is shown.
    series(4, "Monthly", "2024-05-01", 0, -100, "Food", 1, "[{\"category\":\"A\",\"amount\":\"1\"},{}]");
    series(5, "Monthly", "2024-05-01", 0, -100, "Food", 1, "[{\"amount\":1}]");
    QHash<qint64, Txn> byPayee;
    // The hash is keyed by series id. With a horizon of one day each series has just its May 1
    // row, so no entry overwrites another.
    for (const GhostRow& row : ghostTransactions(*store, checking, 1))
        byPayee.insert(row.ref.scheduleID, row.txn);
    EXPECT_EQ(byPayee[1].transferAccount, "Savings");
    EXPECT_EQ(byPayee[1].category, "");
    EXPECT_EQ(byPayee[2].transferAccount, "");
    EXPECT_EQ(byPayee[2].category, "");
    EXPECT_EQ(byPayee[3].category, "[");
    EXPECT_EQ(byPayee[4].splitCount, 2);
    EXPECT_EQ(byPayee[5].splitCount, 0);
}

TEST_F(ScheduledOccurrences, RowIdsStayNegativeAndDistinct)
{
    EXPECT_EQ(scheduledRowID(7, 3), -7340036);
    EXPECT_EQ(scheduledRowID(1, 0), -1048577);
    // The last index of series 1 gives -2097152, and the first of series 2 would give -2097153, so
    // neighbouring series don't meet. The largest id and index together land exactly on the
    // smallest qint64.
    EXPECT_EQ(scheduledRowID(1, (1 << 20) - 1), -2097152);
    EXPECT_EQ(scheduledRowID((qint64(1) << 43) - 1, (1 << 20) - 1), std::numeric_limits<qint64>::min());
    // Ids run from 1 to 2^43 - 1 and indexes from 0 to 2^20 - 1. Beyond that the product could
    // overflow or run into another series, so no id is given.
    for (const auto& [id, index] : QList<std::pair<qint64, qint64>> {{0, 0}, {-1, 0}, {qint64(1) << 43, 0},
             {1, 1 << 20}, {1, -1}, {std::numeric_limits<qint64>::max(), 1}})
        EXPECT_FALSE(scheduledRowID(id, index)) << id << " " << index;
}

TEST_F(ScheduledOccurrences, SeriesOutsideTheIdRangeOrFinishedGiveNoRows)
{
    series(-3, "Monthly", "2024-05-01", 0); // would make positive ids, the ids of stored rows
    // The done count is the first index to show, and both this one and 2^20 lie beyond the last
    // index that fits a row id.
    series(8, "Monthly", "2024-05-01", std::numeric_limits<qint64>::max());
    series(9, "Monthly", "2024-05-01", 1 << 20);
    EXPECT_TRUE(ghostTransactions(*store, checking, 45).isEmpty());
}

// Gives the register tests a suite name of their own on the same fixture.
class RegisterOccurrences : public ScheduledOccurrences { };

TEST_F(RegisterOccurrences, OnlyAPlainOneAccountRegisterShowsThem)
{
    series(1, "Monthly", "2024-05-20", 0, -500, "Bills", 20);
    RegisterQuery plain;
    plain.accountID = checking;
    const OccurrenceRows shown = registerOccurrences(*store, plain, 45);
    // Due on May 20 and June 20. The hash leads from a row's id back to its occurrence.
    ASSERT_EQ(shown.txns.size(), 2);
    EXPECT_EQ(shown.ghosts.value(shown.txns[0].id), (GhostRef {1, 0, QDate(2024, 5, 20)}));

    const QList<std::pair<const char*, std::function<void(RegisterQuery&)>>> hiding {
        {"all accounts", [](RegisterQuery& q) { q.accountID.reset(); }},
        {"search", [](RegisterQuery& q) { q.search = "rent"; }},
        {"status", [](RegisterQuery& q) { q.status = StatusFilter::notCleared; }},
        {"transfers", [](RegisterQuery& q) { q.type = TxnTypeFilter::transfers; }},
    };
    for (const auto& [name, change] : hiding) {
        // Each change works on a fresh copy of the plain query, so one setting alone must hide the
        // rows.
        RegisterQuery query = plain;
        change(query);
        EXPECT_TRUE(registerOccurrences(*store, query, 45).txns.isEmpty()) << name;
    }
    EXPECT_TRUE(registerOccurrences(*store, plain, 45, true).txns.isEmpty());
    RegisterQuery blankSearch = plain;
    // A search of nothing but spaces counts as no search.
    blankSearch.search = "  ";
    EXPECT_EQ(registerOccurrences(*store, blankSearch, 45).txns.size(), 2);
}

TEST_F(RegisterOccurrences, TypeFilterAndDayBoundsApply)
{
    series(1, "Monthly", "2024-05-20", 0, -500, "Bills", 20);
    series(2, "Monthly", "2024-05-21", 0, 800, "Pay", 21);
    series(3, "Monthly", "2024-05-22", 0, 0, "Nothing", 22);
    RegisterQuery query;
    query.accountID = checking;
    // query is captured by reference, so each call sees the filters set since the last one. The
    // ids are sorted because a hash has no fixed order.
    const auto ids = [&] {
        QList<qint64> series;
        for (const GhostRef& ref : registerOccurrences(*store, query, 10).ghosts)
            series << ref.scheduleID;
        std::sort(series.begin(), series.end());
        return series;
    };
    EXPECT_EQ(ids(), (QList<qint64> {1, 2, 3}));
    // The sign of the amount decides: -500 is a payment and 800 a deposit. The zero series is
    // neither, and shows just under "any".
    query.type = TxnTypeFilter::payments;
    EXPECT_EQ(ids(), QList<qint64> {1});
    query.type = TxnTypeFilter::deposits;
    EXPECT_EQ(ids(), QList<qint64> {2});
    query.type = TxnTypeFilter::any;
    // Both bounds include their own day, so equal bounds leave that one day.
    query.from = "2024-05-21";
    query.to = "2024-05-21";
    EXPECT_EQ(ids(), QList<qint64> {2});
}

} // namespace
