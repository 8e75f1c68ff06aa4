#pragma once

#include "core/Models.h"

#include <QList>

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
