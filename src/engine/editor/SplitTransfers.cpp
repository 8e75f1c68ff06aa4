/*
 * Ties split lines that move money to the rows that stand for them in the other accounts. No
 * stored key links the two, so the link is worked out by position: rows of the same day and amount
 * between the same two accounts form a pool in id order, in which plain transfers take the first
 * places and split lines the next. findSplitCounterparts() goes from line to row and
 * findSplitOwner() from row to line, so both must count in the same order. The writing functions
 * take links that were looked up beforehand, because a change of day or amount moves lines and
 * rows into other pools.
 */
#include "editor/SplitTransfers.h"

#include "database/Database.h"
#include "editor/TransferPartner.h"

#include <limits>

namespace vesmor {

namespace {

struct TxnHead {
    qint64 accountID = 0;
    QString accountName;
    QString day;
};

struct TransferLine {
    qint64 splitID = 0;
    QString transfer;
    QString memo;
    qint64 cents = 0;
};

// The smallest 64-bit value has no positive counterpart, so negating it would overflow. The
// lookups pass over such an amount, and the functions that would have to write its negation refuse
// it.
const qint64 noNegation = std::numeric_limits<qint64>::min();

UserError tooLarge()
{
    return UserError(QStringLiteral("The amount is too large for a transfer, so it wasn't saved."));
}

std::optional<TxnHead> readHead(Database& db, qint64 txnID)
{
    const QList<TxnHead> rows = db.query<TxnHead>(
        "SELECT t.account_id, a.name, t.date FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
        "WHERE t.id = ?",
        {txnID}, [](const Database::Row& row) {
            return TxnHead {row.int64(0), row.text(1), row.text(2)};
        });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The lines that move money to another account: a line of no amount moves none, and one naming
// the transaction's own account moves nothing out of it.
QList<TransferLine> transferLines(Database& db, qint64 txnID, const QString& ownName)
{
    const QList<TransferLine> lines = db.query<TransferLine>(
        "SELECT id, transfer_account, memo, amount_cents FROM splits\n"
        "WHERE txn_id = ? AND transfer_account <> '' AND amount_cents <> 0 ORDER BY id",
        {txnID}, [](const Database::Row& row) {
            return TransferLine {row.int64(0), row.text(1), row.text(2), row.int64(3)};
        });
    QList<TransferLine> moving;
    for (const TransferLine& line : lines) {
        if (line.transfer != ownName)
            moving << line;
    }
    return moving;
}

// The pool a row of account `rowAccount` belongs to, in id order: plain rows of that day and
// amount naming `otherAccount`.
QList<qint64> poolRows(
    Database& db, const QString& rowAccount, const QString& day, qint64 cents, const QString& otherAccount)
{
    // A transaction with split lines is kept out by split_count = 0; its lines are counted one by
    // one elsewhere.
    return db.query<qint64>("SELECT t.id FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                            "WHERE a.name = ? AND t.date = ? AND t.amount_cents = ? AND t.transfer_account = "
                            "? AND t.split_count = 0\n"
                            "ORDER BY t.id",
        {rowAccount, day, cents, otherAccount}, [](const Database::Row& row) { return row.int64(0); });
}

// How many rows of the pool the plain transfers on the other side take before any split line.
qint64 plainClaimants(
    Database& db, const QString& account, const QString& day, qint64 cents, const QString& otherAccount)
{
    // Seen from the other side, the plain transfers form a pool of their own, and each takes one
    // place. Callers therefore pass the two accounts swapped and the amount negated.
    return poolRows(db, account, day, cents, otherAccount).size();
}

std::optional<qint64> counterpartOf(Database& db, qint64 txnID, const TxnHead& head, const TransferLine& line)
{
    // The row lies in the account the line names, carries the opposite amount and names this
    // transaction's account in return.
    const QList<qint64> pool = poolRows(db, line.transfer, head.day, -line.cents, head.accountName);
    if (pool.isEmpty())
        return std::nullopt;
    // Lines with a lower transaction id, or a lower split id within the same transaction, are
    // served first. findSplitOwner() sorts by the same two ids.
    const qint64 earlierLines
        = db.query<qint64>(
                "SELECT COUNT(*) FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
                "WHERE t.account_id = ? AND t.date = ? AND s.transfer_account = ? AND s.amount_cents = ?\n"
                "  AND (t.id < ? OR (t.id = ? AND s.id < ?))",
                {head.accountID, head.day, line.transfer, line.cents, txnID, txnID, line.splitID},
                [](const Database::Row& row) { return row.int64(0); })
              .value(0);
    // With pool rows 11, 14 and 20, one plain transfer and one earlier line, the rank is 2 and
    // this line gets row 20.
    const qint64 rank
        = plainClaimants(db, head.accountName, head.day, line.cents, line.transfer) + earlierLines;
    // The claimants before this line have used up the rows, so it has none.
    if (rank >= pool.size())
        return std::nullopt;
    return pool.at(rank);
}

} // namespace

QList<SplitCounterpart> findSplitCounterparts(Database& db, qint64 txnID)
{
    const std::optional<TxnHead> head = readHead(db, txnID);
    if (!head)
        return {};
    QList<SplitCounterpart> found;
    for (const TransferLine& line : transferLines(db, txnID, head->accountName)) {
        if (line.cents == noNegation)
            continue;
        if (const std::optional<qint64> row = counterpartOf(db, txnID, *head, line))
            found << SplitCounterpart {line.splitID, line.transfer, *row};
    }
    return found;
}

// The reverse of counterpartOf(): it turns a row's place in its pool into the place of a split
// line among the lines that compete for that pool.
std::optional<SplitOwner> findSplitOwner(Database& db, qint64 rowID)
{
    struct Stored {
        TransferSide side;
        qint64 splitCount = 0;
    };
    const QList<Stored> rows
        = db.query<Stored>("SELECT t.date, t.amount_cents, t.transfer_account, a.name, t.split_count\n"
                           "FROM transactions t JOIN accounts a ON a.id = t.account_id WHERE t.id = ?",
            {rowID}, [rowID](const Database::Row& row) {
                return Stored {
                    TransferSide {rowID, row.text(2), row.text(0), row.int64(1), row.text(3)}, row.int64(4)};
            });
    // A row with split lines of its own is in no pool, so no line can own it.
    if (rows.isEmpty() || rows.first().splitCount != 0)
        return std::nullopt;
    const TransferSide& side = rows.first().side;
    if (side.transferAccount.isEmpty() || isSelfTransfer(side) || side.amountCents == 0
        || side.amountCents == noNegation)
        return std::nullopt;

    // The third row of the pool (index 2) with one plain transfer ahead gets rank 1, the second
    // split line. A negative rank means that a plain transfer takes this row, or that the row is
    // not in the pool.
    const qint64 rank
        = poolRows(db, side.accountName, side.day, side.amountCents, side.transferAccount).indexOf(rowID)
        - plainClaimants(db, side.transferAccount, side.day, -side.amountCents, side.accountName);
    if (rank < 0)
        return std::nullopt;
    const QList<SplitOwner> owners = db.query<SplitOwner>(
        "SELECT s.txn_id, s.id, s.amount_cents FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
        "JOIN accounts a ON a.id = t.account_id\n"
        "WHERE a.name = ? AND t.date = ? AND s.transfer_account = ? AND s.amount_cents = ?\n"
        "ORDER BY t.id, s.id LIMIT 1 OFFSET ?",
        {side.transferAccount, side.day, side.accountName, -side.amountCents, rank},
        [](const Database::Row& row) {
            return SplitOwner {row.int64(0), row.int64(1), row.int64(2)};
        });
    // Fewer lines compete than the rank asks for, so this row belongs to no split.
    if (owners.isEmpty())
        return std::nullopt;
    return owners.first();
}

// Goes by the account name alone, so a line with an amount of 0 counts here, unlike in
// transferLines().
bool splitTransfersTo(Database& db, qint64 txnID, const QString& account)
{
    return !db.query<qint64>("SELECT id FROM splits WHERE txn_id = ? AND transfer_account = ? LIMIT 1",
                  {txnID, account}, [](const Database::Row& row) { return row.int64(0); })
                .isEmpty();
}

// Makes the rows in the other accounts match the split lines as they are now stored, so the lines
// must be written first. `before` has to be looked up ahead of that change, as the old rows can no
// longer be found by the new day and amounts. Old rows are reused where the account fits, missing
// ones are inserted and left-over ones deleted.
void writeSplitCounterparts(Database& db, qint64 txnID, const QString& payee, const QString& memo,
    const QList<SplitCounterpart>& before)
{
    const std::optional<TxnHead> head = readHead(db, txnID);
    if (!head)
        return;
    // Marks the old rows already given to a line, so that two lines to the same account get a row
    // each.
    QList<bool> taken(before.size(), false);
    Database::Statement update
        = db.prepare("UPDATE transactions SET date=?, payee=?, memo=?, amount_cents=? WHERE id=?");
    Database::Statement insert = db.prepare(
        "INSERT INTO transactions(account_id, date, payee, memo, amount_cents, cleared, transfer_account)\n"
        "VALUES (?,?,?,?,?,'',?)");
    for (const TransferLine& line : transferLines(db, txnID, head->accountName)) {
        if (line.cents == noNegation)
            throw tooLarge();
        // The line's own memo says what this part was for; the transaction's stands in for it.
        const QString rowMemo = line.memo.isEmpty() ? memo : line.memo;
        // Only the account has to agree: a line changed from 5000 to 7000 keeps its row, and with
        // it the id and the columns the update does not set, such as cleared.
        qsizetype reuse = -1;
        for (qsizetype i = 0; i < before.size() && reuse < 0; ++i) {
            if (!taken[i] && before[i].transfer == line.transfer)
                reuse = i;
        }
        if (reuse >= 0) {
            taken[reuse] = true;
            update.bind({head->day, payee, rowMemo, -line.cents, before[reuse].rowID});
            update.step();
            continue;
        }
        const QList<qint64> account = db.query<qint64>("SELECT id FROM accounts WHERE name = ?",
            {line.transfer}, [](const Database::Row& row) { return row.int64(0); });
        // A line whose transfer names no existing account gets no row.
        if (account.isEmpty())
            continue;
        // The row names this transaction's account, which is how the pool queries find it again.
        insert.bind({account.first(), head->day, payee, rowMemo, -line.cents, head->accountName});
        insert.step();
    }
    // What no line has claimed stood for a line that was removed, set to 0 or pointed at another
    // account.
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!taken[i])
            db.run("DELETE FROM transactions WHERE id = ?", {before[i].rowID});
    }
}

