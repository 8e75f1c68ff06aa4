/*
 * Tests how a second launch of the program hands its files to the one already running, and how a
 * lock keeps a second one out. The launch encodes its paths into a line and writes it to a local
 * socket; the listening instance emits filesReceived and answers "ok". Both ends live in one
 * process here, so the event loop has to run while either waits for the other. Sockets and locks
 * lie in a temporary folder, except in the test of the default paths, which changes the process's
 * environment.
 */
#include "app/SingleInstance.h"
#include "core/UserError.h"
#include "support/TestEnvironment.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

using namespace vesmor;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QString name(const QString& leaf) const { return folder.filePath(leaf); }
    // New for each test and removed with it, so a socket or lock of one test can't meet that of
    // another.
    QTemporaryDir folder;
};

TEST_F(SingleInstanceTest, SecondLaunchHandsItsFileToTheRunningOne)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen(name(QStringLiteral("socket"))));
    // Connected before the launch writes, so the signal can't be missed.
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    QLocalSocket launch;
    launch.connectToServer(name(QStringLiteral("socket")));
    ASSERT_TRUE(launch.waitForConnected(2000));
    launch.write(SingleInstance::encode({QStringLiteral("/home/me/Household.vsm")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
    EXPECT_EQ(received.constFirst().constFirst().toStringList(), QStringList({"/home/me/Household.vsm"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.canReadLine(); }, 2000));
    EXPECT_EQ(launch.readLine(), QByteArray("ok\n")) << "the launch learns that it may end";
}

TEST_F(SingleInstanceTest, ForwardWaitsForTheRunningProgramToTakeTheFiles)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen(name(QStringLiteral("socket"))));
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    const QString server = name(QStringLiteral("socket"));
    // forward() blocks until it has an answer, and the answer needs this thread's event loop. On
    // one thread each would wait for the other until the time ran out.
    auto delivered = std::async(std::launch::async, [server] {
        return SingleInstance::forward({QStringLiteral("/b/Backup 2024-05-01.vsmb")}, server, 3000);
    });
    // Asks the future without waiting, while qWaitFor() runs events in between. The 5000 ms
    // outlast forward()'s own 3000, so its timeout shows as a false result below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    EXPECT_TRUE(delivered.get());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.constFirst().constFirst().toStringList(), QStringList({"/b/Backup 2024-05-01.vsmb"}));
}

TEST_F(SingleInstanceTest, ForwardFailsWithoutARunningProgram)
{
    EXPECT_FALSE(SingleInstance::forward({}, name(QStringLiteral("nobody")), 200));
}

TEST_F(SingleInstanceTest, OnlyOneHoldsTheLock)
{
    SingleInstance first;
    SingleInstance second;
    ASSERT_TRUE(first.lock(name(QStringLiteral("lock"))));
    EXPECT_FALSE(second.lock(name(QStringLiteral("lock"))));
}

// Another user who made the shared fallback names first would receive our files and keep our
// program from starting: without a private runtime folder the names lie in one of our own.
TEST_F(SingleInstanceTest, TheLockAndTheSocketLieInAFolderOfThisUserAlone)
{
    // Kept because the variable belongs to the whole process and later tests read it too.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // The user's number is part of the name: user 1000 gets a folder ending in
    // "vesmor-runtime-1000".
    const QString own = QDir::cleanPath(QDir::tempPath()) + QString("/vesmor-runtime-%1").arg(::getuid());
    EXPECT_EQ(QFileInfo(SingleInstance::defaultLockPath()).absolutePath(), own);
    EXPECT_EQ(QFileInfo(SingleInstance::defaultServerName()).absolutePath(), own);
    EXPECT_EQ(QFileInfo(own).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    ::chmod(QFile::encodeName(own).constData(), 0777);
    // The folder now stands open to everyone, and the path is refused with an error instead of
    // being used.
    EXPECT_THROW(SingleInstance::defaultLockPath(), UserError);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(SingleInstanceTest, MessagesCarryAbsolutePathsOnly)
{
    const QByteArray line = SingleInstance::encode({QStringLiteral("relative.vsm")});
    const auto paths = SingleInstance::decode(line);
    ASSERT_TRUE(paths.has_value());
    EXPECT_TRUE(QDir::isAbsolutePath(paths->value(0))) << "made absolute where the launch ran";
    // The receiver may run in another working folder, where a relative path would mean another
    // file, so decode() refuses it.
    EXPECT_FALSE(SingleInstance::decode(R"(["relative.vsm"])"));
    EXPECT_FALSE(SingleInstance::decode("not json"));
    EXPECT_FALSE(SingleInstance::decode(R"({"a": 1})"));
    // An empty list is a valid message, unlike the three above that give no value: a launch
    // without files has nothing to hand over.
    EXPECT_EQ(SingleInstance::decode("[]"), QStringList());
}

} // namespace
