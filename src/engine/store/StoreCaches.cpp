#include "store/StoreCaches.h"

#include "core/AccountKind.h"
#include "core/FreeBeside.h"
#include "core/Utf8Text.h"
#include "database/Database.h"
#include "database/ScopedSqlFunction.h"
#include "database/TriggerLog.h"

#include <sqlite3.h>

#include <limits>

namespace vesmor {

namespace {

// The change log: three temporary tables and five temporary triggers on the store's connection.
// Temporary objects belong to the connection alone, never reach the file, and see only changes
// made through it. Recursive triggers make the rows that INSERT OR REPLACE removes fire the
// delete trigger too; foreign-key cascades and DELETE without WHERE fire it anyway.
//
// The payee and category logs hold one row per change: sign 1 a row that came, -1 a row that
// went, 0 a row that kept its id and value and moved from `date` to `new_date`.
const char* const logScript = R"SQL(
PRAGMA recursive_triggers = ON;
CREATE TEMP TABLE IF NOT EXISTS vesmor_reload_deltas (
    account_id INTEGER, date TEXT, amount_cents INTEGER, sign INTEGER NOT NULL);
CREATE TEMP TABLE IF NOT EXISTS vesmor_reload_payees (
    id INTEGER, date TEXT, value TEXT, sign INTEGER NOT NULL, new_date TEXT);
CREATE TEMP TABLE IF NOT EXISTS vesmor_reload_categories (
    id INTEGER, date TEXT, value TEXT, sign INTEGER NOT NULL, new_date TEXT);
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_reload_insert AFTER INSERT ON main.transactions BEGIN
    INSERT INTO vesmor_reload_deltas VALUES (NEW.account_id, NEW.date, NEW.amount_cents, 1);
    INSERT INTO vesmor_reload_payees VALUES (NEW.id, NEW.date, NEW.payee, 1, NULL);
    INSERT INTO vesmor_reload_categories VALUES (NEW.id, NEW.date, NEW.category, 1, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_reload_delete AFTER DELETE ON main.transactions BEGIN
    INSERT INTO vesmor_reload_deltas VALUES (OLD.account_id, OLD.date, OLD.amount_cents, -1);
    INSERT INTO vesmor_reload_payees VALUES (OLD.id, OLD.date, OLD.payee, -1, NULL);
    INSERT INTO vesmor_reload_categories VALUES (OLD.id, OLD.date, OLD.category, -1, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_reload_amount AFTER UPDATE OF account_id, date, amount_cents
ON main.transactions
WHEN OLD.account_id IS NOT NEW.account_id OR OLD.date IS NOT NEW.date OR OLD.amount_cents IS NOT NEW.amount_cents
BEGIN
    INSERT INTO vesmor_reload_deltas VALUES (OLD.account_id, OLD.date, OLD.amount_cents, -1),
        (NEW.account_id, NEW.date, NEW.amount_cents, 1);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_reload_payee AFTER UPDATE OF id, date, payee ON main.transactions
WHEN OLD.id IS NOT NEW.id OR OLD.date IS NOT NEW.date OR OLD.payee IS NOT NEW.payee
BEGIN
    INSERT INTO vesmor_reload_payees SELECT OLD.id, OLD.date, OLD.payee, 0, NEW.date
        WHERE OLD.id IS NEW.id AND OLD.payee IS NEW.payee;
    INSERT INTO vesmor_reload_payees SELECT OLD.id, OLD.date, OLD.payee, -1, NULL
        WHERE OLD.id IS NOT NEW.id OR OLD.payee IS NOT NEW.payee;
    INSERT INTO vesmor_reload_payees SELECT NEW.id, NEW.date, NEW.payee, 1, NULL
        WHERE OLD.id IS NOT NEW.id OR OLD.payee IS NOT NEW.payee;
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_reload_category AFTER UPDATE OF id, date, category ON main.transactions
WHEN OLD.id IS NOT NEW.id OR OLD.date IS NOT NEW.date OR OLD.category IS NOT NEW.category
BEGIN
    INSERT INTO vesmor_reload_categories SELECT OLD.id, OLD.date, OLD.category, 0, NEW.date
        WHERE OLD.id IS NEW.id AND OLD.category IS NEW.category;
    INSERT INTO vesmor_reload_categories SELECT OLD.id, OLD.date, OLD.category, -1, NULL
        WHERE OLD.id IS NOT NEW.id OR OLD.category IS NOT NEW.category;
    INSERT INTO vesmor_reload_categories SELECT NEW.id, NEW.date, NEW.category, 1, NULL
        WHERE OLD.id IS NOT NEW.id OR OLD.category IS NOT NEW.category;
END;
)SQL";

const TriggerLog& changeLog()
{
    static const TriggerLog log(logScript);
    return log;
}

// The ranks keep every different payee and category in memory; past this many values the
// statements' own sorts, which can spill to disk, are used instead.
constexpr qsizetype rankBudget = 250000;

qint64 scalar(Database& db, const QString& sql, const QList<DbValue>& args = {})
{
    return db.query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); }).value(0);
}

