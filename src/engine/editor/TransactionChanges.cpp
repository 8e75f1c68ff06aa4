#include "editor/TransactionChanges.h"

#include "database/Database.h"
#include "editor/SplitTransfers.h"
#include "editor/TransactionEditing.h"
#include "editor/TransferPartner.h"
#include "editor/TxnDraft.h"
#include "store/AppStore.h"

#include <QSet>

namespace vesmor {

namespace {

std::optional<qint64> partnerOf(Database& db, qint64 id)
{
    const std::optional<TransferSide> side = readTransferSide(db, id);
    return side ? findTransferPartner(db, *side) : std::nullopt;
}

// What answers a row in other accounts and goes or changes with it: the partner of a plain
// transfer, the counterparts of its split lines, or the split line whose counterpart it is.
struct Answering {
    std::optional<qint64> partner;
    QList<SplitCounterpart> counterparts;
    std::optional<SplitOwner> owner;

    int count() const { return (partner ? 1 : 0) + int(counterparts.size()) + (owner ? 1 : 0); }
};

Answering answeringOf(Database& db, qint64 id)
{
    Answering found;
    found.owner = findSplitOwner(db, id);
    if (found.owner)
        return found;
    found.partner = partnerOf(db, id);
    found.counterparts = findSplitCounterparts(db, id);
    return found;
}

// The rows whose copy the copy of another given row makes: a split line's counterpart when its
// transaction is copied too, so that no transfer is copied twice.
QSet<qint64> copiedWithTheirSplit(Database& db, const QList<Txn>& rows, const QSet<qint64>& given)
{
    QSet<qint64> covered;
    for (const Txn& row : rows) {
        try {
            const std::optional<SplitOwner> owner = findSplitOwner(db, row.id);
            if (owner && given.contains(owner->txnID))
                covered.insert(row.id);
        } catch (const Database::Error&) {
            // Copied on its own then, as a plain transfer.
        }
    }
    return covered;
}

// For duplicating, where a partner that cannot be read is simply not looked for.
qint64 partnerIDOrZero(Database& db, qint64 id)
{
    try {
        return partnerOf(db, id).value_or(0);
    } catch (const Database::Error&) {
        return 0;
    }
}

qint64 highestID(Database& db)
{
    try {
        return db
            .query<qint64>("SELECT COALESCE(MAX(id), 0) FROM transactions", {},
                [](const Database::Row& row) { return row.int64(0); })
            .value(0);
    } catch (const Database::Error&) {
        return 0;
    }
}

QList<qint64> idsAfter(Database& db, qint64 highest)
{
    try {
        return db.query<qint64>("SELECT id FROM transactions WHERE id > ? ORDER BY id", {highest},
            [](const Database::Row& row) { return row.int64(0); });
    } catch (const Database::Error&) {
        return {};
    }
}

// The copy's day: one month on, a day the month lacks becoming its last day.
QDateTime monthLater(const QDateTime& date)
{
    const QDateTime later = date.addMonths(1);
    return later.isValid() ? later : date;
}

} // namespace

void deleteTransactions(AppStore& store, const QList<qint64>& ids)
{
    Database* db = store.db();
    if (!db)
        return;
    try {
        Database::Transaction transaction(*db);
        Database::Statement remove = db->prepare("DELETE FROM transactions WHERE id = ?");
        for (qint64 id : ids) {
            const Answering found = answeringOf(*db, id);
            if (found.owner)
                dropSplitLine(*db, *found.owner);
            if (found.partner) {
                remove.bind({*found.partner});
                remove.step();
            }
            for (const SplitCounterpart& counterpart : found.counterparts) {
                remove.bind({counterpart.rowID});
                remove.step();
            }
            remove.bind({id});
            remove.step();
        }
        transaction.commit();
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    store.reload();
}

int counterpartCount(AppStore& store, const QList<qint64>& ids)
{
    Database* db = store.db();
    if (!db)
        return 0;
    int count = 0;
    for (qint64 id : ids) {
        try {
            count += answeringOf(*db, id).count();
        } catch (const Database::Error&) {
            // Only a hint for the confirmation: an unreadable row counts as having no partner.
        }
    }
    return count;
}

std::optional<OwningSplit> owningSplit(AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        const std::optional<SplitOwner> owner = findSplitOwner(*db, id);
        if (!owner)
            return std::nullopt;
        const QList<OwningSplit> found = db->query<OwningSplit>(
            "SELECT a.name, t.amount_cents FROM transactions t JOIN accounts a ON a.id = t.account_id WHERE t.id = ?",
            {owner->txnID}, [&](const Database::Row& row) {
                return OwningSplit {row.text(0), row.int64(1), row.int64(1) - owner->lineCents};
            });
        if (found.isEmpty())
            return std::nullopt;
        return found.first();
    } catch (const Database::Error&) {
        return std::nullopt;
    }
}

DuplicateResult duplicateTransactions(AppStore& store, const QList<Txn>& rows)
{
    Database* db = store.db();
    if (!db)
        return {};
    const qint64 highest = highestID(*db);
    QSet<qint64> given;
    for (const Txn& row : rows)
        given.insert(row.id);

    DuplicateResult result;
    // Originals whose copy already exists as the partner of an earlier copied transfer: copying
    // both halves of one transfer must make one new transfer, not two.
    QSet<qint64> covered = copiedWithTheirSplit(*db, rows, given);
    for (const Txn& row : rows) {
        if (covered.contains(row.id)) {
            ++result.copied;
            continue;
        }
        const qint64 partner = partnerIDOrZero(*db, row.id);
        TxnDraft draft = draftFor(store, row);
        draft.id.reset();
        draft.cleared.clear();
        draft.checkNo.clear();
        draft.date = monthLater(draft.date);
        if (!saveTransaction(store, draft, false))
            continue;
        ++result.copied;
        if (partner != 0 && partner != row.id && given.contains(partner))
            covered.insert(partner);
    }
    store.reload();
    result.ids = idsAfter(*db, highest);
    return result;
}

void setStatus(AppStore& store, const QList<qint64>& txnIDs, const QString& status)
{
    Database* db = store.db();
    if (!db)
        return;
    try {
        Database::Transaction transaction(*db);
        Database::Statement update = db->prepare("UPDATE transactions SET cleared = ? WHERE id = ?");
        for (qint64 id : txnIDs) {
            update.bind({status, id});
            update.step();
        }
        transaction.commit();
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    store.reload();
}

} // namespace vesmor
