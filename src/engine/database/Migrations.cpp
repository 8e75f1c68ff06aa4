#include "database/Migrations.h"

#include "database/Database.h"

#include <QStringList>

#include <iterator>

namespace vesmor {

namespace {

// The tables every data file has had from the start. It runs on every migration, so it must
// only ever create what is missing.
const char* const baseScript = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    kind TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    credit_limit_cents INTEGER
);
CREATE TABLE IF NOT EXISTS categories (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    description TEXT NOT NULL DEFAULT '',
    is_income INTEGER NOT NULL DEFAULT 0,
    is_tax INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS transactions (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    date TEXT NOT NULL,
    check_no TEXT NOT NULL DEFAULT '',
    payee TEXT NOT NULL DEFAULT '',
    memo TEXT NOT NULL DEFAULT '',
    amount_cents INTEGER NOT NULL,
    cleared TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL DEFAULT '',
    tag TEXT NOT NULL DEFAULT '',
    transfer_account TEXT NOT NULL DEFAULT '',
    split_count INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS splits (
    id INTEGER PRIMARY KEY,
    txn_id INTEGER NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
    category TEXT NOT NULL DEFAULT '',
    tag TEXT NOT NULL DEFAULT '',
    transfer_account TEXT NOT NULL DEFAULT '',
    memo TEXT NOT NULL DEFAULT '',
    amount_cents INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS valuations (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    date TEXT NOT NULL,
    value_cents INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS import_check (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    quicken_cents INTEGER NOT NULL,
    imported_cents INTEGER NOT NULL,
    future_cents INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS reconciliations (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    statement_date TEXT NOT NULL,
    ending_cents INTEGER NOT NULL,
    finished_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_txn_account_date ON transactions(account_id, date);
CREATE INDEX IF NOT EXISTS idx_txn_category ON transactions(category);
CREATE INDEX IF NOT EXISTS idx_txn_date ON transactions(date);
CREATE INDEX IF NOT EXISTS idx_split_txn ON splits(txn_id);
CREATE INDEX IF NOT EXISTS idx_split_category ON splits(category);
CREATE INDEX IF NOT EXISTS idx_val_account_date ON valuations(account_id, date);
)SQL";

// Investment accounts created before the retirement kind existed that look like retirement plans.
const char* const step1 = R"SQL(
UPDATE accounts SET kind = 'retirement'
WHERE kind = 'investment'
  AND (name LIKE '%IRA%' OR name LIKE '%Roth%' OR name LIKE '%401%' OR name LIKE '%retire%'
       OR description LIKE '%IRA%' OR description LIKE '%Roth%' OR description LIKE '%401%'
       OR description LIKE '%retire%');
)SQL";

const char* const step2 = R"SQL(
ALTER TABLE accounts ADD COLUMN notes TEXT NOT NULL DEFAULT '';
ALTER TABLE accounts ADD COLUMN hide_lists INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN hide_reports INTEGER NOT NULL DEFAULT 0;
)SQL";

const char* const step3 = R"SQL(
CREATE TABLE IF NOT EXISTS scheduled (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL,
    payee TEXT NOT NULL DEFAULT '',
    memo TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL DEFAULT '',
    tag TEXT NOT NULL DEFAULT '',
    check_no TEXT NOT NULL DEFAULT '',
    amount_cents INTEGER NOT NULL DEFAULT 0,
    splits_json TEXT NOT NULL DEFAULT '[]',
    freq TEXT NOT NULL DEFAULT 'Monthly',
    interval INTEGER NOT NULL DEFAULT 1,
    day_of_month INTEGER NOT NULL DEFAULT 1,
    weekday INTEGER NOT NULL DEFAULT 2,
    start_date TEXT NOT NULL,
    end_mode TEXT NOT NULL DEFAULT 'never',
    end_count INTEGER NOT NULL DEFAULT 12,
    end_date TEXT NOT NULL DEFAULT '',
    done_count INTEGER NOT NULL DEFAULT 0
);
)SQL";

const char* const step5 = R"SQL(
CREATE TABLE IF NOT EXISTS saved_reports (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    json TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS home_property (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    address TEXT NOT NULL DEFAULT '',
    account_id INTEGER
);
CREATE TABLE IF NOT EXISTS home_estimates (
    id INTEGER PRIMARY KEY,
    date TEXT NOT NULL,
    source TEXT NOT NULL,
    value_cents INTEGER NOT NULL,
    UNIQUE(date, source)
);
)SQL";

const char* const step6 = R"SQL(
CREATE TABLE IF NOT EXISTS home_links (
    source TEXT PRIMARY KEY,
    url TEXT NOT NULL
);
)SQL";

const char* const step7 = R"SQL(
CREATE TABLE IF NOT EXISTS budget_items (
    id INTEGER PRIMARY KEY,
    category TEXT NOT NULL,
    grp TEXT NOT NULL DEFAULT 'General',
    sort_order INTEGER NOT NULL DEFAULT 0,
    freq TEXT NOT NULL DEFAULT 'monthly',
    ends_month TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS budget_amounts (
    id INTEGER PRIMARY KEY,
    item_id INTEGER NOT NULL REFERENCES budget_items(id) ON DELETE CASCADE,
    month TEXT NOT NULL,
    cents INTEGER NOT NULL,
    UNIQUE(item_id, month)
);
CREATE TABLE IF NOT EXISTS budget_overrides (
    id INTEGER PRIMARY KEY,
    item_id INTEGER NOT NULL REFERENCES budget_items(id) ON DELETE CASCADE,
    month TEXT NOT NULL,
    cents INTEGER NOT NULL,
    UNIQUE(item_id, month)
);
CREATE TABLE IF NOT EXISTS budget_income (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT '',
    cents INTEGER NOT NULL DEFAULT 0,
    freq TEXT NOT NULL DEFAULT 'monthly',
    start_month TEXT NOT NULL,
    end_month TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS budget_templates (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    json TEXT NOT NULL
);
)SQL";

const char* const step8 = R"SQL(
ALTER TABLE budget_income ADD COLUMN payee_match TEXT NOT NULL DEFAULT '';
)SQL";

const char* const step9 = R"SQL(
ALTER TABLE transactions ADD COLUMN bank_id TEXT NOT NULL DEFAULT '';
ALTER TABLE transactions ADD COLUMN import_batch INTEGER NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS idx_txn_bank_id ON transactions(account_id, bank_id);
CREATE TABLE IF NOT EXISTS import_batches (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL,
    file_name TEXT NOT NULL,
    imported_at TEXT NOT NULL,
    txn_count INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS import_links (
    key TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL
);
)SQL";

const char* const step10 = R"SQL(
CREATE TABLE IF NOT EXISTS tag_list (name TEXT PRIMARY KEY);
)SQL";

// The single home record becomes the first entry of a property list, and the estimates and
// links of that home move under property 1.
const char* const step11 = R"SQL(
CREATE TABLE IF NOT EXISTS properties (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    account_id INTEGER,
    sort_order INTEGER NOT NULL DEFAULT 0
);
INSERT INTO properties (id, name, address, account_id, sort_order)
    SELECT 1, COALESCE((SELECT a.name FROM accounts a WHERE a.id = h.account_id), 'My Home'),
           h.address, h.account_id, 1
    FROM home_property h
    WHERE h.id = 1
      AND (h.address <> '' OR h.account_id IS NOT NULL OR EXISTS (SELECT 1 FROM home_estimates));
INSERT INTO properties (id, name, address, account_id, sort_order)
    SELECT 1, 'My Home', '', NULL, 1
    WHERE NOT EXISTS (SELECT 1 FROM properties) AND EXISTS (SELECT 1 FROM home_estimates);
CREATE TABLE home_estimates_new (
    id INTEGER PRIMARY KEY,
    property_id INTEGER NOT NULL DEFAULT 1,
    date TEXT NOT NULL,
    source TEXT NOT NULL,
    value_cents INTEGER NOT NULL,
    UNIQUE(property_id, date, source)
);
INSERT INTO home_estimates_new (id, property_id, date, source, value_cents)
    SELECT id, 1, date, source, value_cents FROM home_estimates;
DROP TABLE home_estimates;
ALTER TABLE home_estimates_new RENAME TO home_estimates;
CREATE TABLE home_links_new (
    property_id INTEGER NOT NULL DEFAULT 1,
    source TEXT NOT NULL,
    url TEXT NOT NULL,
    PRIMARY KEY (property_id, source)
);
INSERT INTO home_links_new (property_id, source, url) SELECT 1, source, url FROM home_links;
DROP TABLE home_links;
ALTER TABLE home_links_new RENAME TO home_links;
)SQL";

