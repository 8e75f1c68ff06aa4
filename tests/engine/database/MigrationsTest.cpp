/*
 * Checks the database migrations against real SQLite files in a temporary folder: the schema a new
 * file gets, what happens to old data, and what a refused or failed migration leaves behind. Most
 * tests build a file at an older schema version with makeFile, add rows or obstacles in SQL, open
 * the file again and call migrate(). The results are read back through small query helpers that
 * turn rows into lists of text, so one comparison covers a whole table or schema. Two views of the
 * schema serve different ends: fingerprint() compares structure across files, schemaText()
 * compares the exact SQL of one file before and after. The schema version 16 is written out as a
 * number in several tests, so a new migration step means changing those as well.
 */
#include "database/Database.h"
#include "database/Migrations.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vesmor::Database;
namespace Migrations = vesmor::Migrations;

namespace {

// Returns the first column of the result as text, one entry per row. Queries that need several
// columns join them with || into one text, so a whole row is compared at once. In SQL a NULL
// operand makes the whole joined text NULL, which is why some callers wrap columns in ifnull or
// quote.
QStringList column(Database& db, const QString& sql, const QList<vesmor::DbValue>& args = {})
{
    return db.query(sql, args, [](const Database::Row& row) { return row.text(0); });
}

// Gives the first value of the first row, or -1 when there are no rows. A COUNT can't be negative,
// so -1 can't be mistaken for a count.
qint64 scalar(Database& db, const QString& sql)
{
    const QList<qint64> rows = db.query(sql, {}, [](const Database::Row& row) { return row.int64(0); });
    return rows.isEmpty() ? -1 : rows.first();
}

// Names come back sorted, so expected lists must be in that order too. The filter drops SQLite's
// own objects, such as the sqlite_autoindex_ entries it makes for unique constraints.
QStringList objectNames(Database& db, const char* type)
{
    return column(db,
        "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name;", {type});
}

// One line per column, in table order: "name TYPE [NOT NULL] [DEFAULT x] [PKn]".
QStringList columnsOf(Database& db, const QString& table)
{
    return db.query("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid;",
        {table}, [](const Database::Row& row) {
            QString line = row.text(0) + ' ' + row.text(1);
            if (row.int64(2))
                line += " NOT NULL";
            // dflt_value is the SQL text of the default and NULL when there is none. An empty
            // string default therefore shows as DEFAULT '' with its quotes, distinct from a column
            // without a default.
            if (!row.isNull(3))
                line += " DEFAULT " + row.text(3);
            // pk is 0 outside the primary key and otherwise the position in it, counted from 1.
            // The two-column key of home_links gives PK1 for property_id and PK2 for source.
            if (row.int64(4))
                line += " PK" + QString::number(row.int64(4));
            return line;
        });
}

// Everything about the tables that other code relies on: columns, keys, unique constraints,
// foreign keys and named indices; not the SQL text, which a rebuilt table words differently.
QStringList fingerprint(Database& db)
{
    QStringList lines;
    // Tables are visited in name order, and within each the columns come first, then foreign keys,
    // then unique constraints. The expected lists in the tests depend on this order.
    for (const QString& table : objectNames(db, "table")) {
        for (const QString& line : columnsOf(db, table))
            lines << table + ": " + line;
        lines << column(db,
            "SELECT ? || ' references ' || \"table\" || '(' || \"to\" || ') from ' || \"from\""
            " || ' on delete ' || on_delete FROM pragma_foreign_key_list(?) ORDER BY id, seq;",
            {table, table});
        // Covers unique constraints and also text or composite primary keys, since SQLite backs
        // those with a unique index. An INTEGER PRIMARY KEY is the rowid itself and has no index,
        // so accounts yields "unique (name)" and nothing for id. Sorting by the text keeps the
        // result independent of the order in which the indices were made.
        lines << column(db,
            "SELECT ? || ' unique (' || (SELECT group_concat(name, ', ') FROM"
            " (SELECT name FROM pragma_index_info(l.name) ORDER BY seqno)) || ')'"
            " FROM pragma_index_list(?) l WHERE l.\"unique\" ORDER BY 1;",
            {table, table});
    }
    // The per-table query above keeps unique indices only and leaves out their names, so the named
    // ones are listed here with their table and columns in key order.
    lines << column(db,
        "SELECT 'index ' || m.name || ' on ' || m.tbl_name || '(' || (SELECT group_concat(name, ', ')"
        " FROM (SELECT name FROM pragma_index_info(m.name) ORDER BY seqno)) || ')'"
        " FROM sqlite_master m WHERE m.type = 'index' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name;");
    return lines;
}

// The exact SQL of every schema object, for comparing one file with itself. Automatic indices have
// a NULL sql; without ifnull their whole line would be NULL and their names would be lost.
QStringList schemaText(Database& db)
{
    return column(
        db, "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY name;");
}

// Gives an empty array, not an error, when the file can't be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MigrationsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // A file as the release with schema `version` left it.
    QString makeFile(const QString& name, int version, const QString& data = {})
    {
        // Version 0 is not an empty database: a test inserts into accounts and transactions right
        // after upgradeTo(db, 0). The data runs after the upgrade, so its SQL must fit the tables
        // as they were at that version. The connection is local, so callers get a path and open
        // the file afresh.
        const QString file = path(name);
        Database db(file);
        Migrations::upgradeTo(db, version);
        if (!data.isEmpty())
            db.exec(data);
        return file;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own folder and names
    // such as "fresh.vsm" can recur. Databases are locals of the test bodies and are gone before
    // the folder is removed.
    QTemporaryDir dir;
};

TEST_F(MigrationsTest, ANewFileGetsTheWholeSchema)
{
    Database db(path("new.vsm"));
    db.migrate();

    // Both numbers are literals here, not the constants from Migrations, so a changed constant
    // doesn't pass unnoticed.
    EXPECT_EQ(db.userVersion(), 16);
    EXPECT_EQ(db.applicationId(), 1364873812);
    EXPECT_EQ(objectNames(db, "table"),
        (QStringList {"accounts", "attachments", "budget_amounts", "budget_income", "budget_items",
            "budget_overrides", "budget_templates", "categories", "home_estimates", "home_links",
            "home_property", "import_batches", "import_check", "import_links", "insight_dismissals",
            "payee_rules", "properties", "reconciliations", "saved_reports", "schedule_attachments",
            "scheduled", "splits", "tag_list", "transactions", "valuations"}));
    EXPECT_EQ(objectNames(db, "index"),
        (QStringList {"idx_split_category", "idx_split_txn", "idx_txn_account_date", "idx_txn_bank_id",
            "idx_txn_category", "idx_txn_date", "idx_val_account_date"}));
    // A new file must start without any rows. In particular, the steps that carry over old home
    // data must not create a property when there was nothing to carry.
    for (const QString& table : objectNames(db, "table")) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM \"" + table + "\";"), 0);
    }
}

