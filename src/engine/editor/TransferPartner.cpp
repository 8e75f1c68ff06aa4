#include "editor/TransferPartner.h"

#include "database/Database.h"

#include <limits>

namespace vesmor {

bool isSelfTransfer(const TransferSide& row)
{
    return row.transferAccount == row.accountName;
}

std::optional<qint64> findTransferPartner(Database& db, const TransferSide& row)
{
    // No stored amount is the negation of the smallest one, and a row that names its own account
    // (an opening balance as other programs write it) is no transfer: the row "found" would be
    // an unrelated one of the same account.
    if (row.amountCents == std::numeric_limits<qint64>::min() || isSelfTransfer(row))
        return std::nullopt;
    const QList<qint64> ids = db.query<qint64>(
        "SELECT t.id FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
        "WHERE a.name = ? AND t.date = ? AND t.amount_cents = ? AND t.transfer_account = ? AND t.id <> ?\n"
        "ORDER BY t.id LIMIT 1",
        {row.transferAccount, row.day, -row.amountCents, row.accountName, row.id},
        [](const Database::Row& result) { return result.int64(0); });
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

std::optional<TransferSide> readTransferSide(Database& db, qint64 id)
{
    const QList<TransferSide> rows
        = db.query<TransferSide>("SELECT t.date, t.amount_cents, t.transfer_account, a.name\n"
                                 "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                                 "WHERE t.id = ? AND t.transfer_account <> ''",
            {id}, [id](const Database::Row& result) {
                return TransferSide {id, result.text(2), result.text(0), result.int64(1), result.text(3)};
            });
    if (rows.isEmpty() || isSelfTransfer(rows.first()))
        return std::nullopt;
    return rows.first();
}

} // namespace vesmor