const char* const step12 = R"SQL(
CREATE TABLE IF NOT EXISTS payee_rules (
    pattern TEXT PRIMARY KEY,
    payee TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT '',
    updated TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS insight_dismissals (
    key TEXT PRIMARY KEY,
    dismissed TEXT NOT NULL DEFAULT ''
);
)SQL";

const char* const step13 = R"SQL(
CREATE TABLE IF NOT EXISTS attachments (
    txn_id INTEGER PRIMARY KEY REFERENCES transactions(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    size INTEGER NOT NULL DEFAULT 0,
    added TEXT NOT NULL DEFAULT '',
    data BLOB NOT NULL
);
)SQL";

const char* const step14 = R"SQL(
CREATE TABLE IF NOT EXISTS schedule_attachments (
    schedule_id INTEGER PRIMARY KEY REFERENCES scheduled(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    size INTEGER NOT NULL DEFAULT 0,
    added TEXT NOT NULL DEFAULT '',
    data BLOB NOT NULL
);
)SQL";

// These steps look before they add, so a file that has the column already passes without an
// error. A listing that cannot be read counts as empty and the column is added.
void addColumnUnlessListed(Database& db, const char* listing, const char* column, const char* alter)
{
    QStringList columns;
    try {
        columns
            = db.query(QString::fromUtf8(listing), {}, [](const Database::Row& row) { return row.text(1); });
    } catch (const Database::Error&) {
        columns.clear();
    }
    if (!columns.contains(QLatin1String(column)))
        db.exec(QString::fromUtf8(alter));
}

