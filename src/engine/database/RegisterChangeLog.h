#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vesmor {

class Database;

// Where the data of a connection stood when a register read its rows: the connection, the
// commits of other connections, the schema and the last entry of the register's change log.
struct RegisterChangeMark {
    quint64 connection = 0;
    qint64 othersCommits = -1;
    qint64 schemaVersion = -1;
    qint64 lastEntry = 0;

    bool operator==(const RegisterChangeMark&) const = default;
};

// The changes made since a mark: every transaction written, removed or whose split lines
// changed; those of them that came, went or changed their amount, day, account or id; for
// each account whose running balances may have moved, the earliest day from which they may
// differ; and the accounts renamed with nothing else changed that a sum reads of them, so that
// what shows their names reads them again while sums stay as they are.
struct RegisterChanges {
    QSet<qint64> txnIDs;
    QSet<qint64> movedIDs;
    QHash<qint64, QString> firstDayByAccount;
    QSet<qint64> renamedAccounts;
};

// Temporary triggers on a connection log every change of the transactions and their split
// lines, so that a register shown before a small change can bring its rows up to date instead of
// reading them all again. They belong to the connection alone and never reach the file.
//
// Puts the log on the connection when it lacks it and gives the mark of now; nothing inside an
// open transaction (what is read there may still be rolled back) or after a failure.
std::optional<RegisterChangeMark> registerChangeMark(Database& db);

// The changes since `mark`, or nothing when the log cannot tell them row by row: another
// connection committed, the schema changed, the connection is another one, the log was started
// or trimmed since, an account was removed or its id, kind or exclusion from reports changed, or
// more than `limit` transactions changed.
std::optional<RegisterChanges> registerChangesSince(
    Database& db, const RegisterChangeMark& mark, qsizetype limit);

} // namespace vesmor
