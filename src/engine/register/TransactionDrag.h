#pragma once

#include "core/Models.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// What a dragged register row carries: the stored transactions to move. On the wire it is the
// JSON object {"ids":[12,15,40]}, written compactly.
struct TxnDragPayload {
    QList<qint64> ids;

    bool operator==(const TxnDragPayload&) const = default;

    QByteArray encode() const;
    // Nothing unless the text is a JSON object whose "ids" is an array of integers that fit in
    // 64 bits; no partial list is ever made of a damaged payload.
    static std::optional<TxnDragPayload> decode(const QByteArray& json);
};

// A move that waits for the user's confirmation because reconciled rows are among it.
struct PendingMove {
    QUuid id;
    QList<qint64> ids;
    Account account;
    QString message;
};

// What a move would do. Rows already in the target and ids without a stored row count nowhere.
struct MoveInfo {
    int movable = 0;
    int reconciled = 0; // movable rows marked "X"
    int skipped = 0; // transfers to the target itself, which cannot move into it

    bool operator==(const MoveInfo&) const = default;
};

// Reads only and reports nothing; an id that cannot be read is left out of the counts.
MoveInfo moveInfo(AppStore& store, const QList<qint64>& ids, qint64 targetID);

// Moves the rows to the target account in one database transaction, repointing the partners
// of moved transfers and the counterparts of their split lines at it (a moved counterpart points
// its line at the new account), reloads and reports in the status message. A transaction with a
// split line to the target is skipped like a transfer to it. On failure nothing has
// moved and only the error is reported. Does nothing when the target is not an account.
void moveTransactions(AppStore& store, const QList<qint64>& ids, qint64 targetID);

// The confirmation to show before moving reconciled rows.
PendingMove pendingMove(const QList<qint64>& ids, const Account& target, int reconciled);

// Dropping transactions on an account: refuses with a notice when nothing can move, moves at
// once when no reconciled row is among them, else asks first. True when the drop is accepted.
bool dropTransactions(AppStore& store, const QList<qint64>& ids, qint64 targetID);

} // namespace vesmor
