/*
 * Checks that one holder at a time owns a lock path, whether the last holder unlocked it or died.
 * Both lock objects here live in one process, so the refusal is between objects, not just between
 * processes, and the reported owner is the test's own pid.
 */
#include "app/InstanceLock.h"

#include "files/WorkFolders.h"

#include "support/FileFaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vesmor;

TEST(InstanceLock, OneRunningProgramPerUser)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.lock");
    InstanceLock first(path);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // asking again keeps it

    InstanceLock second(path);
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.ownerPid(), qint64(getpid()));

    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(InstanceLock, ALockLeftByACrashIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.lock");
    ASSERT_TRUE(test::leaveLockOfDeadProcess(path));
    InstanceLock lock(path);
    EXPECT_TRUE(lock.tryLock());
    EXPECT_TRUE(InstanceLock::defaultPath().startsWith(WorkFolders::baseFolder() + "/"));
}
