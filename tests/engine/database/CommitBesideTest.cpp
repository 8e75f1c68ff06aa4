#include "database/Database.h"
#include "support/DiskFlushes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <future>
#include <thread>

using vesmor::Database;

namespace {

class CommitBesideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        db = std::make_unique<Database>(file());
        db->exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (1);");
    }

    QString file() const { return folder.filePath("book.vsm"); }

    // Counted on a connection of its own, as another reader of the file would.
    static qint64 rowsSeenBy(Database& reader)
    {
        return reader
            .query<qint64>(
                "SELECT count(*) FROM t", {}, [](const Database::Row& row) { return row.int64(0); })
            .value(0, -1);
    }

    // Hands a transaction that adds one row to a commit beside; the future tells how it landed
    // and on which thread.
    struct Landing {
        std::optional<QString> failure;
        std::thread::id thread;
    };
    std::future<Landing> addRowBeside()
    {
        auto promise = std::make_shared<std::promise<Landing>>();
        std::future<Landing> landed = promise->get_future();
        Database::Transaction transaction(*db);
        db->run("INSERT INTO t VALUES (2)");
        transaction.commitBeside([promise](std::optional<QString> failure) {
            promise->set_value(Landing {std::move(failure), std::this_thread::get_id()});
        });
        return landed;
    }

    QTemporaryDir folder;
    std::unique_ptr<Database> db;
};

// The flushes of the commit are made on its own thread; what the caller reads next on the
// connection, and what another connection reads once it landed, includes the new row.
TEST_F(CommitBesideTest, TheCommitFlushesOnItsOwnThreadAndWhatFollowsSeesIt)
{
    const vesmor::test::DiskFlushes flushes;
    std::future<Landing> landed = addRowBeside();
    EXPECT_EQ(rowsSeenBy(*db), 2); // waits for the commit
    EXPECT_EQ(flushes.onThisThread(), 0);
    EXPECT_GT(flushes.onAnyThread(), 0);

    const Landing landing = landed.get();
    EXPECT_FALSE(landing.failure);
    EXPECT_NE(landing.thread, std::this_thread::get_id());
    Database other(file());
    EXPECT_EQ(rowsSeenBy(other), 2);
    EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
}

// A statement prepared before the commit and stepped after it waits for it too, and closing the
// connection while a commit runs finishes the commit first.
TEST_F(CommitBesideTest, StatementsAndTheCloseWaitForTheCommit)
{
    Database::Statement count = db->prepare("SELECT count(*) FROM t");
    std::future<Landing> landed = addRowBeside();
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 2);
    count.reset();
    landed.get();

    addRowBeside();
    db.reset();
    Database reopened(file());
    EXPECT_EQ(rowsSeenBy(reopened), 3);
}

// A commit that cannot take the file (another process reading it past the wait) says so, and
// nothing of its transaction stays: the connection is free for the next change.
TEST_F(CommitBesideTest, ACommitThatCannotTakeTheFileRollsBackAndSaysWhy)
{
    Database reader(file());
    Database::Transaction reading(reader);
    ASSERT_EQ(rowsSeenBy(reader), 1); // holds its read lock until the transaction ends
    sqlite3_busy_timeout(db->handle(), 50);

    const Landing landing = addRowBeside().get();
    ASSERT_TRUE(landing.failure);
    EXPECT_TRUE(landing.failure->contains("locked")) << landing.failure->toStdString();
    EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
    EXPECT_EQ(rowsSeenBy(*db), 1);

    reading.commit();
    EXPECT_FALSE(addRowBeside().get().failure);
    EXPECT_EQ(rowsSeenBy(reader), 2);
}

} // namespace
