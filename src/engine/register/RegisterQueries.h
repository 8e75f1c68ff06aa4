#pragma once

#include "core/AccountKind.h"
#include "core/Models.h"
#include "database/DbValue.h"
#include "reports/ReportFilters.h"
#include "schedule/Schedule.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vesmor {

class AppStore;

// What the register asks for: one account, or the accounts of some kinds (every account when
// `kinds` is nothing; an empty list selects none), inclusive day bounds, the type
// and status filters and the words typed into the search field.
struct RegisterQuery {
    std::optional<qint64> accountID = {};
    QString search = {};
    std::optional<QStringList> kinds = {};
    std::optional<QString> from = {};
    std::optional<QString> to = {};
    TxnTypeFilter type = TxnTypeFilter::any;
    StatusFilter status = StatusFilter::any;
    // The one-account register's running balance by transaction id, so that a search word can
    // match it; empty for the all-accounts register.
    QHash<qint64, qint64> balances = {};
    // Narrowings for bringing loaded rows up to date: only these transactions, only the rows
    // older (by day, then id) than a row, and at most this many rows.
    std::optional<QList<qint64>> ids = {};
    std::optional<std::pair<QString, qint64>> olderThan = {};
    std::optional<int> limit = {};
};

// The most a register shows: the newest rows win.
constexpr int kRegisterRowLimit = 100000;

// The statement of a register query and its arguments, in the column order of `Txn`.
struct RegisterStatement {
    QString sql;
    QList<DbValue> args;
};
// The arguments of `olderThan` come last (day, day, id), so that a statement built once can be
// run on from another row by changing just those.
RegisterStatement registerStatement(const RegisterQuery& query);

// One transaction, or nothing (also without an open file or when the look-up fails).
std::optional<Txn> transaction(const AppStore& store, qint64 id);

// The register's rows, newest day first and, within a day, the later entry first. Every search
// word must match the row somewhere. A failing query sets the error message and gives nothing.
QList<Txn> transactions(AppStore& store, const RegisterQuery& query);

// The scheduled occurrences a register shows after its stored rows, and the occurrence behind
// each of their row ids.
struct OccurrenceRows {
    QList<Txn> txns;
    QHash<qint64, GhostRef> ghosts;
};

// The occurrences of the query's one account up to `lookaheadDays` ahead, within its day bounds
// and its payments or deposits filter. None for the all-accounts register, while a search, a
// status filter or the Transfers filter narrows the list, or when `otherFilter` says a category
// filter or a reconciliation does: those rows would be a guess.
OccurrenceRows registerOccurrences(
    const AppStore& store, const RegisterQuery& query, int lookaheadDays, bool otherFilter = false);

// Opens an account with its opening amount (a valuation for an investing kind, a reconciled
// "Opening Balance" transaction otherwise) in one transaction, then reloads. Refuses an empty
// name or one another account already has (compared without regard to case and surrounding
// blanks, since transfers find accounts by name). Gives the new id, or nothing after an error.
std::optional<qint64> addAccount(AppStore& store, const QString& name, AccountKind kind, qint64 openingCents);

// Why addAccount would refuse the name (empty, or taken by another account), or nothing when it
// is acceptable; lets a sheet say so next to the field instead of closing on an error.
std::optional<QString> newAccountNameProblem(const AppStore& store, const QString& name);

// Records an account's value on a day, then reloads.
bool addValuation(AppStore& store, qint64 accountID, const QString& date, qint64 cents);

// --- reconciling an account against a statement

// The sum of the account's reconciled rows; 0 when it has none or the look-up fails.
qint64 reconciledBalance(const AppStore& store, qint64 accountID);

// The account's rows up to `through` that are not reconciled yet, oldest first.
QList<Txn> unreconciled(const AppStore& store, qint64 accountID, const QString& through);
// The same, among the transactions `ids` only, in no order; nothing when the look-up fails.
std::optional<QList<Txn>> unreconciledAmong(
    const AppStore& store, qint64 accountID, const QString& through, const QSet<qint64>& ids);

// Marks rows cleared or not cleared in one transaction; reconciled rows keep their mark. It does
// not reload: callers raise the revision themselves. False when nothing was changed for an error.
bool setCleared(AppStore& store, const QList<qint64>& txnIDs, bool cleared);
// A tick of one row's Clr box: cleared when it was not, not cleared when it was, as the file has it
// when the tick is written, so that a second tick made before the first is through turns it back.
// Its commit is made beside the window, and the revision raised once it is through, stored or not,
// as after every tick (at once when the write failed).
void toggleClearedBeside(AppStore& store, qint64 txnID);

// Ends a reconciliation in one transaction: books a non-zero adjustment as a cleared
// "Reconcile adjustment" on the statement day, reconciles every cleared row up to that day and
// records the statement; then reloads.
bool finishReconciliation(AppStore& store, qint64 accountID, const QString& statementDate, qint64 endingCents,
    qint64 adjustmentCents);

struct LastReconciliation {
    QString date; // the statement's day
    qint64 cents = 0; // the statement's ending balance

    bool operator==(const LastReconciliation&) const = default;
};

// The account's latest statement (on equal days the one finished last), or nothing.
std::optional<LastReconciliation> lastReconciliation(const AppStore& store, qint64 accountID);

} // namespace vesmor
