/*
 * Stores and clears the ids of ignored insights. Both functions pass their statement to one
 * helper, which raises the store's revision only after the statement has run, and otherwise
 * returns false.
 */
#include "home/InsightDismissals.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

bool writeDismissals(AppStore& store, const QString& sql, const QList<DbValue>& args, const QString& failure)
{
    Database* db = store.db();
    // Without an open database this fails with no error message set; only a failing statement sets
    // one.
    if (!db)
        return false;
    try {
        db->run(sql, args);
    } catch (const Database::Error& error) {
        store.setErrorMessage(failure + error.reason());
        return false;
    }
    store.bumpRevision();
    return true;
}

} // namespace

bool dismissInsight(AppStore& store, const QString& insightID)
{
    return writeDismissals(store,
        QStringLiteral("INSERT OR REPLACE INTO insight_dismissals(key, dismissed) VALUES (?,?)"),
        {insightID, DateUtil::todayISO()}, QStringLiteral("Could not ignore this insight: "));
}

bool restoreDismissedInsights(AppStore& store)
{
    return writeDismissals(store, QStringLiteral("DELETE FROM insight_dismissals"), {},
        QStringLiteral("Could not bring back the ignored insights: "));
}

} // namespace vesmor