QList<Account> accountsAsWritten(Database& db, const QString& today)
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

// SQLite stops at the first partial sum beyond 64 bits, though the balance itself may fit:
// summed in 128 bits it is exact. One that does not fit is held at the nearest bound and the
// account named in `tooLarge`, so that the book still opens with every account and says why.
qint64 wideBalance(Database& db, const Account& account, const QString& today, QStringList& tooLarge)
{
    Database::Statement rows = db.prepare(
        QStringLiteral("SELECT amount_cents FROM transactions WHERE account_id = ? AND date <= ?"));
    rows.bind({account.id, today});
    __int128 sum = 0;
    while (rows.step())
        sum += rows.int64(0);
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    if (sum >= smallest && sum <= largest)
        return qint64(sum);
    tooLarge.append(account.name);
    return sum > largest ? largest : smallest;
}

// An account's balance as SQLite sums it, or summed wide when SQLite cannot.
qint64 balanceOf(Database& db, const Account& account, const QString& today, QStringList& tooLarge)
{
    try {
        return scalar(db,
            QStringLiteral("SELECT COALESCE((SELECT SUM(t.amount_cents) FROM transactions t\n"
                           "                   WHERE t.account_id = ? AND t.date <= ?), 0)"),
            {account.id, today});
    } catch (const Database::Error&) {
        return wideBalance(db, account, today, tooLarge);
    }
}

// The same list, order and valuations as accountsAsWritten, with the sums and counts of
// transactions left to the caller: column 3 is the valuation of a valuation account (NULL for the
// others), column 4 tells valuation accounts.
QString accountListQuery()
{
    return QStringLiteral(
        "SELECT a.id, a.name, a.kind,\n"
        "  CASE WHEN a.kind IN (%1)\n"
        "    THEN COALESCE((SELECT v.value_cents FROM valuations v WHERE v.account_id = a.id "
        "AND v.date <= ?\n"
        "                   ORDER BY v.date DESC, v.id DESC LIMIT 1), 0)\n"
        "  END,\n"
        "  a.kind IN (%1),\n"
        "  a.hide_lists\n"
        "FROM accounts a ORDER BY a.name COLLATE NOCASE")
        .arg(AccountKinds::valuationSQLList());
}

