#pragma once

#include "core/Models.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// Deletes the rows with their transfer partners and the counterparts of their split lines (and,
// through the schema, their split lines and attachments) in one database transaction, then
// reloads. A deleted counterpart takes its line out of its split transaction. On failure nothing
// is deleted.
void deleteTransactions(AppStore& store, const QList<qint64>& ids);

// How many entries in other accounts deleting the rows removes or changes: transfer partners and
// split line counterparts, each id counted; for a delete confirmation.
int counterpartCount(AppStore& store, const QList<qint64>& ids);

// A row that is the counterpart of a split line in another account: deleting it takes the line
// out of that split, whose total follows.
struct OwningSplit {
    QString account; // the split's account
    qint64 totalBefore = 0;
    qint64 totalAfter = 0;
};

// The split whose line the stored row answers; nothing for any other row or when it cannot be
// read. For a delete confirmation.
std::optional<OwningSplit> owningSplit(AppStore& store, qint64 id);

struct DuplicateResult {
    // Every row created, copies and the partners of copied transfers, in ascending order.
    QList<qint64> ids;
    // How many of the given rows now have a copy. Both halves of one transfer share one copied
    // transfer, so each counts. Less than the number given when a save failed.
    int copied = 0;
};

// Saves a copy of each row dated one calendar month later (clamped to the month's last day),
// uncleared and without check number or attachment, each in its own database transaction; a
// failing copy leaves the others and sets the error message. Reloads once at the end.
DuplicateResult duplicateTransactions(AppStore& store, const QList<Txn>& rows);

// Sets the cleared mark ("", "*" or "X") of every row in one database transaction and reloads.
// Partners keep their own mark.
void setStatus(AppStore& store, const QList<qint64>& txnIDs, const QString& status);

} // namespace vesmor
