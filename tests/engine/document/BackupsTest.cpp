/*
 * Checks how copies of the open data file are written, rotated and restored. autoBackup writes the
 * copy of the day, safetyBackup the one before a risky step, and backupNow one where the user
 * chooses; restoreFromBackup goes the other way and must make a safety copy before it replaces the
 * data. The clock stands at 2025-03-05 10:11:12, so the names of copies can be spelled out in
 * full. Answers to prompts have to be queued before the call that asks, and results are read back
 * from disk as well as from the store.
 */
#include "document/Backups.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "files/DocCrypto.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/DiskFlushes.h"
#include "support/ScriptedPrompts.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace vesmor;
using test::readAll;
using test::writeFile;

namespace {

// Opens a connection of its own, so it sees what was committed to that file and not what the store
// has in memory. The names come sorted, which is why the expected lists are alphabetical.
QStringList accountNames(const QString& path)
{
    Database db(path);
    return db.query<QString>(
        "SELECT name FROM accounts ORDER BY name", {}, [](const Database::Row& row) { return row.text(0); });
}

// The counterpart in memory: a difference from accountNames on the same file would mean that the
// store was not reloaded.
QStringList storeAccountNames(const AppStore& store)
{
    QStringList names;
    for (const Account& account : store.accounts())
        names << account.name;
    return names;
}

class Backups : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // Folder and clock are set before the base class opens its file, so that work done during
        // the opening already sees them.
        AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
        DateUtil::setClockForTesting([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 11, 12)); });
        StoreFixture::SetUp();
    }
    void TearDown() override
    {
        StoreFixture::TearDown();
        // Cleared after the base class has finished, so that a copy written while it closes the
        // file still gets the fixed date.
        DateUtil::setClockForTesting({});
    }

    QString backup(const QString& name) const { return path("backups/" + name); }
    // Hidden entries are listed too, so a temporary file with a leading dot would show up. A
    // missing folder gives an empty list.
    QStringList backupNames() const
    {
        return QDir(path("backups")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The content is no database: the tests that use these files look at which names remain. The
    // folder must exist already.
    void touch(const QString& file) { writeFile(backup(file), "old copy"); }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it covers the
    // setValue calls in both the fixture and the tests.
    test::ScratchSettings settings;
};

// The day's copy is written at every close and quit: the copy and putting it in place wait for
// the disk beside the window, and so do the lock of the work folder the copy is read from and the
// clone of the book in it.
TEST_F(Backups, TheDailyBackupFlushesBesideTheWindow)
{
    makeAccount("Checking");
    // Starts counting after the account is made, so that its own commit is left out.
    const test::DiskFlushes flushes;
    autoBackup(*store);
    EXPECT_EQ(backupNames(), QStringList {"Books 2025-03-05.vsmb"});
    EXPECT_EQ(flushes.onThisThread(), 0);
    // Guards the zero above, which would also hold if nothing had been flushed at all.
    EXPECT_GE(flushes.onAnyThread(), 2);
}

// While the user waits for the backup the window's events go on, and one of them may commit: the
// book is cloned beside the window, holding such a commit back until the clone is whole. The
// change is in the book, and the backup is the book before it or after it, whole.
TEST_F(Backups, AChangeCommittedWhileTheBackupIsWrittenIsKeptAndTheBackupIsWhole)
{
    // February 2025 has 28 days, so the loop makes one transaction a day, with dates padded to two
    // digits such as 2025-02-01. The copy must contain the full 28.
    const qint64 checking = makeAccount("Checking");
    for (int day = 1; day <= 28; ++day)
        makeTxn(checking, QStringLiteral("2025-02-%1").arg(day, 2, 10, QLatin1Char('0')), -100 * day, "Grocer");
    // Stands in for an event handled during the wait: the change is committed on this thread while
    // the backup is under way on another, and then the wait goes on until finished() says so.
    class CommitWhileWaiting : public test::ScriptedPrompts {
    public:
        std::function<void()> change;
        void showProgressUntil(const QString& label, const std::function<bool()>& finished) override
        {
            shownProgress << label;
            change();
            while (!finished())
                QThread::msleep(1);
        }
    } waiting;
    waiting.change = [this] { makeAccount("Savings"); };
    store->setPrompts(&waiting);
    autoBackup(*store);
    // The store was given the address of a local object, so the usual prompts go back in before
    // that object is destroyed.
    store->setPrompts(&prompts);

    // One wait means that the change ran once. Without a wait the test would prove nothing about
    // commits during a backup.
    ASSERT_EQ(waiting.shownProgress.size(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts WHERE name = 'Savings'"), 1);
    const QString copy = backup("Books 2025-03-05.vsmb");
    const QStringList inCopy = accountNames(copy);
    // Either list is right, as the commit and the clone race for the book.
    EXPECT_TRUE(inCopy == QStringList {"Checking"} || inCopy == (QStringList {"Checking", "Savings"}))
        << inCopy.join(", ").toStdString();
    Database db(copy);
    // SQLite answers with the single row "ok" when it finds no damage.
    EXPECT_EQ(db.query<QString>("PRAGMA integrity_check", {}, [](const Database::Row& row) { return row.text(0); }),
        QStringList {"ok"});
    EXPECT_EQ(db.query<qint64>("SELECT COUNT(*) FROM transactions", {}, [](const Database::Row& row) { return row.int64(0); }),
        QList<qint64> {28});
}

TEST_F(Backups, DailyBackupNeedsAccountsAndTheSecondOfADayReplacesTheFirst)
{
    autoBackup(*store);
    // A book without accounts gets no copy, so an empty file can't push useful ones out of the
    // rotation.
    EXPECT_TRUE(backupNames().isEmpty());

    makeAccount("Checking");
    autoBackup(*store);
    EXPECT_EQ(backupNames(), QStringList {"Books 2025-03-05.vsmb"});
    EXPECT_EQ(accountNames(backup("Books 2025-03-05.vsmb")), QStringList {"Checking"});

    makeAccount("Savings");
    autoBackup(*store);
    // One file for the day, with the later content, and no temporary file left beside it.
    EXPECT_EQ(backupNames(), QStringList {"Books 2025-03-05.vsmb"});
    EXPECT_EQ(accountNames(backup("Books 2025-03-05.vsmb")), (QStringList {"Checking", "Savings"}));
}

TEST_F(Backups, RotationKeepsTheNewestDayCopiesAndNothingElse)
{
    makeAccount("Checking");
    QDir().mkpath(path("backups"));
    // Near misses of the pattern "Books", date, known ending: safety copies, text after the date
    // or the ending, a longer name, a date without padding, and names that belong to other books.
    // Rotation deletes files, so a loose match here would cost the user data.
    const QStringList untouchable {
        "Before import 2024-01-01 090000.vsmb",
        "Before restore 2023-05-05 120000.vsmb",
        "Books 2024-01-01 copy.vsmb",
        "Books 2024-01-01.vsmb.txt",
        "Books Extra 2024-01-01.vsmb",
        "Books 2024-1-1.vsmb",
        "Other 2024-01-01.vsmb",
        "Vesmor 2024-01-01.vsmb",
        "Orvandel 2024-01-01.vsmb",
    };
    for (const QString& name : untouchable)
        touch(name);

    struct Case {
        int kept;
        int olderDays;
    };
    // With 30 older days and today's copy there are 31, so the one of 2025-02-03 goes. With 5
    // older days and 3 kept, the copies of March 3, 4 and 5 remain.
    for (const Case c : {Case {30, 30}, Case {3, 5}}) {
        SCOPED_TRACE(c.kept);
        AppSettings::setValue("backupsKept", c.kept);
        QStringList dayCopies;
        // Counts down so that the list runs from the oldest day to the newest, which the mid()
        // below relies on.
        for (int i = c.olderDays; i >= 1; --i) {
            const QString day = QDate(2025, 3, 5).addDays(-i).toString("yyyy-MM-dd");
            // Older versions wrote other endings; they rotate with the rest.
            const QString ending = i % 3 == 0 ? ".sqlite" : (i % 3 == 1 ? ".vsmb" : ".vsm");
            // The endings take turns, 5 days back .vsm, 4 .vsmb, 3 .sqlite, so the date has to
            // decide the age: sorting by ending would delete the wrong files.
            dayCopies << "Books " + day + ending;
            touch(dayCopies.last());
        }
        dayCopies << "Books 2025-03-05.vsmb";

        autoBackup(*store);

        // Skips the oldest entries: 31 - 30 = 1 in the first case, 6 - 3 = 3 in the second.
        QStringList expected = untouchable + dayCopies.mid(dayCopies.size() - c.kept);
        expected.sort();
        EXPECT_EQ(backupNames(), expected);
        // Clears the folder for the next case. For names already rotated away the removal simply
        // fails.
        for (const QString& name : dayCopies)
            QFile::remove(backup(name));
    }
}

TEST_F(Backups, TheStandardFileRotatesItsOlderNamesFirst)
{
    {
        // The braces close this connection before the store opens the same file.
        Database standard(defaultDatabasePath());
        standard.migrate();
    }
    open(*store, defaultDatabasePath(), false);
    ASSERT_EQ(store->dataPath(), defaultDatabasePath());
    EXPECT_EQ(backupPrefix(*store), "Vesmor");
    makeAccount("Checking");
    QDir().mkpath(path("backups"));
    // Newer than the "Vesmor" copy of February, yet expected to go first. With 2 kept, three
    // copies compete: this one, the one of February and today's. The "Books" copy belongs to
    // another file and doesn't count.
    touch("Orvandel 2025-03-01.vsmb");
    touch("Vesmor 2025-02-01.vsmb");
    touch("Books 2020-01-01.vsmb");
    AppSettings::setValue("backupsKept", 2);

    autoBackup(*store);

    EXPECT_EQ(backupNames(),
        (QStringList {"Books 2020-01-01.vsmb", "Vesmor 2025-02-01.vsmb", "Vesmor 2025-03-05.vsmb"}));
    // Moves the store back to the fixture's file first, so that the standard file isn't deleted
    // while open.
    open(*store, path("Books.vsm"), false);
    QFile::remove(defaultDatabasePath());
}

TEST_F(Backups, SafetyCopiesAreStampedAndNeverOverwriteEachOther)
{
    safetyBackup(*store, "import");
    EXPECT_TRUE(backupNames().isEmpty()) << "a file without accounts gets no safety copy";

    makeAccount("Checking");
    safetyBackup(*store, "import");
    makeAccount("Savings");
    // The clock stands still, so this copy would get the same stamp and has to take the "(2)" name
    // instead.
    safetyBackup(*store, "import");
    // The "(2)" name sorts first because a space comes before a dot.
    EXPECT_EQ(backupNames(),
        (QStringList {"Before import 2025-03-05 101112 (2).vsmb", "Before import 2025-03-05 101112.vsmb"}));
    // The first copy must still lack "Savings", which was added after it.
    EXPECT_EQ(accountNames(backup("Before import 2025-03-05 101112.vsmb")), QStringList {"Checking"});
}

TEST_F(Backups, BackUpNowWritesWhereTheUserChooses)
{
    makeAccount("Checking");
    prompts.answerSave(path("Mine.vsmb"));
    backupNow(*store);
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels[0].title, "Back Up Vesmor Data");
    EXPECT_EQ(prompts.askedPanels[0].proposedName, "Vesmor Backup 2025-03-05.vsmb");
    EXPECT_EQ(prompts.askedPanels[0].startFolder, path("backups"));
    EXPECT_EQ(store->statusMessage(), "Backup saved to Mine.vsmb.");
    EXPECT_EQ(accountNames(path("Mine.vsmb")), QStringList {"Checking"});

    // A folder that does not exist: the reason is shown, nothing is left behind.
    prompts.answerSave(path("Nowhere/Mine.vsmb"));
    backupNow(*store);
    EXPECT_TRUE(store->errorMessage().has_value());
    // A failed backup must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(path("Nowhere")));
}

TEST_F(Backups, TheOpenFileIsNeverABackupTarget)
{
    makeAccount("Checking");
    QFile::link(path("Books.vsm"), path("Link.vsm"));
    // The folder has to exist, or "sub/.." would lead nowhere.
    QDir().mkdir(path("sub"));
    // Three spellings of one file: its own path, a symbolic link and a detour through a subfolder.
    // Comparing the path text would catch the first alone.
    for (const QString& target : {path("Books.vsm"), path("Link.vsm"), path("sub/../Books.vsm")}) {
        SCOPED_TRACE(target.toStdString());
        store->setErrorMessage(std::nullopt);
        prompts.answerSave(target);
        backupNow(*store);
        EXPECT_EQ(store->errorMessage().value_or(""),
            "A backup can't be saved over the open data file. Choose another name or folder.");
        // The store still reads and writes its own file.
        makeTxn(store->accounts().first().id, "2025-03-01", -500);
        EXPECT_EQ(accountNames(path("Books.vsm")), QStringList {"Checking"});
    }
    // What the store wrote is in the file on disk, not in a file renamed away under it.
    Database fresh(path("Books.vsm"));
    // One transaction was added in each of the three passes. They are counted through a new
    // connection by path, since the store's own would still find them in a file that had been
    // replaced.
    EXPECT_EQ(fresh.query<qint64>(
                  "SELECT COUNT(*) FROM transactions", {}, [](const auto& row) { return row.int64(0); }),
        QList<qint64> {3});
}

TEST_F(Backups, AFailedBackupLeavesTheEarlierFileInPlace)
{
    makeAccount("Checking");
    // The name leaves no room for the temporary file beside it, so the copy fails before the rename.
    const QString target = path(QString(248, QLatin1Char('b')) + ".vsmb");
    // 248 letters and ".vsmb" make 253 characters, just under the usual limit of 255 bytes for a
    // name. The target itself fits, a longer name derived from it doesn't.
    writeFile(target, "the earlier backup");
    prompts.answerSave(target);
    backupNow(*store);
    EXPECT_TRUE(store->errorMessage().has_value());
    EXPECT_EQ(readAll(target), "the earlier backup");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList());
}

TEST_F(Backups, RestoreReplacesTheDataAfterASafetyCopy)
{
    makeAccount("Old");
    // Taken between the two accounts: the backup holds "Old" alone, so "New" must be gone after
    // the restore and present in the safety copy.
    writeBackupFile(*store, path("Saved.vsmb"));
    makeAccount("New");
    const int revision = store->revision();

    prompts.answerAlert(0);
    restoreFromBackup(*store, path("Saved.vsmb"));

    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Replace all current data with this backup?");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "A safety copy of your current data is saved first, so you can undo this by restoring that copy.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Restore", "Cancel"}));
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    EXPECT_EQ(store->statusMessage(), "Restored from Saved.vsmb.");
    EXPECT_TRUE(store->fileOpen());
    // The revision has to move on, though by how much is left open.
    EXPECT_GT(store->revision(), revision);
    EXPECT_EQ(storeAccountNames(*store), QStringList {"Old"});
    EXPECT_EQ(accountNames(path("Books.vsm")), QStringList {"Old"});
    EXPECT_EQ(accountNames(backup("Before restore 2025-03-05 101112.vsmb")), (QStringList {"New", "Old"}));
    // No staged copy or companion file is left beside the data file.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList {"Books.vsm", "Saved.vsmb"}));
    // The file is writable through the reopened connection.
    makeAccount("After");
    EXPECT_EQ(accountNames(path("Books.vsm")), (QStringList {"After", "Old"}));
}

TEST_F(Backups, RestoreAsksForTheFileAndStopsOnCancel)
{
    makeAccount("Checking");
    writeBackupFile(*store, path("Saved.vsmb"));

    // No answer is queued, so the panel is cancelled and the question about replacing the data
    // must not come up.
    restoreFromBackup(*store);
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels[0].title, "Restore From Backup");
    EXPECT_EQ(prompts.askedPanels[0].message,
        "Choose a Vesmor backup (.vsmb, .vsm, .qzrt or .sqlite; with or without a password). It will "
        "replace all current data.");
    EXPECT_EQ(prompts.askedPanels[0].startFolder, path("backups"));
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());

    prompts.answerOpen(path("Saved.vsmb"));
    prompts.answerAlert(1);
    restoreFromBackup(*store);
    EXPECT_EQ(prompts.askedAlerts.size(), 1);
    // The safety copy is made after the user agrees, so cancelling leaves the folder empty.
    EXPECT_TRUE(backupNames().isEmpty());
    EXPECT_EQ(store->statusMessage(), "");

    // While an import runs nothing is asked at all.
    store->setIsImporting(true);
    restoreFromBackup(*store, path("Saved.vsmb"));
    EXPECT_EQ(store->errorMessage().value_or(""), "Vesmor is still importing. Try again in a moment.");
    EXPECT_EQ(prompts.askedAlerts.size(), 1);
    store->setIsImporting(false);
}

