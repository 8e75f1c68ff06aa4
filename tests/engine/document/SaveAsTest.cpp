#include "document/SaveAs.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/Revert.h"
#include "document/SessionSnapshot.h"
#include "files/DocCrypto.h"
#include "files/WorkFolders.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/ProtectedFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace vesmor;
using namespace vesmor::test;

namespace {

class SaveAs : public ProtectedFixture {
protected:
    void makeDatabase(const QString& file, const QString& account)
    {
        Database db(file);
        db.migrate();
        db.run("INSERT INTO accounts(name, kind) VALUES (?, 'cash')", {account});
    }
};

} // namespace

TEST_F(SaveAs, APlainCopyBecomesTheOpenFileAndThePreviousOneStaysAsItWas)
{
    makeAccount("Checking");
    prompts.answerSave(path("Copy"));
    saveDocumentAs(*store);

    ASSERT_FALSE(prompts.askedPanels.isEmpty());
    const auto& panel = prompts.askedPanels.last();
    EXPECT_EQ(panel.title, "Save As");
    EXPECT_EQ(panel.message, "Save your data under a new name and keep working in that file.");
    EXPECT_EQ(panel.proposedName, "Books");
    EXPECT_EQ(panel.startFolder, folder.path());
    EXPECT_TRUE(panel.protectCheckbox);
    EXPECT_FALSE(panel.protectInitially);

    EXPECT_EQ(store->statusMessage(), "Saved as Copy.vsm.");
    EXPECT_EQ(store->dataPath(), path("Copy.vsm"));
    EXPECT_EQ(store->workPath(), path("Copy.vsm"));
    EXPECT_EQ(AppSettings::textValue("dataFilePath").value_or(""), path("Copy.vsm"));
    makeAccount("Only in the copy");
    EXPECT_EQ(accountsInDatabase(path("Copy.vsm")), QStringList({"Checking", "Only in the copy"}));
    EXPECT_EQ(accountsInDatabase(path("Books.vsm")), QStringList {"Checking"});
}

TEST_F(SaveAs, AnExistingTargetIsReplacedOnlyByACompleteCopy)
{
    makeAccount("Checking");
    makeDatabase(path("Target.vsm"), "Keep me");
    const QByteArray before = fileBytes(path("Target.vsm"));
    prompts.answerSave(path("Target.vsm"));
    {
        FileSizeLimit full(1000);
        saveDocumentAs(*store);
    }
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith("Could not save as “Target.vsm”. "))
        << store->errorMessage().value_or("").toStdString();
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));
    EXPECT_EQ(fileBytes(path("Target.vsm")), before);
    EXPECT_TRUE(filesStartingWith(folder.path(), ".Target.vsm").isEmpty());

    // With room on the disk the copy replaces it, and a stale log beside it is not replayed into it.
    writeBytes(path("Target.vsm-journal"), "stale");
    prompts.answerSave(path("Target.vsm"));
    saveDocumentAs(*store);
    EXPECT_EQ(store->dataPath(), path("Target.vsm"));
    EXPECT_FALSE(QFileInfo::exists(path("Target.vsm-journal")));
    EXPECT_EQ(accountsInDatabase(path("Target.vsm")), QStringList {"Checking"});
}

TEST_F(SaveAs, TheOpenFileAndItsWorkingFilesAreNeverOverwritten)
{
    makeAccount("Checking");
    QDir(folder.path()).mkdir("sub");
    QFile::link(path("Books.vsm"), path("Link.vsm"));
    // The open file under other names is simply saved.
    for (const char* name : {"sub/../Books.vsm", "Link.vsm"}) {
        SCOPED_TRACE(name);
        prompts.answerSave(path(name));
        saveDocumentAs(*store);
        EXPECT_EQ(
            store->statusMessage(), "Saved Books.vsm. Changes to this file are written as you make them.");
        EXPECT_EQ(store->dataPath(), path("Books.vsm"));
        EXPECT_EQ(accountsInDatabase(path("Books.vsm")), QStringList {"Checking"});
    }

    createSecret();
    const QString work = store->workPath();
    const QString snapshot = store->sessionSnapshotPath();
    for (const QString& target : {work, snapshot, QFileInfo(work).absolutePath() + "/Other.vsm"}) {
        SCOPED_TRACE(target.toStdString());
        store->setErrorMessage(std::nullopt);
        prompts.answerSave(target);
        saveDocumentAs(*store);
        EXPECT_TRUE(store->errorMessage().has_value());
        EXPECT_EQ(store->dataPath(), secret());
        EXPECT_EQ(store->workPath(), work);
        EXPECT_EQ(accountsInDatabase(work), QStringList {"Savings"});
        EXPECT_TRUE(QFileInfo::exists(snapshot));
    }
    EXPECT_EQ(store->errorMessage().value_or(""),
        "Vesmor keeps its private working files in that folder and removes them when it is done. Choose "
        "another place.");
    prompts.answerSave(work);
    saveDocumentAs(*store);
    EXPECT_EQ(store->errorMessage().value_or(""),
        "You can't save a copy over “work.sqlite” while it is open. Choose another name or place.");
}

