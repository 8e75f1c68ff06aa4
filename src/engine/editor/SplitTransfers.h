#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class Database;

// A split line that transfers moves its money into the other account through a counterpart
// there: a plain row on the transaction's day with the line's negated amount, naming the
// transaction's account as its transfer. Like the two rows of a plain transfer, line and
// counterpart are linked by value, never by id, so files written before lines had
// counterparts, and those a replacing import brings with both sides, are read the same way.
//
// Rows alike in account, day, amount and transfer are one pool that the plain transfers and the
// split lines on the other side draw from in a fixed order: plain transfers first (their own
// lookup takes the lowest id), then the lines, by transaction and line. However identical rows
// are shared out, each claimant gets a row of its own, so no row is counted for two lines and
// the balances of both accounts agree.

struct SplitCounterpart {
    qint64 splitID = 0;
    QString transfer; // the other account's name
    qint64 rowID = 0; // the counterpart row in it
};

// The transaction's split line that a plain transfer row answers.
struct SplitOwner {
    qint64 txnID = 0;
    qint64 splitID = 0;
    qint64 lineCents = 0;
};

// The counterparts that exist for the stored transaction's transfer lines, in line order. A line
// of no amount, naming no existing account or the transaction's own, has none. Throws
// Database::Error.
QList<SplitCounterpart> findSplitCounterparts(Database& db, qint64 txnID);

// The split line whose counterpart the stored row is; nothing when the row is no counterpart
// (also when it is a plain transfer's partner). Throws Database::Error.
std::optional<SplitOwner> findSplitOwner(Database& db, qint64 rowID);

// Whether a split line of the stored transaction transfers to the account. Throws
// Database::Error.
bool splitTransfersTo(Database& db, qint64 txnID, const QString& account);

// Writes the counterparts of a transaction's transfer lines as just stored, taking the rows of
// `before` (what the transaction's lines had until this save) for lines to the same account
// before making new ones, and deleting those left over. Throws UserError.
void writeSplitCounterparts(Database& db, qint64 txnID, const QString& payee, const QString& memo,
    const QList<SplitCounterpart>& before);

// The counterpart of `owner` was edited to `rowCents` on `day`: the line takes the negated
// amount, the transaction's total follows it, and the transaction with its other counterparts
// (`ownerCounterparts`, as found before the edit) moves to the day. Throws UserError.
void followEditedCounterpart(Database& db, const SplitOwner& owner,
    const QList<SplitCounterpart>& ownerCounterparts, qint64 editedRow, const QString& day, qint64 rowCents);

// The counterpart of `owner` is gone or no longer transfers to its account: the line leaves its
// transaction, whose total follows; a transaction left without lines goes as well. Throws
// Database::Error.
void dropSplitLine(Database& db, const SplitOwner& owner);

} // namespace vesmor
