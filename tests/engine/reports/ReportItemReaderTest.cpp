// The breakdown items of a generated book held against the one statement that read them before
// they were read in ranges side by side: same items, same texts, same order.

#include "reports/ReportFilters.h"

#include "book/BookGenerator.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <algorithm>

using namespace vesmor;

namespace {

// What reportItems read in one statement, as it did: the reference the new reading must match.
QList<ReportItem> itemsOfOneStatement(Database& db, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    // The filter text goes into both halves of the statement, so each value must join args in the
    // order its question mark joins the filter.
    QList<DbValue> args;
    QString filter = QStringLiteral("1=1");
    // A chosen account is read whatever its kind and even when hide_reports is set; kinds and the
    // hidden flag count only when no account is given.
    if (accountID) {
        filter += QStringLiteral(" AND t.account_id = ?");
        args.append(*accountID);
    } else {
        if (kinds) {
            QStringList marks;
            for (const QString& kind : *kinds) {
                marks.append(QStringLiteral("?"));
                args.append(kind);
            }
            filter += QStringLiteral(" AND a.kind IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        filter += QStringLiteral(" AND a.hide_reports = 0");
    }
    // Both ends of the period are included. Days are compared as text, which follows the calendar
    // because they are written year, month, day.
    if (from) {
        filter += QStringLiteral(" AND t.date >= ?");
        args.append(*from);
    }
    if (to) {
        filter += QStringLiteral(" AND t.date <= ?");
        args.append(*to);
    }
    // Unsplit transactions come first, then split lines with the day, number and payee of their
    // transaction. A split transaction itself is left out by split_count = 0, so its amount is not
    // counted on top of its lines. A line without a memo of its own takes the transaction's, and
    // the last column, 0 or 1, tells the two halves apart.
    const QString sql
        = QStringLiteral("SELECT t.id, t.date, t.check_no, t.payee, t.category, t.tag, t.amount_cents, "
                         "a.name, t.memo, 0\n"
                         "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                         "WHERE t.split_count = 0 AND t.transfer_account = '' AND ")
        + filter
        + QStringLiteral(
            "\nUNION ALL\n"
            "SELECT t.id, t.date, t.check_no, t.payee, s.category, s.tag, s.amount_cents, a.name,\n"
            "       CASE WHEN s.memo <> '' THEN s.memo ELSE t.memo END, 1\n"
            "FROM splits s JOIN transactions t ON t.id = s.txn_id JOIN accounts a ON a.id = "
            "t.account_id\n"
            "WHERE s.transfer_account = '' AND ")
        + filter;
    int position = 0;
    // The values are passed twice because the filter stands in the statement twice. position runs
    // on across both halves, so ids count from 0 in reading order.
    return db.query<ReportItem>(sql, args + args, [&position](const Database::Row& row) {
        return ReportItem {position++, row.int64(0), row.text(1), row.text(2), row.text(3), row.text(4),
            row.text(5), row.int64(6), row.text(7), row.text(8), row.int64(9) == 1};
    });
}

// Gives each test a freshly generated book plus hand-written rows with far-off ids, a split line
// without a memo and lines entered out of day order, the places where a reading in ranges could
// differ from one statement.
class ReportItemsOfABook : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};

    void SetUp() override
    {
        StoreFixture::SetUp();
        // A failed ASSERT inside openGeneratedBook returns from that function only; the wrapper
        // ends SetUp as well, before the database is used.
        ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 6000}));
        Database& db = *store->db();
        // One account hidden from reports, and rows whose ids lie far apart: the tables then span
        // enough ids to be read in ranges on reader connections.
        hidden = db.query<qint64>("SELECT id FROM accounts ORDER BY id LIMIT 1 OFFSET 2", {},
                       [](const Database::Row& row) { return row.int64(0); })
                     .value(0);
        db.run("UPDATE accounts SET hide_reports = 1 WHERE id = ?", {hidden});
        // The account with the most transactions takes the far rows.
        // ReadersSeeTheLastCommittedChange looks for row 250000 among all accounts, so it relies
        // on this account not being the hidden one.
        largest = db.query<qint64>(
                        "SELECT account_id FROM transactions GROUP BY account_id ORDER BY COUNT(*) DESC "
                        "LIMIT 1",
                        {}, [](const Database::Row& row) { return row.int64(0); })
                      .value(0);
        // The memo is given as raw bytes rather than text, so both readings must make the same
        // string of them.
        db.run("INSERT INTO transactions(id, account_id, date, payee, memo, amount_cents, category) "
               "VALUES (250000, ?, '2019-02-03', 'Far Away', X'C328FF', -4321, 'Food')",
            {largest});
        db.run("INSERT INTO transactions(id, account_id, date, payee, amount_cents, split_count) "
               "VALUES (250001, ?, '2016-07-08', 'Far Split', -3000, 2)",
            {largest});
        // The lines add up to the transaction's -3000. The first has an empty memo and so falls
        // back to the transaction's; the second keeps its own.
        db.run("INSERT INTO splits(id, txn_id, category, memo, amount_cents) VALUES (240000, 250001, 'Home', "
               "'', "
               "-1000), (240001, 250001, 'Food', 'own memo', -2000)");
        // Split lines whose ids run against their days, as lines entered late do: a reading that
        // follows the ids of the lines rather than the days of their transactions lists them in
        // another order.
        const qint64 checking = db.query<qint64>("SELECT id FROM accounts WHERE kind = 'checking' AND "
                                                 "hide_reports = 0 ORDER BY id LIMIT 1",
                                      {}, [](const Database::Row& row) { return row.int64(0); })
                                    .value(0);
        db.run("INSERT INTO transactions(id, account_id, date, payee, amount_cents, split_count) VALUES "
               "(250002, ?, '2024-03-01', 'Late Split', -300, 2), (250003, ?, '2024-02-01', 'Later Split', "
               "-500, 1)",
            {checking, checking});
        // Followed by line id, March (230010, 230011) comes before February (230020); followed by
        // transaction day, 230020 comes first.
        db.run(
            "INSERT INTO splits(id, txn_id, category, amount_cents) VALUES (230010, 250002, 'Food', -100), "
            "(230011, 250002, 'Home', -200), (230020, 250003, 'Fuel', -500)");
        // The rows above went straight to the database, so the store has to take them in before a
        // test reads.
        store->reload();
    }

    // Compares place by place, so a right set of items in a wrong order fails too. The sizes are
    // checked before indexing, and an empty reference fails, since two empty lists would agree
    // without proving anything.
    void expectSameAsOneStatement(std::optional<qint64> accountID, const std::optional<QStringList>& kinds,
        const std::optional<QString>& from, const std::optional<QString>& to)
    {
        const QList<ReportItem> expected = itemsOfOneStatement(*store->db(), accountID, kinds, from, to);
        const ReportItems items = reportItems(*store, accountID, kinds, from, to);
        ASSERT_FALSE(store->errorMessage());
        ASSERT_EQ(items.size(), expected.size());
        ASSERT_FALSE(expected.isEmpty());
        for (qsizetype i = 0; i < items.size(); ++i)
            ASSERT_EQ(items[i], expected[i]) << "item " << i;
    }

    qint64 hidden = 0;
    qint64 largest = 0;
};

