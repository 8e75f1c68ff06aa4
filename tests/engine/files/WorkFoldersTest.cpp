#include "files/WorkFolders.h"

#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

using namespace vesmor;

namespace {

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

    WorkFolders::removeContaining(folder + "/work.sqlite");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + ".lock"));
}

TEST(WorkFolders, WithoutARuntimeFolderTheTemporaryFolderIsUsed)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(WorkFolders::baseFolder(), QDir::cleanPath(QDir::tempPath()));
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    EXPECT_EQ(WorkFolders::baseFolder(), QDir::cleanPath(QDir::tempPath()));
    qputenv("XDG_RUNTIME_DIR", saved);
}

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
    const QString leftover = makeFolder(base + "/org.vesmor.Vesmor-LEFTOVER");
    const QString crashed = makeFolder(base + "/org.vesmor.Vesmor-CRASHED");
    ASSERT_TRUE(test::leaveLockOfDeadProcess(crashed + ".lock"));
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
    const QString link = base + "/org.vesmor.Vesmor-LINK";
    QFile::link(target.path(), link);

    QString foreign;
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

    runningLock.unlock();
    QFile::remove(link);
    QDir(running).removeRecursively();
    QDir(unrelated).removeRecursively();
    if (!foreign.isEmpty())
        QDir(foreign).removeRecursively();
}
