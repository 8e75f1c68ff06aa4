#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class Database;

// The two rows of a transfer are not linked by id: the partner is found again each time as the
// row in the other account on the same day with the negated amount that names this row's
// account, the lowest id first. Every operation that keeps partners in step asks the same way.
struct TransferSide {
    qint64 id = 0;
    QString transferAccount; // the account the row transfers to
    QString day;
    qint64 amountCents = 0;
    QString accountName; // the row's own account
};

// A row that names its own account as the other side: no transfer, but a plain row.
bool isSelfTransfer(const TransferSide& row);

// The partner's id, or nothing when the row has none. Throws Database::Error.
std::optional<qint64> findTransferPartner(Database& db, const TransferSide& row);

// The stored row as a transfer side; nothing when it does not exist or is no transfer (also when
// it names its own account).
// Throws Database::Error.
std::optional<TransferSide> readTransferSide(Database& db, qint64 id);

} // namespace vesmor
