// Reload remembers what it read and reads only what changed; these tests hold every published
// list and balance to what the plain statements give on the same file, after every kind of edit.

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "store/AppStore.h"
#include "store/StoreCaches.h"

#include "book/BookGenerator.h"
#include "support/StoreFixture.h"

#include <QRandomGenerator>

#include <limits>

using namespace vesmor;

namespace {

// What reload publishes, read with the plain statements.
struct Published {
    QList<Account> accounts;
    QList<ImportCheckRow> importChecks;
    QStringList categoryNames;
    QSet<QString> incomeCategories;
    QStringList recentCategories;
    QStringList payeeNames;
    QSet<qint64> attachedTxnIDs;
    QSet<qint64> attachedScheduleIDs;
};

QStringList texts(Database& db, const QString& sql)
{
    return db.query<QString>(sql, {}, [](const Database::Row& row) { return row.text(0); });
}

QSet<qint64> ids(Database& db, const QString& sql)
{
    QSet<qint64> set;
    for (qint64 id : db.query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); }))
        set.insert(id);
    return set;
}

QList<Account> plainAccounts(Database& db, const QString& today)
{
    const QString sql = QStringLiteral("SELECT a.id, a.name, a.kind,\n"
                                       "  CASE WHEN a.kind IN (%1)\n"
                                       "    THEN COALESCE((SELECT v.value_cents FROM valuations v WHERE "
                                       "v.account_id = a.id AND v.date <= ?\n"
                                       "                   ORDER BY v.date DESC, v.id DESC LIMIT 1), 0)\n"
                                       "    ELSE COALESCE((SELECT SUM(t.amount_cents) FROM transactions t\n"
                                       "                   WHERE t.account_id = a.id AND t.date <= ?), 0)\n"
                                       "  END,\n"
                                       "  (SELECT COUNT(*) FROM transactions t WHERE t.account_id = a.id),\n"
                                       "  a.hide_lists\n"
                                       "FROM accounts a ORDER BY a.name COLLATE NOCASE")
                            .arg(AccountKinds::valuationSQLList());
    return db.query<Account>(sql, {today, today}, [](const Database::Row& row) {
        return Account {row.int64(0), row.text(1),
            AccountKinds::fromRaw(row.text(2)).value_or(AccountKind::cash), row.int64(3), int(row.int64(4)),
            row.int64(5) != 0};
    });
}

QStringList plainGroups(Database& db, const char* column, int limit)
{
    return texts(db,
        QStringLiteral("SELECT %1 FROM transactions WHERE %1 <> ''\n"
                       "GROUP BY %1 ORDER BY MAX(date) DESC, MAX(id) DESC LIMIT %2")
            .arg(QLatin1String(column))
            .arg(limit));
}

Published plain(Database& db)
{
    Published p;
    p.accounts = plainAccounts(db, DateUtil::todayISO());
    p.importChecks = db.query<ImportCheckRow>(
        "SELECT c.account_id, a.name, c.quicken_cents, c.imported_cents, c.future_cents\n"
        "FROM import_check c JOIN accounts a ON a.id = c.account_id\n"
        "ORDER BY a.name COLLATE NOCASE",
        {}, [](const Database::Row& row) {
            return ImportCheckRow {row.int64(0), row.text(1), row.int64(2), row.int64(3), row.int64(4)};
        });
    p.categoryNames = texts(db, "SELECT name FROM categories ORDER BY name COLLATE NOCASE");
    const QStringList income = texts(db, "SELECT name FROM categories WHERE is_income = 1");
    p.incomeCategories = QSet<QString>(income.begin(), income.end());
    p.recentCategories = plainGroups(db, "category", 4);
    p.payeeNames = plainGroups(db, "payee", 2000);
    p.attachedTxnIDs = ids(db, "SELECT txn_id FROM attachments");
    p.attachedScheduleIDs = ids(db, "SELECT schedule_id FROM schedule_attachments");
    return p;
}

class ReloadEquivalence : public test::StoreFixture {
protected:
    void SetUp() override
    {
        today = QDate(2025, 6, 30);
        DateUtil::setClockForTesting([this] { return QDateTime(today, QTime(12, 0)); });
        StoreFixture::SetUp();
        const bench::BookPlan plan {.transactions = 10000, .today = today};
        book = generatedBook();
        ASSERT_NO_FATAL_FAILURE(openGeneratedBook(plan));
        ASSERT_TRUE(isOpenFile(*store, book));
    }
    void TearDown() override
    {
        StoreFixture::TearDown();
        DateUtil::setClockForTesting({});
    }