TEST_F(SaveAs, AProtectedFileSavedWithTheBoxClearedBecomesAPlainCopy)
{
    createSecret();
    makeAccount("Pending");
    const QString oldWork = QFileInfo(store->workPath()).absolutePath();
    prompts.answerSave(path("Plain.sqlite"), false);
    saveDocumentAs(*store);
    EXPECT_TRUE(prompts.askedPanels.last().protectInitially);
    EXPECT_EQ(store->dataPath(), path("Plain.sqlite"));
    EXPECT_FALSE(store->isProtected());
    EXPECT_EQ(store->docCrypto(), nullptr);
    EXPECT_FALSE(DocCrypto::isEncrypted(path("Plain.sqlite")));
    EXPECT_EQ(accountsInDatabase(path("Plain.sqlite")), QStringList({"Pending", "Savings"}));
    // The protected file got its last changes before the switch and stays protected.
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Pending", "Savings"}));
    EXPECT_FALSE(QFileInfo::exists(oldWork));
}

TEST_F(SaveAs, ATickedBoxSealsTheCopyUnderANewPassword)
{
    makeAccount("Checking");
    writeBytes(path("Ledger.vsm"), "an older file");
    prompts.answerSave(path("Ledger.sqlite"), true);
    prompts.answerAlert(0); // replace the existing Ledger.vsm
    prompts.answerNewPassword("ledger password", "ledger password");
    saveDocumentAs(*store);
    EXPECT_EQ(prompts.askedAlerts.last().message, "“Ledger.vsm” already exists. Replace it?");
    EXPECT_EQ(store->statusMessage(), "Saved as Ledger.vsm.");
    EXPECT_EQ(store->dataPath(), path("Ledger.vsm"));
    EXPECT_TRUE(store->isProtected());
    EXPECT_FALSE(QFileInfo::exists(path("Ledger.sqlite")));
    EXPECT_EQ(
        accountsInContainer(fileBytes(path("Ledger.vsm")), "ledger password"), QStringList {"Checking"});
    EXPECT_TRUE(WorkFolders::holds(store->workPath()));

    // Saved as again with the box ticked: the old password is not reused; a new salt comes with it.
    prompts.answerSave(path("Second.vsm"), true);
    prompts.answerNewPassword("second password", "second password");
    saveDocumentAs(*store);
    EXPECT_EQ(store->dataPath(), path("Second.vsm"));
    EXPECT_NE(fileBytes(path("Second.vsm")).mid(12, 16), fileBytes(path("Ledger.vsm")).mid(12, 16));
    EXPECT_EQ(accountsInContainer(fileBytes(path("Second.vsm")), "ledger password"), std::nullopt);
}

TEST_F(SaveAs, TheSameFileKeepsItsProtection)
{
    // A plain .vsm file with the box ticked is only saved.
    prompts.answerSave(path("Books.vsm"), true);
    saveDocumentAs(*store);
    EXPECT_FALSE(store->isProtected());
    EXPECT_EQ(store->statusMessage(), "Saved Books.vsm. Changes to this file are written as you make them.");

    // A protected file with the box ticked gets a new password.
    createSecret();
    prompts.answerSave(secret(), true);
    prompts.answerNewPassword("a new password", "a new password");
    saveDocumentAs(*store);
    EXPECT_EQ(store->statusMessage(), "Password changed. Earlier backups still use the old password.");
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), "a new password"), QStringList {"Savings"});
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), std::nullopt);
}

