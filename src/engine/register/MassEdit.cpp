/*
 * Applies one set of field changes to many transactions. Each one is turned into a draft, changed
 * there and saved on its own, so a refusal or failure in the middle leaves the earlier saves in
 * place. The store is reloaded after the loop, once for the whole batch.
 */
#include "register/MassEdit.h"

#include "core/Blanks.h"
#include "editor/TransactionEditing.h"
#include "editor/TxnDraft.h"
#include "store/AppStore.h"

#include <QStringList>

namespace vesmor {

namespace {

QString taggedWith(const QString& existing, const QString& tag, bool add)
{
    // When replacing, an empty tag is a real value and clears the existing ones.
    if (!add || existing.isEmpty())
        return tag;
    // Adding nothing, or a tag the transaction has already (case ignored), keeps its tags.
    if (tag.isEmpty())
        return existing;
    QStringList pieces;
    // Pieces are compared trimmed and in lower case: adding "Work" to "Trip, work" changes
    // nothing, while adding "Home" gives "Trip, work, Home".
    for (const QString& piece : existing.split(QLatin1Char(','), Qt::SkipEmptyParts))
        pieces << Blanks::trimmed(piece).toLower();
    if (pieces.contains(tag.toLower()))
        return existing;
    return existing + QStringLiteral(", ") + tag;
}

} // namespace

MassEditResult applyMassEdit(AppStore& store, const QList<Txn>& txns, const MassEdit& edit)
{
    MassEditResult result;
    for (const Txn& txn : txns) {
        if (txn.id < 1)
            continue;
        TxnDraft draft = draftFor(store, txn);
        if (txn.splitCount > 0 && draft.splits.isEmpty()) {
            // Saved without them, the transaction would lose its split lines.
            store.setErrorMessage(QStringLiteral("The split lines of “%1” on %2 could not be read, so it was "
                                                 "left unchanged.")
                                      .arg(txn.payee, txn.displayDate()));
            continue;
        }
        if (edit.payee)
            draft.payee = *edit.payee;
        if (edit.memo)
            draft.memo = *edit.memo;
        if (edit.tag)
            draft.tag = taggedWith(draft.tag, *edit.tag, edit.addTags);
        if (draft.splits.isEmpty()) {
            if (edit.category)
                draft.category = *edit.category;
            if (edit.transfer && !edit.transfer->isEmpty()) {
                // The whole transaction is skipped, so a payee, memo or tag already set on its
                // draft is not saved either.
                if (*edit.transfer == txn.accountName) {
                    ++result.skipped;
                    continue;
                }
                // A transfer is held as the account name in brackets in the category field, so it
                // wins over a category set in the same edit.
                draft.category = QLatin1Char('[') + *edit.transfer + QLatin1Char(']');
            } else if (edit.transfer && draft.category.startsWith(QLatin1Char('['))) {
                // Only a bracketed value is cleared; an ordinary category, including one just set
                // above, stays.
                draft.category.clear();
            }
        }
        if (saveTransaction(store, draft, false))
            ++result.changed;
    }
    store.reload();
    return result;
}

} // namespace vesmor
