/*
 * Puts a script of temporary tables and triggers on a connection and tells whether it is there.
 * The constructor takes the object names out of the script and builds one counting query from
 * them; inPlace runs that query and place runs the script when it falls short. The data counters
 * are read apart from the log.
 */
#include "database/TriggerLog.h"

#include "database/Database.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace vesmor {

namespace {

qint64 count(Database& db, const QString& sql, const QList<DbValue>& args = {})
{
    return db.query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); }).value(0);
}

} // namespace

TriggerLog::TriggerLog(const char* script)
    : script_(QString::fromUtf8(script))
{
    // Read from the script itself, the names cannot drift from what it creates.
    static const QRegularExpression created(
        QStringLiteral("CREATE TEMP (TABLE|TRIGGER) IF NOT EXISTS (\\w+)"));
    for (const QRegularExpressionMatch& match : created.globalMatch(script_))
        objects_.append(match.captured(2));
    QStringList marks;
    for (qsizetype i = 0; i < objects_.size(); ++i)
        marks.append(QStringLiteral("?"));
    countQuery_ = QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type IN ('table', 'trigger') "
                                 "AND name IN (%1)")
                      .arg(marks.join(QStringLiteral(", ")));
}

bool TriggerLog::usable(Database& db)
{
    // SQLite's autocommit flag is 0 from BEGIN until the transaction ends.
    return db.handle() && sqlite3_get_autocommit(db.handle()) != 0;
}

bool TriggerLog::inPlace(Database& db) const
{
    QList<DbValue> names;
    for (const QString& name : objects_)
        names.append(name);
    // With three names and two found the log counts as missing; IF NOT EXISTS then lets place add
    // only the third.
    return count(db, countQuery_, names) == objects_.size();
}

bool TriggerLog::place(Database& db) const
{
    if (inPlace(db))
        return false;
    db.exec(script_);
    return true;
}

DataCounters dataCounters(Database& db)
{
    return {
        count(db, QStringLiteral("PRAGMA data_version")), count(db, QStringLiteral("PRAGMA schema_version"))};
}

} // namespace vesmor
