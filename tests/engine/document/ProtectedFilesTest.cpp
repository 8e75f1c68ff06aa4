#include "document/Protection.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/SaveAs.h"
#include "files/DocCrypto.h"
#include "files/WorkFolders.h"
#include "import/BankImportCommit.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/DiskFlushes.h"
#include "support/FileFaults.h"
#include "support/ProtectedFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesmor;
using namespace vesmor::test;

namespace {

class ProtectedFiles : public ProtectedFixture { };

} // namespace

TEST_F(ProtectedFiles, ACreatedFileOpensWithItsPasswordInAFreshStoreAndNotWithAnother)
{
    createSecret();
    EXPECT_EQ(store->statusMessage(), "Created Secret.vsm.");
    EXPECT_EQ(store->dataPath(), secret());
    EXPECT_TRUE(DocCrypto::isEncrypted(secret()));

    // The working copy is private and lives in the runtime folder, not beside the document.
    const QString work = store->workPath();
    EXPECT_EQ(QFileInfo(work).fileName(), "work.sqlite");
    EXPECT_EQ(QFileInfo(QFileInfo(work).absolutePath()).absolutePath(), WorkFolders::baseFolder());
    EXPECT_EQ(posixMode(QFileInfo(work).absolutePath()), 0700);
    EXPECT_EQ(posixMode(work), 0600);
    EXPECT_EQ(posixMode(store->sessionSnapshotPath()), 0600);

    ScriptedPrompts otherPrompts;
    otherPrompts.answerPassword("not the password");
    otherPrompts.answerPassword(password);
    AppStore fresh;
    fresh.setPrompts(&otherPrompts);
    open(fresh, secret(), false);
    ASSERT_TRUE(fresh.fileOpen()) << fresh.errorMessage().value_or("").toStdString();
    EXPECT_TRUE(fresh.isProtected());
    EXPECT_EQ(fresh.statusMessage(), "Opened Secret.vsm.");
    ASSERT_EQ(fresh.accounts().size(), 1);
    EXPECT_EQ(fresh.accounts().first().name, "Savings");
    EXPECT_EQ(otherPrompts.askedPasswordMessages,
        QStringList({"“Secret.vsm” is password protected. Enter its password to open it.",
            "That password is not correct. Try again."}));
    // Its own working copy, not the first store's.
    EXPECT_NE(fresh.workPath(), store->workPath());
}

// The bank file is read beside the window on a connection of its own: of a protected book that
// is the private working copy, never the sealed container.
TEST_F(ProtectedFiles, ABankFileReadBesideTheWindowIsImportedAndReopensWithThePassword)
{
    createSecret();
    const qint64 savings = store->accounts().first().id;
    makeTxn(savings, "2026-11-20", -4520, "Corner Grocer", "Food");
    store->reload();
    test::writeFile(path("statement.csv"),
        "Date,Description,Amount\n11/02/2026,PAYROLL,2450.00\n11/20/2026,CORNER GROCER,-45.20\n");
    openBankFile(*store, path("statement.csv"), savings);
    waitForBankFile();
    const std::shared_ptr<BankImportModel> review = store->bankImport();
    ASSERT_NE(review, nullptr) << store->errorMessage().value_or("").toStdString();
    ASSERT_EQ(review->counts(0).fresh, 1);
    ASSERT_EQ(review->counts(0).matched, 1);
    performBankImport(*store, *review);
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_TRUE(DocCrypto::isEncrypted(secret()));
    closeFile(*store);

    ScriptedPrompts otherPrompts;
    otherPrompts.answerPassword(password);
    AppStore fresh;
    fresh.setPrompts(&otherPrompts);
    open(fresh, secret(), false);
    ASSERT_TRUE(fresh.fileOpen()) << fresh.errorMessage().value_or("").toStdString();
    const auto count = [&fresh](const char* where) {
        return fresh.db()
            ->query<qint64>(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE ") + QLatin1String(where),
                {}, [](const Database::Row& row) { return row.int64(0); })
            .value(0);
    };
    EXPECT_EQ(count("payee = 'Payroll'"), 1);
    EXPECT_EQ(count("bank_id <> ''"), 2) << "the new line and the entry it matched carry the bank's id";
}

TEST_F(ProtectedFiles, SavingSealsBesideTheWindowWithoutWaitingForTheDiskOnItsThread)
{
    createSecret();
    makeAccount("Brokerage");
    const DiskFlushes flushes;
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(flushes.onThisThread(), 0);
    EXPECT_GE(flushes.onAnyThread(), 1);
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Brokerage", "Savings"}));
}