TEST_F(SaveAs, AFailedPasswordChangeKeepsTheOldPasswordInForce)
{
    createSecret();
    makeAccount("Pending");
    prompts.answerNewPassword("a new password", "a new password");
    {
        FileSizeLimit full(100);
        changePassword(*store);
    }
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith("“Secret.vsm” could not be saved. "));
    EXPECT_NE(store->statusMessage(), "Password changed. Earlier backups still use the old password.");
    ASSERT_TRUE(saveProtected(*store, true));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), QStringList({"Pending", "Savings"}));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), "a new password"), std::nullopt);
}

TEST_F(SaveAs, SettingAPasswordOffersToTrashTheUnprotectedCopies)
{
    makeDatabase(path("Ledger.sqlite"), "Checking");
    open(*store, path("Ledger.sqlite"), false);
    writeBytes(path("Ledger.sqlite-wal"), "left over");
    const QString backups
        = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Vesmor Backups";
    QDir().mkpath(backups);
    makeDatabase(backups + "/Ledger 2025-03-01.vsmb", "old");
    writeBytes(backups + "/Ledger 2025-03-02.vsmb", DocCrypto::magic() + "sealed already");
    writeBytes(backups + "/Ledger 2025-03-03.sqlite", DocCrypto::magic() + "an .sqlite name is never sealed");
    writeBytes(backups + "/Before restore 2025-03-04 101010.vsmb", "safety copy");
    writeBytes(backups + "/Other 2025-03-01.vsmb", "another file's backup");
    writeBytes(backups + "/Ledger 2025-03-05.txt", "not a backup");

    prompts.answerNewPassword("ledger password", "ledger password");
    prompts.answerAlert(0); // Move to Trash
    protectWithPassword(*store);

    EXPECT_EQ(store->dataPath(), path("Ledger.vsm"));
    EXPECT_TRUE(store->isProtected());
    EXPECT_EQ(
        accountsInContainer(fileBytes(path("Ledger.vsm")), "ledger password"), QStringList {"Checking"});
    ASSERT_FALSE(prompts.askedAlerts.isEmpty());
    EXPECT_EQ(prompts.askedAlerts.last().message, "Remove the unprotected copies?");
    EXPECT_EQ(prompts.askedAlerts.last().informativeText,
        "“Ledger.sqlite” still holds your data without a password, and so do 3 daily backups in Vesmor "
        "Backups. Move them to the Trash so only the protected file remains? Backups named “Before …” are "
        "not touched.");
    EXPECT_EQ(prompts.askedAlerts.last().buttons, QStringList({"Move to Trash", "Keep Them"}));
    EXPECT_EQ(store->statusMessage(), "Unprotected copies moved to the Trash.");

    // Today's automatic backup, made before the switch, is unprotected too.
    const QString todays = backups + "/Ledger " + DateUtil::todayISO() + ".vsmb";
    for (const QString& gone : {path("Ledger.sqlite"), path("Ledger.sqlite-wal"),
             backups + "/Ledger 2025-03-01.vsmb", backups + "/Ledger 2025-03-03.sqlite", todays})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const char* kept : {"Ledger 2025-03-02.vsmb", "Before restore 2025-03-04 101010.vsmb",
             "Other 2025-03-01.vsmb", "Ledger 2025-03-05.txt"})
        EXPECT_TRUE(QFileInfo::exists(backups + "/" + kept)) << kept;
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    EXPECT_TRUE(QFileInfo::exists(trash + "/Ledger.sqlite"));
}