void step4(Database& db)
{
    addColumnUnlessListed(db, "PRAGMA table_info(scheduled);", "second_day",
        "ALTER TABLE scheduled ADD COLUMN second_day INTEGER NOT NULL DEFAULT 15;");
}

void step5Columns(Database& db)
{
    addColumnUnlessListed(db, "PRAGMA table_info(categories);", "tax_form",
        "ALTER TABLE categories ADD COLUMN tax_form TEXT NOT NULL DEFAULT '';");
}

void step16(Database& db)
{
    addColumnUnlessListed(db, "PRAGMA table_info(budget_items);", "cost_type",
        "ALTER TABLE budget_items ADD COLUMN cost_type TEXT NOT NULL DEFAULT '';");
}

struct Step {
    int version;
    void (*columns)(Database&); // conditional column additions, run first; may be null
    const char* script; // may be null
};

const Step steps[] = {
    {1, nullptr, step1},
    {2, nullptr, step2},
    {3, nullptr, step3},
    {4, step4, nullptr},
    {5, step5Columns, step5},
    {6, nullptr, step6},
    {7, nullptr, step7},
    {8, nullptr, step8},
    {9, nullptr, step9},
    {10, nullptr, step10},
    {11, nullptr, step11},
    {12, nullptr, step12},
    {13, nullptr, step13},
    {14, nullptr, step14},
    {15, nullptr, nullptr},
    {16, step16, nullptr},
};

static_assert(std::size(steps) == Migrations::currentVersion);

} // namespace

