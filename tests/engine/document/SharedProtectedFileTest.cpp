// A protected file is saved by replacing its container whole. Two sessions on it (two users, or two
// machines on a shared folder, which the single-instance lock does not see) and a file the user may
// not write must still never lose what was saved.

#include "core/Models.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SaveAs.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/ProtectedFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace vesmor;
using namespace vesmor::test;

namespace {

class SharedProtectedFile : public ProtectedFixture {
protected:
    // A second session in this process, as another user or machine would open the file.
    struct Session {
        ScriptedPrompts prompts;
        AppStore store;
        Session() { store.setPrompts(&prompts); }
    };

    QStringList sealedAccounts(const QString& file) const
    {
        return accountsInContainer(fileBytes(file), password).value_or(QStringList {"(unreadable)"});
    }
    static void addAccount(AppStore& session, const QString& name)
    {
        session.db()->run("INSERT INTO accounts(name, kind) VALUES (?, 'cash')", {name});
        session.reload();
    }
    static void save(AppStore& session)
    {
        saveDocument(session);
        finishDocumentWrites(session);
        QCoreApplication::processEvents();
    }
};

// A session that only looked leaves the container as it was, so it locks no one out.
TEST_F(SharedProtectedFile, ASessionThatChangedNothingWritesNothing)
{
    createSecret();
    const QByteArray bytes = fileBytes(secret());
    const QDateTime modified = QFileInfo(secret()).lastModified();
    {
        Session other;
        other.prompts.answerPassword(password);
        open(other.store, secret(), false);
        ASSERT_TRUE(other.store.fileOpen()) << other.store.errorMessage().value_or("").toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shutdownDocument(other.store));
    }
    EXPECT_EQ(fileBytes(secret()), bytes);
    EXPECT_EQ(QFileInfo(secret()).lastModified(), modified);

    addAccount(*store, "Here");
    save(*store);
    EXPECT_FALSE(store->errorMessage().has_value()) << store->errorMessage().value_or("").toStdString();
    EXPECT_EQ(store->statusMessage(), "Saved Secret.vsm.");
}

TEST_F(SharedProtectedFile, TheSecondSessionToSaveKeepsItsChangesForSaveAsInsteadOfDroppingTheFirsts)
{
    createSecret();
    Session other;
    other.prompts.answerPassword(password);
    open(other.store, secret(), false);
    ASSERT_TRUE(other.store.fileOpen()) << other.store.errorMessage().value_or("").toStdString();
    ASSERT_EQ(other.prompts.askedAlerts.size(), 1);
    EXPECT_EQ(other.prompts.askedAlerts.first().message, "“Secret.vsm” is open in another Vesmor session too.");

    // Each session saves over and over; the first to save after the other opened wins the file.
    for (int round = 0; round < 3; ++round) {
        addAccount(*store, QStringLiteral("Here %1").arg(round));
        save(*store);
        ASSERT_FALSE(store->errorMessage().has_value()) << store->errorMessage()->toStdString();
        EXPECT_EQ(store->statusMessage(), "Saved Secret.vsm.");
    }
    addAccount(other.store, "There");
    other.store.setErrorMessage(std::nullopt);
    save(other.store);
    ASSERT_TRUE(other.store.errorMessage().has_value());
    EXPECT_TRUE(other.store.errorMessage()->startsWith("“Secret.vsm” could not be saved. Another Vesmor session has "
                                                       "saved it since you opened it here"))
        << other.store.errorMessage()->toStdString();
    EXPECT_TRUE(other.store.isDirty());
    const QStringList firsts = {"Here 0", "Here 1", "Here 2", "Savings"};
    EXPECT_EQ(sealedAccounts(secret()), firsts);

    // Neither the silent save of leaving nor a quit writes over it: the quit is refused.
    EXPECT_FALSE(shutdownDocument(other.store));
    EXPECT_TRUE(other.store.fileOpen());
    EXPECT_EQ(sealedAccounts(secret()), firsts);

    // Save As keeps this session's changes in a file of their own and leaves the other's alone.
    other.prompts.answerSave(path("There.vsm"), true);
    other.prompts.answerNewPassword(password, password);
    other.store.setErrorMessage(std::nullopt);
    saveDocumentAs(other.store);
    EXPECT_FALSE(other.store.errorMessage().has_value()) << other.store.errorMessage()->toStdString();
    EXPECT_EQ(other.store.dataPath(), path("There.vsm"));
    EXPECT_EQ(sealedAccounts(path("There.vsm")), QStringList({"Savings", "There"}));
    EXPECT_EQ(sealedAccounts(secret()), firsts);

    // The first session goes on saving its own file, and the copy saves as its own.
    addAccount(*store, "Here again");
    save(*store);
    EXPECT_EQ(store->statusMessage(), "Saved Secret.vsm.");
    addAccount(other.store, "There again");
    save(other.store);
    EXPECT_EQ(other.store.statusMessage(), "Saved There.vsm.");
    EXPECT_EQ(sealedAccounts(path("There.vsm")), QStringList({"Savings", "There", "There again"}));
    EXPECT_TRUE(shutdownDocument(other.store));
    EXPECT_TRUE(shutdownDocument(*store));
    EXPECT_EQ(sealedAccounts(secret()), QStringList({"Here 0", "Here 1", "Here 2", "Here again", "Savings"}));
}

