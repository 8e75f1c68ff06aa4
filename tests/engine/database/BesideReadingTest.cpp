// A reading beside the window and a commit of the window's at the same time: the file keeps a
// rollback journal, so the commit needs every reader to let go of it.

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace vesmor;

namespace {

using BesideReadingTest = test::StoreFixture;

void setFolderMode(const QString& folder, mode_t mode)
{
    ::chmod(QFile::encodeName(folder).constData(), mode);
}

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
// Where no copy of the book can be made to read on from, the reading keeps hold of the file for
// its last pass instead, and still finishes.
TEST_F(BesideReadingTest, AReadingFinishesUnderASteadyStreamOfEdits)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-01-02", 1);
    const qint64 old = makeTxn(checking, "2010-01-01", 5);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    const QByteArray temporary = qgetenv("TMPDIR");
    int edits = 0;

    for (const bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "read on from a copy" : "no temporary folder for a copy");
        if (!copies) {
            // A copy goes beside a book in a folder of this user's alone, else to the temporary folder.
            setFolderMode(path(""), 0755);
            qputenv("TMPDIR", path("missing").toUtf8());
        }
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
        const int before = edits;
        while (reading.underway() && editing.elapsed() < 15000) {
            makeTxn(checking, "2024-02-01", 100 + edits);
            ++edits;
            over.wait(30);
        }
        qputenv("TMPDIR", temporary);
        setFolderMode(path(""), 0700);

        ASSERT_FALSE(reading.underway()) << "still reading after " << edits - before << " edits and " << *passes
                                         << " passes";
        EXPECT_LE(passes->load(), 4);
        const std::optional<qint64> rows = reading.take();
        ASSERT_TRUE(rows.has_value());
        // The pass that ran to its end saw the book as one of the edits left it.
        EXPECT_GE(*rows, 2 + before);
        EXPECT_LE(*rows, 2 + edits);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions")), 2 + edits);
    }
}

// The file a copy made for a reading was given, found among this process's open files.
QString readingCopyFile()
{
    const QDir open(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor : open.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(open.filePath(descriptor));
        if (target.contains(QStringLiteral("vesmor-reading-")))
            return target;
    }
    return {};
}

// A reading that has let go of the file a few times reads on from a copy of the book: a commit
// that comes during that last pass goes through at once. It used to wait for the whole pass, a
// Save taking seconds during one reading of a big book. The copy of a book in a private folder
// (as a protected book's working copy is, in memory) stays in that folder.
TEST_F(BesideReadingTest, AfterAFewNewStartsACommitNoLongerWaitsForTheReadingsPass)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-01-02", 1);
    const qint64 old = makeTxn(checking, "2010-01-01", 5);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    const QByteArray temporary = qgetenv("TMPDIR");
    QDir().mkpath(path("temporary"));
    int edits = 0;

    for (const bool privateFolder : {true, false}) {
        SCOPED_TRACE(privateFolder ? "a book in a private folder" : "a book in a shared folder");
        setFolderMode(path(""), privateFolder ? 0700 : 0755);
        qputenv("TMPDIR", path("temporary").toUtf8());
        struct Progress {
            std::atomic<int> passes {0};
            std::atomic<bool> lastPassStarted {false};
            std::atomic<bool> committed {false};
            std::atomic<bool> sawTheCommitWhileReading {false};
            QString copy;
        };
        const auto progress = std::make_shared<Progress>();
        BesideReading<qint64> reading;
        ASSERT_TRUE(reading.start(*store->db(), [progress](Database& reader) {
            const qint64 rows = count(reader, QStringLiteral("SELECT count(*) FROM transactions"));
            if (++progress->passes <= 3) {
                // Long enough for the test's edits to ask it to let go.
                count(reader,
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < 3000000) SELECT count(*) FROM n"));
                return rows;
            }
            progress->copy = readingCopyFile();
            progress->lastPassStarted = true;
            // The pass goes on until the commit is through, or gives up after some seconds.
            for (int waited = 0; waited < 10000 && !progress->committed; ++waited)
                QThread::msleep(1);
            progress->sawTheCommitWhileReading = progress->committed.load();
            return rows;
        }));

        const int before = edits;
        while (!progress->lastPassStarted && edits - before < 2000) {
            makeTxn(checking, "2024-02-01", 100 + edits);
            ++edits;
            QThread::msleep(20);
        }
        ASSERT_TRUE(progress->lastPassStarted) << "after " << edits - before << " edits";
        makeTxn(checking, "2024-03-01", 9);
        progress->committed = true;

        // The news of an earlier reading may still be on its way: the reading's own state tells.
        QSignalSpy over(&besideReadings(), &BesideReadings::finished);
        QElapsedTimer waiting;
        waiting.start();
        while (reading.underway() && waiting.elapsed() < 20000)
            over.wait(50);
        ASSERT_FALSE(reading.underway());
        qputenv("TMPDIR", temporary);
        setFolderMode(path(""), 0700);
        EXPECT_TRUE(progress->sawTheCommitWhileReading);
        EXPECT_EQ(progress->passes, 4);
        // The last pass read the book as one of the edits before it left it (the copy is made when
        // the reading lets go the third time; an edit may follow before the pass begins), without
        // the commit made during it.
        const std::optional<qint64> rows = reading.take();
        ASSERT_TRUE(rows.has_value());
        EXPECT_GE(*rows, 2 + before);
        EXPECT_LE(*rows, 2 + edits);
        ++edits;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions")), 2 + edits);
        // The copy had no name left by then, and it was where it belongs.
        EXPECT_TRUE(progress->copy.endsWith(QStringLiteral(" (deleted)"))) << progress->copy.toStdString();
        EXPECT_TRUE(progress->copy.startsWith(privateFolder ? path("vesmor-reading-") : path("temporary/vesmor-reading-")))
            << progress->copy.toStdString();
        EXPECT_TRUE(QDir(path("temporary")).isEmpty());
        EXPECT_TRUE(readingCopyFile().isEmpty());
    }
}

} // namespace
