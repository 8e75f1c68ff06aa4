/*
 * Work folders are made, locked, removed and purged here on the real file system, below the folder
 * named by XDG_RUNTIME_DIR or a per-user fallback under the temporary folder. Each folder is
 * paired with a lock file beside it, named after the folder plus ".lock", and that lock decides
 * whether a purge may delete the folder. The tests build leftovers by hand, call the purge or the
 * removal, and then look at what is still on disk. Environment and base folder are shared by the
 * whole process, so what a test changes there it also puts back.
 */
#include "files/WorkFolders.h"

#include "core/UserError.h"

#include "support/DiskFlushes.h"
#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vesmor;

namespace {

// Builds a folder without any lock beside it, so a test must add a lock itself if the folder is to
// look held or crashed. The file inside gives later checks something to find, and shows whether a
// deletion reached the contents.
QString makeFolder(const QString& path)
{
    QDir().mkpath(path);
    QFile file(path + "/work.sqlite");
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}

} // namespace

TEST(WorkFolders, LiveInTheRuntimeFolderPrivateAndLocked)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(WorkFolders::baseFolder(), QDir::cleanPath(runtime));

    const QString folder = WorkFolders::make();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir::cleanPath(runtime));
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("org.vesmor.Vesmor-"));
    EXPECT_EQ(test::posixMode(folder), 0700);
    EXPECT_TRUE(QFileInfo::exists(folder + ".lock"));

    // Our own purge leaves a folder in use alone.
    WorkFolders::purgeStale();
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Removal takes the path of a file inside the folder and works out the folder from it. The
    // lock lies outside the folder, so deleting the folder alone would leave it behind; both are
    // checked.
    WorkFolders::removeContaining(folder + "/work.sqlite");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + ".lock"));
}

// A folder is made on the window's thread for every backup and every save of a protected file: its
// lock must not wait for the disk, and must still read, to another running Vesmor's purge, as the
// lock a live process holds.
TEST(WorkFolders, TheLockReadsAsHeldByALiveProcessAndWaitsForNoDisk)
{
    // Created before make() so that flushes during the making are counted, on whatever thread they
    // happen.
    const test::DiskFlushes flushes;
    const QString folder = WorkFolders::make();
    EXPECT_EQ(flushes.onAnyThread(), 0);

    QTemporaryDir dir;
    // A lock taken by Qt in this same process carries the same process and host details, so equal
    // bytes show that the folder's lock is in the format QLockFile reads.
    QLockFile qtLock(dir.filePath("qt.lock"));
    ASSERT_TRUE(qtLock.tryLock(0));
    const auto bytes = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    EXPECT_EQ(bytes(folder + ".lock"), bytes(dir.filePath("qt.lock")));

    QLockFile another(folder + ".lock");
    // Zero switches off expiry by age. The refusal below must then come from the recorded process
    // still being alive, not from the lock being young.
    another.setStaleLockTime(0);
    EXPECT_FALSE(another.tryLock(0));
    // This error means that somebody else holds the lock; a missing permission would be reported
    // differently and would prove nothing here.
    EXPECT_EQ(another.error(), QLockFile::LockFailedError);

    WorkFolders::removeContaining(folder + "/work.sqlite");
    EXPECT_FALSE(QFileInfo::exists(folder + ".lock"));
    // Once released, the lock is anybody's to take.
    EXPECT_TRUE(another.tryLock(0));
}

