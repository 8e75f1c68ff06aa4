#include "reports/FollowedReportItems.h"

#include "core/UserError.h"
#include "reports/ReportItemReader.h"
#include "store/AppStore.h"

namespace vesmor {

const ReportItems& FollowedReportItems::read(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    const Scope scope {accountID, kinds, from, to};
    Database* db = store.db();
    if (!db) {
        kept_ = false;
        items_ = {};
        return items_;
    }
    // Asked before any reading, so that a change made meanwhile is taken in next time.
    const FollowedChanges followed = follower_.follow(*db);
    const bool upToDate = kept_ && scope == scope_ && followed.changes && takeIn(*db, *followed.changes);
    if (!upToDate) {
        scope_ = scope;
        kept_ = readWhole(store);
    }
    // Nothing read inside an open transaction may be kept: it may still be rolled back.
    kept_ = kept_ && followed.mark.has_value();
    return items_;
}

bool FollowedReportItems::readWhole(AppStore& store)
{
    try {
        items_ = readReportItems(*store.db(), scope_.accountID, scope_.kinds, scope_.from, scope_.to);
        return true;
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        items_ = {};
        return false;
    }
}

bool FollowedReportItems::takeIn(Database& db, const RegisterChanges& changes)
{
    if (changes.txnIDs.isEmpty())
        return true;
    try {
        items_.replaceTransactions(changes.txnIDs,
            readReportItems(db, scope_.accountID, scope_.kinds, scope_.from, scope_.to, &changes.txnIDs));
        return true;
    } catch (const UserError&) {
        return false;
    }
}

} // namespace vesmor