// The list of accountsAsWritten with each balance summed on its own: one account whose sum
// fails must not leave the book without any.
QList<Account> accountsSummedApart(Database& db, const QString& today, QStringList& tooLarge)
{
    struct Listed {
        Account account;
        bool valuation = false;
    };
    const QList<Listed> listed = db.query<Listed>(accountListQuery(), {today}, [](const Database::Row& row) {
        const bool valuation = row.int64(4) != 0;
        return Listed {Account {row.int64(0), row.text(1),
                           AccountKinds::fromRaw(row.text(2)).value_or(AccountKind::cash),
                           valuation ? row.int64(3) : 0, 0, row.int64(5) != 0},
            valuation};
    });
    QList<Account> accounts;
    for (Listed entry : listed) {
        Account& account = entry.account;
        account.txnCount = int(scalar(
            db, QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = ?"), {account.id}));
        if (!entry.valuation)
            account.balanceCents = balanceOf(db, account, today, tooLarge);
        accounts.append(account);
    }
    return accounts;
}

QStringList groupsAsWritten(Database& db, const char* column, int limit)
{
    const QString sql = QStringLiteral("SELECT %1 FROM transactions WHERE %1 <> ''\n"
                                       "GROUP BY %1 ORDER BY MAX(date) DESC, MAX(id) DESC LIMIT %2")
                            .arg(QLatin1String(column))
                            .arg(limit);
    return db.query<QString>(sql, {}, [](const Database::Row& row) { return row.text(0); });
}

QByteArrayView bytesOf(sqlite3_value* value)
{
    // The pointer comes first: asking for the length first could convert the value twice.
    const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
    return QByteArrayView(data, data ? sqlite3_value_bytes(value) : 0);
}

// One stored row into the ranks of one of its columns. The as-written statement leaves out NULL
// and '' by its WHERE; anything else that is not text cannot be ranked here.
void rankRow(GroupRanks& ranks, bool staleOnly, sqlite3_value* id, sqlite3_value* date, sqlite3_value* value)
{
    if (ranks.refused() || sqlite3_value_type(value) == SQLITE_NULL)
        return;
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        ranks.refuse();
        return;
    }
    const QByteArrayView key = bytesOf(value);
    if (key.isEmpty())
        return;
    if (sqlite3_value_type(date) != SQLITE_TEXT) {
        ranks.refuse();
        return;
    }
    const qint64 rowId = sqlite3_value_int64(id);
    const QByteArrayView day = bytesOf(date);
    QString* name = staleOnly ? ranks.addIfStale(rowId, day, key) : ranks.add(rowId, day, key);
    // The key has been copied by now; reading the value as UTF-8 may convert it in place.
    if (name)
        *name = decodeUtf8(QByteArrayView(
            reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value)));
}

} // namespace

// What one pass over the table reads; the parts not wanted are null.
struct StoreCaches::Reading {
    QHash<qint64, Figures>* figures = nullptr;
    GroupRanks* payees = nullptr;
    GroupRanks* categories = nullptr;
};

void StoreCaches::clear()
{
    counters_.reset();
    tooLarge_.clear();
    today_.clear();
    freeBeside(std::exchange(figures_, std::nullopt), std::exchange(categories_.ranks, std::nullopt),
        std::exchange(payees_.ranks, std::nullopt));
    for (Ranked* list : {&categories_, &payees_})
        list->names.reset();
}

void StoreCaches::begin(Database& db, const QString& today)
{
    logging_ = false;
    // Inside an open transaction what is read may still be rolled back, and the log with it:
    // such a reload neither uses nor keeps anything.
    if (!TriggerLog::usable(db))
        return;
    try {
        // The log goes in before anything is read, so that no change can fall between the two.
        if (changeLog().place(db))
            clear();
        const DataCounters now = dataCounters(db);
        if (counters_ != now)
            clear();
        counters_ = now;
        if (today_ != today) {
            figures_.reset();
            today_ = today;
        }
        logging_ = true;
    } catch (const UserError&) {
        clear();
    }
}

// SQLite sums integers exactly and fails with "integer overflow" when a partial sum leaves the
// 64-bit range. While the magnitudes add up to less than that, no partial sum in any order can
// leave it, so the sum kept here is the one SQLite would give; beyond that, or for an amount that
// is not an integer, SQLite is asked (see accounts()).
void StoreCaches::add(Figures& figures, bool counted, qint64 amount, bool integer, int sign)
{
    figures.count += sign;
    if (!counted || !figures.exact)
        return;
    if (!integer || amount == std::numeric_limits<qint64>::min()) {
        figures.exact = false;
        return;
    }
    const qint64 magnitude = amount < 0 ? -amount : amount;
    if (__builtin_add_overflow(figures.sum, sign * amount, &figures.sum)
        || __builtin_add_overflow(figures.absSum, sign * magnitude, &figures.absSum))
        figures.exact = false;
}

