#include "database/RegisterChangeLog.h"

#include "database/ConnectionSerial.h"
#include "database/Database.h"
#include "database/TriggerLog.h"

#include <algorithm>

namespace vesmor {

namespace {

// One entry per row of a change: the transaction, and for a change that can move running
// balances (a row that comes or goes, a new amount, day, account or id) its account and day,
// before and after. An entry with an account and no transaction stands for an account renamed and
// nothing else a figure reads changed; one with neither for a change that no memory can follow
// row by row: an account removed, its id, kind or exclusion from reports changed (what the kept
// sums read of the accounts), or a trimmed log. A write of an account that changes none of those
// columns (its description, notes, credit limit, its hiding from lists, or nothing at all) leaves
// no entry: nothing that follows the log reads them (a memory that comes to read one names it in
// the first account trigger). An account added has no transactions yet, and the foreign keys let
// none name it before. Recursive triggers make the rows that INSERT OR REPLACE removes fire the
// delete trigger too.
const char* const logScript = R"SQL(
PRAGMA recursive_triggers = ON;
CREATE TEMP TABLE IF NOT EXISTS vesmor_register_log (txn_id INTEGER, account_id INTEGER, date TEXT);
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_insert AFTER INSERT ON main.transactions BEGIN
    INSERT INTO vesmor_register_log VALUES (NEW.id, NEW.account_id, NEW.date);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_delete AFTER DELETE ON main.transactions BEGIN
    INSERT INTO vesmor_register_log VALUES (OLD.id, OLD.account_id, OLD.date);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_update AFTER UPDATE ON main.transactions BEGIN
    INSERT INTO vesmor_register_log
        SELECT OLD.id, OLD.account_id, OLD.date WHERE OLD.id IS NOT NEW.id OR OLD.account_id IS NOT NEW.account_id
            OR OLD.date IS NOT NEW.date OR OLD.amount_cents IS NOT NEW.amount_cents
        UNION ALL SELECT NEW.id, NEW.account_id, NEW.date WHERE OLD.id IS NOT NEW.id
            OR OLD.account_id IS NOT NEW.account_id OR OLD.date IS NOT NEW.date
            OR OLD.amount_cents IS NOT NEW.amount_cents
        UNION ALL SELECT NEW.id, NULL, NULL WHERE OLD.id IS NEW.id AND OLD.account_id IS NEW.account_id
            AND OLD.date IS NEW.date AND OLD.amount_cents IS NEW.amount_cents;
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_split_insert AFTER INSERT ON main.splits BEGIN
    INSERT INTO vesmor_register_log VALUES (NEW.txn_id, NULL, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_split_delete AFTER DELETE ON main.splits BEGIN
    INSERT INTO vesmor_register_log VALUES (OLD.txn_id, NULL, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_split_update AFTER UPDATE ON main.splits BEGIN
    INSERT INTO vesmor_register_log VALUES (OLD.txn_id, NULL, NULL), (NEW.txn_id, NULL, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_account_update AFTER UPDATE ON main.accounts
WHEN OLD.id IS NOT NEW.id OR OLD.kind IS NOT NEW.kind OR OLD.hide_reports IS NOT NEW.hide_reports BEGIN
    INSERT INTO vesmor_register_log VALUES (NULL, NULL, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_account_rename AFTER UPDATE OF name ON main.accounts
WHEN OLD.name IS NOT NEW.name AND OLD.id IS NEW.id AND OLD.kind IS NEW.kind
    AND OLD.hide_reports IS NEW.hide_reports BEGIN
    INSERT INTO vesmor_register_log VALUES (NULL, NEW.id, NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS vesmor_register_account_delete AFTER DELETE ON main.accounts BEGIN
    INSERT INTO vesmor_register_log VALUES (NULL, NULL, NULL);
END;
)SQL";

const TriggerLog& changeLog()
{
    static const TriggerLog log(logScript);
    return log;
}

// Past this many entries the log is emptied but for an entry that tells every register marked
// before it to read all its rows again: a bulk change is cheaper to read than to follow.
constexpr qint64 trimAfter = 20000;

qint64 scalar(Database& db, const QString& sql)
{
    return db.query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); }).value(0);
}

qint64 lastEntry(Database& db)
{
    return scalar(db, QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM temp.vesmor_register_log"));
}

// The entries before the last are dropped, so that the numbering goes on after it.
void trim(Database& db)
{
    const qint64 first
        = scalar(db, QStringLiteral("SELECT COALESCE(MIN(rowid), 0) FROM temp.vesmor_register_log"));
    if (lastEntry(db) - first < trimAfter)
        return;
    db.exec(QStringLiteral(
        "DELETE FROM temp.vesmor_register_log WHERE rowid < (SELECT MAX(rowid) FROM temp.vesmor_register_log);"
        "INSERT INTO temp.vesmor_register_log VALUES (NULL, NULL, NULL);"));
}

// ASCII orders the same as UTF-16 code units, as QString compares, and as UTF-8 bytes, as SQLite
// compares.
bool isPlainText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

std::optional<RegisterChangeMark> markOf(Database& db)
{
    RegisterChangeMark mark;
    mark.connection = connectionSerial(db);
    if (mark.connection == 0)
        return std::nullopt;
    const DataCounters counters = dataCounters(db);
    mark.othersCommits = counters.othersCommits;
    mark.schemaVersion = counters.schemaVersion;
    mark.lastEntry = lastEntry(db);
    return mark;
}

} // namespace

std::optional<RegisterChangeMark> registerChangeMark(Database& db)
{
    if (!TriggerLog::usable(db))
        return std::nullopt;
    try {
        changeLog().place(db);
        trim(db);
        return markOf(db);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::optional<RegisterChanges> registerChangesSince(Database& db, const RegisterChangeMark& mark, qsizetype limit)
{
    if (!TriggerLog::usable(db))
        return std::nullopt;
    try {
        if (!changeLog().inPlace(db))
            return std::nullopt;
        const std::optional<RegisterChangeMark> now = markOf(db);
        if (!now || now->connection != mark.connection || now->othersCommits != mark.othersCommits
            || now->schemaVersion != mark.schemaVersion || now->lastEntry < mark.lastEntry)
            return std::nullopt;
        RegisterChanges changes;
        Database::Statement entries = db.prepare(QStringLiteral(
            "SELECT txn_id, account_id, date FROM temp.vesmor_register_log WHERE rowid > ? ORDER BY rowid"));
        entries.bind({mark.lastEntry});
        while (entries.step()) {
            const Database::Row row = entries.row();
            if (row.type(0) != DbValue::Type::integer) {
                if (row.type(1) != DbValue::Type::integer)
                    return std::nullopt;
                changes.renamedAccounts.insert(row.int64(1));
                continue;
            }
            changes.txnIDs.insert(row.int64(0));
            if (changes.txnIDs.size() > limit)
                return std::nullopt;
            if (row.isNull(1))
                continue;
            // The days are compared here and in the statements that read the balances again.
            if (row.type(1) != DbValue::Type::integer || row.type(2) != DbValue::Type::text)
                return std::nullopt;
            const QString day = row.text(2);
            if (!isPlainText(day))
                return std::nullopt;
            changes.movedIDs.insert(row.int64(0));
            const auto first = changes.firstDayByAccount.find(row.int64(1));
            if (first == changes.firstDayByAccount.end())
                changes.firstDayByAccount.insert(row.int64(1), day);
            else if (day < *first)
                *first = day;
        }
        return changes;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

} // namespace vesmor