// Carries an edit of a row in the other account back into the split that owns it. The line takes
// the opposite amount and the total moves by the same difference, so lines that added up still do.
// If a row goes from 3000 to 3500, its line goes from -3000 to -3500, the change is -500 and a
// total of -5000 becomes -5500.
void followEditedCounterpart(Database& db, const SplitOwner& owner,
    const QList<SplitCounterpart>& ownerCounterparts, qint64 editedRow, const QString& day, qint64 rowCents)
{
    if (rowCents == noNegation)
        throw tooLarge();
    const qint64 lineCents = -rowCents;
    const qint64 total = db.query<qint64>("SELECT amount_cents FROM transactions WHERE id = ?", {owner.txnID},
                               [](const Database::Row& row) { return row.int64(0); })
                             .value(0);
    qint64 change = 0;
    qint64 newTotal = 0;
    if (__builtin_sub_overflow(lineCents, owner.lineCents, &change)
        || __builtin_add_overflow(total, change, &newTotal))
        throw tooLarge();
    // The overflow checks all come before this first write, so a refused amount leaves the
    // database as it was.
    db.run("UPDATE splits SET amount_cents = ? WHERE id = ?", {lineCents, owner.splitID});
    db.run("UPDATE transactions SET date = ?, amount_cents = ? WHERE id = ?", {day, newTotal, owner.txnID});
    // The transaction's other counterparts lie on its day, which may just have changed.
    for (const SplitCounterpart& other : ownerCounterparts) {
        // The edited row is passed over; its own date is not written here.
        if (other.rowID != editedRow)
            db.run("UPDATE transactions SET date = ? WHERE id = ?", {day, other.rowID});
    }
}

// Takes one line out of its transaction and its amount out of the total, so the other lines still
// add up: -5000 without a line of -3000 leaves -2000. The line's row in the other account is not
// touched here.
void dropSplitLine(Database& db, const SplitOwner& owner)
{
    db.run("DELETE FROM splits WHERE id = ?", {owner.splitID});
    const qint64 left = db.query<qint64>("SELECT COUNT(*) FROM splits WHERE txn_id = ?", {owner.txnID},
                              [](const Database::Row& row) { return row.int64(0); })
                            .value(0);
    if (left == 0) {
        // Its one line was all the transaction moved.
        db.run("DELETE FROM transactions WHERE id = ?", {owner.txnID});
        return;
    }
    // split_count has to follow the number of lines, because the pool queries take 0 to mean a
    // plain transaction.
    db.run("UPDATE transactions SET amount_cents = amount_cents - ?, split_count = ? WHERE id = ?",
        {owner.lineCents, left, owner.txnID});
}

} // namespace vesmor