// Arguments: account_id, date <= today, amount_cents, id, date, payee, category.
void StoreCaches::foldRow(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* reading = static_cast<Reading*>(sqlite3_user_data(context));
    // A row whose account is not an integer never equals an account's id.
    if (reading->figures && sqlite3_value_type(values[0]) == SQLITE_INTEGER) {
        add((*reading->figures)[sqlite3_value_int64(values[0])], sqlite3_value_int(values[1]) != 0,
            sqlite3_value_int64(values[2]), sqlite3_value_type(values[2]) == SQLITE_INTEGER, 1);
    }
    if (reading->payees)
        rankRow(*reading->payees, false, values[3], values[4], values[5]);
    if (reading->categories)
        rankRow(*reading->categories, false, values[3], values[4], values[6]);
    sqlite3_result_null(context);
}

// Arguments: id, date, the ranked column.
void StoreCaches::foldStaleRow(sqlite3_context* context, int, sqlite3_value** values)
{
    rankRow(*static_cast<GroupRanks*>(sqlite3_user_data(context)), true, values[0], values[1], values[2]);
    sqlite3_result_null(context);
}

// Whatever is not known yet, from one pass over the table in its stored order, folded inside
// SQLite: far quicker than a sum per account through the (account_id, date) index, which fetches
// every row from wherever it lies in the file, or than sorting the table by payee.
void StoreCaches::readAll(Database& db, const QString& today, bool withFigures)
{
    Reading reading;
    QHash<qint64, Figures> figures;
    std::optional<GroupRanks> payees;
    std::optional<GroupRanks> categories;
    QStringList logs;
    if (withFigures && !figures_) {
        reading.figures = &figures;
        logs << QStringLiteral("vesmor_reload_deltas");
    }
    if (!payees_.ranks) {
        reading.payees = &payees.emplace(rankBudget);
        logs << QLatin1String(payees_.log);
    }
    if (!categories_.ranks) {
        reading.categories = &categories.emplace(rankBudget);
        logs << QLatin1String(categories_.log);
    }
    if (logs.isEmpty())
        return;
    for (const QString& log : std::as_const(logs))
        db.exec(QStringLiteral("DELETE FROM temp.%1;").arg(log));
    foldWholeTable(db, today, reading);
    if (reading.figures)
        figures_ = std::move(figures);
    if (payees) {
        payees_.ranks = std::move(payees);
        payees_.names.reset();
    }
    if (categories) {
        categories_.ranks = std::move(categories);
        categories_.names.reset();
    }
}

void StoreCaches::foldWholeTable(Database& db, const QString& today, Reading& reading)
{
    const ScopedSqlFunction fold(db, "vesmor_fold_rows", 7, &StoreCaches::foldRow, &reading);
    scalar(db,
        QStringLiteral("SELECT COUNT(vesmor_fold_rows(account_id, date <= ?, amount_cents, id, date, payee,"
                       " category)) FROM transactions"),
        {today});
}

std::shared_ptr<const WholeBookReading> StoreCaches::readWhole(Database& db, const QString& today)
{
    auto whole = std::make_shared<WholeBookReading>(
        WholeBookReading {today, {}, GroupRanks(rankBudget), GroupRanks(rankBudget)});
    Reading reading {&whole->figures, &whole->payees, &whole->categories};
    try {
        foldWholeTable(db, today, reading);
    } catch (const UserError&) {
        return nullptr;
    }
    return whole;
}

bool StoreCaches::takeOver(
    Database& db, const WholeBookReading& reading, qint64 ownChangesBefore, const QString& today)
{
    clear();
    try {
        // A change of this connection's since then is either in the reading as well as in the
        // log, or in the log alone: no way to tell which, so the book is read again.
        if (reading.today != today || ownChangesBefore < 0 || !TriggerLog::usable(db)
            || !changeLog().inPlace(db) || db.changeMark().ownChanges != ownChangesBefore)
            return false;
        // What the log holds was written before the reading began, which therefore has it.
        for (const Ranked* list : {&categories_, &payees_})
            db.exec(QStringLiteral("DELETE FROM temp.%1;").arg(QLatin1String(list->log)));
        db.exec(QStringLiteral("DELETE FROM temp.vesmor_reload_deltas;"));
        counters_ = dataCounters(db);
        today_ = today;
        figures_ = reading.figures;
        payees_.ranks = reading.payees;
        categories_.ranks = reading.categories;
        return true;
    } catch (const UserError&) {
        clear();
        return false;
    }
}

