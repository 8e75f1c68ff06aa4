/*
 * Tests the removal of temporary files that an interrupted save or a viewed attachment left on
 * disk. The tests plant files whose names do or do not fit the pattern, then start a store, shut
 * the document down or open another file, and look at which names remain. What goes depends on the
 * name, on the folder, on which file is being opened and on whether somebody still holds a lock.
 * The name lists are shared by the helper that writes the files and the one that checks them.
 */
#include "document/Leftovers.h"

#include "database/Database.h"
#include "document/Attachments.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/ProtectedFixture.h"
#include "support/ScratchSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vesmor;
using namespace vesmor::test;

namespace {

// The pattern is a leading dot, the target's name, twelve lower-case hexadecimal digits and .tmp.
// The second entry applies it twice, as for a temporary file of a temporary file; the third has
// SQLite's journal suffix at the end.
const QStringList leftBehindBesideTheDocument = {
    ".Books.vsm.0123456789ab.tmp",
    "..Books.vsm.0123456789ab.tmp.abcdef012345.tmp",
    ".Books.vsm.0123456789ab.tmp-journal",
    // Another protected file's: its name is ours whatever it is.
    ".Other.vsm.0123456789ab.tmp",
    ".Old.QZRT.0123456789ab.tmp",
};
// Each name misses the pattern in one respect or belongs to no known kind of file, so a looser
// match would show up here as a lost file.
const QStringList othersBesideTheDocument = {
    ".Books.vsm.0123456789AB.tmp", // not a name we give
    ".Ledger.db.0123456789ab.tmp", // a plain file of any name is known only when it is opened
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

// A temporary file that a save still writes, as another running program (or a thread of this one)
// holds it: open and locked until the holder lets go.
class HeldBySave {
public:
    explicit HeldBySave(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_GE(fd_, 0);
        // A flock lock belongs to the opened file and not to the process, so a second open within
        // this same program meets it as another program would. LOCK_NB makes a lock that is
        // already taken fail the test instead of hanging it.
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldBySave() { letGo(); }
    // A copy would close the same descriptor a second time.
    HeldBySave(const HeldBySave&) = delete;
    HeldBySave& operator=(const HeldBySave&) = delete;

    // As when the writer is killed: the system drops its locks with it.
    void letGo()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // The destructor calls this again after an explicit release; with -1 it does nothing,
        // where the old number might by then belong to another file.
        fd_ = -1;
    }

private:
    int fd_;
};

class Leftovers : public ProtectedFixture {
protected:
    void SetUp() override
    {
        // Set before the base fixture runs, so that the store finds the test's own backup folder
        // from the beginning.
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
    // The store is destroyed without shutdownDocument, which stands in for the crash, so the files
    // are still there when the new store starts.
    store.reset();
    store = std::make_unique<AppStore>();
    store->setPrompts(&prompts);
    store->start();
    ASSERT_TRUE(store->fileOpen());
    expectOnlyOthersRemain();

    // Writes the whole set again, because the start has just removed part of it; this time
    // quitting has to do the work.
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
    // Writes the attachment out as an ordinary file, which would leave the content readable
    // outside the protected file.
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

    // The first store was never shut down, so its copy is still on disk when this second one
    // starts.
    AppStore next;
    next.start();
    EXPECT_FALSE(QFileInfo::exists(*copy));
}

TEST_F(Leftovers, OpeningAFileRemovesItsFoldersLeftoversButNotATemporaryFileASaveHolds)
{
    createSecret();
    const QStringList killedSaves = {".Secret.vsm.0123456789ab.tmp", ".Other.vsm.abcdef012345.tmp"};
    for (const QString& name : killedSaves)
        writeFile(path(name), "left behind");
    writeFile(path(".Ledger.db.0123456789ab.tmp"), "not known here");
    // Creates the third temporary file and keeps it locked. Its name fits the pattern as well as
    // the two above, so only the lock can save it.
    HeldBySave saving(path(".Secret.vsm.fedcba987654.tmp"));

    // Another file of the same folder.
    open(*store, path("Books.vsm"), false);
    ASSERT_EQ(store->dataPath(), path("Books.vsm"));
    for (const QString& name : killedSaves)
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(".Secret.vsm.fedcba987654.tmp")));
    // Ledger.db has no extension of ours, so its temporary file is not recognised while another
    // file is being opened.
    EXPECT_TRUE(QFileInfo::exists(path(".Ledger.db.0123456789ab.tmp")));

    // The file itself, once its saver is gone.
    saving.letGo();
    // With the lock gone, opening the protected file again has to clear what the first pass left.
    prompts.answerPassword(password);
    open(*store, secret(), false);
    ASSERT_EQ(store->dataPath(), secret());
    EXPECT_FALSE(QFileInfo::exists(path(".Secret.vsm.fedcba987654.tmp")));
    EXPECT_TRUE(QFileInfo::exists(path(".Ledger.db.0123456789ab.tmp")));

    // A plain file of any name clears its own.
    writeFile(path("Ledger.db"), QByteArray());
    prompts.answerAlert(0); // make the empty file a data file
    open(*store, path("Ledger.db"), false);
    ASSERT_EQ(store->dataPath(), path("Ledger.db")) << store->errorMessage().value_or(QString()).toStdString();
    // Now Ledger.db is itself the file being opened, and its name alone is enough to claim the
    // temporary file that both earlier passes left in place.
    EXPECT_FALSE(QFileInfo::exists(path(".Ledger.db.0123456789ab.tmp")));
}
