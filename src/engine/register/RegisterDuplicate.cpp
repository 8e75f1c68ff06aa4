/*
 * Drops rows that are not stored, asks once for all the others and hands them to
 * duplicateTransactions, then compares the number copied with the count taken before the question
 * to choose the status message, which stays untouched when nothing was copied.
 */
#include "register/RegisterDuplicate.h"

#include "editor/TransactionChanges.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

namespace vesmor {

QList<qint64> duplicateSeveral(AppStore& store, const QList<Txn>& rows)
{
    QList<Txn> stored;
    for (const Txn& row : rows) {
        // Scheduled occurrences stand in a register under negative ids and have no stored row to
        // copy.
        if (row.id >= 1)
            stored << row;
    }
    const qsizetype count = stored.size();
    if (count < 2)
        return {};

    store.prompts().activateApplication();
    const int answer = store.prompts().alert({QStringLiteral("Duplicate %1 transactions?").arg(count),
        QStringLiteral(
            "Each copy keeps the payee, category and amount of the original and is dated one month "
            "later. You can then change the dates or amounts of the copies."),
        {QStringLiteral("Duplicate"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::informational});
    // The answer is the position of the chosen button, so 0 is Duplicate.
    if (answer != 0)
        return {};

    const DuplicateResult result = duplicateTransactions(store, stored);
    // A copy that failed has already put its error up; the status says only what was done.
    if (result.copied == count)
        store.setStatusMessage(
            QStringLiteral("Duplicated %1 transactions, dated one month later.").arg(count));
    else if (result.copied > 0)
        store.setStatusMessage(QStringLiteral("Duplicated %1 of %2 transactions, dated one month later.")
                                   .arg(result.copied)
                                   .arg(count));
    return result.ids;
}

} // namespace vesmor
