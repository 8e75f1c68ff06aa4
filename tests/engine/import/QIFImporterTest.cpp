/*
 * Runs whole imports of QIF text into a data file in a temporary folder and checks what is stored
 * afterwards. The fixture opens a migrated database under a fixed clock, writes the given bytes to
 * disk, passes that file to the importer and reads the tables back as plain strings. Tests of
 * successful imports compare those strings and the returned Summary with expected values. Tests of
 * failing imports take a snapshot of the tables and the schema first and expect the same snapshot
 * afterwards.
 */
#include "core/DateUtil.h"
#include "database/Database.h"
#include "import/ImportDriver.h"
#include "import/QIFImporter.h"

#include "support/ScratchSettings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

using namespace vesmor;
using QIFImporter::ImportError;
using QIFImporter::Summary;

namespace {

// The import of the fixture below gives the counts behind "Imported 3 transactions in 1 accounts,
// 3 categories, 2 split lines. Skipped 1 unreadable records." and a stated balance of 950.00
// against 850.00 imported.
const char* const smallBooks = "!Type:Cat\n"
                               "NFood\nDGroceries and dining\n^\n"
                               "NSalary\nI\nT\n^\n"
                               "NFood:Dining\n^\n"
                               "!Account\nNChecking\nTBank\nDEveryday account\nB950.00\n^\n"
                               "!Type:Bank\n"
                               "D1/15/24\nT1,000.00\nPEmployer\nLSalary\nC*\n^\n"
                               "D2/01/24\nT-100.00\nPGrocer\nN101\nMWeekly\nSFood\n$-60.00\nSFood:Dining\n"
                               "EDinner\n$-40.00\n^\n"
                               "D2/10'24\nT-50.00\nCR\nL[Savings]/Trip\n^\n"
                               "Dxx\nT-5.00\nPUnreadable\n^\n";

// Each test gets its own folder, data file and connection, so no test sees the rows of another.
// Within one test the database is shared by all calls, so a second import works on what the first
// one left.
class QIFImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion returns from SetUp at once, before a path is built from an unusable
        // folder. The database pointer then stays null, which the reset in TearDown accepts.
        ASSERT_TRUE(folder.isValid());
        // Expected values depend on this day: an investment account is valued on 2024-06-15, and a
        // transaction of 6/16/24 counts as future while one of 6/15/24 does not.
        DateUtil::setClockForTesting([] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
        db = std::make_unique<Database>(folder.filePath("Books.vsm"));
        db->migrate();
    }
    void TearDown() override
    {
        // The connection is closed here, before the folder member is destroyed and removes the
        // data file. The clock is no member of the fixture and would outlast it, so the fixed one
        // is taken out as well.
        db.reset();
        DateUtil::setClockForTesting({});
    }