TEST_F(MigrationsTest, TablesHaveTheDocumentedColumns)
{
    Database db(path("columns.vsm"));
    db.migrate();
    // Column order counts, because columnsOf() lists columns in table order and the lists are
    // compared entry by entry. A column added to a table by ALTER TABLE goes to the end, so its
    // entry belongs last here as well.
    const QMap<QString, QStringList> expected = {
        {"accounts",
            {"id INTEGER PK1", "name TEXT NOT NULL", "kind TEXT NOT NULL",
                "description TEXT NOT NULL DEFAULT ''", "credit_limit_cents INTEGER",
                "notes TEXT NOT NULL DEFAULT ''", "hide_lists INTEGER NOT NULL DEFAULT 0",
                "hide_reports INTEGER NOT NULL DEFAULT 0"}},
        {"categories",
            {"id INTEGER PK1", "name TEXT NOT NULL", "description TEXT NOT NULL DEFAULT ''",
                "is_income INTEGER NOT NULL DEFAULT 0", "is_tax INTEGER NOT NULL DEFAULT 0",
                "tax_form TEXT NOT NULL DEFAULT ''"}},
        {"transactions",
            {"id INTEGER PK1", "account_id INTEGER NOT NULL", "date TEXT NOT NULL",
                "check_no TEXT NOT NULL DEFAULT ''", "payee TEXT NOT NULL DEFAULT ''",
                "memo TEXT NOT NULL DEFAULT ''", "amount_cents INTEGER NOT NULL",
                "cleared TEXT NOT NULL DEFAULT ''", "category TEXT NOT NULL DEFAULT ''",
                "tag TEXT NOT NULL DEFAULT ''", "transfer_account TEXT NOT NULL DEFAULT ''",
                "split_count INTEGER NOT NULL DEFAULT 0", "bank_id TEXT NOT NULL DEFAULT ''",
                "import_batch INTEGER NOT NULL DEFAULT 0"}},
        {"splits",
            {"id INTEGER PK1", "txn_id INTEGER NOT NULL", "category TEXT NOT NULL DEFAULT ''",
                "tag TEXT NOT NULL DEFAULT ''", "transfer_account TEXT NOT NULL DEFAULT ''",
                "memo TEXT NOT NULL DEFAULT ''", "amount_cents INTEGER NOT NULL"}},
        {"valuations",
            {"id INTEGER PK1", "account_id INTEGER NOT NULL", "date TEXT NOT NULL",
                "value_cents INTEGER NOT NULL"}},
        {"import_check",
            {"account_id INTEGER PK1", "quicken_cents INTEGER NOT NULL", "imported_cents INTEGER NOT NULL",
                "future_cents INTEGER NOT NULL DEFAULT 0"}},
        {"reconciliations",
            {"id INTEGER PK1", "account_id INTEGER NOT NULL", "statement_date TEXT NOT NULL",
                "ending_cents INTEGER NOT NULL", "finished_at TEXT NOT NULL"}},
        {"scheduled",
            {"id INTEGER PK1", "account_id INTEGER NOT NULL", "payee TEXT NOT NULL DEFAULT ''",
                "memo TEXT NOT NULL DEFAULT ''", "category TEXT NOT NULL DEFAULT ''",
                "tag TEXT NOT NULL DEFAULT ''", "check_no TEXT NOT NULL DEFAULT ''",
                "amount_cents INTEGER NOT NULL DEFAULT 0", "splits_json TEXT NOT NULL DEFAULT '[]'",
                "freq TEXT NOT NULL DEFAULT 'Monthly'", "interval INTEGER NOT NULL DEFAULT 1",
                "day_of_month INTEGER NOT NULL DEFAULT 1", "weekday INTEGER NOT NULL DEFAULT 2",
                "start_date TEXT NOT NULL", "end_mode TEXT NOT NULL DEFAULT 'never'",
                "end_count INTEGER NOT NULL DEFAULT 12", "end_date TEXT NOT NULL DEFAULT ''",
                "done_count INTEGER NOT NULL DEFAULT 0", "second_day INTEGER NOT NULL DEFAULT 15"}},
        {"saved_reports", {"id INTEGER PK1", "name TEXT NOT NULL", "json TEXT NOT NULL"}},
        {"home_property", {"id INTEGER PK1", "address TEXT NOT NULL DEFAULT ''", "account_id INTEGER"}},
        {"properties",
            {"id INTEGER PK1", "name TEXT NOT NULL DEFAULT ''", "address TEXT NOT NULL DEFAULT ''",
                "account_id INTEGER", "sort_order INTEGER NOT NULL DEFAULT 0"}},
        {"home_estimates",
            {"id INTEGER PK1", "property_id INTEGER NOT NULL DEFAULT 1", "date TEXT NOT NULL",
                "source TEXT NOT NULL", "value_cents INTEGER NOT NULL"}},
        {"home_links",
            {"property_id INTEGER NOT NULL DEFAULT 1 PK1", "source TEXT NOT NULL PK2", "url TEXT NOT NULL"}},
        {"budget_items",
            {"id INTEGER PK1", "category TEXT NOT NULL", "grp TEXT NOT NULL DEFAULT 'General'",
                "sort_order INTEGER NOT NULL DEFAULT 0", "freq TEXT NOT NULL DEFAULT 'monthly'",
                "ends_month TEXT NOT NULL DEFAULT ''", "cost_type TEXT NOT NULL DEFAULT ''"}},
        {"budget_amounts",
            {"id INTEGER PK1", "item_id INTEGER NOT NULL", "month TEXT NOT NULL", "cents INTEGER NOT NULL"}},
        {"budget_overrides",
            {"id INTEGER PK1", "item_id INTEGER NOT NULL", "month TEXT NOT NULL", "cents INTEGER NOT NULL"}},
        {"budget_income",
            {"id INTEGER PK1", "name TEXT NOT NULL", "category TEXT NOT NULL DEFAULT ''",
                "cents INTEGER NOT NULL DEFAULT 0", "freq TEXT NOT NULL DEFAULT 'monthly'",
                "start_month TEXT NOT NULL", "end_month TEXT NOT NULL DEFAULT ''",
                "payee_match TEXT NOT NULL DEFAULT ''"}},
        {"budget_templates", {"id INTEGER PK1", "name TEXT NOT NULL", "json TEXT NOT NULL"}},
        {"import_batches",
            {"id INTEGER PK1", "account_id INTEGER NOT NULL", "file_name TEXT NOT NULL",
                "imported_at TEXT NOT NULL", "txn_count INTEGER NOT NULL DEFAULT 0"}},
        {"import_links", {"key TEXT PK1", "account_id INTEGER NOT NULL"}},
        {"tag_list", {"name TEXT PK1"}},
        {"payee_rules",
            {"pattern TEXT PK1", "payee TEXT NOT NULL", "category TEXT NOT NULL DEFAULT ''",
                "updated TEXT NOT NULL DEFAULT ''"}},
        {"insight_dismissals", {"key TEXT PK1", "dismissed TEXT NOT NULL DEFAULT ''"}},
        {"attachments",
            {"txn_id INTEGER PK1", "name TEXT NOT NULL", "size INTEGER NOT NULL DEFAULT 0",
                "added TEXT NOT NULL DEFAULT ''", "data BLOB NOT NULL"}},
        {"schedule_attachments",
            {"schedule_id INTEGER PK1", "name TEXT NOT NULL", "size INTEGER NOT NULL DEFAULT 0",
                "added TEXT NOT NULL DEFAULT ''", "data BLOB NOT NULL"}},
    };
    // QMap keeps its keys sorted, and for these lower-case names that matches the ORDER BY in
    // objectNames(): '_' sorts before letters, so schedule_attachments comes before scheduled in
    // both. A table missing from the map, or one too many, fails here.
    EXPECT_EQ(QStringList(expected.keys()), objectNames(db, "table"));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(columnsOf(db, it.key()), it.value());
    }

    const QStringList schema = fingerprint(db);
    // The spaces around the words pick out the key lines: column lines have a colon after the
    // table name, and index lines contain neither word.
    const QStringList keys = schema.filter(QRegularExpression(" (references|unique) "));
    // The list also pins what is absent: properties and scheduled have an account_id but no
    // foreign key on it, so SQLite doesn't tie those values to existing accounts.
    EXPECT_EQ(keys,
        (QStringList {
            "accounts unique (name)",
            "attachments references transactions(id) from txn_id on delete CASCADE",
            "budget_amounts references budget_items(id) from item_id on delete CASCADE",
            "budget_amounts unique (item_id, month)",
            "budget_overrides references budget_items(id) from item_id on delete CASCADE",
            "budget_overrides unique (item_id, month)",
            "categories unique (name)",
            "home_estimates unique (property_id, date, source)",
            "home_links unique (property_id, source)",
            "import_check references accounts(id) from account_id on delete CASCADE",
            "import_links unique (key)",
            "insight_dismissals unique (key)",
            "payee_rules unique (pattern)",
            "reconciliations references accounts(id) from account_id on delete CASCADE",
            "schedule_attachments references scheduled(id) from schedule_id on delete CASCADE",
            "splits references transactions(id) from txn_id on delete CASCADE",
            "tag_list unique (name)",
            "transactions references accounts(id) from account_id on delete CASCADE",
            "valuations references accounts(id) from account_id on delete CASCADE",
        }));
    EXPECT_EQ(schema.filter(QRegularExpression("^index ")),
        (QStringList {"index idx_split_category on splits(category)", "index idx_split_txn on splits(txn_id)",
            "index idx_txn_account_date on transactions(account_id, date)",
            "index idx_txn_bank_id on transactions(account_id, bank_id)",
            "index idx_txn_category on transactions(category)", "index idx_txn_date on transactions(date)",
            "index idx_val_account_date on valuations(account_id, date)"}));
}