void StoreCaches::applyDeltas(Database& db, const QString& today)
{
    Database::Statement deltas = db.prepare(
        QStringLiteral("SELECT account_id, date <= ?, amount_cents, sign FROM temp.vesmor_reload_deltas\n"
                       "ORDER BY rowid"));
    deltas.bind({today});
    bool any = false;
    while (deltas.step()) {
        any = true;
        if (deltas.row().type(0) != DbValue::Type::integer)
            continue;
        add((*figures_)[deltas.int64(0)], deltas.int64(1) != 0, deltas.int64(2),
            deltas.row().type(2) == DbValue::Type::integer, deltas.int64(3) < 0 ? -1 : 1);
    }
    if (any)
        db.exec(QStringLiteral("DELETE FROM temp.vesmor_reload_deltas;"));
}

QList<Account> StoreCaches::plainAccounts(Database& db, const QString& today)
{
    try {
        return accountsAsWritten(db, today);
    } catch (const Database::Error&) {
        return accountsSummedApart(db, today, tooLarge_);
    }
}

QList<Account> StoreCaches::accounts(Database& db, const QString& today)
{
    tooLarge_.clear();
    if (!logging_)
        return plainAccounts(db, today);
    try {
        if (figures_)
            applyDeltas(db, today);
        else
            readAll(db, today, true);
        QList<qint64> inexact;
        QList<Account> accounts
            = db.query<Account>(accountListQuery(), {today}, [&](const Database::Row& row) {
                  const qint64 id = row.int64(0);
                  const Figures figures = figures_->value(id);
                  const bool valuation = row.int64(4) != 0;
                  if (!valuation && !figures.exact)
                      inexact.append(id);
                  return Account {id, row.text(1),
                      AccountKinds::fromRaw(row.text(2)).value_or(AccountKind::cash),
                      valuation ? row.int64(3) : figures.sum, int(figures.count), row.int64(5) != 0};
              });
        for (Account& account : accounts) {
            if (inexact.contains(account.id))
                account.balanceCents = balanceOf(db, account, today, tooLarge_);
        }
        return accounts;
    } catch (const UserError&) {
        // Whatever went wrong, the plain statement decides: its rows, or its error.
        clear();
        return plainAccounts(db, today);
    }
}

// The logged changes of one column since the last reload, into its ranks.
void StoreCaches::applyLog(Database& db, Ranked& list)
{
    GroupRanks& ranks = *list.ranks;
    Database::Statement changes
        = db.prepare(QStringLiteral("SELECT id, date, value, sign, new_date FROM temp.%1 ORDER BY rowid")
                         .arg(QLatin1String(list.log)));
    changes.bind({});
    bool any = false;
    while (changes.step() && !ranks.refused()) {
        any = true;
        const Database::Row row = changes.row();
        const int sign = int(row.int64(3));
        if (row.isNull(2))
            continue;
        if (row.type(2) != DbValue::Type::text || row.type(1) != DbValue::Type::text
            || (sign == 0 && row.type(4) != DbValue::Type::text)) {
            ranks.refuse();
            break;
        }
        const qint64 id = row.int64(0);
        const QByteArrayView value = row.bytes(2);
        if (sign > 0) {
            if (QString* name = ranks.add(id, row.bytes(1), value))
                *name = row.text(2);
        } else if (sign < 0) {
            ranks.remove(id, row.bytes(1), value);
        } else {
            ranks.move(id, row.bytes(1), row.bytes(4), value);
        }
    }
    if (!any)
        return;
    if (!ranks.refused() && !ranks.stale().isEmpty())
        readStale(db, list);
    db.exec(QStringLiteral("DELETE FROM temp.%1;").arg(QLatin1String(list.log)));
    list.names.reset();
}