TEST_F(Backups, RestoreRefusesFilesThatAreNoBackupWithoutASafetyCopy)
{
    makeAccount("Checking");
    writeFile(path("Letter.vsmb"), "Dear bank,\n");
    {
        Database other(path("Other.sqlite"));
        other.exec("CREATE TABLE notes(x)");
    }
    // Three kinds of failure: no database at all, a database without the expected tables, and no
    // file.
    for (const char* name : {"Letter.vsmb", "Other.sqlite", "Missing.vsmb"}) {
        SCOPED_TRACE(name);
        store->setErrorMessage(std::nullopt);
        // Agrees in advance, so that a refusal can't be mistaken for a cancelled alert.
        prompts.answerAlert(0);
        restoreFromBackup(*store, path(name));
        EXPECT_EQ(store->errorMessage().value_or(""), "That file is not a Vesmor backup.");
        EXPECT_TRUE(backupNames().isEmpty());
        EXPECT_EQ(storeAccountNames(*store), QStringList {"Checking"});
    }
    // SQLite can create a missing file when it opens one, so looking at the path must not leave an
    // empty file behind.
    EXPECT_FALSE(QFileInfo::exists(path("Missing.vsmb")));
}

TEST_F(Backups, ABackupThatCannotBeMigratedLeavesTheDataAsItWas)
{
    makeAccount("Checking");
    {
        // Passes the first look (it has an accounts table) but not the upgrade.
        Database odd(path("Odd.vsmb"));
        // The right table names with the wrong columns.
        odd.exec("CREATE TABLE accounts(x); CREATE TABLE transactions(y);");
    }
    prompts.answerAlert(0);
    restoreFromBackup(*store, path("Odd.vsmb"));
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->startsWith(
        "The backup could not be restored, and your current data was not changed. "))
        << store->errorMessage()->toStdString();
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(storeAccountNames(*store), QStringList {"Checking"});
    EXPECT_EQ(accountNames(path("Books.vsm")), QStringList {"Checking"});
    // The staged copy starts with a dot, so without the Hidden filter a leftover would go
    // unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList({".restore-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Backups, RestoreOfAnOlderBackupUpgradesIt)
{
    makeAccount("Checking");
    {
        Database older(path("Older.vsmb"));
        older.migrate();
        // The version is set back after the migration, so the restore takes the file for an older
        // one and has to lead it from 12 to 16 without losing the account.
        older.exec("INSERT INTO accounts(name, kind) VALUES ('Then', 'cash'); PRAGMA user_version = 12;");
    }
    prompts.answerAlert(0);
    restoreFromBackup(*store, path("Older.vsmb"));
    EXPECT_EQ(store->statusMessage(), "Restored from Older.vsmb.");
    // Tied to the current schema version, so it has to change along with it.
    EXPECT_EQ(store->db()->userVersion(), 16);
    EXPECT_EQ(storeAccountNames(*store), QStringList {"Then"});
}

