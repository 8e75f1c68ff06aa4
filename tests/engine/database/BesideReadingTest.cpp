// A reading beside the window and a commit of the window's at the same time: the file keeps a
// rollback journal, so the commit needs every reader to let go of it.

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

using namespace vesmor;

namespace {

using BesideReadingTest = test::StoreFixture;

qint64 count(Database& db, const QString& sql)
{
    Database::Statement statement = db.prepare(sql);
    return statement.step() ? statement.int64(0) : -1;
}

// The commit goes through at once instead of after the reading (which, for one of more than five
// seconds, it never did: it failed with "database is locked"), and the reading starts again after
// it and sees it.
TEST_F(BesideReadingTest, ACommitWhileAReadingRunsGoesThroughAndTheReadingStartsAgain)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-01-02", 1);
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", 5);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));

    struct Progress {
        std::atomic<int> attempts {0};
        std::atomic<bool> holdsTheFile {false};
    };
    const auto progress = std::make_shared<Progress>();
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    BesideReading<qint64> reading;
    ASSERT_TRUE(reading.start(*store->db(), [progress](Database& reader) {
        const bool first = progress->attempts.fetch_add(1) == 0;
        const qint64 rows = count(reader, QStringLiteral("SELECT count(*) FROM transactions"));
        if (first) {
            // Some seconds: longer than the whole test takes when the reading lets go.
            progress->holdsTheFile = true;
            count(reader,
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 100000000) SELECT count(*) FROM n"));
        }
        return rows;
    }));
    while (!progress->holdsTheFile)
        QThread::msleep(1);

    makeTxn(checking, "2024-01-01", 7);

    ASSERT_TRUE(over.wait(20000));
    EXPECT_EQ(progress->attempts, 2);
    EXPECT_EQ(reading.take(), std::optional<qint64>(3));
}

// Edits that come faster than a pass of the reading takes: each commit asked the reading to let
// go and it started again, for as long as the edits went on, so its page never showed its figures.
TEST_F(BesideReadingTest, AReadingFinishesUnderASteadyStreamOfEdits)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-01-02", 1);
    const qint64 old = makeTxn(checking, "2010-01-01", 5);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));

    const auto passes = std::make_shared<std::atomic<int>>(0);
    BesideReading<qint64> reading;
    ASSERT_TRUE(reading.start(*store->db(), [passes](Database& reader) {
        ++*passes;
        // The read takes the file's read lock, which the pass keeps to its end.
        const qint64 rows = count(reader, QStringLiteral("SELECT count(*) FROM transactions"));
        // A pass of some tenths of a second, several edits long.
        count(reader,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 3000000) SELECT count(*) FROM n"));
        return rows;
    }));

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    QElapsedTimer editing;
    editing.start();
    int edits = 0;
    while (reading.underway() && editing.elapsed() < 15000) {
        makeTxn(checking, "2024-02-01", 100 + edits);
        ++edits;
        over.wait(30);
    }

    ASSERT_FALSE(reading.underway()) << "still reading after " << edits << " edits and " << *passes << " passes";
    EXPECT_LE(passes->load(), 4);
    const std::optional<qint64> rows = reading.take();
    ASSERT_TRUE(rows.has_value());
    // The pass that ran to its end saw the book as one of the edits left it.
    EXPECT_GE(*rows, 2);
    EXPECT_LE(*rows, 2 + edits);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions")), 2 + edits);
}

} // namespace