namespace {

// How many of the latest rows, by day and by id, are looked through for a value's latest row
// before the whole table is.
constexpr int latestRowsLooked = 5000;

// Only a value that binds back as the very same text can be looked up by it.
bool bindsBack(const QByteArray& key)
{
    return !key.contains('\0') && QString::fromUtf8(key).toUtf8() == key;
}

// A value's latest day and highest id among the book's latest rows (the day's walk and the id's
// walk each stop early, through the date index and the table's own order). A value found there
// has them both there: any row of it among the latest has no later day, or no higher id, than its
// latest.
Database::Statement latestRowsOf(Database& db, QLatin1String column)
{
    return db.prepare(QStringLiteral(
        "SELECT (SELECT max(date) FROM (SELECT date, %1 FROM transactions ORDER BY date DESC, id DESC "
        "LIMIT %2) WHERE %1 = ?1),\n"
        "       (SELECT max(id) FROM (SELECT id, %1 FROM transactions ORDER BY id DESC LIMIT %2) WHERE %1 = "
        "?1)")
                          .arg(column)
                          .arg(latestRowsLooked));
}

// Sets a stale value's latest day and highest id from `latest` (latestRowsOf); false when either
// walk found none of its rows.
bool rankFromLatestRows(Database::Statement& latest, GroupRanks& ranks, const QByteArray& key)
{
    latest.bind({QString::fromUtf8(key)});
    if (!latest.step())
        return false;
    const Database::Row row = latest.row();
    if (row.isNull(0) || row.isNull(1) || row.type(0) != DbValue::Type::text)
        return false;
    return ranks.setLatest(key, row.bytes(0), row.int64(1));
}

} // namespace

// The values whose latest row went, ranked again from their rows (a value whose last row went has
// gone from the ranks already). Categories have an index, through which only their own rows are
// read. A payee's latest rows are nearly always among the book's latest, where they are found at
// once; only a payee not seen there needs a pass over the whole table, which has no index of
// payees.
void StoreCaches::readStale(Database& db, Ranked& list)
{
    GroupRanks& ranks = *list.ranks;
    const QLatin1String column(list.column);
    if (column != QLatin1String("category")) {
        Database::Statement latest = latestRowsOf(db, column);
        const QSet<QByteArray> stale = ranks.stale();
        for (const QByteArray& key : stale) {
            if (bindsBack(key))
                rankFromLatestRows(latest, ranks, key);
        }
        if (ranks.stale().isEmpty())
            return;
    }
    ranks.restartStale();
    const ScopedSqlFunction fold(db, "vesmor_fold_stale", 3, &StoreCaches::foldStaleRow, &ranks);
    bool byIndex = column == QLatin1String("category");
    for (const QByteArray& key : ranks.stale())
        byIndex = byIndex && bindsBack(key);
    if (byIndex) {
        Database::Statement rows = db.prepare(QStringLiteral(
            "SELECT COUNT(vesmor_fold_stale(id, date, category)) FROM transactions WHERE category = ?"));
        for (const QByteArray& key : ranks.stale()) {
            rows.bind({QString::fromUtf8(key)});
            rows.step();
        }
    } else {
        scalar(db,
            QStringLiteral("SELECT COUNT(vesmor_fold_stale(id, date, %1)) FROM transactions").arg(column));
    }
    ranks.clearStale();
}

QStringList StoreCaches::ranked(Database& db, Ranked& list)
{
    if (!logging_)
        return groupsAsWritten(db, list.column, list.limit);
    try {
        if (!list.ranks)
            readAll(db, today_, false);
        if (!list.ranks->refused())
            applyLog(db, list);
        if (list.ranks->refused()) {
            // Something here cannot be ranked; until the next fresh start the statement decides.
            db.exec(QStringLiteral("DELETE FROM temp.%1;").arg(QLatin1String(list.log)));
            return groupsAsWritten(db, list.column, list.limit);
        }
        if (!list.names)
            list.names = list.ranks->top(list.limit);
        return *list.names;
    } catch (const UserError&) {
        list.ranks.reset();
        list.names.reset();
        return groupsAsWritten(db, list.column, list.limit);
    }
}

QStringList StoreCaches::recentCategories(Database& db)
{
    return ranked(db, categories_);
}

QStringList StoreCaches::payeeNames(Database& db)
{
    return ranked(db, payees_);
}

} // namespace vesmor
