/*
 * Keeps at most one snapshot of the open database, its path held by the store. The old one goes
 * first, even when no file is open, and the new path is recorded only once the copy is complete.
 */
#include "store/SessionSnapshot.h"

#include "store/AppStore.h"
#include "store/Database.h"
#include "store/WorkFolders.h"

namespace vesmor {

void takeSessionSnapshot(AppStore& store)
{
    discardSessionSnapshot(store);
    if (!store.db())
        return;
    QString snapshot;
    try {
        snapshot = WorkFolders::make() + QStringLiteral("/session-snapshot.sqlite");
        store.db()->backup(snapshot);
        WorkFolders::makePrivate(snapshot);
    } catch (const UserError&) {
        // Still empty when make() itself threw: there is then no folder to remove.
        if (!snapshot.isEmpty())
            WorkFolders::removeContaining(snapshot);
        return;
    }
    store.setSessionSnapshotPath(snapshot);
}

void discardSessionSnapshot(AppStore& store)
{
    if (!store.sessionSnapshotPath().isEmpty())
        WorkFolders::removeContaining(store.sessionSnapshotPath());
    store.setSessionSnapshotPath(QString());
}

} // namespace vesmor