TEST_F(MigrationsTest, EveryOlderVersionEndsWithTheSameSchema)
{
    Database fresh(path("fresh.vsm"));
    fresh.migrate();
    const QStringList expected = fingerprint(fresh);

    // Starts at 0 and stops one short of the current version, so a newly added step is covered
    // without touching the loop.
    for (int version = 0; version < Migrations::currentVersion; ++version) {
        SCOPED_TRACE(version);
        const QString file = makeFile(QString("v%1.vsm").arg(version), version);
        Database db(file);
        // Confirms that the file really is at the old version before migrating; otherwise the
        // comparison below could pass without any step having run.
        EXPECT_EQ(db.userVersion(), version);
        db.migrate();
        EXPECT_EQ(db.userVersion(), 16);
        EXPECT_EQ(db.applicationId(), Migrations::applicationId);
        // Compares structure, not SQL text, because a table rebuilt by a later step is worded
        // differently from one created in its final form.
        EXPECT_EQ(fingerprint(db), expected);
    }
}

TEST_F(MigrationsTest, OldInvestmentAccountsThatLookLikeRetirementPlansBecomeRetirement)
{
    // Both conditions are probed: the kind must be investment, so the checking account 3 stays,
    // and the name or description must match regardless of case. The match is on parts of words:
    // "Mirage" contains "ira" and so account 2 changes, while account 6 has no matching text and
    // stays.
    const QString file = makeFile("v0.vsm", 0,
        "INSERT INTO accounts (id, name, kind, description) VALUES"
        " (1, 'Roth IRA', 'investment', ''),"
        " (2, 'Mirage Fund', 'investment', ''),"
        " (3, 'IRA savings', 'checking', ''),"
        " (4, 'Brokerage', 'investment', 'money for RETIREMENT'),"
        " (5, 'My 401k', 'investment', ''),"
        " (6, 'Brokerage 2', 'investment', 'stocks');"
        "INSERT INTO transactions (account_id, date, amount_cents) VALUES (3, '2024-01-02', -500);");
    Database db(file);
    db.migrate();
    EXPECT_EQ(column(db, "SELECT name || ': ' || kind FROM accounts ORDER BY id;"),
        (QStringList {"Roth IRA: retirement", "Mirage Fund: retirement", "IRA savings: checking",
            "Brokerage: retirement", "My 401k: retirement", "Brokerage 2: investment"}));
    // quote() tells the possible values apart: an empty text gives '' and the integer 0 gives 0,
    // while NULL would give NULL and the text '0' would keep its quotes. So "''00" means empty
    // notes and two integer zeros.
    EXPECT_EQ(
        column(db,
            "SELECT quote(notes) || quote(hide_lists) || quote(hide_reports) FROM accounts WHERE id = 3;"),
        QStringList {"''00"});
    // The inserted row names neither bank_id nor import_batch, so after the migration both must
    // hold their defaults, with the date and amount unchanged.
    EXPECT_EQ(column(db,
                  "SELECT date || ' ' || amount_cents || ' ' || quote(bank_id) || ' ' || import_batch"
                  " FROM transactions;"),
        QStringList {"2024-01-02 -500 '' 0"});
}