TEST_F(SharedProtectedFile, AFileNoOtherSessionHoldsOpensWithoutAWordAndAfterClosingTheNextOneIsNotWarned)
{
    createSecret();
    closeFile(*store);
    Session first;
    first.prompts.answerPassword(password);
    open(first.store, secret(), false);
    ASSERT_TRUE(first.store.fileOpen());
    EXPECT_TRUE(first.prompts.askedAlerts.isEmpty());
    closeFile(first.store);

    Session second;
    second.prompts.answerPassword(password);
    open(second.store, secret(), false);
    ASSERT_TRUE(second.store.fileOpen());
    EXPECT_TRUE(second.prompts.askedAlerts.isEmpty());
    addAccount(second.store, "Later");
    save(second.store);
    EXPECT_EQ(second.store.statusMessage(), "Saved Secret.vsm.");
    EXPECT_EQ(sealedAccounts(secret()), QStringList({"Later", "Savings"}));
}

// Root may write any file: these run as an ordinary user (./dev.sh test does).
class ReadOnlyFiles : public SharedProtectedFile {
protected:
    void SetUp() override
    {
        if (::geteuid() == 0)
            GTEST_SKIP() << "as root every write is allowed";
        SharedProtectedFile::SetUp();
    }
    static void makeReadOnly(const QString& file)
    {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
};

// A read-only plain file refused every change; a read-only protected one took them and its save
// replaced the container. Both now open for reading only and keep their bytes.
TEST_F(ReadOnlyFiles, APlainOrProtectedFileOfMode0444OpensForReadingOnlyAndKeepsItsBytes)
{
    createSecret();
    closeFile(*store);
    {
        Database plain(path("Plain.vsm"));
        plain.migrate();
        plain.exec("INSERT INTO accounts(name, kind) VALUES ('Savings', 'savings')");
    }
    for (const QString name : {"Plain.vsm", "Secret.vsm"}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = path(name);
        makeReadOnly(file);
        const QByteArray before = fileBytes(file);
        if (name == "Secret.vsm")
            prompts.answerPassword(password);
        open(*store, file, false);
        ASSERT_EQ(store->dataPath(), file) << store->errorMessage().value_or("").toStdString();
        EXPECT_EQ(store->statusMessage(), "Opened " + name + ". It is read-only, so you can look at it but not change it.");
        EXPECT_EQ(store->accounts().size(), 1);

        store->setErrorMessage(std::nullopt);
        EXPECT_FALSE(store->attempt([&] { addAccount(*store, "Refused"); }));
        EXPECT_TRUE(store->errorMessage().has_value());
        save(*store);
        EXPECT_TRUE(shutdownDocument(*store));
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteOwner, 0);
    }
}

TEST_F(ReadOnlyFiles, AProtectedFileMadeReadOnlyWhileOpenIsNotReplacedAndKeepsTheChangesForSaveAs)
{
    createSecret();
    addAccount(*store, "Unsaved");
    makeReadOnly(secret());
    const QByteArray before = fileBytes(secret());
    save(*store);
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->startsWith("“Secret.vsm” could not be saved. It is read-only now."))
        << store->errorMessage()->toStdString();
    EXPECT_TRUE(store->isDirty());
    EXPECT_FALSE(shutdownDocument(*store));
    EXPECT_EQ(fileBytes(secret()), before);
}

// A protected file that can no longer be written (made read-only, or its folder) still leaves a
// way out: Save As writes the session's book elsewhere without touching it, and quitting offers
// to leave the changes behind, saying how many.
TEST_F(ReadOnlyFiles, AFileThatCanNoLongerBeWrittenLeavesAWayOut)
{
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("Copy.vsm");
        for (const bool quitWithout : {false, true}) {
            SCOPED_TRACE(quitWithout ? "quit without saving" : "save as");
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::remove(secret());
            createSecret();
            addAccount(*store, "Unsaved");
            addAccount(*store, "Unsaved too");
            if (wholeFolder)
                QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            else
                makeReadOnly(secret());
            const QByteArray before = fileBytes(secret());
            save(*store);
            ASSERT_TRUE(store->errorMessage().has_value());
            prompts.askedAlerts.clear();
            if (quitWithout) {
                prompts.answerAlert(1);
                EXPECT_TRUE(shutdownDocument(*store));
                ASSERT_EQ(prompts.askedAlerts.size(), 1);
                EXPECT_EQ(prompts.askedAlerts.first().message, "“Secret.vsm” can't be saved.");
                EXPECT_TRUE(prompts.askedAlerts.first().informativeText.contains(
                    "The 2 changes you made since it was last saved will be lost if you quit without saving."))
                    << prompts.askedAlerts.first().informativeText.toStdString();
                EXPECT_EQ(prompts.askedAlerts.first().buttons,
                    (QStringList {"Save As…", "Quit Without Saving", "Cancel"}));
            } else {
                prompts.answerSave(copy);
                saveDocumentAs(*store);
                EXPECT_EQ(store->dataPath(), copy) << store->errorMessage().value_or("").toStdString();
                EXPECT_FALSE(store->errorMessage().has_value());
                QStringList names;
                for (const Account& account : store->accounts())
                    names << account.name;
                EXPECT_EQ(names, (QStringList {"Savings", "Unsaved", "Unsaved too"}));
                EXPECT_TRUE(shutdownDocument(*store));
                QFile::remove(copy);
            }
            EXPECT_EQ(fileBytes(secret()), before) << "the file that could not be written stays as it was";
            open(*store, path("Books.vsm"), false);
        }
    }
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