    // Reloads and holds every published value to the plain statements.
    void reloadAndCompare(const char* after)
    {
        SCOPED_TRACE(after);
        const int revision = store->revision();
        store->reload();
        ASSERT_FALSE(store->errorMessage()) << store->errorMessage()->toStdString();
        EXPECT_EQ(store->revision(), revision + 1);
        const Published expected = plain(*store->db());
        EXPECT_EQ(store->accounts(), expected.accounts);
        EXPECT_EQ(store->importChecks(), expected.importChecks);
        EXPECT_EQ(store->categoryNames(), expected.categoryNames);
        EXPECT_EQ(store->incomeCategories(), expected.incomeCategories);
        EXPECT_EQ(store->recentCategories(), expected.recentCategories);
        EXPECT_EQ(store->payeeNames(), expected.payeeNames);
        EXPECT_EQ(store->attachedTxnIDs(), expected.attachedTxnIDs);
        EXPECT_EQ(store->attachedScheduleIDs(), expected.attachedScheduleIDs);
    }

    qint64 pick(const QString& sql)
    {
        const QList<qint64> all
            = store->db()->query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); });
        return all.isEmpty() ? 0 : all.at(random.bounded(qsizetype(all.size())));
    }
    QString latestDate() { return texts(*store->db(), "SELECT MAX(date) FROM transactions").value(0); }
    QString someDate()
    {
        return DateUtil::iso(
            today.addDays(-qint64(random.bounded(4000))).addDays(random.bounded(3) == 0 ? 30 : 0));
    }
    QString somePayee()
    {
        if (random.bounded(5) == 0)
            return QStringLiteral("New Payee %1").arg(random.bounded(40));
        return texts(*store->db(), "SELECT payee FROM transactions ORDER BY random() LIMIT 1").value(0);
    }
    QString someCategory()
    {
        if (random.bounded(6) == 0)
            return QString();
        return texts(*store->db(), "SELECT name FROM categories ORDER BY random() LIMIT 1").value(0);
    }

    // One edit of the kinds the program makes, through the store's own connection.
    void randomEdit()
    {
        Database& db = *store->db();
        const qint64 txn = pick("SELECT id FROM transactions");
        const qint64 account = pick("SELECT id FROM accounts");
        switch (random.bounded(16)) {
        case 0: // a new row, often on the latest day: ties on the latest date
            db.run("INSERT INTO transactions(account_id, date, payee, amount_cents, category) VALUES (?, ?, "
                   "?, ?, ?)",
                {account, random.bounded(2) ? latestDate() : someDate(), somePayee(),
                    qint64(random.bounded(200000)) - 100000, someCategory()});
            break;
        case 1:
            db.run("UPDATE transactions SET payee = ? WHERE id = ?", {somePayee(), txn});
            break;
        case 2:
            db.run("UPDATE transactions SET date = ? WHERE id = ?",
                {random.bounded(2) ? latestDate() : someDate(), txn});
            break;
        case 3:
            db.run("UPDATE transactions SET category = ? WHERE id = ?", {someCategory(), txn});
            break;
        case 4:
            db.run("UPDATE transactions SET amount_cents = ? WHERE id = ?",
                {qint64(random.bounded(90000)) - 45000, txn});
            break;
        case 5:
            db.run("DELETE FROM transactions WHERE id = ?", {txn});
            break;
        case 6: // the newest row of a payee goes: its rank must come from its other rows
            db.run("DELETE FROM transactions WHERE id = (SELECT MAX(id) FROM transactions WHERE payee = "
                   "(SELECT payee FROM transactions ORDER BY date DESC, id DESC LIMIT 1))");
            break;
        case 7: // an id below others, dated today: ids out of date order
            db.run("INSERT OR REPLACE INTO transactions(id, account_id, date, payee, amount_cents, category)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                {txn, account, latestDate(), somePayee(), qint64(random.bounded(5000)), someCategory()});
            break;
        case 8: // a row moves to another account
            db.run("UPDATE transactions SET account_id = ? WHERE id = ?", {account, txn});
            break;
        case 9:
            db.run("INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)",
                {pick("SELECT id FROM accounts WHERE kind IN (" + AccountKinds::valuationSQLList() + ")"),
                    random.bounded(2) ? DateUtil::iso(today) : someDate(), qint64(random.bounded(9000000))});
            break;
        case 10: // a split line's category never counts as recent
            db.run("INSERT INTO splits(txn_id, category, amount_cents) VALUES (?, ?, 1)",
                {txn, QStringLiteral("Only Split %1").arg(random.bounded(5))});
            break;
        case 11:
            db.run("INSERT OR IGNORE INTO attachments(txn_id, name, data) VALUES (?, 'r.pdf', x'00')", {txn});
            break;
        case 12: // the newest row of a category is put under another one
            db.run("UPDATE transactions SET category = ? WHERE id = (SELECT id FROM transactions WHERE "
                   "category <> ''"
                   " ORDER BY date DESC, id DESC LIMIT 1)",
                {someCategory()});
            break;
        case 13: // the newest row of a payee moves back in time
            db.run(
                "UPDATE transactions SET date = ? WHERE id = (SELECT id FROM transactions WHERE payee <> ''"
                " ORDER BY date DESC, id DESC LIMIT 1)",
                {someDate()});
            break;
        case 14: { // a row without dependants is given a new id, or the id of another such row
            const QString free
                = "SELECT id FROM transactions t WHERE NOT EXISTS (SELECT 1 FROM splits s WHERE s.txn_id = "
                  "t.id) AND NOT EXISTS (SELECT 1 FROM attachments a WHERE a.txn_id = t.id)";
            const qint64 from = pick(free);
            const qint64 to = random.bounded(2) ? pick("SELECT MAX(id) + 1 FROM transactions") : pick(free);
            if (from != to)
                db.run("UPDATE OR REPLACE transactions SET id = ? WHERE id = ?", {to, from});
            break;
        }
        case 15: // several rows at once, as a mass edit does
            db.run("UPDATE transactions SET payee = ?, date = ? WHERE id % 97 = ?",
                {somePayee(), latestDate(), qint64(random.bounded(97))});
            break;
        }
    }

    QDate today;
    QString book;
    QRandomGenerator random {20240515};
};

