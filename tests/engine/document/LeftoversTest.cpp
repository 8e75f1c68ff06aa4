#include "document/Leftovers.h"

#include "database/Database.h"
#include "document/Attachments.h"
#include "document/Backups.h"
#include "document/Protection.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/ProtectedFixture.h"
#include "support/ScratchSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace vesmor;
using namespace vesmor::test;

namespace {

const QStringList leftBehindBesideTheDocument = {
    ".Books.vsm.0123456789ab.tmp",
    "..Books.vsm.0123456789ab.tmp.abcdef012345.tmp",
    ".Books.vsm.0123456789ab.tmp-journal",
};
const QStringList othersBesideTheDocument = {
    ".Books.vsm.0123456789AB.tmp", // not a name we give
    ".Other.vsm.0123456789ab.tmp", // another file's
    "Books.vsm.0123456789ab.tmp",
    ".Books.vsm.tmp",
    ".Books.vsm.0123456789ab.tmp.txt",
    "notes.txt",
};
const QStringList leftBehindInBackups = {
    ".Books 2025-03-05.vsmb.0123456789ab.tmp",
    "..Before restore 2025-03-05 101112.vsmb.0123456789ab.tmp.0123456789ab.tmp",
};
const QStringList othersInBackups = {
    "Books 2025-03-05.vsmb",
    ".notes.txt.0123456789ab.tmp",
};

class Leftovers : public ProtectedFixture {
protected:
    void SetUp() override
    {
        AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
        QDir().mkpath(folder.filePath("backups"));
        ProtectedFixture::SetUp();
    }

    void leaveFiles()
    {
        for (const QStringList* names : {&leftBehindBesideTheDocument, &othersBesideTheDocument})
            for (const QString& name : *names)
                writeFile(path(name), "left behind");
        for (const QStringList* names : {&leftBehindInBackups, &othersInBackups})
            for (const QString& name : *names)
                writeFile(path("backups/" + name), "left behind");
    }

    void expectOnlyOthersRemain()
    {
        for (const QString& name : leftBehindBesideTheDocument)
            EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
        for (const QString& name : othersBesideTheDocument)
            EXPECT_TRUE(QFileInfo::exists(path(name))) << name.toStdString();
        for (const QString& name : leftBehindInBackups)
            EXPECT_FALSE(QFileInfo::exists(path("backups/" + name))) << name.toStdString();
        for (const QString& name : othersInBackups)
            EXPECT_TRUE(QFileInfo::exists(path("backups/" + name))) << name.toStdString();
    }

    ScratchSettings settings;
};

} // namespace

TEST_F(Leftovers, TemporaryFilesOfACrashGoAtTheNextStartAndAtQuitButNothingElse)
{
    leaveFiles();
    store.reset();
    store = std::make_unique<AppStore>();
    store->setPrompts(&prompts);
    store->start();
    ASSERT_TRUE(store->fileOpen());
    expectOnlyOthersRemain();

    leaveFiles();
    EXPECT_TRUE(shutdownDocument(*store));
    expectOnlyOthersRemain();
}

TEST_F(Leftovers, PlainCopiesOfAttachmentsOfAProtectedFileGoAtQuit)
{
    createSecret();
    const qint64 account = store->accounts().first().id;
    const qint64 txn = makeTxn(account, "2025-03-01", -1250, "Pharmacy");
    writeFile(path("receipt.pdf"), "private receipt");
    ASSERT_TRUE(attachFile(*store, path("receipt.pdf"), txn, AttachmentOwner::transaction));
    const auto copy = attachmentTempCopy(*store, txn, AttachmentOwner::transaction);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(QFileInfo::exists(*copy));

    EXPECT_TRUE(shutdownDocument(*store));
    EXPECT_FALSE(QFileInfo::exists(*copy));
    EXPECT_FALSE(QFileInfo::exists(attachmentTempFolder()));
}

TEST_F(Leftovers, AttachmentCopiesOfARunThatNeverQuitGoAtTheNextStart)
{
    const qint64 txn = makeTxn(makeAccount("Checking"), "2025-03-01", -1250, "Pharmacy");
    writeFile(path("receipt.pdf"), "private receipt");
    ASSERT_TRUE(attachFile(*store, path("receipt.pdf"), txn, AttachmentOwner::transaction));
    const auto copy = attachmentTempCopy(*store, txn, AttachmentOwner::transaction);
    ASSERT_TRUE(copy);

    AppStore next;
    next.start();
    EXPECT_FALSE(QFileInfo::exists(*copy));
}
