#include "document/SessionSnapshot.h"

#include "database/Database.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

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
