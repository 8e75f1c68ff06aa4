/*
 * Turns dragged register rows into a JSON payload and back, and moves the named transactions to
 * another account. A drop first counts what would happen with read-only queries, then refuses,
 * moves at once or asks for confirmation. The move itself doesn't rely on those counts: it reads
 * each row again inside its own database transaction and repeats the same tests. Transfers refer
 * to accounts by name while rows belong to accounts by id, so moving a row also means rewriting
 * the name held by its other side.
 */
#include "register/TransactionDrag.h"

#include "database/Database.h"
#include "editor/SplitTransfers.h"
#include "editor/TransferPartner.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace vesmor {

namespace {

const QString idsKey = QStringLiteral("ids");

// Filled by position from the SELECT in moveInfo, so the fields and the columns must keep the same
// order.
struct RowSummary {
    qint64 accountID = 0;
    QString cleared;
    QString transferAccount;
};

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString movedMessage(int moved, int skipped, const QString& target)
{
    // Both values go in through a single arg call, so an account name that itself contains "%1" or
    // "%2" is inserted as it stands; chained calls would substitute into the name.
    QString text = moved == 1
        ? QStringLiteral("Moved 1 transaction to %1.").arg(target)
        : QStringLiteral("Moved %1 transactions to %2.").arg(QString::number(moved), target);
    if (skipped >= 1) {
        text += QStringLiteral(" %1 skipped because they are transfers to %2.")
                    .arg(QString::number(skipped), target);
    }
    return text;
}

void showNotice(AppStore& store, const QString& text)
{
    store.prompts().alert(
        {QStringLiteral("Can't Move"), text, {QStringLiteral("OK")}, UserPrompts::AlertStyle::informational});
}

} // namespace

QByteArray TxnDragPayload::encode() const
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return QJsonDocument(QJsonObject {{idsKey, array}}).toJson(QJsonDocument::Compact);
}

std::optional<TxnDragPayload> TxnDragPayload::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A missing key gives an undefined value, which fails the array test like a wrong type does.
    // An empty array passes and gives a payload without ids.
    const QJsonValue value = document.object().value(idsKey);
    if (!value.isArray())
        return std::nullopt;
    TxnDragPayload payload;
    const QJsonArray array = value.toArray();
    payload.ids.reserve(array.size());
    for (const QJsonValue& element : array) {
        // The parser keeps a number as a 64-bit integer only when it is a whole number that
        // fits; fractions and larger numbers stay doubles and would lose the row they name.
        if (element.toVariant().typeId() != QMetaType::LongLong)
            return std::nullopt;
        payload.ids << element.toInteger();
    }
    return payload;
}

// For ids -1, 12, 15 and 40, where 12 is already in the target, 15 is a transfer to it and 40 is
// an ordinary row marked "X", the result is movable 1, reconciled 1, skipped 1: -1 and 12 count
// nowhere.
MoveInfo moveInfo(AppStore& store, const QList<qint64>& ids, qint64 targetID)
{
    MoveInfo info;
    Database* db = store.db();
    if (!db)
        return info;
    const QString targetName = store.account(targetID).value_or(Account {}).name;
    for (qint64 id : ids) {
        if (id <= 0)
            continue;
        QList<RowSummary> rows;
        bool splitToTarget = false;
        // The try sits inside the loop so that a failed read costs only its own id and the
        // counting goes on.
        try {
            rows = db->query<RowSummary>(
                "SELECT account_id, cleared, transfer_account FROM transactions WHERE id = ?", {id},
                [](const Database::Row& row) {
                    return RowSummary {row.int64(0), row.text(1), row.text(2)};
                });
            splitToTarget = splitTransfersTo(*db, id, targetName);
        } catch (const Database::Error&) {
            continue;
        }
        if (rows.isEmpty() || rows.first().accountID == targetID)
            continue;
        const RowSummary& row = rows.first();
        if ((!row.transferAccount.isEmpty() && row.transferAccount == targetName) || splitToTarget) {
            ++info.skipped;
        } else {
            ++info.movable;
            // Counted only within the movable branch, so reconciled never exceeds movable and a
            // skipped row can't trigger the confirmation.
            if (row.cleared == QLatin1String("X"))
                ++info.reconciled;
        }
    }
    return info;
}