TEST_F(ReloadEquivalence, EveryListMatchesThePlainStatementsAfterRandomEdits)
{
    reloadAndCompare("opening");
    for (int round = 0; round < 60; ++round) {
        const int edits = 1 + int(random.bounded(4));
        for (int i = 0; i < edits; ++i)
            randomEdit();
        reloadAndCompare(qPrintable(QStringLiteral("round %1").arg(round)));
        if (HasFailure())
            return;
    }
}

TEST_F(ReloadEquivalence, AccountsChangingKindNameOrExistence)
{
    Database& db = *store->db();
    const qint64 checking = db.query<qint64>("SELECT id FROM accounts WHERE kind = 'checking' LIMIT 1", {},
        [](const Database::Row& row) { return row.int64(0); })[0];
    reloadAndCompare("opening");
    // A banking account becomes a valuation account and back: the branch of its balance changes.
    db.run("UPDATE accounts SET kind = 'investment' WHERE id = ?", {checking});
    reloadAndCompare("kind to investment");
    db.run("UPDATE accounts SET kind = 'checking' WHERE id = ?", {checking});
    reloadAndCompare("kind back");
    // Names equal but for case sort together; new accounts with and without rows.
    const qint64 lower = db.run("INSERT INTO accounts(name, kind) VALUES ('zeta', 'cash')");
    db.run("INSERT INTO accounts(name, kind) VALUES ('ZETA', 'savings')");
    // The change log's own inserts do not take the place of the new row's id.
    const qint64 row = db.run("INSERT INTO transactions(account_id, date, amount_cents) VALUES (?, ?, 700)",
        {lower, DateUtil::iso(today)});
    EXPECT_EQ(row, db.query<qint64>("SELECT MAX(id) FROM transactions", {}, [](const Database::Row& r) {
        return r.int64(0);
    })[0]);
    reloadAndCompare("accounts equal but for case");
    // Deleting an account removes its rows through the cascade; its id is then given out again.
    db.run("DELETE FROM accounts WHERE id = ?", {lower});
    const qint64 again
        = db.run("INSERT INTO accounts(id, name, kind) VALUES (?, 'Reused', 'checking')", {lower});
    ASSERT_EQ(again, lower);
    reloadAndCompare("account deleted and its id reused");
    db.exec("DELETE FROM transactions;");
    reloadAndCompare("every transaction deleted");
}

TEST_F(ReloadEquivalence, ChangesMadeElsewhereAreReadAgain)
{
    reloadAndCompare("opening");
    {
        // The replacing import works on a connection of its own.
        Database other(book);
        other.exec(
            "UPDATE transactions SET amount_cents = amount_cents + 1, payee = 'Elsewhere' WHERE id % 7 = 0;"
            "INSERT INTO transactions(account_id, date, payee, amount_cents, category)"
            " VALUES (1, '2025-06-30', 'Imported Payee', 123, 'Imported');");
    }
    store->invalidateReloadCaches();
    reloadAndCompare("another connection, caches invalidated");
    {
        // Even without being told, the file's change counter gives such a change away.
        Database other(book);
        other.exec("DELETE FROM transactions WHERE id % 11 = 0;");
    }
    reloadAndCompare("another connection, not invalidated");
}

