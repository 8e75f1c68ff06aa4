/*
 * Tests the import of a file into the open books, from the call of importFile to the reloaded
 * store. The call raises the importing flag and returns; the importer then runs on another thread
 * with a database connection, and its summary or its exception ends up as a status or error
 * message. Most tests pass in an importer of their own to force a result, while the last one runs
 * the default importer on a small QIF file. A safety copy of the data is made before the import,
 * and a failed import has to leave data and revision as they were.
 */
#include "import/ImportDriver.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "files/DocCrypto.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <stdexcept>

using namespace vesmor;

namespace {

using Summary = QIFImporter::Summary;

class ImportDriver : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // Sends the backups into the test's own folder, where the first test looks for the safety
        // copy.
        AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
        // The fixed time becomes part of the safety copy's name: 10:11:12 on March 5 gives
        // "2025-03-05 101112".
        DateUtil::setClockForTesting([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 11, 12)); });
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        makeTxn(checking, "2025-03-01", -1250, "Hardware Store");
    }
    void TearDown() override
    {
        // The clock is released last, so that whatever the base does while closing still sees the
        // fixed time.
        StoreFixture::TearDown();
        DateUtil::setClockForTesting({});
    }

    void waitForImport()
    {
        // The flag is read again after each signal, since a change of the flag alone does not say
        // that the import has ended. wait() runs the event loop meanwhile. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        QSignalSpy spy(store.get(), &AppStore::isImportingChanged);
        while (store->isImporting())
            ASSERT_TRUE(spy.wait(10000)) << "the import did not finish";
    }

    // As a member it exists before SetUp writes the backup folder setting and lasts until after
    // TearDown.
    test::ScratchSettings settings;
    qint64 checking = 0;
};

TEST_F(ImportDriver, ASuccessfulImportRunsOffTheMainThreadThenReportsAndReloads)
{
    const Qt::HANDLE mainThread = QThread::currentThreadId();
    // The importer sets these from another thread, and they are read only once waitForImport has
    // returned.
    std::atomic<bool> ranElsewhere = false;
    std::atomic<qint64> version = 0;
    QString seenFile;
    const Importer importer = [&](const QString& file, Database& db) {
        ranElsewhere = QThread::currentThreadId() != mainThread;
        version = db.userVersion();
        seenFile = file;
        Database::Transaction tx(db, "BEGIN IMMEDIATE;");
        db.exec("DELETE FROM transactions; DELETE FROM accounts;");
        db.run("INSERT INTO accounts(name, kind) VALUES ('Imported', 'checking')");
        tx.commit();
        // The fields are accounts, categories, transactions, split lines and skipped records.
        // These numbers are not counted from the rows above, so the message below shows that the
        // driver takes them from the summary.
        return Summary {1, 12, 340, 56, 0};
    };
    const int revision = store->revision();

    importFile(*store, path("export.qif"), importer);
    // The flag has to be up as soon as importFile returns, or waitForImport would see no import
    // and return at once.
    EXPECT_TRUE(store->isImporting());
    EXPECT_EQ(store->statusMessage(), "Importing…");
    waitForImport();

    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(version, 16);
    EXPECT_EQ(seenFile, path("export.qif"));
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    EXPECT_EQ(
        store->statusMessage(), "Imported 340 transactions in 1 accounts, 12 categories, 56 split lines.");
    EXPECT_GT(store->revision(), revision);
    ASSERT_EQ(store->accounts().size(), 1);
    EXPECT_EQ(store->accounts()[0].name, "Imported");
    // The safety copy holds the data from before the import.
    const QStringList copies = QDir(path("backups")).entryList({"Before import *"}, QDir::Files);
    ASSERT_EQ(copies, QStringList {"Before import 2025-03-05 101112.vsmb"});
    // The importer deleted "Checking", so finding it in the copy shows that the copy was made
    // before the importer ran.
    Database before(path("backups/" + copies[0]));
    EXPECT_EQ(
        before.query<QString>("SELECT name FROM accounts", {}, [](const auto& row) { return row.text(0); }),
        QStringList {"Checking"});
}

