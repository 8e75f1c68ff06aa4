#include "document/SessionSnapshot.h"

#include "database/Database.h"
#include "files/BackgroundCopies.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

#include <QFile>
#include <QFileInfo>

namespace vesmor {

namespace {

const QString kSnapshotName = QStringLiteral("/session-snapshot.sqlite");
const QString kSourceName = QStringLiteral("/session-source.sqlite");

// The compact copy takes a second or more on a big book. It is made on the copies' thread from a
// byte-for-byte copy of the file taken here, which the kernel makes in a fraction of that time:
// so the window is free at once, the snapshot holds the file as it is now whatever is written
// next, and no reader of the copy ever holds the file against the window's own writes.
void snapshotInBackground(AppStore& store, const QString& file, const QString& snapshot, const CopyFollower& follower)
{
    const QString source = QFileInfo(snapshot).absolutePath() + kSourceName;
    DocumentFiles::clonePrivate(file, source);
    store.backgroundCopies().post([source, snapshot, follower](const std::atomic<bool>& stop) {
        try {
            Database::compactCopy(source, snapshot, 0600, &stop);
        } catch (const UserError&) {
            // No snapshot: Revert says it has no copy.
        }
        if (follower && !stop)
            follower(source, stop);
        QFile::remove(source);
    });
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
        if (const std::optional<QString> file = store.db()->fileForCopies()) {
            snapshotInBackground(store, *file, snapshot, follower);
        } else {
            store.db()->backup(snapshot);
            WorkFolders::makePrivate(snapshot);
            if (follower)
                follower(snapshot, std::atomic<bool>(false));
        }
    } catch (const UserError&) {
        if (!snapshot.isEmpty())
            WorkFolders::removeContaining(snapshot);
        return;
    }
    store.setSessionSnapshotPath(snapshot);
}

void finishSessionSnapshot(AppStore& store)
{
    store.backgroundCopies().waitForAll();
}

void discardSessionSnapshot(AppStore& store)
{
    // A copy still being made into the snapshot's folder goes with it.
    store.backgroundCopies().stop();
    if (!store.sessionSnapshotPath().isEmpty())
        WorkFolders::removeContaining(store.sessionSnapshotPath());
    store.setSessionSnapshotPath(QString());
}

} // namespace vesmor