TEST_F(ProtectedFiles, TwoSealsOfTheSameDataDifferAndShareTheirHeader)
{
    createSecret();
    const QByteArray first = fileBytes(secret());
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(store->statusMessage(), "Saved Secret.vsm.");
    const QByteArray second = fileBytes(secret());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.left(28), second.left(28));
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(accountsInContainer(second, password), QStringList {"Savings"});
    // Nothing of the save stays in the work folder.
    EXPECT_EQ(QDir(QFileInfo(store->workPath()).absolutePath()).entryList(QDir::Files),
        QStringList {"work.sqlite"});
}

TEST_F(ProtectedFiles, UnusableContainersAreRefusedAndTheOpenFileStaysOpen)
{
    makeAccount("Checking");
    // A cheap key derivation keeps the table fast; the format accepts any count in range.
    const DocCrypto record = DocCrypto::withIterations(password, DocCrypto::minIterations);
    QByteArray database;
    {
        Database db(path("plain.sqlite"));
        db.migrate();
        db.exec("INSERT INTO accounts(name, kind) VALUES ('Inside', 'cash')");
    }
    database = fileBytes(path("plain.sqlite"));
    const QByteArray good = record.encrypt(database);
    QByteArray tampered = good;
    tampered[100] = char(tampered[100] ^ 0x01);
    QByteArray outOfRange = good;
    outOfRange[8] = char(0x7f);
    QByteArray notOurs;
    {
        Database db(path("notes.sqlite"));
        db.exec("CREATE TABLE notes(x)");
    }
    notOurs = record.encrypt(fileBytes(path("notes.sqlite")));

    struct Case {
        const char* name;
        QByteArray container;
        QStringList passwords; // the answers given; the dialog is cancelled after them
        QString error; // empty: no error, only the dialog
    };
    const Case cases[] = {
        {"wrong password", good, {"guess one", "guess two"}, ""},
        {"empty password", good, {""}, ""},
        {"tampered byte", tampered, {password}, ""},
        // Cut short, it can be no container of ours: the file is damaged, whatever the password.
        {"truncated tail", good.left(good.size() - 5), {password},
            "The protected file is damaged or was changed, so it can't be opened."},
        {"truncated to the header", good.left(40), {password},
            "That file is not a password-protected Vesmor file."},
        {"count out of range", outOfRange, {password},
            "The protected file is damaged or was changed, so it can't be opened."},
        {"not a data file", notOurs, {password},
            "“Case.vsm” is not a Vesmor data file. (no such table: accounts)"},
    };
    const QStringList foldersBefore = workFolders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("Case.vsm"), c.container);
        store->setErrorMessage(std::nullopt);
        prompts = ScriptedPrompts();
        for (const QString& answer : c.passwords)
            prompts.answerPassword(answer);
        prompts.cancelPassword();

        open(*store, path("Case.vsm"), false);

        EXPECT_EQ(store->errorMessage().value_or(""), c.error);
        EXPECT_EQ(store->dataPath(), path("Books.vsm"));
        EXPECT_TRUE(store->fileOpen());
        EXPECT_FALSE(store->isProtected());
        EXPECT_EQ(store->accounts().size(), 1);
        EXPECT_EQ(fileBytes(path("Case.vsm")), c.container);
        EXPECT_EQ(workFolders(), foldersBefore);
        if (c.error.isEmpty()) {
            // Every wrong answer is asked again, until the user gives up.
            EXPECT_EQ(prompts.askedPasswordMessages.size(), c.passwords.size() + 1);
            EXPECT_EQ(prompts.askedPasswordMessages.last(), "That password is not correct. Try again.");
        }
    }
    // And the good one opens.
    writeBytes(path("Good.vsm"), good);
    prompts = ScriptedPrompts();
    prompts.answerPassword(password);
    open(*store, path("Good.vsm"), false);
    EXPECT_EQ(store->dataPath(), path("Good.vsm"));
    EXPECT_TRUE(store->isProtected());
    ASSERT_EQ(store->accounts().size(), 1);
    EXPECT_EQ(store->accounts().first().name, "Inside");
}

namespace {

// The size of the compact copy a save makes of the open database now.
qint64 imageSize(AppStore& store, const QString& probe)
{
    store.db()->backup(probe);
    const qint64 size = QFileInfo(probe).size();
    QFile::remove(probe);
    return size;
}

} // namespace