namespace Migrations {

namespace {

bool holdsNothing(Database& db)
{
    const QList<qint64> objects = db.query<qint64>(QStringLiteral("SELECT count(*) FROM sqlite_master;"), {},
        [](const Database::Row& row) { return row.int64(0); });
    return db.userVersion() == 0 && !objects.isEmpty() && objects.first() == 0;
}

QStringList tablesOf(Database& db)
{
    return db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"), {},
        [](const Database::Row& row) { return row.text(0); });
}

QStringList columnsOf(Database& db, const QString& table)
{
    return db.query(QStringLiteral("SELECT name FROM pragma_table_info(?);"), {table},
        [](const Database::Row& row) { return row.text(0); });
}

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

// What a file of schema `version` lacks of the tables and columns every file of that version has.
QStringList lackingParts(Database& db, int version)
{
    Database expected(QStringLiteral(":memory:"));
    upgradeTo(expected, version);
    const QStringList tables = tablesOf(db);
    QStringList lacking;
    for (const QString& table : tablesOf(expected)) {
        if (!tables.contains(table)) {
            lacking << QStringLiteral("the table ") + quoted(table);
            continue;
        }
        const QStringList columns = columnsOf(db, table);
        for (const QString& column : columnsOf(expected, table)) {
            if (!columns.contains(column))
                lacking << QStringLiteral("the column ") + quoted(column) + QStringLiteral(" of ") + quoted(table);
        }
    }
    return lacking;
}

// A file that carries a schema version has every table and column the steps up to that version
// made. One that lacks any of them was damaged outside the program: the base script would write
// an empty table of the first release's shape into it, which the steps already counted as done
// would never bring up to date, and the book would open without its transactions. It is refused
// before anything is written. A file of an earlier version still gets the tables of the later
// steps, as the steps make them.
void refuseDamaged(Database& db, qint64 fileVersion)
{
    if (fileVersion < 1)
        return;
    QStringList lacking = lackingParts(db, int(fileVersion));
    if (lacking.isEmpty())
        return;
    constexpr qsizetype mostNamed = 3;
    if (lacking.size() > mostNamed) {
        const qsizetype more = lacking.size() - mostNamed;
        lacking = lacking.mid(0, mostNamed);
        lacking << QStringLiteral("%1 more").arg(more);
    }
    throw Database::Error(QStringLiteral("This data file is damaged, so Vesmor can't open it: it lacks ")
        + lacking.join(QStringLiteral(", "))
        + QStringLiteral(". Nothing in it was changed. Its backups can be opened with File > Restore From "
                         "Backup…"));
}

void runStep(Database& db, const Step& step)
{
    if (step.columns)
        step.columns(db);
    if (step.script)
        db.exec(QString::fromUtf8(step.script));
    db.exec(QStringLiteral("PRAGMA user_version = %1;").arg(step.version));
}

} // namespace

void upgradeTo(Database& db, int version)
{
    // A later release may have changed what the tables mean; even the base script would write
    // into such a file, so it is refused before anything runs.
    if (db.userVersion() > currentVersion)
        throw Database::Error(QStringLiteral("This file was made by a newer version of Vesmor, so this "
                                             "version can't open it. Nothing in it was changed."));
    // A new file gets its whole schema in one transaction: one wait for the disk instead of
    // one per step (the first start would take seconds on a busy disk), and a failure leaves
    // it empty, to be built again next time.
    if (holdsNothing(db)) {
        Database::Transaction transaction(db);
        db.exec(QString::fromUtf8(baseScript));
        for (const Step& step : steps) {
            if (step.version <= version)
                runStep(db, step);
        }
        transaction.commit();
        return;
    }
    refuseDamaged(db, db.userVersion());
    {
        Database::Transaction transaction(db);
        db.exec(QString::fromUtf8(baseScript));
        transaction.commit();
    }
    const qint64 fileVersion = db.userVersion();
    // Each step commits together with its version number: a step that fails leaves the file
    // exactly as the previous step left it, and the next migration starts again with that step.
    for (const Step& step : steps) {
        if (step.version <= fileVersion || step.version > version)
            continue;
        Database::Transaction transaction(db);
        runStep(db, step);
        transaction.commit();
    }
}

} // namespace Migrations

void Database::migrate()
{
    Migrations::upgradeTo(*this, Migrations::currentVersion);
    if (applicationId() != Migrations::applicationId)
        exec(QStringLiteral("PRAGMA application_id = %1;").arg(Migrations::applicationId));
}

} // namespace vesmor