TEST_F(SaveAs, SettingAPasswordSealsTheSameCompactCopyTheDayBackupIs)
{
    makeDatabase(path("Ledger.vsm"), "Checking");
    QFile::setPermissions(path("Ledger.vsm"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    open(*store, path("Ledger.vsm"), false);
    finishSessionSnapshot(*store);
    // The day backup as the daily backup writes it of the file as it is now.
    const QString todays = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + "/Vesmor Backups/Ledger " + DateUtil::todayISO() + ".vsmb";
    autoBackup(*store);
    const QByteArray dayCopy = fileBytes(todays);
    const int dayCopyMode = posixMode(todays);
    ASSERT_FALSE(dayCopy.isEmpty());
    QFile::remove(todays);

    prompts.answerNewPassword("ledger password", "ledger password");
    prompts.answerAlert(1); // Keep Them
    protectWithPassword(*store);

    ASSERT_EQ(store->dataPath(), path("Ledger (Protected).vsm"));
    EXPECT_EQ(fileBytes(todays), dayCopy);
    EXPECT_EQ(posixMode(todays), dayCopyMode);
    EXPECT_EQ(DocCrypto::decrypt(fileBytes(store->dataPath()), "ledger password").plain, dayCopy);
    EXPECT_EQ(posixMode(store->workPath()), 0600);
    EXPECT_EQ(QDir(QFileInfo(store->workPath()).absolutePath()).entryList(QDir::Files), QStringList {"work.sqlite"});
}

TEST_F(SaveAs, PasswordCommandsNameTheirCopiesAfterTheFile)
{
    makeAccount("Checking");
    prompts.answerNewPassword("books password", "books password");
    prompts.answerAlert(1); // Keep Them
    protectWithPassword(*store);
    EXPECT_EQ(store->dataPath(), path("Books (Protected).vsm"));
    EXPECT_TRUE(QFileInfo::exists(path("Books.vsm")));

    prompts.answerAlert(0); // Remove Password
    removePassword(*store);
    EXPECT_EQ(prompts.askedAlerts.last().message, "Remove password protection?");
    EXPECT_EQ(prompts.askedAlerts.last().informativeText,
        "Your data will be saved as an ordinary file named “Books (Protected) (No Password).vsm” that anyone "
        "can read. The protected file is left where it is.");
    EXPECT_EQ(store->dataPath(), path("Books (Protected) (No Password).vsm"));
    EXPECT_FALSE(store->isProtected());
    EXPECT_EQ(store->statusMessage(), "Saved as Books (Protected) (No Password).vsm.");
    EXPECT_EQ(accountsInDatabase(path("Books (Protected) (No Password).vsm")), QStringList {"Checking"});
    EXPECT_TRUE(DocCrypto::isEncrypted(path("Books (Protected).vsm")));
}

TEST(TrashOffer, CountsOnlyUnprotectedDailyBackups)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("Cash.vsm");
    const QString backups = dir.filePath("Vesmor Backups");
    QDir().mkpath(backups);
    writeBytes(old, "plain");
    test::ScriptedPrompts prompts;
    AppStore store;
    store.setPrompts(&prompts);

    const QString ending = ". Move them to the Trash so only the protected file remains? Backups named "
                           "“Before …” are not touched.";
    struct Case {
        int backups;
        QString clause;
    };
    const Case cases[] = {
        {0, ""},
        {1, ", and so do 1 daily backup in Vesmor Backups"},
        {3, ", and so do 3 daily backups in Vesmor Backups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backups);
        QDir(backups).removeRecursively();
        QDir().mkpath(backups);
        for (int i = 0; i < c.backups; ++i)
            writeBytes(backups + QString("/Cash 2025-01-0%1.vsmb").arg(i + 1), "plain");
        prompts.answerAlert(1); // Keep Them
        offerToTrashUnprotected(store, old, backups, "Cash");
        ASSERT_FALSE(prompts.askedAlerts.isEmpty());
        EXPECT_EQ(prompts.askedAlerts.last().informativeText,
            "“Cash.vsm” still holds your data without a password" + c.clause + ending);
        EXPECT_TRUE(QFileInfo::exists(old));
        EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), c.backups);
    }

    // A folder chosen in Settings is named as it is.
    const QString chosen = dir.filePath("Money Copies");
    QDir().mkpath(chosen);
    writeBytes(chosen + "/Cash 2025-01-01.vsmb", "plain");
    prompts.answerAlert(1);
    offerToTrashUnprotected(store, old, chosen, "Cash");
    EXPECT_EQ(prompts.askedAlerts.last().informativeText,
        "“Cash.vsm” still holds your data without a password, and so do 1 daily backup in Money Copies"
            + ending);
    EXPECT_TRUE(prompts.askedAlerts.last().destructive) << "Return keeps the copies";

    // Nothing unprotected left: nothing to ask.
    QFile::remove(old);
    QDir(backups).removeRecursively();
    prompts.askedAlerts.clear();
    offerToTrashUnprotected(store, old, backups, "Cash");
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
}

TEST_F(SaveAs, CommandsWaitWhileAnImportRuns)
{
    createSecret();
    store->setIsImporting(true);
    saveDocumentAs(*store);
    protectWithPassword(*store);
    changePassword(*store);
    removePassword(*store);
    revertToOpened(*store);
    store->setIsImporting(false);
    EXPECT_TRUE(prompts.askedPanels.isEmpty());
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
    EXPECT_TRUE(prompts.askedNewPasswordExplanations.isEmpty());
    EXPECT_EQ(store->dataPath(), secret());
}