TEST_F(ImportDriver, AFailedImportLeavesTheDataAndReportsTheReason)
{
    struct Case {
        const char* name;
        Importer importer;
        QString message;
    };
    // The cases fail at different depths: before any write, inside a Transaction object, inside a
    // transaction opened by hand, and in a single statement. The reason shown is the text of the
    // exception, even of a type the importer does not define.
    const Case cases[] = {
        {"refused",
            [](const QString&, Database&) -> Summary {
                throw QIFImporter::ImportError(QIFImporter::ImportError::Kind::notQIF);
            },
            "This does not look like a QMTF or QIF file. (A Windows .qxf file cannot be read; export a QMTF "
            "file from Quicken instead.)"},
        {"rows written, then an error inside the importer's transaction",
            [](const QString&, Database& db) -> Summary {
                // The exception leaves the block before any commit, so both the deletions and the
                // "Half" account have to vanish.
                Database::Transaction tx(db, "BEGIN IMMEDIATE;");
                db.exec("DELETE FROM transactions; DELETE FROM accounts;");
                db.run("INSERT INTO accounts(name, kind) VALUES ('Half', 'cash')");
                throw QIFImporter::ImportError(QIFImporter::ImportError::Kind::nothingFound);
            },
            "The file contains no accounts or transactions, so nothing was changed."},
        {"rows written, transaction left open, foreign exception",
            [](const QString&, Database& db) -> Summary {
                // Without a Transaction object nothing in the importer ends this transaction. The
                // driver has to see that it is undone and its lock released, or the store's own
                // write at the end of the loop would fail.
                db.exec("BEGIN IMMEDIATE; DELETE FROM transactions;");
                db.run("INSERT INTO accounts(name, kind) VALUES ('Half', 'cash')");
                throw std::runtime_error("disk on fire");
            },
            "disk on fire"},
        {"statement error",
            [](const QString&, Database& db) -> Summary {
                db.exec("INSERT INTO no_such_table VALUES (1)");
                return {};
            },
            "no such table: no_such_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->setErrorMessage(std::nullopt);
        const int revision = store->revision();
        importFile(*store, path("export.qif"), c.importer);
        waitForImport();
        EXPECT_EQ(store->errorMessage().value_or(""), c.message);
        // The "Importing…" text has to go after a failure as well.
        EXPECT_EQ(store->statusMessage(), "");
        EXPECT_FALSE(store->isImporting());
        EXPECT_EQ(store->revision(), revision) << "no reload after a failure";
        // The counts come from the database and accounts() from what the store holds; both must
        // still show the one account of SetUp.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
        EXPECT_EQ(store->accounts().size(), 1);
        // The store's own connection can still write.
        makeTxn(checking, "2025-03-02", 100);
        // Takes the probe row out again, so that the next case also starts with one transaction.
        sql("DELETE FROM transactions WHERE date = '2025-03-02'");
    }
}

TEST_F(ImportDriver, ASecondCallWhileImportingAndACallWithoutAFileDoNothing)
{
    std::atomic<int> runs = 0;
    const Importer importer = [&](const QString&, Database&) {
        ++runs;
        return Summary {};
    };
    importFile(*store, path("a.qif"), importer);
    // Comes while the flag raised by the first call is still up. The call is dropped and not
    // queued, so the count stays at 1 after waiting.
    importFile(*store, path("b.qif"), importer);
    waitForImport();
    EXPECT_EQ(runs, 1);

    closeFile(*store);
    // Removes the text left by the first import, so that the empty status below shows that the
    // call without a file wrote nothing.
    store->setStatusMessage(QString());
    importFile(*store, path("a.qif"), importer);
    EXPECT_FALSE(store->isImporting());
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    EXPECT_EQ(runs, 1);
}

TEST_F(ImportDriver, AProtectedFileIsImportedIntoItsWorkingCopy)
{
    QDir().mkpath(path("work"));
    const QString work = path("work/work.sqlite");
    {
        // The block closes this connection before the store opens the same file.
        Database copy(work);
        copy.migrate();
        copy.exec("INSERT INTO accounts(name, kind) VALUES ('Secret', 'cash')");
    }
    const DocCrypto crypto = DocCrypto::withIterations("correct horse", DocCrypto::minIterations);
    QFile document(path("Locked.vsm"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    // The document holds 512 filler bytes and no database, so the importer can only see "Secret"
    // if it was given the working copy.
    document.write(crypto.encrypt(QByteArray(512, 's')));
    document.close();
    store->setDatabase(std::make_unique<Database>(work));
    setDocumentState(*store, path("Locked.vsm"), work, std::make_unique<DocCrypto>(crypto));

    QStringList seen;
    importFile(*store, path("export.qif"), [&](const QString&, Database& db) {
        seen
            = db.query<QString>("SELECT name FROM accounts", {}, [](const auto& row) { return row.text(0); });
        return Summary {};
    });
    waitForImport();
    EXPECT_EQ(seen, QStringList {"Secret"});
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    // The change reaches the document through the autosave.
    EXPECT_TRUE(store->isDirty());
    // The change above leaves an autosave waiting, which is called off so that it does not run
    // into the teardown.
    store->cancelAutosave();
}

// The fields go in as accounts, categories, transactions, split lines and skipped records, while
// the text names the transactions first. The nouns stay plural for a count of one, and 1234 gets
// no thousands separator.
TEST(ImportSummary, NamesEveryCountAndSkippedRecordsOnlyWhenThereAreAny)
{
    EXPECT_EQ(importSummaryText(Summary {3, 1, 1234, 1, 0}),
        "Imported 1234 transactions in 3 accounts, 1 categories, 1 split lines.");
    EXPECT_EQ(importSummaryText(Summary {2, 4, 6, 8, 3}),
        "Imported 6 transactions in 2 accounts, 4 categories, 8 split lines. Skipped 3 unreadable records.");
}

} // namespace

namespace {

TEST_F(ImportDriver, TheRealImporterReplacesTheBooksAndFillsTheImportCheck)
{
    QFile file(path("books.qif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The readable transactions are 1000.00, -100.00 and -50.00, which makes 850.00. The stated
    // balance is 950.00, so the two figures of the import check differ and cannot be mistaken for
    // each other. The last record has no readable day and is counted as skipped, its -5.00 left
    // out. The transfer names "Savings", for which the file has no account, and none is added.
    file.write("!Type:Cat\nNFood\n^\nNSalary\nI\n^\nNFood:Dining\n^\n"
               "!Account\nNChecking\nTBank\nB950.00\n^\n"
               "!Type:Bank\n"
               "D1/15/24\nT1,000.00\nPEmployer\nLSalary\nC*\n^\n"
               "D2/01/24\nT-100.00\nPGrocer\nSFood\n$-60.00\nSFood:Dining\n$-40.00\n^\n"
               "D2/10'24\nT-50.00\nL[Savings]\n^\n"
               "Dxx\nT-5.00\n^\n");
    file.close();

    // Without a third argument the driver uses its own importer.
    importFile(*store, path("books.qif"));
    waitForImport();

    EXPECT_FALSE(store->errorMessage());
    EXPECT_EQ(store->statusMessage(), "Imported 3 transactions in 1 accounts, 3 categories, 2 split lines. "
                                      "Skipped 1 unreadable records.");
    ASSERT_EQ(store->importChecks().size(), 1);
    const ImportCheckRow check = store->importChecks().first();
    EXPECT_EQ(check.accountName, "Checking");
    EXPECT_EQ(check.quickenCents, 95000);
    EXPECT_EQ(check.importedCents, 85000);
    EXPECT_EQ(check.futureCents, 0);
    // The fixture's account is also called "Checking" but holds only -12.50, so one account with
    // 850.00 means that the old books were replaced and not added to.
    ASSERT_EQ(store->accounts().size(), 1);
    EXPECT_EQ(store->accounts().first().balanceCents, 85000);
}

} // namespace
