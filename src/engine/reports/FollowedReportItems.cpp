#include "reports/FollowedReportItems.h"

#include "core/UserError.h"
#include "reports/ReportItemReader.h"
#include "store/AppStore.h"

namespace vesmor {

const ReportItems& FollowedReportItems::read(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    return *read(store, Scope {accountID, kinds, from, to}, false);
}

std::optional<ReportItems> FollowedReportItems::readAtHand(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    const Scope scope {accountID, kinds, from, to};
    // Asked again while the scope is read, the follower is left where the reading started.
    if (beside_.underway() && scope == besideScope_)
        return std::nullopt;
    // Not whether a reading is still under way: one that failed at once is over already.
    if (const ReportItems* items = read(store, scope, true))
        return *items;
    return std::nullopt;
}

const ReportItems* FollowedReportItems::read(AppStore& store, const Scope& scope, bool mayReadBeside)
{
    // After a failed reading beside, the scope is read at once, whose failure shows: not one
    // reading beside after another.
    const bool failedBeside = !takeBeside();
    beside_.drop();
    Database* db = store.db();
    if (!db) {
        kept_ = false;
        items_ = {};
        return &items_;
    }
    // Asked before any reading, so that a change made meanwhile is taken in next time.
    const FollowedChanges followed = follower_.follow(*db);
    const bool upToDate = kept_ && scope == scope_ && followed.changes && takeIn(*db, *followed.changes);
    if (!upToDate) {
        scope_ = scope;
        kept_ = false;
        if (mayReadBeside && !failedBeside && startBeside(*db, followed))
            return nullptr;
        kept_ = readWhole(store);
    }
    // Nothing read inside an open transaction may be kept: it may still be rolled back.
    kept_ = kept_ && followed.mark.has_value();
    return &items_;
}

bool FollowedReportItems::takeBeside()
{
    std::optional<WholeReading> reading = beside_.take();
    if (!reading || !(besideScope_ == scope_))
        return true;
    if (reading->failed) {
        items_ = {};
        return false;
    }
    items_ = std::move(reading->items);
    kept_ = true;
    return true;
}

bool FollowedReportItems::startBeside(Database& db, const FollowedChanges& followed)
{
    if (!followed.mark)
        return false;
    const Scope scope = scope_;
    const bool started = beside_.start(db, [scope](Database& reader) {
        // A failure comes out as a default reading, a failed one.
        return WholeReading {
            readReportItems(reader, scope.accountID, scope.kinds, scope.from, scope.to), false};
    });
    if (started)
        besideScope_ = scope;
    return started;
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
