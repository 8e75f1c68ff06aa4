#include "document/Revert.h"

#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SaveAs.h"
#include "document/SessionSnapshot.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/ProtectedFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace vesmor;
using namespace vesmor::test;

namespace {

class Revert : public ProtectedFixture {
protected:
    // Opens Ledger.vsm, which holds the account "Opening".
    void openLedger()
    {
        {
            Database db(ledger());
            db.migrate();
            db.exec("INSERT INTO accounts(name, kind) VALUES ('Opening', 'cash')");
        }
        open(*store, ledger(), false);
        ASSERT_EQ(store->dataPath(), ledger());
    }
    QString ledger() const { return path("Ledger.vsm"); }
    QStringList accountNames() const
    {
        QStringList names;
        for (const Account& account : store->accounts())
            names << account.name;
        return names;
    }
};

} // namespace

TEST_F(Revert, APlainFileGoesBackToItsStateAtOpeningAgainAndAgain)
{
    openLedger();
    // What goes back is the compact copy of the file as it was opened, as every copy the program
    // writes of a data file.
    Database::compactCopy(ledger(), path("expected.sqlite"), 0600);
    makeAccount("Later");
    const QString firstSnapshot = store->sessionSnapshotPath();

    prompts.answerAlert(0);
    revertToOpened(*store);
    ASSERT_FALSE(prompts.askedAlerts.isEmpty());
    EXPECT_EQ(prompts.askedAlerts.last().message, "Go back to “Ledger.vsm” as it was when you opened it?");
    EXPECT_EQ(prompts.askedAlerts.last().buttons, QStringList({"Revert File", "Cancel"}));
    EXPECT_EQ(store->statusMessage(), "“Ledger.vsm” is back the way it was when you opened it.");
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(accountNames(), QStringList {"Opening"});
    EXPECT_EQ(fileBytes(ledger()), fileBytes(path("expected.sqlite")));
    for (const char* companion : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(ledger() + companion)) << companion;
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(firstSnapshot).absolutePath()));
    EXPECT_TRUE(filesStartingWith(folder.path(), ".Ledger.vsm").isEmpty());

    // The reopening took a new snapshot: a second revert returns to the same point.
    makeAccount("Again");
    prompts.answerAlert(0);
    revertToOpened(*store);
    EXPECT_EQ(accountNames(), QStringList {"Opening"});
    EXPECT_EQ(accountsInDatabase(ledger()), QStringList {"Opening"});
}

TEST_F(Revert, CancelOrNoSnapshotChangesNothing)
{
    openLedger();
    makeAccount("Later");

    prompts.answerAlert(1);
    revertToOpened(*store);
    EXPECT_EQ(accountNames(), QStringList({"Later", "Opening"}));

    QDir(QFileInfo(store->sessionSnapshotPath()).absolutePath()).removeRecursively();
    revertToOpened(*store);
    EXPECT_EQ(store->errorMessage().value_or(""),
        "Vesmor can't find its copy of this file as it was when you opened it. Use File > Restore From "
        "Backup to go back to an earlier backup instead.");
    EXPECT_EQ(accountNames(), QStringList({"Later", "Opening"}));
}

TEST_F(Revert, ACopyThatCannotBePutBackLeavesTheFileOpenAndUnchanged)
{
    openLedger();
    makeAccount("Later");
    const QByteArray before = fileBytes(ledger());
    // The limit holds for the whole process: the snapshot must be complete before it.
    finishSessionSnapshot(*store);
    prompts.answerAlert(0);
    {
        FileSizeLimit full(1000);
        revertToOpened(*store);
    }
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith(
        "“Ledger.vsm” could not be put back the way it was when you opened it, so nothing was changed. "))
        << store->errorMessage().value_or("").toStdString();
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(accountNames(), QStringList({"Later", "Opening"}));
    EXPECT_EQ(fileBytes(ledger()), before);
    EXPECT_TRUE(filesStartingWith(folder.path(), ".Ledger.vsm").isEmpty());

    // A protected file keeps its pending autosave.
    createSecret();
    makeAccount("Pending");
    store->setErrorMessage(std::nullopt);
    const QByteArray sealed = fileBytes(secret());
    finishSessionSnapshot(*store);
    prompts.answerAlert(0);
    {
        FileSizeLimit full(100);
        revertToOpened(*store);
    }
    EXPECT_TRUE(store->errorMessage().has_value());
    EXPECT_EQ(fileBytes(secret()), sealed);
    EXPECT_TRUE(store->isProtected());
    EXPECT_TRUE(store->autosaveTimer().isActive());
}

TEST_F(Revert, AProtectedFileIsPutBackUnderThePasswordInForceNow)
{
    createSecret(); // the snapshot was taken when it was created, empty
    prompts.answerNewPassword("a new password", "a new password");
    changePassword(*store);
    ASSERT_EQ(store->statusMessage(), "Password changed. Earlier backups still use the old password.");

    // Cancelling keeps the pending autosave.
    makeAccount("Pending");
    prompts.answerAlert(1);
    revertToOpened(*store);
    EXPECT_TRUE(store->autosaveTimer().isActive());

    const QString oldWork = QFileInfo(store->workPath()).absolutePath();
    prompts.answerAlert(0);
    prompts.answerPassword("a new password");
    revertToOpened(*store);
    ASSERT_TRUE(store->fileOpen()) << store->errorMessage().value_or("").toStdString();
    EXPECT_EQ(store->statusMessage(), "“Secret.vsm” is back the way it was when you opened it.");
    EXPECT_TRUE(store->accounts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(oldWork));
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), "a new password"), QStringList {});
    EXPECT_EQ(accountsInContainer(fileBytes(secret()), password), std::nullopt);
}

TEST_F(Revert, NothingHappensWhileAnImportRuns)
{
    openLedger();
    makeAccount("Later");
    store->setIsImporting(true);
    revertToOpened(*store);
    store->setIsImporting(false);
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
    EXPECT_EQ(accountNames(), QStringList({"Later", "Opening"}));
}
