/*
 * Checks in which order saves of an encrypted document reach the disk when edits, direct seals, a
 * revert or quitting come between. In the usual path makeAccount changes the document, holdWrites
 * parks the queue, saveDocument lines up behind it, and once the gate opens sealedAccounts
 * decrypts the file to see which accounts arrived. holdWrites must come before the save, since it
 * holds back what is posted after it, and each hold needs one release.
 */
#include "document/Protection.h"

#include "document/DataFiles.h"
#include "document/Revert.h"
#include "export/Export.h"
#include "files/BackgroundCopies.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/ProtectedFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <thread>

#include <unistd.h>

using namespace vesmor;
using namespace vesmor::test;

namespace {

// Saves of a protected file that run on the document writes' thread. A gate holds that thread so
// that a test can act while a save waits its turn.
class BackgroundSaves : public ProtectedFixture {
protected:
    // The posted task sits in acquire() and keeps the thread busy. A release that comes before the
    // task has started isn't lost, because the semaphore keeps the permit.
    void holdWrites()
    {
        store->documentWrites().post([this](const std::atomic<bool>&) { gate_.acquire(); });
    }
    void releaseWrites() { gate_.release(); }
    // Opens the gate a moment from now, from another thread: for commands that wait for the
    // writes before them on this one.
    std::thread releaseSoon()
    {
        // The caller has to join the thread before it goes out of scope, or std::thread ends the
        // program.
        return std::thread([this] {
            QThread::msleep(50);
            gate_.release();
        });
    }
    QStringList sealedAccounts() const
    {
        return accountsInContainer(fileBytes(secret()), password).value_or(QStringList {"(unreadable)"});
    }
    QStringList workFolderFiles() const
    {
        return QDir(QFileInfo(store->workPath()).absolutePath()).entryList(QDir::Files);
    }

private:
    QSemaphore gate_;
};

} // namespace

TEST_F(BackgroundSaves, FileSaveSealsOffTheWindowsThreadAndSaysSoOnceTheSealIsOnDisk)
{
    createSecret();
    makeAccount("Checking");
    ASSERT_TRUE(store->isDirty());
    holdWrites();
    saveDocument(*store);
    EXPECT_NE(store->statusMessage(), "Saved Secret.vsm.");
    EXPECT_TRUE(store->isDirty());
    // The new account is still in the working copy alone.
    EXPECT_EQ(sealedAccounts(), QStringList {"Savings"});

    releaseWrites();
    // Waiting this way keeps events running, so the result can get back to the store.
    QTRY_COMPARE(store->statusMessage(), QString("Saved Secret.vsm."));
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(sealedAccounts(), QStringList({"Checking", "Savings"}));
    EXPECT_EQ(workFolderFiles(), QStringList {"work.sqlite"});
}

TEST_F(BackgroundSaves, AChangeMadeWhileTheSaveRunsKeepsTheFileDirtyForTheNextSave)
{
    createSecret();
    makeAccount("Before");
    holdWrites();
    saveDocument(*store);
    // Added after the save was asked for but before its write begins. The seal must hold the book
    // as it was at the request, so finishing it may not clear the dirty mark.
    makeAccount("During");
    releaseWrites();
    finishDocumentWrites(*store);
    EXPECT_EQ(sealedAccounts(), QStringList({"Before", "Savings"}));
    EXPECT_TRUE(store->isDirty());
    EXPECT_TRUE(store->autosaveTimer().isActive());

    // Lets the autosave, not a second saveDocument, write the later change.
    store->autosaveTimer().setInterval(10);
    QTRY_VERIFY(!store->isDirty());
    EXPECT_EQ(sealedAccounts(), QStringList({"Before", "During", "Savings"}));
}

// Without the wait, the older seal waiting in line would land over the newer one.
TEST_F(BackgroundSaves, ACommandThatSealsLandsAfterTheSavesWaitingBeforeIt)
{
    createSecret();
    makeAccount("Older");
    holdWrites();
    saveDocument(*store);
    makeAccount("Newer");
    // saveProtected blocks this thread until the earlier save is through, so the gate has to be
    // opened from another one.
    std::thread release = releaseSoon();
    EXPECT_TRUE(saveProtected(*store, true));
    release.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(sealedAccounts(), QStringList({"Newer", "Older", "Savings"}));
    EXPECT_FALSE(store->isDirty());
    EXPECT_FALSE(store->errorMessage().has_value());
}

// The save holding "Changed" is still queued when the revert starts. Were the revert written
// first, that seal would land afterwards and bring the account back.
TEST_F(BackgroundSaves, ARevertIsNotUndoneByASaveThatWaitedBeforeIt)
{
    createSecret();
    makeAccount("Changed");
    holdWrites();
    saveDocument(*store);
    prompts.answerAlert(0);
    prompts.answerPassword(password);
    std::thread release = releaseSoon();
    revertToOpened(*store);
    release.join();
    finishDocumentWrites(*store);
    QCoreApplication::processEvents();
    ASSERT_TRUE(store->fileOpen()) << store->errorMessage().value_or("").toStdString();
    // The file was empty when it was created and opened.
    EXPECT_EQ(sealedAccounts(), QStringList {});
    EXPECT_TRUE(store->accounts().isEmpty());
}

TEST_F(BackgroundSaves, QuittingFinishesTheSaveThatWaitsAndLeavesNothingBehind)
{
    createSecret();
    makeAccount("At quit");
    holdWrites();
    saveDocument(*store);
    // Noted beforehand, because the shutdown is expected to remove the folder.
    const QString work = store->workPath();
    std::thread release = releaseSoon();
    EXPECT_TRUE(shutdownDocument(*store));
    release.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(sealedAccounts(), QStringList({"At quit", "Savings"}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(work).absolutePath()));
    EXPECT_FALSE(store->errorMessage().has_value());
}

TEST_F(BackgroundSaves, AFailedSaveSaysSoAndKeepsTheChangesMarkedUnsaved)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "as root every write is allowed";
    createSecret();
    makeAccount("Unsaved");
    // In a folder without write permission no file can be created or renamed.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    saveDocument(*store);
    finishDocumentWrites(*store);
    // Restored ahead of the assertions, so that a failing one doesn't leave a folder that can't be
    // cleaned up.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->startsWith("“Secret.vsm” could not be saved. "))
        << store->errorMessage()->toStdString();
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(sealedAccounts(), QStringList {"Savings"});
}

// Long copies the user waits for (leaving the file, its backup, an export) run off the window's
// thread while the windows show what is happening.
TEST_F(BackgroundSaves, CopiesTheUserWaitsForShowTheirProgress)
{
    createSecret();
    // Drops what createSecret showed, so the list below starts with the export.
    prompts.shownProgress.clear();
    makeAccount("Checking");
    prompts.answerSave(path("Export.qif"));
    exportQIFWithPanel(*store);
    EXPECT_EQ(store->statusMessage(), "Exported QIF to Export.qif.");
    closeFile(*store);
    EXPECT_FALSE(store->fileOpen());
    EXPECT_EQ(prompts.shownProgress,
        QStringList({"Exporting to Export.qif…", "Saving “Secret.vsm”…", "Backing up “Secret.vsm”…",
            "Saving “Secret.vsm”…"}));
    EXPECT_EQ(sealedAccounts(), QStringList({"Checking", "Savings"}));
}