TEST_F(ReportItemsOfABook, EveryScopeAndPeriodGivesTheItemsOfOneStatement)
{
    const std::optional<QStringList> banking = ScopeChoices::kinds(ScopeChoice::banking);
    // The open-ended period starts on 2019-02-03, the very day of row 250000, so the first day
    // itself is put to the test.
    const struct {
        const char* name;
        std::optional<qint64> account;
        std::optional<QStringList> kinds;
        std::optional<QString> from;
        std::optional<QString> to;
    } cases[] = {
        {"all accounts, all dates", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"banking, all dates", std::nullopt, banking, std::nullopt, std::nullopt},
        {"largest account, all dates", largest, std::nullopt, std::nullopt, std::nullopt},
        {"hidden account, all dates", hidden, std::nullopt, std::nullopt, std::nullopt},
        {"banking, last year", std::nullopt, banking, QString("2024-01-01"), QString("2024-12-31")},
        {"all accounts, from a day on", std::nullopt, std::nullopt, QString("2019-02-03"), std::nullopt},
        {"largest account, one month", largest, std::nullopt, QString("2025-05-01"), QString("2025-05-31")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT in the helper returns from the helper only, so the remaining cases still
        // run, each under its own trace name.
        expectSameAsOneStatement(c.account, c.kinds, c.from, c.to);
    }
}

TEST_F(ReportItemsOfABook, ReadersSeeTheLastCommittedChange)
{
    // There is no reload after this change: the reading must find the new payee in the database
    // itself, not in something the store held from before.
    store->db()->run("UPDATE transactions SET payee = 'Renamed' WHERE id = 250000");
    const QList<ReportItem> items
        = reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt).toList();
    const auto renamed = std::find_if(
        items.cbegin(), items.cend(), [](const ReportItem& item) { return item.txnID == 250000; });
    // Stops here when the row is missing, since the end iterator must not be dereferenced below.
    ASSERT_NE(renamed, items.cend());
    EXPECT_EQ(renamed->payee, "Renamed");
}

} // namespace
