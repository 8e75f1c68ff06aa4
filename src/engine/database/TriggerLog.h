#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vesmor {

class Database;

// A log that temporary triggers keep of the changes made through one connection, so that what
// was read before a small change can be brought up to date instead of read again. Temporary
// tables and triggers belong to the connection alone, never reach the file, and see only changes
// made through it; what they cannot see (another connection's commits, a change of the schema) is
// told by the connection's counters.
class TriggerLog {
public:
    // `script` creates the log's tables and triggers, each with CREATE TEMP TABLE or TRIGGER
    // IF NOT EXISTS and its name; the log is in place while all of them are.
    explicit TriggerLog(const char* script);

    // Whether the connection can keep a log now: it is open and outside a transaction, inside
    // which what is read, and logged, may still be rolled back.
    static bool usable(Database& db);

    bool inPlace(Database& db) const;

    // Puts the log on the connection when it lacks any part of it; true when it did, so that
    // nothing remembered from before can be brought up to date from it. Throws Database errors.
    bool place(Database& db) const;

private:
    QString script_;
    QString countQuery_;
    QStringList objects_;
};

// The counters of a connection that tell the changes no trigger sees.
struct DataCounters {
    qint64 othersCommits = -1; // PRAGMA data_version
    qint64 schemaVersion = -1;

    bool operator==(const DataCounters&) const = default;
};
DataCounters dataCounters(Database& db);

} // namespace vesmor