    // Returns the full path. Calls without a name reuse export.qif, and Truncate makes sure that a
    // shorter text leaves no tail of a longer one written before it.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("export.qif"))
    {
        const QString file = folder.filePath(name);
        QFile out(file);
        // These are EXPECT and not ASSERT because a fatal assertion can only be used in a function
        // that returns void. The file is flushed and closed when "out" goes out of scope, which is
        // before the caller reads it.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(out.write(bytes), bytes.size());
        return file;
    }
    // Errors pass through to the test. Use failure() where one is expected.
    Summary import(const QByteArray& bytes) { return QIFImporter::importFile(write(bytes), *db); }
    // The error text of an import that must fail, or "<no error>".
    QString failure(const QByteArray& bytes)
    {
        // Only UserError is turned into text. An exception of another type leaves this function,
        // and the test fails on it instead of comparing a message.
        try {
            import(bytes);
        } catch (const UserError& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }

    qint64 scalar(const QString& sql, const QList<DbValue>& args = {})
    {
        // Gives -1 when the query returns no row. A COUNT cannot be negative, so a missing row is
        // never mistaken for a count of 0.
        return db->query(sql, args, [](const Database::Row& row) { return row.int64(0); }).value(0, -1);
    }
    QStringList rows(const QString& sql, const QList<DbValue>& args = {})
    {
        // One string per row with the cells joined by "|". NULL is spelled out so that it differs
        // from empty text: an account without a credit limit ends in "|NULL", while a category
        // without a description shows as "Food:Dining||0|0".
        return db->query(sql, args, [](const Database::Row& row) {
            QStringList cells;
            for (int i = 0; i < row.columnCount(); ++i)
                cells << (row.isNull(i) ? QStringLiteral("NULL") : row.text(i));
            return cells.join(u'|');
        });
    }
    // Every row of every table and the schema itself, for before-and-after comparisons.
    QStringList everything()
    {
        // The schema rows include triggers and indices, so a test that creates a trigger must do
        // so before it takes its snapshot.
        QStringList all = rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
        // The table names are read from the schema and not listed by hand, so a table added by a
        // later migration is compared without a change here.
        const QStringList tables
            = db->query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {},
                [](const Database::Row& row) { return row.text(0); });
        for (const QString& table : tables) {
            // The heading keeps the rows of neighbouring tables apart. An empty table still
            // contributes its heading, so the lists stay comparable.
            all << "table " + table;
            // Without an ORDER BY, SQLite promises no row order and two equal snapshots could
            // differ. The order relies on every table having a rowid.
            all << rows("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        }
        return all;
    }

    // A file full of the books a user keeps, touching every table the import empties or keeps.
    void fillBooks()
    {
        // Ids are written out so that the rows can refer to each other and so that tests know
        // them: account 1 is the checking account and account 2 the fund. The rows agree among
        // themselves, as in transaction 1, whose -500 is the sum of its two splits of -200 and
        // -300 and whose split_count is 2.
        db->exec(R"SQL(
INSERT INTO accounts(id, name, kind) VALUES (1, 'Old Checking', 'checking'), (2, 'Old Fund', 'investment');
INSERT INTO transactions(id, account_id, date, payee, amount_cents, category, split_count)
    VALUES (1, 1, '2024-01-01', 'Old Payee', -500, '', 2), (2, 1, '2024-01-02', 'Other', 700, 'Pay', 0);
INSERT INTO splits(txn_id, category, amount_cents) VALUES (1, 'Food', -200), (1, 'Home', -300);
INSERT INTO attachments(txn_id, name, size, data) VALUES (1, 'receipt.pdf', 3, x'010203');
INSERT INTO categories(name, is_income) VALUES ('Pay', 1), ('Food', 0);
INSERT INTO valuations(account_id, date, value_cents) VALUES (2, '2024-01-01', 100000);
INSERT INTO import_check(account_id, quicken_cents, imported_cents) VALUES (1, 1, 2);
INSERT INTO reconciliations(account_id, statement_date, ending_cents, finished_at)
    VALUES (1, '2024-01-31', 200, '2024-02-01');
INSERT INTO scheduled(id, account_id, payee, start_date) VALUES (1, 1, 'Rent', '2024-01-01');
INSERT INTO schedule_attachments(schedule_id, name, data) VALUES (1, 'lease.pdf', x'00');
INSERT INTO import_batches(account_id, file_name, imported_at, txn_count) VALUES (1, 'bank.ofx', '2024-01-03', 1);
INSERT INTO import_links(key, account_id) VALUES ('bank|123', 1), ('bank|456', 2);
INSERT INTO properties(id, name, address, account_id, sort_order) VALUES (1, 'Home', '1 Main St', 2, 1);
INSERT INTO home_estimates(property_id, date, source, value_cents) VALUES (1, '2024-01-01', 'web', 300000);
INSERT INTO payee_rules(pattern, payee, category) VALUES ('grocer', 'Grocer', 'Food');
INSERT INTO tag_list(name) VALUES ('Vacation');
INSERT INTO budget_items(id, category) VALUES (1, 'Food');
INSERT INTO budget_amounts(item_id, month, cents) VALUES (1, '2024-01', 40000);
INSERT INTO budget_overrides(item_id, month, cents) VALUES (1, '2024-02', 50000);
INSERT INTO budget_income(name, start_month) VALUES ('Salary', '2024-01');
INSERT INTO budget_templates(name, json) VALUES ('Lean', '{}');
INSERT INTO saved_reports(name, json) VALUES ('Spending', '{"a":1}');
INSERT INTO insight_dismissals(key) VALUES ('dup|1|2');
)SQL");
    }

    // Declared before the connection because members are destroyed in reverse order: the folder
    // must still exist while the database closes.
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(QIFImport, SmallBooksGiveTheirCountsRowsAndBalanceCheck)
{
    const Summary summary = import(smallBooks);
    // The fields stand in the order accounts, categories, transactions, split lines, skipped
    // records. The two threes hide that order here; the edge case test below, with 2 categories
    // and 4 transactions, shows it.
    EXPECT_EQ(summary, (Summary {1, 3, 3, 2, 1}));
    EXPECT_EQ(importSummaryText(summary),
        "Imported 3 transactions in 1 accounts, 3 categories, 2 split lines. Skipped 1 unreadable records.");

    // The kind "checking" comes from the type Bank together with the word in the name. The credit
    // limit is NULL since the record has no L line.
    EXPECT_EQ(rows("SELECT name, kind, description, credit_limit_cents FROM accounts"),
        QStringList {"Checking|checking|Everyday account|NULL"});
    EXPECT_EQ(rows("SELECT name, description, is_income, is_tax FROM categories ORDER BY name"),
        (QStringList {"Food|Groceries and dining|0|0", "Food:Dining||0|0", "Salary||1|1"}));
    // The second row has no category of its own, only a split_count of 2. In the third, "2/10'24"
    // reads as 2024-02-10, the mark R is stored as X, and "[Savings]/Trip" is divided into a
    // transfer account and a tag, which leaves the category empty.
    EXPECT_EQ(
        rows("SELECT date, check_no, payee, memo, amount_cents, cleared, category, tag, transfer_account, "
             "split_count FROM transactions ORDER BY id"),
        (QStringList {"2024-01-15||Employer||100000|*|Salary|||0",
            "2024-02-01|101|Grocer|Weekly|-10000|||||2", "2024-02-10||||-5000|X||Trip|Savings|0"}));
    EXPECT_EQ(rows("SELECT category, tag, transfer_account, memo, amount_cents FROM splits ORDER BY id"),
        (QStringList {"Food||||-6000", "Food:Dining|||Dinner|-4000"}));
    // In cents: 100000 - 10000 - 5000 = 85000. The -5.00 of the record with the unreadable date is
    // not in the sum. Every stored date lies before the fixed day, so nothing is in the future.
    EXPECT_EQ(rows("SELECT a.name, quicken_cents, imported_cents, future_cents FROM import_check "
                   "JOIN accounts a ON a.id = account_id"),
        QStringList {"Checking|95000|85000|0"});
    // Only investment accounts get a valuation from an import.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM valuations"), 0);
}

TEST_F(QIFImport, FileLevelFailuresChangeNothing)
{
    // The books are filled first so that a failure which comes after old rows were deleted would
    // show up in the comparison.
    fillBooks();
    const QStringList before = everything();
    // Both texts are taken from ImportError itself, so the cases check which kind of failure is
    // reported and do not repeat its wording.
    const QString notQIF = ImportError(ImportError::Kind::notQIF).message();
    const QString nothing = ImportError(ImportError::Kind::nothingFound).message();

    QByteArray junk(4096, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(11);
    for (char& byte : junk)
        byte = char(random.bounded(256));
    // A text counts as QIF when it begins with "!". Setting the first byte keeps a random "!" from
    // turning this case into the other kind of failure.
    junk[0] = '\x01';

    // The first four texts do not begin with a header and end as notQIF. The others do begin with
    // "!" but name no account, so they get past that check and fail only after the records are
    // read; if transactions were found on the way, the message gives their number, in the singular
    // for one. The "^" bytes of the junk are replaced because "^" ends a record.
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty file", "", notQIF},
        {"first line blank", "\n!Account\nNChecking\n^\n", notQIF},
        {"byte-order mark only", "\xEF\xBB\xBF", notQIF},
        {"binary junk", junk, notQIF},
        {"a header and junk", "!" + junk.left(200).replace('^', 'x'), nothing},
        {"categories only", "!Type:Cat\nNFood\n^\nNRent\n^\n", nothing},
        // The export of one register that most banks offer: the message says what is missing.
        {"transactions without any account", "!Type:Bank\nD1/1/24\nT5\n^\nD1/2/24\nT6\n^\n",
            "The file holds 2 transactions but no account list (an “!Account” record naming the account "
            "before its transactions), so nothing was changed. Export the file again with its account "
            "list, or from a program that writes one."},
        {"one transaction without any account", "!Type:Bank\nD1/1/24\nT5\n",
            "The file holds 1 transaction but no account list (an “!Account” record naming the account "
            "before its transactions), so nothing was changed. Export the file again with its account "
            "list, or from a program that writes one."},
        {"an account record without a name", "!Account\nTBank\nB5\n^\n", nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.bytes), c.error) << c.name;
        // Compared inside the loop, so the output names the case that changed something. All cases
        // share one database, and a change would show in every later case too.
        EXPECT_EQ(everything(), before) << c.name;
    }

    try {
        // Called directly because import() would create the file first. The end of the message is
        // the system's own wording, so only its beginning is compared.
        QIFImporter::importFile(folder.filePath("missing.qif"), *db);
        ADD_FAILURE() << "a missing file imported";
    } catch (const UserError& error) {
        EXPECT_TRUE(error.message().startsWith("The file “missing.qif” could not be opened: "))
            << error.what();
    }
    // A folder exists but is no regular file, and it has a message of its own, different from the
    // one for a file that cannot be opened.
    QDir(folder.path()).mkdir("folder.qif");
    try {
        QIFImporter::importFile(folder.filePath("folder.qif"), *db);
        ADD_FAILURE() << "a folder imported";
    } catch (const UserError& error) {
        EXPECT_EQ(error.message(), "“folder.qif” is not a file that can be imported.");
    }
    EXPECT_EQ(everything(), before);
}

// A statement that fails half-way through the file, or after every row is written, leaves every
// row of the data file and its schema as they were.
TEST_F(QIFImport, FailureInTheMiddleLeavesEveryRowUnchanged)
{
    // RAISE(ABORT) undoes only the statement that fails. Rows written earlier in the same
    // transaction would stay, so the snapshot can match only if the importer rolls the whole
    // import back.
    fillBooks();
    db->exec("CREATE TRIGGER boom BEFORE INSERT ON transactions WHEN NEW.payee = 'Boom' "
             "BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    // Taken after the trigger is made, since the snapshot contains the schema.
    const QStringList before = everything();

    QByteArray file = "!Account\nNChecking\nTBank\n^\n!Type:Bank\n";
    // 500 transactions with one split line each come before the failing record, and the same text
    // follows it, so the failure falls between many written rows and many still to be read.
    for (int i = 0; i < 500; ++i)
        file += "D1/2/24\nT-1.00\nPShop\nSFood\n$-1.00\n^\n";
    EXPECT_EQ(failure(file + "D1/3/24\nT-2.00\nPBoom\n^\n" + file), "forced failure");
    EXPECT_EQ(everything(), before);

    // After the last transaction, when the balance check is written.
    db->exec("DROP TRIGGER boom; CREATE TRIGGER late BEFORE INSERT ON import_check "
             "BEGIN SELECT RAISE(ABORT, 'forced late failure'); END;");
    // A new snapshot is needed: the schema now holds the trigger "late" and no longer "boom".
    const QStringList beforeLate = everything();
    EXPECT_EQ(failure(file), "forced late failure");
    EXPECT_EQ(everything(), beforeLate);

    // Sums no 64-bit number can hold: the books would be unreadable afterwards.
    const QByteArray huge = "!Account\nNBig\nTBank\n^\n!Type:Bank\nD1/2/24\nT92,233,720,368,547,758.07\n^\n"
                            "D1/3/24\nT1.00\n^\n";
    // The first amount is 9223372036854775807 cents, the largest signed 64-bit number, and can be
    // read on its own. Only adding the 100 cents of the second goes past the limit. The trigger
    // "late" is still in place, so getting this message also shows that the sum is checked before
    // the balance row is inserted.
    EXPECT_EQ(failure(huge),
        "The amounts of the account “Big” add up to more than can be stored, so nothing was "
        "changed.");
    EXPECT_EQ(everything(), beforeLate);
}

TEST_F(QIFImport, BusyFileIsReportedAndLeftAlone)
{
    fillBooks();
    const QStringList before = everything();
    // A second connection to the same data file stands in for another program that is writing.
    // BEGIN IMMEDIATE takes the write lock at once, without having to change a row.
    Database other(folder.filePath("Books.vsm"));
    other.exec("BEGIN IMMEDIATE;");
    // With a timeout of 0 SQLite reports the lock immediately instead of retrying for a while, so
    // the test does not wait.
    sqlite3_busy_timeout(db->handle(), 0);
    EXPECT_EQ(failure(smallBooks), "database is locked");
    // Nothing was written under the lock, so any difference found below could only come from the
    // import.
    other.exec("ROLLBACK;");
    EXPECT_EQ(everything(), before);
}

TEST_F(QIFImport, ReplacesTheBooksAndKeepsWhatIsNotBooks)
{
    fillBooks();
    // Home estimates belong to a property and not to an account, so they stay. The properties
    // table itself is missing from this list because its rows stay but lose their account; a test
    // below covers that.
    const QStringList kept = {"payee_rules", "tag_list", "budget_items", "budget_amounts", "budget_overrides",
        "budget_income", "budget_templates", "saved_reports", "insight_dismissals", "home_estimates"};
    QHash<QString, QStringList> before;
    for (const QString& table : kept)
        before[table] = rows("SELECT * FROM " + table + " ORDER BY rowid");

    import(smallBooks);

    for (const QString& table : kept)
        EXPECT_EQ(rows("SELECT * FROM " + table + " ORDER BY rowid"), before[table]) << table.toStdString();
    // Attachments hang on transactions and schedule attachments on scheduled entries, so they have
    // to go together with the rows they belong to.
    for (const char* emptied : {"reconciliations", "scheduled", "schedule_attachments", "attachments"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(emptied)), 0) << emptied;
    EXPECT_EQ(rows("SELECT name FROM accounts"), QStringList {"Checking"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee IN ('Old Payee', 'Other')"), 0);
    // The category Food is in the old and the new books and would prove nothing. Pay exists only
    // in the old ones.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Pay'"), 0);
}

// The new accounts may get the ids the deleted ones had; nothing stored by id may carry over to an
// unrelated account.
TEST_F(QIFImport, ReferencesToDeletedAccountsDoNotPassToNewOnes)
{
    fillBooks();
    import("!Account\nNNew Savings\nTBank\n^\n!Account\nNNew Fund\nTInvst\n^\n");
    // The rest of the test depends on this. If the new accounts got other ids, a stale reference
    // would point to nothing and the checks below would miss the mix-up.
    EXPECT_EQ(rows("SELECT id FROM accounts ORDER BY id"), (QStringList {"1", "2"})) << "ids are given again";
    // Left in place, the link "bank|456" to account 2 would now lead to New Fund, which has
    // nothing to do with Old Fund.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches"), 0);
    // The property keeps its name and address. Only its reference to account 2 is cleared.
    EXPECT_EQ(rows("SELECT name, address, account_id FROM properties"), QStringList {"Home|1 Main St|NULL"});
}

TEST_F(QIFImport, RepeatedAccountRecordsKeepTheFirstKindAndTheLastStatedBalance)
{
    // Checking, Brokerage and Card are each named twice. A later record selects the existing
    // account and may replace its stated balance, but its type is ignored: Brokerage is called a
    // bank and Card an investment account the second time.
    const Summary summary = import("!Option:AutoSwitch\n!Account\n"
                                   "NChecking\nTBank\nB100.00\n^\n"
                                   "NBrokerage\nTInvst\nB5,000.00\n^\n"
                                   "NCard\nTCCard\nL2,500.00\n^\n"
                                   "!Clear:AutoSwitch\n"
                                   "!Account\nNChecking\n^\n!Type:Bank\nD1/2/24\nT40.00\n^\n"
                                   "!Account\nNBrokerage\nTBank\n^\n!Type:Invst\nD1/3/24\nT-10.00\n^\n"
                                   "!Account\nNCard\nTInvst\nB-75.50\n^\n"
                                   "!Account\nNchecking\nTBank\nB1\n^\n");
    EXPECT_EQ(summary.accountsImported, 4) << "names are told apart by letter case";
    // The limit of Card comes from its first record and survives the second, which has no L line.
    EXPECT_EQ(rows("SELECT name, kind, credit_limit_cents FROM accounts ORDER BY id"),
        (QStringList {"Checking|checking|NULL", "Brokerage|investment|NULL", "Card|creditCard|250000",
            "checking|checking|NULL"}));
    // Checking keeps 100.00 because its second record states no balance, while Card takes the
    // later -75.50. For the investment account the imported value equals the stated 5,000.00: the
    // -10.00 in its register does not count towards it.
    EXPECT_EQ(rows("SELECT a.name, quicken_cents, imported_cents, future_cents FROM import_check "
                   "JOIN accounts a ON a.id = account_id ORDER BY a.id"),
        (QStringList {
            "Checking|10000|4000|0", "Brokerage|500000|500000|0", "Card|-7550|0|0", "checking|100|0|0"}));
    EXPECT_EQ(rows("SELECT a.name, date, value_cents FROM valuations JOIN accounts a ON a.id = account_id"),
        QStringList {"Brokerage|2024-06-15|500000"})
        << "the investment account stays valued although a later record calls it a bank";
}

TEST_F(QIFImport, EdgesOfTheFormat)
{
    // Three records are skipped: the date 13/45/99, the amount 1e400 and the one without T or U,
    // whose split lines go with it. The transaction before the first account and the memorized one
    // are passed over without being counted as skipped.
    const Summary summary = import("!Type:Bank\nD1/1/24\nT1\nPBefore any account\n^\n"
                                   "!Account\nNSavings\nTBank\n^\n"
                                   "!Account\nNChecking\nTBank\nB12.00\n^\n"
                                   "!Type:Memorized\nD1/1/24\nT99\nPMemorized\n^\n"
                                   "!Type:Bank \nD6/15/24\nT10.00\nL[Savings]\n^\n"
                                   "D6/16/24\nT2.00\nPTomorrow\n^\n"
                                   "D13/45/99\nT1.00\n^\n"
                                   "D1/1/24\nT1e400\n^\n"
                                   "D1/1/24\nSFood\nEno amount\nSHome\n$\n^\n"
                                   "D1/2/24\nU-3.00\nSFood\nSHome\nEsecond\n^\n"
                                   "D1/3/24\nT5.00\nPNo end mark");
    // The end of the file ends the last record as "^" would.
    EXPECT_EQ(summary, (Summary {2, 2, 4, 2, 3})) << "the split lines' Food and Home are made as categories";
    // The third row takes its amount from the U line, as it has no T.
    EXPECT_EQ(rows("SELECT payee, amount_cents, category, transfer_account, split_count FROM transactions "
                   "ORDER BY id"),
        (QStringList {"|1000||Savings|0", "Tomorrow|200|||0", "|-300|||2", "No end mark|500|||0"}));
    // A split line without an amount is stored as 0. The splits are not made to add up to the -300
    // of their transaction.
    EXPECT_EQ(rows("SELECT category, memo, amount_cents FROM splits ORDER BY id"),
        (QStringList {"Food||0", "Home|second|0"}));
    // Checking adds up to 10.00 + 2.00 - 3.00 + 5.00 = 14.00. The 2.00 dated one day after the
    // fixed clock goes to future_cents, which leaves 12.00, the stated balance. Savings stays at 0
    // although a transfer names it, because no matching row is made on the other side.
    EXPECT_EQ(rows("SELECT a.name, quicken_cents, imported_cents, future_cents FROM import_check "
                   "JOIN accounts a ON a.id = account_id ORDER BY a.id"),
        (QStringList {"Savings|0|0|0", "Checking|1200|1200|200"}));

    // An account record cut off before its "^" still names its account; one without lines is none.
    EXPECT_EQ(import("!Account\nNChecking\n").accountsImported, 1);
    // A header that no record follows adds neither a transaction nor a skipped record.
    EXPECT_EQ(import("!Account\nNChecking\n^\n!Type:Bank\n").transactionsImported, 0);
}

// Other programs write an opening balance, and investment lines such as BuyX, as a transfer to
// the account the line is in. That is no transfer, and stored as one it cost a real file its
// opening balance when the row was first edited.
TEST_F(QIFImport, ALineThatNamesItsOwnAccountIsNoTransfer)
{
    import("!Account\nNChecking\nTBank\nB1974.19\n^\n"
           "!Type:Bank\nD1/1/24\nT1000.00\nPOpening Balance\nL[Checking]\n^\n"
           "D1/2/24\nT974.19\nSFood\n$974.19\nS[Checking]/Start\n$0.00\n^\n"
           "D1/3/24\nT0.00\nL[Savings]\n^\n");
    // The transfer is dropped only where the name is that of the line's own account. Savings is
    // kept although the file has no account of that name.
    EXPECT_EQ(rows("SELECT payee, category, tag, transfer_account FROM transactions ORDER BY id"),
        (QStringList {"Opening Balance|||", "|||", "|||Savings"}));
    // The same holds for split lines, and only the account name is dropped: the tag Start stays.
    EXPECT_EQ(rows("SELECT category, tag, transfer_account FROM splits ORDER BY id"),
        (QStringList {"Food||", "|Start|"}));
    // The amounts count in full whether or not the transfer was dropped: 1000.00 + 974.19 + 0.00 =
    // 1974.19.
    EXPECT_EQ(rows("SELECT quicken_cents, imported_cents FROM import_check"), QStringList {"197419|197419"});
}

// A byte-order mark is a mark only at the start of the file; inside a name it is a character.
TEST_F(QIFImport, AByteOrderMarkInsideANameIsPartOfIt)
{
    const Summary summary = import("\xEF\xBB\xBF!Account\nN\xEF\xBB\xBF\n^\nN\xEF\xBB\xBF"
                                   "Checking\n^\nNChecking\n^\n");
    // If marks inside names were removed, the first record would have no name and the second would
    // be the same account as the third, which would give 1 and not 3.
    EXPECT_EQ(summary.accountsImported, 3);
    const QStringList names = db->query(
        "SELECT name FROM accounts ORDER BY id", {}, [](const Database::Row& row) { return row.text(0); });
    EXPECT_EQ(names, (QStringList {QString(QChar(0xFEFF)), QChar(0xFEFF) + QString("Checking"), "Checking"}));
}

TEST_F(QIFImport, WholeFileWithoutReadableDatesStillReplacesTheAccounts)
{
    const Summary summary = import("!Account\nNCash\nTCash\n^\n!Type:Cash\nDsoon\nT1\n^\nT2\n^\n");
    // Both records are skipped, one for the date "soon" and one for having no date. An import
    // needs at least one named account but no readable transaction.
    EXPECT_EQ(summary, (Summary {1, 0, 0, 0, 2}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 1);
}

TEST_F(QIFImport, TextOtherProgramsWrite)
{
    // A byte-order mark, Windows line ends and non-ASCII text in UTF-8.
    // Names are told apart by letter case beyond ASCII too, as the data file's unique names are.
    import("\xEF\xBB\xBF!Account\r\nN\xC3\xA9pargne\r\n^\r\nN\xC3\x89pargne Savings\r\nTBANK\r\n^\r\n"
           "N\xC3\xA9pargne savings\r\n^\r\n!Account\r\nN\xC3\x89pargne Savings\r\n^\r\n!TYPE:BANK\r\n"
           "D1/5/24\r\nT-3.50\r\nPCaf\xC3\xA9 \xC3\x96st\r\n^\r\n");
    // A record without a type becomes a cash account even if its name contains "savings", as the
    // third row shows.
    EXPECT_EQ(rows("SELECT name, kind FROM accounts ORDER BY id"),
        (QStringList {"épargne|cash", "Épargne Savings|savings", "épargne savings|cash"}));
    // The repeated account record makes Épargne Savings current again, so the transaction goes
    // there and not to the account created last.
    EXPECT_EQ(rows("SELECT a.name, payee FROM transactions JOIN accounts a ON a.id = account_id"),
        QStringList {"Épargne Savings|Café Öst"});

    // ISO Latin 1, whose byte 0x85 breaks lines.
    import("!Account\nNCaf\xE9\nTBank\n^\n!Type:Bank\nD1/5/24\x85T-1.00\x85PM\xFCller\n^\n");
    // The byte 0xE9 followed by a line end is not valid UTF-8, so the whole text is read as Latin
    // 1.
    EXPECT_EQ(rows("SELECT name FROM accounts"), QStringList {"Café"});
    EXPECT_EQ(rows("SELECT payee, amount_cents FROM transactions"), QStringList {"Müller|-100"});

    // Names that differ only after a NUL character are stored as the same name.
    static const char withNul[] = "!Account\nNHome\0one\n^\nNHome\0two\nB5\n^\n";
    // The length is passed because a plain conversion from the literal would stop at the first
    // NUL. The 1 taken off is the literal's own closing NUL.
    const Summary summary = import(QByteArray(withNul, sizeof withNul - 1));
    // Both names are cut to "Home" before they are compared, so the second record repeats the
    // first instead of adding a second row with the same name.
    EXPECT_EQ(summary.accountsImported, 1);
    EXPECT_EQ(rows("SELECT name FROM accounts"), QStringList {"Home"});
}

TEST_F(QIFImport, BadInputNeverCrashesOrHangs)
{
    test::ScratchSettings settings;
    const QByteArray megabyte(1 << 20, '7');
    QByteArray file = "!Account\nNChecking\nTBank\n^\n!Type:Bank\n";
    file += "D1/1/24\nT1.00\nP" + megabyte + "\nM" + QByteArray(1 << 20, 'm') + "\n^\n"; // stored
    file += "D1/1/" + megabyte + "\nT1.00\n^\n"; // no date
    file += "D1/1/24\nT" + megabyte + "\n^\n"; // no amount
    file += "D1/1/24\nT" + QByteArray(1 << 20, '(') + "\n^\n"; // too deep
    file += "D1/1/24\nT" + QByteArray(1 << 19, '1') + "+1\n^\n"; // no amount
    file += "!" + megabyte + "\nD1/1/24\nT1\n^\n"; // header of nothing
    // The section has to be opened again, since the nonsense header above ended it. The account
    // stays current.
    file += "!Type:Bank\nD1/1/24\nT2.00\nL" + megabyte + "/tag\n^\n"; // stored
    const Summary summary = import(file);
    // Stored are the first and the last transaction, and the long category of the last one is the
    // only category. The record under the nonsense header does not count as skipped.
    EXPECT_EQ(summary, (Summary {1, 1, 2, 0, 4}));
    EXPECT_EQ(scalar("SELECT length(payee) FROM transactions ORDER BY id LIMIT 1"), 1 << 20);
    // The length is that of the text before the slash, so the tag was split off and nothing was
    // cut short.
    EXPECT_EQ(scalar("SELECT length(category) FROM transactions ORDER BY id DESC LIMIT 1"), 1 << 20);

    // 50 MB of random bytes after an account: whatever reads as records is imported, the rest is
    // passed over, and the rows that are stored agree with each other.
    QByteArray big = "!Account\nNJunk\nTBank\n^\n!Type:Bank\n";
    // Reserving the space first saves repeated copying while 13,107,200 words of four bytes are
    // appended.
    big.reserve(50 << 20);
    QRandomGenerator random(2024);
    const int words = (50 << 20) / 4;
    for (int i = 0; i < words; ++i) {
        const quint32 word = random.generate();
        big.append(reinterpret_cast<const char*>(&word), 4);
    }
    const Summary junk = import(big);
    // What the random bytes contain is not known in advance, so the summary is compared with the
    // stored rows and not with fixed numbers.
    EXPECT_EQ(junk.accountsImported, scalar("SELECT COUNT(*) FROM accounts"));
    EXPECT_EQ(junk.transactionsImported, scalar("SELECT COUNT(*) FROM transactions"));
    EXPECT_EQ(junk.splitLinesImported, scalar("SELECT COUNT(*) FROM splits"));
    // SUM over no rows gives NULL, which COALESCE turns into 0 for the case that no transaction
    // was read.
    EXPECT_EQ(scalar("SELECT COALESCE(SUM(split_count), 0) FROM transactions"), junk.splitLinesImported);
    EXPECT_EQ(rows("PRAGMA integrity_check"), QStringList {"ok"});
}

// The indices are rebuilt inside the import's transaction: the schema ends exactly as it began and
// the rebuilt indices hold every row.
TEST_F(QIFImport, SchemaAndIndicesAreIntactAfterwards)
{
    // Sorted by type and name, so indices that were dropped and made again in another order
    // compare as equal if their SQL text is the same.
    const QString schema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
    const QStringList before = rows(schema);
    QByteArray file = "!Account\nNChecking\nTBank\n^\n!Type:Bank\n";
    // The remainder keeps the day between 1 and 28, so all 2000 dates exist in January.
    for (int i = 0; i < 2000; ++i)
        file += "D1/" + QByteArray::number(1 + i % 28) + "/24\nT-1.00\nLFood\nSA\n$-0.5\nSB\n$-0.5\n^\n";
    import(file);
    EXPECT_EQ(rows(schema), before);
    EXPECT_EQ(rows("PRAGMA integrity_check"), QStringList {"ok"});
    // INDEXED BY makes SQLite use the named index or refuse the statement, so a row missing from
    // the index lowers the count.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions INDEXED BY idx_txn_category WHERE category = 'Food'"),
        2000);
    // Two split lines for each of the 2000 transactions.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits INDEXED BY idx_split_txn WHERE txn_id > 0"), 4000);
}

// The import runs on a worker thread with a connection of its own while the program's own
// connection to the file stays open.
TEST_F(QIFImport, RunsOnAWorkerThreadWithItsOwnConnection)
{
    const QString file = write(smallBooks);
    const QString path = folder.filePath("Books.vsm");
    Summary summary;
    QString error;
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the whole program, so the error is
        // carried out as text and compared after the join.
        try {
            Database connection(path);
            // The file was already migrated in SetUp, so migrating again must leave it usable.
            connection.migrate();
            summary = QIFImporter::importFile(file, connection);
        } catch (const UserError& failure) {
            error = failure.message();
        }
    });
    // The worker writes to local variables of this function by reference. They may be read only
    // after the join.
    worker.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(summary, (Summary {1, 3, 3, 2, 1}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 3) << "the other connection sees the import";
}
