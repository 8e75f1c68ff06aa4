/*
 * Checks that a session's snapshot holds the bytes its file had when the snapshot was taken, that
 * a day backup can be written alongside it, and that the job queue stops and lands its jobs as
 * promised. The snapshot tests share a fixture that opens a padded ledger under a fixed clock.
 * Each first calls finishSessionSnapshot, so that no earlier copy is pending, then races a new
 * copy against a write or a discard. The queue tests drive BackgroundCopies directly and use
 * semaphores to settle what is running when.
 */
#include "document/SessionSnapshot.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "files/BackgroundCopies.h"
#include "files/WorkFolders.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace vesmor;
using test::readAll;

namespace {

QStringList accountNames(const QString& path)
{
    Database db(path);
    return db.query<QString>(
        "SELECT name FROM accounts ORDER BY name", {}, [](const Database::Row& row) { return row.text(0); });
}

class SessionSnapshots : public test::StoreFixture {
protected:
    void SetUp() override
    {
        AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
        // The fixed day decides the backup's name: 5 March 2025 gives "Ledger 2025-03-05.vsmb".
        // Clock and setting outlive a test, so TearDown resets both.
        DateUtil::setClockForTesting([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 11, 12)); });
        StoreFixture::SetUp();
        {
            Database db(ledger());
            db.migrate();
            db.exec("INSERT INTO accounts(name, kind) VALUES ('Opening', 'cash')");
            // Enough rows that the copy is still being made when the test goes on.
            db.exec("CREATE TABLE padding(x)");
            // The recursion counts from 1 to 20000, so about 4 MB of random blobs go in.
            db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    "INSERT INTO padding SELECT randomblob(200) FROM n");
        }
        open(*store, ledger(), false);
        ASSERT_EQ(store->dataPath(), ledger());
    }
    void TearDown() override
    {
        StoreFixture::TearDown();
        DateUtil::setClockForTesting({});
        AppSettings::remove("backupFolderPath");
    }
    QString ledger() const { return path("Ledger.vsm"); }
};

} // namespace

TEST_F(SessionSnapshots, TheSnapshotIsTheFileAsOpenedEvenWhenAWriteFollowsAtOnce)
{
    finishSessionSnapshot(*store);
    const QByteArray expected = readAll(ledger());

    takeSessionSnapshot(*store);
    store->db()->exec("INSERT INTO accounts(name, kind) VALUES ('Later', 'cash')");

    // No finish call comes before this, so the snapshot must be whole by the time its path has
    // been handed out.
    const QString snapshot = store->sessionSnapshotPath();
    ASSERT_TRUE(QFileInfo(snapshot).isFile());
    EXPECT_EQ(readAll(snapshot), expected);
    EXPECT_EQ(test::posixMode(snapshot), 0600);
    EXPECT_EQ(QDir(QFileInfo(snapshot).absolutePath()).entryList(QDir::Files), QStringList {"session-snapshot.sqlite"});
}

TEST_F(SessionSnapshots, DiscardingStopsACopyBeingMadeAndLeavesNothing)
{
    finishSessionSnapshot(*store);
    for (int round = 0; round < 3; ++round) {
        takeSessionSnapshot(*store);
        // Read before the discard, which empties the path.
        const QString folderOfSnapshot = QFileInfo(store->sessionSnapshotPath()).absolutePath();
        discardSessionSnapshot(*store);
        EXPECT_FALSE(QFileInfo::exists(folderOfSnapshot)) << round;
        EXPECT_TRUE(store->sessionSnapshotPath().isEmpty());
    }
    // The store goes on working with its file.
    EXPECT_EQ(accountNames(ledger()), QStringList {"Opening"});
}

TEST_F(SessionSnapshots, TheDayBackupMadeAlongsideIsTheOneAutoBackupWrites)
{
    finishSessionSnapshot(*store);
    const QString dayCopy = path("backups/Ledger 2025-03-05.vsmb");
    // autoBackup writes the reference copy. It is removed once its bytes and mode are noted, so
    // the file compared below can only come from the follower.
    autoBackup(*store);
    const QByteArray expected = readAll(dayCopy);
    const auto expectedMode = QFileInfo(dayCopy).permissions();
    QFile::remove(dayCopy);

    takeSessionSnapshot(*store, dayBackupFollower(*store));
    store->db()->exec("INSERT INTO accounts(name, kind) VALUES ('Later', 'cash')");
    finishSessionSnapshot(*store);

    EXPECT_EQ(readAll(dayCopy), expected);
    EXPECT_EQ(QFileInfo(dayCopy).permissions(), expectedMode);
    // Hidden files are listed too, so a leftover dot file would fail the test.
    EXPECT_EQ(QDir(path("backups")).entryList(QDir::Files | QDir::Hidden), QStringList {"Ledger 2025-03-05.vsmb"});
}

TEST(BackgroundCopiesTest, StopTellsTheRunningJobAndDropsTheWaitingOnes)
{
    BackgroundCopies copies;
    QSemaphore started;
    std::atomic<bool> sawStop = false;
    std::atomic<int> laterRuns = 0;
    copies.post([&](const std::atomic<bool>& stop) {
        started.release();
        while (!stop)
            QThread::msleep(1);
        sawStop = true;
    });
    copies.post([&](const std::atomic<bool>&) { ++laterRuns; });
    // Without this wait, stop could come before the first job had begun, and sawStop would stay
    // false.
    started.acquire();
    copies.stop();
    // This holds only if stop waits for the running job to end before it returns.
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(laterRuns, 0);

    // Jobs posted afterwards run, and are not told to stop.
    copies.post([&](const std::atomic<bool>& stop) {
        if (!stop)
            ++laterRuns;
    });
    copies.waitForAll();
    EXPECT_EQ(laterRuns, 1);
}

TEST(BackgroundCopiesTest, LandingsRunOnThePostingThreadInTheOrderOfTheirJobs)
{
    BackgroundCopies copies;
    QStringList landed;
    QList<QThread*> landingThreads;
    QSemaphore release;
    // The semaphore starts empty, so this job holds up the queue. The second has nothing to do and
    // would land first if the two ran side by side.
    copies.post([&](const std::atomic<bool>&) { release.acquire(); },
        [&] {
            landed << "first";
            landingThreads << QThread::currentThread();
        });
    copies.post([](const std::atomic<bool>&) { },
        [&] {
            landed << "second";
            landingThreads << QThread::currentThread();
        });
    EXPECT_TRUE(copies.busy());
    // Nothing lands while the first job still runs, not even the turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(landed.isEmpty());

    release.release();
    // Retries while turning the event loop, which delivers the landings.
    QTRY_COMPARE(landed, QStringList({"first", "second"}));
    EXPECT_EQ(landingThreads, QList<QThread*>({QThread::currentThread(), QThread::currentThread()}));
    EXPECT_FALSE(copies.busy());

    // Waiting lands at once, and each landing runs once.
    copies.post([](const std::atomic<bool>&) { }, [&] { landed << "third"; });
    copies.waitForAll();
    EXPECT_EQ(landed.last(), "third");
    // A landing that waitForAll had run but left queued would run again here and make the size 4.
    QCoreApplication::processEvents();
    EXPECT_EQ(landed.size(), 3);

    // A stop lands nothing it dropped.
    copies.post([&](const std::atomic<bool>&) { release.acquire(); }, [&] { landed << "stopped"; });
    // The job ignores its stop flag, so it must be released first, or a stop that waits for it
    // would never return. Even if it ends before the stop, its landing must not run.
    release.release();
    copies.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(landed.size(), 3);
}