// A bulk import written beside the window reads the whole book on its own connection right after
// its commit; the store takes that reading over instead of reading every row again, but only while
// its own connection changed nothing since the import began, and only for the same day.
TEST_F(ReloadEquivalence, AWholeReadingMadeElsewhereStandsInForReadingTheBookAgain)
{
    Database& db = *store->db();
    reloadAndCompare("opening");
    const auto changeElsewhere = [this](const char* payee) {
        Database other(book);
        other.run("UPDATE transactions SET amount_cents = amount_cents + 3, payee = ? WHERE id % 5 = 0", {payee});
        other.run("INSERT INTO transactions(account_id, date, payee, amount_cents, category)"
                  " VALUES (1, ?, ?, 4100, 'Imported')",
            {DateUtil::iso(today), payee});
        return StoreCaches::readWhole(other, DateUtil::todayISO());
    };
    const auto changeHere = [&db, this] {
        db.run("UPDATE transactions SET amount_cents = amount_cents + 777, payee = 'Typed Here', date = ?"
               " WHERE id = ?",
            {DateUtil::iso(today), pick("SELECT id FROM transactions")});
    };

    // Changes of this connection no reload has taken in yet were made before the reading, which
    // holds them: the log's copy of them must not count them twice.
    changeHere();
    qint64 before = db.changeMark().ownChanges;
    std::shared_ptr<const WholeBookReading> reading = changeElsewhere("Imported Beside");
    ASSERT_TRUE(reading);
    EXPECT_TRUE(store->takeOverWholeReading(*reading, before));
    reloadAndCompare("taken over");
    for (int i = 0; i < 12; ++i) {
        randomEdit();
        reloadAndCompare("an edit after the taking over");
    }

    // A change of this connection's after the reading is in neither.
    before = db.changeMark().ownChanges;
    reading = changeElsewhere("Imported Again");
    changeHere();
    EXPECT_FALSE(store->takeOverWholeReading(*reading, before));
    reloadAndCompare("refused after a change of its own");

    // Rows dated ahead count from their day on.
    before = db.changeMark().ownChanges;
    reading = changeElsewhere("Imported Yesterday");
    today = today.addDays(40);
    EXPECT_FALSE(store->takeOverWholeReading(*reading, before));
    reloadAndCompare("refused on another day");
}

TEST_F(ReloadEquivalence, ANewDayCountsRowsThatWereAhead)
{
    reloadAndCompare("opening");
    today = today.addDays(10);
    reloadAndCompare("ten days later");
    today = today.addDays(30);
    reloadAndCompare("forty days later");
}

TEST_F(ReloadEquivalence, ReloadsInsideATransactionKeepNothingOfIt)
{
    Database& db = *store->db();
    reloadAndCompare("opening");
    {
        Database::Transaction transaction(db);
        db.run("UPDATE transactions SET amount_cents = amount_cents + 5000, payee = 'Rolled Back', date = ?",
            {DateUtil::iso(today)});
        reloadAndCompare("inside the transaction");
    }
    reloadAndCompare("after the rollback");
}

TEST_F(ReloadEquivalence, UnusualValuesAreLeftToSQLite)
{
    Database& db = *store->db();
    reloadAndCompare("opening");
    // An amount that is not an integer, and names stored as other types than text.
    db.run(
        "INSERT INTO transactions(account_id, date, payee, amount_cents, category) VALUES (1, ?, ?, 12.5, ?)",
        {DateUtil::iso(today), QByteArray("Blob Payee"), QByteArray("Blob Category")});
    reloadAndCompare("a real amount and blob names");
    db.exec("DELETE FROM transactions WHERE typeof(payee) = 'blob';");
    // Amounts whose magnitudes together pass the 64-bit range, though their sum does not.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
    db.run("INSERT INTO transactions(account_id, date, amount_cents) VALUES (2, '2020-01-01', ?), (2, "
           "'2020-01-02', ?)",
        {huge, -huge});
    reloadAndCompare("huge amounts that cancel");
}

TEST_F(ReloadEquivalence, ASumSQLiteCannotFormStillListsEveryAccountAndSaysWhich)
{
    Database& db = *store->db();
    reloadAndCompare("opening");
    const int revision = store->revision();
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
    db.run("INSERT INTO transactions(account_id, date, amount_cents) VALUES (2, '2020-01-01', ?), (2, "
           "'2020-01-02', ?),"
           " (2, '2020-01-03', ?)",
        {huge, huge, huge});
    store->reload();
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->contains(QStringLiteral("add up to more than Vesmor can keep")))
        << store->errorMessage()->toStdString();
    EXPECT_GT(store->revision(), revision) << "the accounts are published";
    EXPECT_EQ(qint64(store->accounts().size()), db.query<qint64>("SELECT COUNT(*) FROM accounts", {},
                                                    [](const Database::Row& row) { return row.int64(0); })
                                                    .value(0));
    ASSERT_TRUE(store->account(2));
    EXPECT_EQ(store->account(2)->balanceCents, std::numeric_limits<qint64>::max());
    store->setErrorMessage(std::nullopt);
    db.run("DELETE FROM transactions WHERE amount_cents = ?", {huge});
    reloadAndCompare("after the huge rows went");
}

} // namespace