TEST_F(Backups, AProtectedBackupIsRestoredAfterItsPassword)
{
    makeAccount("Old");
    writeBackupFile(*store, path("plain.sqlite"));
    // The lowest iteration count keeps deriving the key quick.
    const DocCrypto crypto = DocCrypto::withIterations("correct horse", DocCrypto::minIterations);
    writeFile(path("Locked.vsmb"), crypto.encrypt(readAll(path("plain.sqlite"))));
    makeAccount("New");

    // Cancelling the password changes nothing and makes no safety copy.
    prompts.answerAlert(0);
    prompts.cancelPassword();
    restoreFromBackup(*store, path("Locked.vsmb"));
    EXPECT_EQ(storeAccountNames(*store), (QStringList {"New", "Old"}));
    EXPECT_TRUE(backupNames().isEmpty());

    prompts.answerAlert(0);
    prompts.answerPassword("wrong horse");
    prompts.answerPassword("correct horse");
    restoreFromBackup(*store, path("Locked.vsmb"));
    // One question from the cancelled attempt and two from this one: a wrong password leads to
    // another try instead of ending the restore.
    EXPECT_EQ(prompts.askedPasswordMessages.size(), 3);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    EXPECT_EQ(store->statusMessage(), "Restored from Locked.vsmb.");
    EXPECT_EQ(storeAccountNames(*store), QStringList {"Old"});
    EXPECT_EQ(backupNames(), QStringList {"Before restore 2025-03-05 101112.vsmb"});

    // The decrypted copy went with its private folder.
    QDirIterator it(QDir::tempPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Searches the temporary folder with its subfolders, as the name of the private one isn't
    // known here.
    while (it.hasNext())
        EXPECT_NE(QFileInfo(it.next()).fileName(), "restore-source.sqlite");
}

// Puts a protected document together by hand: an ordinary database as the working copy, an
// encrypted container as the data file, and the key in the store. The restore must replace the
// first and keep the other two settings as they are.
TEST_F(Backups, RestoreIntoAProtectedFileReplacesItsWorkingCopyAndKeepsThePassword)
{
    makeAccount("Then");
    writeBackupFile(*store, path("Saved.vsmb"));
    QDir().mkpath(path("work"));
    const QString work = path("work/work.sqlite");
    {
        Database copy(work);
        copy.migrate();
        copy.exec("INSERT INTO accounts(name, kind) VALUES ('Secret', 'cash')");
    }
    const DocCrypto crypto = DocCrypto::withIterations("correct horse", DocCrypto::minIterations);
    // Filler, not a database: the accounts compared below come from the working copy.
    writeFile(path("Locked.vsm"), crypto.encrypt(QByteArray(512, 's')));
    store->setDatabase(std::make_unique<Database>(work));
    // The store gets its own copy of the key, which leaves the local one for comparing the salt.
    setDocumentState(*store, path("Locked.vsm"), work, std::make_unique<DocCrypto>(crypto));
    store->reload();
    // Starts clean, so that the dirty mark checked at the end comes from the restore.
    store->setIsDirty(false);

    prompts.answerAlert(0);
    restoreFromBackup(*store, path("Saved.vsmb"));
    EXPECT_EQ(store->statusMessage(), "Restored from Saved.vsmb.");
    EXPECT_EQ(store->dataPath(), path("Locked.vsm"));
    EXPECT_EQ(store->workPath(), work);
    EXPECT_TRUE(store->isProtected());
    ASSERT_NE(store->docCrypto(), nullptr);
    EXPECT_EQ(store->docCrypto()->salt(), crypto.salt());
    EXPECT_EQ(accountNames(work), QStringList {"Then"});
    EXPECT_TRUE(QFileInfo::exists(backup("Before restore 2025-03-05 101112.vsmb")));
    // Written back encrypted by the autosave.
    EXPECT_TRUE(store->isDirty());
    EXPECT_TRUE(store->autosaveTimer().isActive());
    // Stops the pending save, which would otherwise still be due when the test ends.
    store->cancelAutosave();
}

TEST_F(Backups, RestoreNeedsAnOpenFile)
{
    makeAccount("Checking");
    writeBackupFile(*store, path("Saved.vsmb"));
    closeFile(*store);
    // Read after closing, since closing may itself write to the file. The bytes then have to stay
    // the same.
    const QByteArray closed = readAll(path("Books.vsm"));
    prompts.answerAlert(0);
    restoreFromBackup(*store, path("Saved.vsmb"));
    EXPECT_EQ(store->errorMessage().value_or(""),
        "Open the data file you want to restore into first. The backup replaces the data of the open file.");
    EXPECT_FALSE(store->fileOpen());
    EXPECT_EQ(readAll(path("Books.vsm")), closed);
}

} // namespace
