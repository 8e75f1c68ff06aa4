#include "reports/FollowedReportItems.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "reports/ReportItemReader.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// Past this many changed transactions the scope is read whole again.
constexpr qsizetype changeLimit = 2000;

} // namespace

const QList<ReportItem>& FollowedReportItems::read(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    const Scope scope {accountID, kinds, from, to};
    Database* db = store.db();
    if (!db) {
        mark_.reset();
        items_.clear();
        return items_;
    }
    if (!(mark_ && scope == scope_ && bringUpToDate(*db))) {
        scope_ = scope;
        readWhole(store);
    }
    return items_;
}

void FollowedReportItems::readWhole(AppStore& store)
{
    Database& db = *store.db();
    try {
        // Taken before the reading, so that a change made meanwhile is taken in again later.
        mark_ = registerChangeMark(db);
        items_ = readReportItems(db, scope_.accountID, scope_.kinds, scope_.from, scope_.to);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        mark_.reset();
        items_.clear();
    }
}

bool FollowedReportItems::bringUpToDate(Database& db)
{
    try {
        const std::optional<RegisterChanges> changes = registerChangesSince(db, *mark_, changeLimit);
        const std::optional<RegisterChangeMark> now = registerChangeMark(db);
        if (!changes || !now)
            return false;
        if (!changes->txnIDs.isEmpty()) {
            const QList<ReportItem> changed = readReportItems(
                db, scope_.accountID, scope_.kinds, scope_.from, scope_.to, &changes->txnIDs);
            items_.removeIf([&changes](const ReportItem& item) { return changes->txnIDs.contains(item.txnID); });
            items_.append(changed);
            for (qsizetype position = 0; position < items_.size(); ++position)
                items_[position].id = int(position);
        }
        mark_ = now;
        return true;
    } catch (const UserError&) {
        return false;
    }
}

} // namespace vesmor