TEST_F(ProtectedFiles, AFailedSaveKeepsThePreviousContainerAndTheChanges)
{
    createSecret();
    const QByteArray before = fileBytes(secret());
    makeAccount("Added later");
    const qint64 image = imageSize(*store, path("probe.sqlite"));
    const QString snapshot = QFileInfo(store->workPath()).absolutePath() + "/save-snapshot.sqlite";

    struct Case {
        const char* step;
        qint64 limit;
    };
    // The disk fills up while the database is copied, or while the container is written.
    const Case cases[] = {{"copying", image / 2}, {"writing the container", image + 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        store->setErrorMessage(std::nullopt);
        bool saved = true;
        {
            FileSizeLimit limit(c.limit);
            saved = saveProtected(*store, false);
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(store->errorMessage().value_or("").startsWith("“Secret.vsm” could not be saved. "))
            << store->errorMessage().value_or("").toStdString();
        EXPECT_TRUE(store->isDirty());
        EXPECT_TRUE(store->fileOpen());
        EXPECT_EQ(fileBytes(secret()), before);
        EXPECT_TRUE(filesStartingWith(folder.path(), ".Secret.vsm").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(snapshot));
    }
    EXPECT_EQ(accountsInContainer(before, password), QStringList {"Savings"});

    // With room on the disk again, the next save writes everything.
    EXPECT_TRUE(saveProtected(*store, false));
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Added later", "Savings"}));
}

TEST_F(ProtectedFiles, AProgramKilledWhileSavingLeavesThePreviousContainer)
{
    createSecret();
    const QByteArray before = fileBytes(secret());
    makeAccount("Added later");
    const qint64 image = imageSize(*store, path("probe.sqlite"));

    const pid_t child = fork();
    if (child == 0) {
        // Killed by the kernel halfway through writing the container.
        rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit size {};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = rlim_t(image + 28);
        setrlimit(RLIMIT_FSIZE, &size);
        saveProtected(*store, true);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(fileBytes(secret()), before);
    EXPECT_EQ(accountsInContainer(before, password), QStringList {"Savings"});
    // The half-written file beside the document never takes its place; saving still works.
    EXPECT_TRUE(saveProtected(*store, true));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Added later", "Savings"}));
}

TEST_F(ProtectedFiles, ClosingOrOpeningAnotherFileSealsPendingChangesFirst)
{
    for (const bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "close" : "open another");
        createSecret();
        makeAccount("Pending");
        ASSERT_TRUE(store->isDirty());
        ASSERT_TRUE(store->autosaveTimer().isActive());
        const QString workFolder = QFileInfo(store->workPath()).absolutePath();
        const QString snapshotFolder = QFileInfo(store->sessionSnapshotPath()).absolutePath();

        if (closing)
            closeFile(*store);
        else
            open(*store, path("Books.vsm"), false);

        EXPECT_EQ(store->fileOpen(), !closing);
        EXPECT_FALSE(store->isProtected());
        EXPECT_FALSE(store->autosaveTimer().isActive());
        EXPECT_FALSE(QFileInfo::exists(workFolder));
        EXPECT_FALSE(QFileInfo::exists(snapshotFolder));
        EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Pending", "Savings"}));
        if (closing)
            open(*store, path("Books.vsm"), false);
    }
}

// A change whose commit is still on its way beside the window when the file is closed (a Save
// and at once Close) is sealed with the rest: the close waits for the commit, and the change
// counts as unsaved from the moment it was handed on, not only once its landing is taken in.
TEST_F(ProtectedFiles, AChangeStillCommittingBesideIsSealedByAClose)
{
    createSecret();
    ASSERT_FALSE(store->isDirty());
    {
        Database::Transaction transaction(*store->db());
        store->db()->run("INSERT INTO accounts(name, kind) VALUES ('Beside', 'checking')");
        transaction.commitBeside(store->commitLanding([](bool) {}));
    }
    closeFile(*store);
    EXPECT_FALSE(store->fileOpen());
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Beside", "Savings"}));
}

TEST_F(ProtectedFiles, TheDayBackupAndTheLastSaveOfAClosedFileHoldTheSameLatestData)
{
    AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
    const struct ForgetFolder {
        ~ForgetFolder() { AppSettings::remove("backupFolderPath"); }
    } forget;
    createSecret();
    makeAccount("Latest");
    const QString workFolder = QFileInfo(store->workPath()).absolutePath();
    closeFile(*store);

    const QStringList backups = QDir(path("backups")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(accountsInContainer(fileBytes(path("backups/" + backups.first())), password),
        QStringList({"Latest", "Savings"}));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Latest", "Savings"}));
    EXPECT_FALSE(QFileInfo::exists(workFolder));
}

TEST_F(ProtectedFiles, CloseAndQuitNeverDropChangesThatCouldNotBeSaved)
{
    createSecret();
    makeAccount("Unsaved");
    const QString work = store->workPath();

    {
        FileSizeLimit full(100);
        closeFile(*store);
    }
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(store->dataPath(), secret());
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith("“Secret.vsm” could not be saved. "));
    EXPECT_TRUE(QFileInfo::exists(work));

    store->setErrorMessage(std::nullopt);
    {
        FileSizeLimit full(100);
        EXPECT_FALSE(shutdownDocument(*store));
    }
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith("“Secret.vsm” could not be saved. "));
    EXPECT_NE(store->db(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(work));
    EXPECT_TRUE(store->isDirty());

    // Quitting while an import writes the working copy is refused and removes nothing.
    store->setIsImporting(true);
    EXPECT_FALSE(shutdownDocument(*store));
    EXPECT_EQ(store->errorMessage().value_or(""), "Vesmor is still importing. Try again in a moment.");
    EXPECT_NE(store->db(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(work));
    // An autosave that falls due meanwhile is put off, not dropped.
    store->autosaveTimer().stop();
    EXPECT_FALSE(saveProtected(*store, true));
    EXPECT_TRUE(store->autosaveTimer().isActive());
    store->setIsImporting(false);

    const QString snapshotFolder = QFileInfo(store->sessionSnapshotPath()).absolutePath();
    EXPECT_TRUE(shutdownDocument(*store));
    EXPECT_EQ(store->db(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(work).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(snapshotFolder));
    EXPECT_FALSE(store->autosaveTimer().isActive());
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Savings", "Unsaved"}));
}

TEST_F(ProtectedFiles, AutosaveSealsOnceFourSecondsAfterTheLastOfABurstOfChanges)
{
    createSecret();
    EXPECT_EQ(store->autosaveTimer().interval(), 4000);
    EXPECT_TRUE(store->autosaveTimer().isSingleShot());
    const QByteArray clean = fileBytes(secret());
    QSignalSpy fired(&store->autosaveTimer(), &QTimer::timeout);

    makeAccount("One");
    QTest::qWait(1000);
    makeAccount("Two");
    QTest::qWait(1000);
    makeAccount("Three");
    QElapsedTimer sinceLast;
    sinceLast.start();

    // The first change's four seconds have passed, and the second's: nothing sealed yet.
    QTest::qWait(3500);
    EXPECT_EQ(fired.count(), 0);
    EXPECT_EQ(fileBytes(secret()), clean);
    EXPECT_TRUE(store->isDirty());

    QTRY_COMPARE_WITH_TIMEOUT(fired.count(), 1, 3000);
    EXPECT_GE(sinceLast.elapsed(), 3800); // a coarse timer may fire up to 5 % early
    QTRY_VERIFY(!store->isDirty()); // the seal itself is made off the window's thread
    QTest::qWait(1000);
    EXPECT_EQ(fired.count(), 1);
    EXPECT_EQ(
        accountsInContainer(fileBytes(secret()), password), QStringList({"One", "Savings", "Three", "Two"}));
}

TEST_F(ProtectedFiles, BackupCopiesAreCompleteBeforeTheyReplaceAnything)
{
    makeAccount("Checking");
    writeBackup(*store, path("Plain.vsmb"));
    EXPECT_EQ(accountsInDatabase(path("Plain.vsmb")), QStringList {"Checking"});

    const QByteArray oldBackup = fileBytes(path("Plain.vsmb"));
    makeAccount("Second");
    {
        FileSizeLimit full(1000);
        EXPECT_THROW(writeBackup(*store, path("Plain.vsmb")), UserError);
    }
    EXPECT_EQ(fileBytes(path("Plain.vsmb")), oldBackup);
    EXPECT_TRUE(filesStartingWith(folder.path(), ".Plain.vsmb").isEmpty());

    createSecret();
    writeBackup(*store, path("Secret.vsmb"));
    EXPECT_EQ(fileBytes(path("Secret.vsmb")).left(28), fileBytes(secret()).left(28));
    EXPECT_EQ(accountsInContainer(fileBytes(path("Secret.vsmb")), password), QStringList {"Savings"});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(store->workPath()).absolutePath() + "/backup-snapshot.sqlite"));
}

TEST_F(ProtectedFiles, ADocumentReachedThroughALinkIsSavedIntoTheFileItPointsAt)
{
    QDir(folder.path()).mkdir("real");
    createProtected(*store, path("real/Real.vsm"), password);
    ASSERT_TRUE(store->isProtected());
    closeFile(*store);
    QFile::link(path("real/Real.vsm"), path("Link.vsm"));
    prompts.answerPassword(password);
    open(*store, path("Link.vsm"), false);
    ASSERT_TRUE(store->isProtected()) << store->errorMessage().value_or("").toStdString();
    makeAccount("Through the link");
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_TRUE(QFileInfo(path("Link.vsm")).isSymLink());
    EXPECT_EQ(
        accountsInContainer(fileBytes(path("real/Real.vsm")), password), QStringList {"Through the link"});
}

TEST_F(ProtectedFiles, SaveOnAPlainFileOnlyFoldsTheLogBack)
{
    makeAccount("Checking");
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(store->statusMessage(), "Saved Books.vsm. Changes to this file are written as you make them.");
    EXPECT_EQ(accountsInDatabase(path("Books.vsm")), QStringList {"Checking"});
}

// Every command that writes must reach the document of a protected file that was opened (not
// just created): an unprivileged user can write nowhere but there and in the private folder.
TEST_F(ProtectedFiles, AnOpenedProtectedFileIsSavedByEveryCommandThatWrites)
{
    createSecret();
    closeFile(*store);
    const auto reopen = [&](const QString& file, const QString& withPassword) {
        prompts.answerPassword(withPassword);
        open(*store, file, false);
        ASSERT_TRUE(store->isProtected()) << store->errorMessage().value_or("").toStdString();
        ASSERT_TRUE(WorkFolders::holds(store->workPath())) << store->workPath().toStdString();
    };
    reopen(secret(), password);

    makeAccount("Saved");
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(store->statusMessage(), "Saved Secret.vsm.");
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Saved", "Savings"}));

    store->autosaveTimer().setInterval(10);
    makeAccount("Autosaved");
    QTRY_VERIFY(!store->isDirty());
    EXPECT_EQ(
        accountsInContainer(fileBytes(secret()), password), QStringList({"Autosaved", "Saved", "Savings"}));

    writeBackupFile(*store, path("Opened.vsmb"));
    EXPECT_EQ(accountsInContainer(fileBytes(path("Opened.vsmb")), password),
        QStringList({"Autosaved", "Saved", "Savings"}));
    makeAccount("After the backup");
    prompts.answerAlert(0);
    prompts.answerPassword(password);
    restoreFromBackup(*store, path("Opened.vsmb"));
    EXPECT_EQ(store->statusMessage(), "Restored from Opened.vsmb.");
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(
        accountsInContainer(fileBytes(secret()), password), QStringList({"Autosaved", "Saved", "Savings"}));

    // Closed and opened again, the changes are there and the working copy went with the close.
    const QString work = store->workPath();
    makeAccount("Before closing");
    closeFile(*store);
    EXPECT_FALSE(store->fileOpen());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(work).absolutePath()));
    reopen(secret(), password);
    EXPECT_EQ(store->accounts().size(), 4);

    prompts.answerNewPassword("second password", "second password");
    changePassword(*store);
    EXPECT_EQ(store->statusMessage(), "Password changed. Earlier backups still use the old password.");
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), "second password")->size(), 4);

    prompts.answerSave(path("Copy.vsm"), true);
    prompts.answerNewPassword("copy password", "copy password");
    saveDocumentAs(*store);
    EXPECT_EQ(store->statusMessage(), "Saved as Copy.vsm.");
    makeAccount("In the copy");
    saveDocument(*store);
    finishDocumentWrites(*store);
    EXPECT_EQ(accountsInContainer(fileBytes(path("Copy.vsm")), "copy password")->size(), 5);

    closeFile(*store);
    reopen(path("Copy.vsm"), "copy password");
    prompts.answerAlert(0);
    removePassword(*store);
    EXPECT_EQ(store->dataPath(), path("Copy (No Password).vsm"));
    EXPECT_FALSE(store->isProtected());
    EXPECT_EQ(accountsInDatabase(path("Copy (No Password).vsm")).size(), 5);

    reopen(secret(), "second password");
    makeAccount("At quit");
    const QString lastWork = store->workPath();
    EXPECT_TRUE(shutdownDocument(*store));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(lastWork).absolutePath()));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), "second password")->size(), 5);
}