TEST(WorkFolders, WithoutAPrivateRuntimeFolderAPrivateFolderOfOurOwnIsUsed)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // The fallback name contains the user id, so users sharing one temporary folder do not meet in
    // the same place.
    const QString own = QDir::cleanPath(QDir::tempPath()) + QString("/vesmor-runtime-%1").arg(::getuid());
    QTemporaryDir dir;
    const QString open = dir.filePath("open");
    // The mode is set explicitly afterwards because the one mkpath gives depends on the umask.
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString linked = dir.filePath("linked");
    QFile::link(QDir::tempPath(), linked);

    struct Case {
        const char* name;
        // No value means the variable is removed, which is a different case from a variable
        // holding an unusable path.
        std::optional<QByteArray> runtime;
    };
    const Case cases[] = {
        {"unset", std::nullopt},
        {"missing", QByteArray("/nonexistent/runtime")},
        {"relative", QByteArray("runtime")},
        {"open to others", QFile::encodeName(open)},
        {"a link", QFile::encodeName(linked)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", *c.runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(WorkFolders::baseFolder(), own);
        // Asking for the base folder also creates it, with access for the owner only; the later
        // cases find it already there.
        EXPECT_EQ(test::posixMode(own), 0700);
    }

    // A folder of that name that is not ours alone is refused, never used.
    ::chmod(QFile::encodeName(own).constData(), 0755);
    EXPECT_THROW(WorkFolders::baseFolder(), UserError);
    EXPECT_THROW(WorkFolders::make(), UserError);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    // The folder has to go before a link can take its name. The link leads to an existing folder
    // and must still be refused.
    QDir(own).removeRecursively();
    QFile::link(open, own);
    EXPECT_THROW(WorkFolders::baseFolder(), UserError);
    // Removes the link itself, not the folder it leads to.
    QFile::remove(own);
    qputenv("XDG_RUNTIME_DIR", saved);
}

// The document's parent is no work folder, so the call must do nothing. Deleting the parent of
// whatever path it gets would destroy a user's own folder.
TEST(WorkFolders, RemovingIgnoresOrdinaryFolders)
{
    QTemporaryDir dir;
    const QString document = dir.filePath("Books.vsm");
    test::writeBytes(document, "plain");
    WorkFolders::removeContaining(document);
    EXPECT_TRUE(QFileInfo::exists(document));
}

TEST(WorkFolders, PurgeRemovesOnlyLeftoversOfThisUserThatNoRunningProgramHolds)
{
    const QString base = WorkFolders::baseFolder();
    // No lock at all counts as abandoned, just like a lock whose process is dead.
    const QString leftover = makeFolder(base + "/org.vesmor.Vesmor-LEFTOVER");
    const QString crashed = makeFolder(base + "/org.vesmor.Vesmor-CRASHED");
    ASSERT_TRUE(test::leaveLockOfDeadProcess(crashed + ".lock"));
    // A lock whose folder is already gone must be cleared too, or such files would pile up.
    const QString orphanLock = base + "/org.vesmor.Vesmor-GONE.lock";
    ASSERT_TRUE(test::leaveLockOfDeadProcess(orphanLock));

    // Held by a running program (here: a lock this process took outside the work-folder code).
    const QString running = makeFolder(base + "/org.vesmor.Vesmor-RUNNING");
    QLockFile runningLock(running + ".lock");
    runningLock.setStaleLockTime(0);
    ASSERT_TRUE(runningLock.tryLock(0));

    const QString unrelated = makeFolder(base + "/SomethingElse");
    QTemporaryDir target;
    makeFolder(target.path() + "/inside");
    // The link has a work folder's name but leads elsewhere; a purge that followed it would delete
    // the contents of the target.
    const QString link = base + "/org.vesmor.Vesmor-LINK";
    QFile::link(target.path(), link);

    QString foreign;
    // Giving a folder to another owner needs root, so this case is left out for ordinary users and
    // the name stays empty.
    if (geteuid() == 0) {
        foreign = makeFolder(base + "/org.vesmor.Vesmor-FOREIGN");
        ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }

    WorkFolders::purgeStale();

    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_FALSE(QFileInfo::exists(crashed + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(orphanLock));
    EXPECT_TRUE(QFileInfo::exists(running + "/work.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(unrelated + "/work.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(target.path() + "/inside/work.sqlite"));
    if (!foreign.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(foreign + "/work.sqlite"));
    }

    // Unlocking also deletes the lock file, so only the folder remains to be removed.
    runningLock.unlock();
    QFile::remove(link);
    QDir(running).removeRecursively();
    QDir(unrelated).removeRecursively();
    if (!foreign.isEmpty())
        QDir(foreign).removeRecursively();
}
