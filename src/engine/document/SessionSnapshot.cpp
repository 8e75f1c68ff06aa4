#include "document/SessionSnapshot.h"

#include "database/Database.h"
#include "files/BackgroundCopies.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

const QString kSnapshotName = QStringLiteral("/session-snapshot.sqlite");

// A byte-for-byte copy of the file, which the kernel makes in a fraction of the time a compact
// copy takes: so the snapshot is complete at once, holds the file as it is now whatever is written
// next, and no reader of it ever holds the file against the window's own writes. Revert makes the
// compact copy it puts back from it. Only the connection itself sees changes still inside a
// transaction (or a database in memory): it copies them then.
void copyOpenDatabase(Database& db, const QString& snapshot)
{
    if (const std::optional<QString> file = db.fileForCopies()) {
        DocumentFiles::clonePrivate(*file, snapshot);
        return;
    }
    db.backup(snapshot);
    WorkFolders::makePrivate(snapshot);
}

} // namespace

void takeSessionSnapshot(AppStore& store, const CopyFollower& follower)
{
    discardSessionSnapshot(store);
    if (!store.db())
        return;
    QString snapshot;
    try {
        snapshot = WorkFolders::make() + kSnapshotName;
        copyOpenDatabase(*store.db(), snapshot);
    } catch (const UserError&) {
        if (!snapshot.isEmpty())
            WorkFolders::removeContaining(snapshot);
        return;
    }
    store.setSessionSnapshotPath(snapshot);
    if (follower) {
        store.backgroundCopies().post([snapshot, follower](const std::atomic<bool>& stop) {
            if (!stop)
                follower(snapshot, stop);
        });
    }
}

void finishSessionSnapshot(AppStore& store)
{
    store.backgroundCopies().waitForAll();
}

void discardSessionSnapshot(AppStore& store)
{
    // The follower still reading the snapshot is stopped first.
    store.backgroundCopies().stop();
    if (!store.sessionSnapshotPath().isEmpty())
        WorkFolders::removeContaining(store.sessionSnapshotPath());
    store.setSessionSnapshotPath(QString());
}

} // namespace vesmor
