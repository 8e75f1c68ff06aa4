// A reading beside the window and a commit of the window's at the same time: the file keeps a
// rollback journal, so the commit needs every reader to let go of it.

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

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

} // namespace