TEST_F(MigrationsTest, AScheduledTableThatHasSecondDayAlreadyPasses)
{
    // The ALTER succeeds only because scheduled has no second_day at version 3. SQLite refuses to
    // add a column twice, so the migration has to notice the existing one and go on.
    const QString file
        = makeFile("v3.vsm", 3, "ALTER TABLE scheduled ADD COLUMN second_day INTEGER NOT NULL DEFAULT 15;");
    Database db(file);
    db.migrate();
    EXPECT_EQ(db.userVersion(), 16);
    EXPECT_EQ(column(db, "SELECT name FROM pragma_table_info('scheduled') WHERE name = 'second_day';"),
        QStringList {"second_day"});
}

TEST_F(MigrationsTest, TheHomeRecordMovesToTheFirstProperty)
{
    struct Case {
        const char* name;
        QString data;
        QStringList properties; // id|name|address|account|sort order
        QStringList estimates; // property|date|source|value
    };
    const QString twoEstimates = "INSERT INTO home_estimates (date, source, value_cents) VALUES"
                                 " ('2024-01-01', 'zillow', 30000000), ('2024-02-01', 'redfin', 31000000);";
    // A property appears when the record has an address or an account, or when estimates exist; an
    // empty record alone gives none. Its name is that of the linked account if that account
    // exists, otherwise "My Home". So account 5 gives "1|Maple House||5|1", with an empty address
    // between the two bars, while the missing account 99 gives "My Home" but the id 99 is kept.
    const QList<Case> cases = {
        {"address and two estimates",
            "INSERT INTO home_property (id, address, account_id) VALUES (1, '1 Main St', NULL);"
                + twoEstimates,
            {"1|My Home|1 Main St|NULL|1"}, {"1|2024-01-01|zillow|30000000", "1|2024-02-01|redfin|31000000"}},
        {"empty record and no estimates",
            "INSERT INTO home_property (id, address, account_id) VALUES (1, '', NULL);", {}, {}},
        {"no record at all", "", {}, {}},
        {"record linked to an account",
            "INSERT INTO accounts (id, name, kind) VALUES (5, 'Maple House', 'house');"
            "INSERT INTO home_property (id, address, account_id) VALUES (1, '', 5);",
            {"1|Maple House||5|1"}, {}},
        {"record linked to a deleted account",
            "INSERT INTO home_property (id, address, account_id) VALUES (1, '', 99);", {"1|My Home||99|1"},
            {}},
        {"estimates without a record", twoEstimates, {"1|My Home||NULL|1"},
            {"1|2024-01-01|zillow|30000000", "1|2024-02-01|redfin|31000000"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the counter gives each its own file. At version 10 the
        // estimates are inserted without a property, and the migration must put them under
        // property 1.
        const QString file = makeFile(QString("home%1.vsm").arg(n++), 10, c.data);
        Database db(file);
        db.migrate();
        // account_id may be NULL, which would turn the whole joined text into NULL, so it is
        // replaced by the word NULL first.
        EXPECT_EQ(column(db,
                      "SELECT id || '|' || name || '|' || address || '|' || ifnull(account_id, 'NULL') || '|'"
                      " || sort_order FROM properties ORDER BY id;"),
            c.properties);
        EXPECT_EQ(column(db,
                      "SELECT property_id || '|' || date || '|' || source || '|' || value_cents"
                      " FROM home_estimates ORDER BY date;"),
            c.estimates);
    }
}

TEST_F(MigrationsTest, HomeLinksMoveUnderTheFirstProperty)
{
    // The file has links but no home record and no estimates, and the links must still end up
    // under property 1.
    const QString file = makeFile("links.vsm", 10,
        "INSERT INTO home_links (source, url) VALUES"
        " ('zillow', 'https://example.com/z'), ('redfin', 'https://example.com/r');");
    Database db(file);
    db.migrate();
    EXPECT_EQ(
        column(db, "SELECT property_id || '|' || source || '|' || url FROM home_links ORDER BY source;"),
        (QStringList {"1|redfin|https://example.com/r", "1|zillow|https://example.com/z"}));
    // A second property can now have its own link at the same source.
    db.run("INSERT INTO home_links (property_id, source, url) VALUES (2, 'zillow', ?);",
        {"https://example.com/2"});
}

TEST_F(MigrationsTest, MigratingAnUpToDateFileChangesNothing)
{
    const QString file = path("twice.vsm");
    Database db(file);
    db.migrate();
    db.run("INSERT INTO accounts (name, kind) VALUES (?, ?);", {"Checking", "checking"});
    // Taken after the insert, so the second migrate() is the only thing between the two readings.
    // Comparing bytes also notices writes that would leave schema and rows looking the same.
    const QByteArray before = readFile(file);
    db.migrate();
    EXPECT_EQ(readFile(file), before);
}

TEST_F(MigrationsTest, AFileOfANewerVersionIsRefusedUnchanged)
{
    // The file is one version ahead of 16 and differs in ways a migration might try to put right:
    // another application id, an unknown table and a missing tag_list. When version 17 becomes
    // real, this number has to move up.
    const QString file = makeFile("v17.vsm", 16,
        "PRAGMA user_version = 17; PRAGMA application_id = 42;"
        "CREATE TABLE future_things (x); DROP TABLE tag_list;");
    const QByteArray before = readFile(file);
    Database db(file);
    // EXPECT_THROW would check only the type; catching the error here lets the test compare the
    // message as well.
    try {
        db.migrate();
        FAIL() << "a newer file was migrated";
    } catch (const Database::Error& error) {
        EXPECT_EQ(error.message(),
            "This file was made by a newer version of Vesmor, so this version can't open it. Nothing in it "
            "was changed.");
    }
    // Closing first makes the comparison cover whatever closing the connection may write.
    db.close();
    EXPECT_EQ(readFile(file), before);
}

TEST_F(MigrationsTest, AStepThatFailsLeavesTheFileAtTheVersionBefore)
{
    struct Case {
        const char* name;
        int version;
        QString obstacle; // makes one statement in the middle of the next step fail
        QString message;
        QString removal;
    };
    // In each case the obstacle belongs to the step right after the file's version, so that step
    // is the first to run and the file must stay where it was. The second case works because
    // tables and indices share one namespace in SQLite: an index called import_links blocks a
    // table of that name. The third also has a home record and an estimate, so there is data to
    // keep as well as schema.
    const QList<Case> cases = {
        {"step 2 meets a column of its own", 1, "ALTER TABLE accounts ADD COLUMN hide_reports INTEGER;",
            "duplicate column name: hide_reports", "ALTER TABLE accounts DROP COLUMN hide_reports;"},
        {"step 9 meets an index named like its last table", 8, "CREATE INDEX import_links ON accounts(kind);",
            "there is already an index named import_links", "DROP INDEX import_links;"},
        {"step 11 meets a leftover table", 10,
            "INSERT INTO home_property (id, address) VALUES (1, '1 Main St');"
            "INSERT INTO home_estimates (date, source, value_cents) VALUES ('2024-01-01', 'zillow', 100);"
            "CREATE TABLE home_links_new (x);",
            "table home_links_new already exists", "DROP TABLE home_links_new;"},
    };
    Database fresh(path("fresh.vsm"));
    fresh.migrate();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(QString("obstacle%1.vsm").arg(n++), c.version, c.obstacle);
        // Declared outside the block because they are compared after the first connection has
        // gone.
        QStringList schemaBefore;
        QByteArray bytesBefore;
        {
            Database db(file);
            schemaBefore = schemaText(db);
            bytesBefore = readFile(file);
            try {
                db.migrate();
                // ADD_FAILURE records the failure and carries on, where FAIL would return from the
                // test and skip the remaining checks and cases.
                ADD_FAILURE() << "migrate did not fail";
            } catch (const Database::Error& error) {
                EXPECT_EQ(error.message(), c.message);
            }
        }
        EXPECT_EQ(readFile(file), bytesBefore);

        // A new connection reads the state from the file, not from anything the failed one still
        // held.
        Database db(file);
        EXPECT_EQ(db.userVersion(), c.version);
        // The same file is compared with itself, so here even the wording of the SQL must be
        // unchanged.
        EXPECT_EQ(schemaText(db), schemaBefore);

        // Once the obstacle is gone the same file migrates completely.
        db.exec(c.removal);
        db.migrate();
        EXPECT_EQ(db.userVersion(), 16);
        // Matching a new file shows that the failed attempt left nothing behind to disturb the
        // second one. The fingerprint is used because the SQL text of migrated and new tables may
        // differ.
        EXPECT_EQ(fingerprint(db), fingerprint(fresh));
    }
}

} // namespace