// An id listed twice moves once: the second read already finds the row in the target and passes
// over it.
void moveTransactions(AppStore& store, const QList<qint64>& ids, qint64 targetID)
{
    Database* db = store.db();
    const std::optional<Account> target = store.account(targetID);
    if (!db || !target)
        return;
    int moved = 0;
    int skipped = 0;
    try {
        Database::Transaction transaction(*db);
        // The join supplies the name of the row's present account, needed to look up its transfer
        // partner. It also means that a row whose account doesn't exist is not found and stays
        // where it is.
        Database::Statement details
            = db->prepare("SELECT t.account_id, a.name, t.date, t.amount_cents, t.transfer_account\n"
                          "FROM transactions t JOIN accounts a ON a.id = t.account_id WHERE t.id = ?");
        Database::Statement repoint
            = db->prepare("UPDATE transactions SET transfer_account = ? WHERE id = ?");
        Database::Statement move = db->prepare("UPDATE transactions SET account_id = ? WHERE id = ?");
        for (qint64 id : ids) {
            if (id <= 0)
                continue;
            details.bind({id});
            if (!details.step())
                continue;
            const qint64 accountID = details.int64(0);
            // Not in column order: the transfer account comes before the date and amount, and the
            // row's own account name goes last. All of it is taken before the reset ends the read.
            const TransferSide side {id, details.text(4), details.text(2), details.int64(3), details.text(1)};
            details.reset();
            if (accountID == targetID)
                continue;
            if (!side.transferAccount.isEmpty()) {
                if (side.transferAccount == target->name) {
                    ++skipped;
                    continue;
                }
                // The split owner is tried first because its link to this row is kept in the
                // splits table, not in a partner transaction. When neither lookup finds anything,
                // the row still moves alone.
                if (const std::optional<SplitOwner> owner = findSplitOwner(*db, id)) {
                    // The line this row answers now sends its part to the new account.
                    db->run("UPDATE splits SET transfer_account = ? WHERE id = ?",
                        {target->name, owner->splitID});
                } else if (const std::optional<qint64> partner = findTransferPartner(*db, side)) {
                    // If row 12 in A transfers to C and its partner is row 13, moving 12 to B
                    // makes 13 name B. Row 12 goes on naming C, since that side hasn't moved.
                    repoint.bind({target->name, *partner});
                    repoint.step();
                }
            } else if (splitTransfersTo(*db, id, target->name)) {
                // Moved, a line would transfer into its own account.
                ++skipped;
                continue;
            } else {
                // The row's own split lines keep their accounts; only the rows answering them in
                // other accounts must name the new one.
                for (const SplitCounterpart& counterpart : findSplitCounterparts(*db, id)) {
                    repoint.bind({target->name, counterpart.rowID});
                    repoint.step();
                }
            }
            move.bind({targetID, id});
            move.step();
            ++moved;
        }
        // Reached only after every row went through, so an error on the last id also gives up the
        // moves before it.
        transaction.commit();
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    store.reload();
    store.setStatusMessage(movedMessage(moved, skipped, target->name));
}

// Only prepares the question and changes nothing. The ids are passed on whole, including rows that
// moveTransactions will later skip. With 2 reconciled rows the message starts "2 of these are
// reconciled. Moving them takes them out".
PendingMove pendingMove(const QList<qint64>& ids, const Account& target, int reconciled)
{
    const bool one = reconciled == 1;
    const QString pronoun = one ? QStringLiteral("it") : QStringLiteral("them");
    const QString message = QString::number(reconciled) + QStringLiteral(" of these ")
        + (one ? QStringLiteral("is") : QStringLiteral("are")) + QStringLiteral(" reconciled. Moving ")
        + pronoun + QStringLiteral(" takes ") + pronoun
        + QStringLiteral(" out of the old account's statement balance.");
    return PendingMove {QUuid::createUuid(), ids, target, message};
}

bool dropTransactions(AppStore& store, const QList<qint64>& ids, qint64 targetID)
{
    const std::optional<Account> target = store.account(targetID);
    if (!target)
        return false;
    const MoveInfo info = moveInfo(store, ids, targetID);
    if (info.movable == 0) {
        showNotice(store,
            info.skipped == 0 ? QStringLiteral("Nothing to move: the transactions are already in %1.")
                                    .arg(quoted(target->name))
                              : QStringLiteral("Those are transfers to %1, so they can't be moved into it.")
                                    .arg(quoted(target->name)));
        return false;
    }
    if (info.reconciled == 0) {
        moveTransactions(store, ids, targetID);
        return true;
    }
    const PendingMove pending = pendingMove(ids, *target, info.reconciled);
    const QString what = pending.ids.size() == 1
        ? QStringLiteral("this transaction")
        : QString::number(pending.ids.size()) + QStringLiteral(" transactions");
    const int answer = store.prompts().alert(
        {QStringLiteral("Move %1 to %2?").arg(what, quoted(target->name)), pending.message,
            {QStringLiteral("Move"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning});
    // Zero stands for "Move", the first of the two buttons, so the button order and this test must
    // change together.
    if (answer == 0)
        moveTransactions(store, pending.ids, pending.account.id);
    // Also true after "Cancel": the drop was taken and answered, even though nothing moved.
    return true;
}

} // namespace vesmor
