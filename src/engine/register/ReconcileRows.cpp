#include "register/ReconcileRows.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor {

namespace {

// The order of SQLite's ORDER BY on texts: their UTF-8 bytes, which for texts without characters
// beyond the first 65,536 is the order of their UTF-16 units.
bool beforeInStoredOrder(const QString& a, const QString& b)
{
    const auto beyond = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    };
    if (beyond(a) || beyond(b))
        return a.toUtf8() < b.toUtf8();
    return a < b;
}

} // namespace

void ReconcileRows::readWhole(const AppStore& store, qint64 accountID, const QString& through, bool keep)
{
    rows_ = unreconciled(store, accountID, through);
    reconciledCents_ = reconciledBalance(store, accountID);
    kept_ = keep ? std::optional(std::pair(accountID, through)) : std::nullopt;
}

const QList<Txn>& ReconcileRows::read(const AppStore& store, qint64 accountID, const QString& through)
{
    Database* db = store.db();
    const FollowedChanges followed = db ? follower_.follow(*db) : FollowedChanges {};
    // Inside an open transaction, or where the log cannot tell, nothing read may be kept.
    const bool keep = followed.mark.has_value();
    if (!kept_ || *kept_ != std::pair(accountID, through) || !followed.changes) {
        readWhole(store, accountID, through, keep);
        return rows_;
    }
    const QSet<qint64>& touched = followed.changes->txnIDs;
    if (touched.isEmpty())
        return rows_;
    const std::optional<QList<Txn>> fresh = unreconciledAmong(store, accountID, through, touched);
    if (!fresh) {
        readWhole(store, accountID, through, false);
        return rows_;
    }
    // A row kept before and kept still was not reconciled and is not: the reconciled sum stands.
    // Any other changed row (new, gone, moved, reconciled or no longer) may have changed it.
    QSet<qint64> wereKept;
    for (const Txn& row : std::as_const(rows_)) {
        if (touched.contains(row.id))
            wereKept.insert(row.id);
    }
    const qsizetype keptStill = std::count_if(
        fresh->cbegin(), fresh->cend(), [&wereKept](const Txn& row) { return wereKept.contains(row.id); });
    if (keptStill != touched.size())
        reconciledCents_ = reconciledBalance(store, accountID);
    rows_.removeIf([&touched](const Txn& row) { return touched.contains(row.id); });
    rows_ += *fresh;
    std::sort(rows_.begin(), rows_.end(),
        [](const Txn& a, const Txn& b) { return a.date != b.date ? beforeInStoredOrder(a.date, b.date) : a.id < b.id; });
    return rows_;
}

} // namespace vesmor
