#include "import/BankImportUndo.h"

#include "database/Database.h"
#include "editor/SplitTransfers.h"
#include "editor/TransferPartner.h"
#include "import/BankFileWork.h"
#include "import/ImportBounds.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

namespace vesmor {

namespace {

UserPrompts::Alert confirmation(const LastBankImport& batch)
{
    UserPrompts::Alert alert;
    alert.message = QStringLiteral("Undo the import of “%1”?").arg(batch.fileName);
    // Only what is removed is counted: the entries it matched were typed in, and stay.
    if (batch.count == 0) {
        alert.informativeText = QStringLiteral("This removes no transactions from “%1”: the entries it "
                                               "matched are ones you had typed in yourself, and they stay.")
                                    .arg(batch.account);
    } else {
        alert.informativeText
            = QStringLiteral("This removes the %1 transaction%2 it brought into “%3”. Entries you had "
                             "typed in yourself stay, and any changes you made to the imported ones "
                             "are lost with them.")
                  .arg(batch.count)
                  .arg(batch.count == 1 ? QString() : QStringLiteral("s"))
                  .arg(batch.account);
    }
    alert.buttons = {QStringLiteral("Undo Import"), QStringLiteral("Cancel")};
    // The undo loses the changes made to the imported lines: a stray Return must not choose it.
    alert.destructive = true;
    return alert;
}

// An imported transaction the user has turned into a transfer has a partner row in the other
// account, or counterparts there when split; taking the import back must not leave them behind.
void deleteTransferPartners(Database& db, qint64 batch)
{
    const QList<qint64> splits
        = db.query<qint64>("SELECT id FROM transactions WHERE import_batch = ? AND split_count > 0", {batch},
            [](const Database::Row& row) { return row.int64(0); });
    // All found before any goes: lines alike share their counterparts out by rank.
    QList<qint64> counterparts;
    for (const qint64 id : splits) {
        for (const SplitCounterpart& counterpart : findSplitCounterparts(db, id))
            counterparts << counterpart.rowID;
    }
    for (const qint64 id : counterparts)
        db.run("DELETE FROM transactions WHERE id = ?", {id});
    const QList<qint64> transfers
        = db.query<qint64>("SELECT id FROM transactions WHERE import_batch = ? AND transfer_account <> ''",
            {batch}, [](const Database::Row& row) { return row.int64(0); });
    Database::Statement remove = db.prepare("DELETE FROM transactions WHERE id = ?");
    for (const qint64 id : transfers) {
        const std::optional<TransferSide> side = readTransferSide(db, id);
        if (const std::optional<qint64> partner = side ? findTransferPartner(db, *side) : std::nullopt) {
            remove.bind({*partner});
            remove.step();
        }
    }
}

// Takes the batch back in one transaction on `db`. Throws UserError, with nothing changed.
void takeBack(Database& db, qint64 batch)
{
    Database::Transaction transaction(db);
    deleteTransferPartners(db, batch);
    db.run("DELETE FROM transactions WHERE import_batch = ?", {batch});
    db.run("UPDATE transactions SET bank_id = '', import_batch = 0 WHERE import_batch = ?", {-batch});
    db.run("DELETE FROM import_batches WHERE id = ?", {batch});
    transaction.commit();
}

// Taking back a bulk import takes seconds, as writing it did, so it runs beside the window too;
// a stop leaves the import in the book.
void takeBackBesideTheWindow(AppStore& store, const LastBankImport& batch, const QString& undone)
{
    startBankFileWork(store, BankFileWork::Step::undoing, batch.fileName,
        [id = batch.id](Database& book, WorkProgress&) {
            takeBack(book, id);
            BankFileWork::Outcome outcome;
            outcome.committed = true;
            return outcome;
        },
        [&store, undone](BankFileWork::Outcome outcome) {
            if (!outcome.committed) {
                if (!outcome.error.isEmpty())
                    store.setErrorMessage(outcome.error);
                return;
            }
            readBookWrittenBeside(store, outcome);
            store.setStatusMessage(undone);
        });
}

} // namespace

std::optional<LastBankImport> lastBankImport(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        const QList<LastBankImport> batches = db->query<LastBankImport>(
            // The batch's own count also holds the recorded entries it matched, which stay; what
            // goes is its transactions still in the file.
            "SELECT b.id, b.file_name, (SELECT COUNT(*) FROM transactions t WHERE t.import_batch = b.id),\n"
            "       COALESCE(a.name, 'a deleted account')\n"
            "FROM import_batches b LEFT JOIN accounts a ON a.id = b.account_id\n"
            "ORDER BY b.id DESC LIMIT 1",
            {}, [](const Database::Row& row) {
                return LastBankImport {row.int64(0), row.text(1), int(row.int64(2)), row.text(3)};
            });
        if (batches.isEmpty())
            return std::nullopt;
        return batches.first();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

void undoLastBankImport(AppStore& store)
{
    if (store.isImporting())
        return;
    const std::optional<LastBankImport> batch = lastBankImport(store);
    if (!batch) {
        store.setErrorMessage(QStringLiteral("There is no bank import to undo."));
        return;
    }
    if (store.prompts().alert(confirmation(*batch)) != 0)
        return;
    Database* db = store.db();
    if (!db)
        return;
    const QString undone = QStringLiteral("Import of %1 undone.").arg(batch->fileName);
    if (isBulkImport(batch->count)) {
        takeBackBesideTheWindow(store, *batch, undone);
        return;
    }
    try {
        takeBack(*db, batch->id);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    store.reload();
    store.setStatusMessage(undone);
}

} // namespace vesmor
