#include "home/InsightDismissals.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

void dismissInsight(AppStore& store, const QString& insightID)
{
    Database* db = store.db();
    if (!db)
        return;
    try {
        db->run(QStringLiteral("INSERT OR REPLACE INTO insight_dismissals(key, dismissed) VALUES (?,?)"),
            {insightID, DateUtil::todayISO()});
    } catch (const UserError&) {
        // The insight stays in the list after the reload, which tells the user enough.
    }
    store.bumpRevision();
}

} // namespace vesmor
