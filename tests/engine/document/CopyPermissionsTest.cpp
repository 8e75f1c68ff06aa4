/*
 * Checks that copies made of a data file carry that file's own permission bits. One test loops
 * over three modes, sets each on the data file, produces every kind of copy through queued prompt
 * answers, and compares the modes. The fixture fixes the clock, since backup names contain the
 * date and time, and the process's umask, so that results do not depend on the caller's shell. A
 * last part repeats the check for a password-protected file.
 */
#include "document/Backups.h"

#include "core/DateUtil.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SaveAs.h"
#include "export/Export.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/FileFaults.h"
#include "support/FixedClock.h"
#include "support/ProtectedFixture.h"
#include "support/ScratchSettings.h"

#include <QDir>

#include <sys/stat.h>

using namespace vesmor;
using namespace vesmor::test;

namespace {

// Copies of the books must not be readable by more people than the books themselves.
class CopyPermissions : public ProtectedFixture {
protected:
    void SetUp() override
    {
        // The mask belongs to the whole process, so the old one is kept for TearDown. Under 022 a
        // file created with 0666 becomes 0644, so a copy that came out as 0600 or 0640 cannot owe
        // it to the mask.
        previousMask_ = ::umask(022);
        AppSettings::setValue("backupFolderPath", folder.filePath("backups"));
        ProtectedFixture::SetUp();
    }
    void TearDown() override
    {
        ProtectedFixture::TearDown();
        ::umask(previousMask_);
    }

    QString backup(const QString& name) const { return path("backups/" + name); }

    ScratchSettings settings;
    FixedClock clock {QDateTime(QDate(2025, 3, 5), QTime(10, 11, 12))};

private:
    mode_t previousMask_ = 0;
};

} // namespace

TEST_F(CopyPermissions, BackupsSaveAsCopiesAndExportsAreNoMoreReadableThanTheDataFile)
{
    makeAccount("Checking");
    // The trace prints these in decimal: 0600 shows as 384, 0640 as 416 and 0644 as 420.
    for (const int mode : {0600, 0640, 0644}) {
        SCOPED_TRACE(mode);
        // With the clock standing still, each round gives its backups the same names, so the last
        // round's files must go first.
        QDir(path("backups")).removeRecursively();
        ::chmod(QFile::encodeName(path("Books.vsm")).constData(), mode_t(mode));

        autoBackup(*store);
        safetyBackup(*store, "restore");
        prompts.answerSave(path("Manual.vsmb"));
        backupNow(*store);
        prompts.answerSave(path("Export.qif"));
        exportQIFWithPanel(*store);
        prompts.answerSave(path("Export.csv"));
        exportCSVWithPanel(*store);

        EXPECT_EQ(posixMode(backup("Books 2025-03-05.vsmb")), mode);
        EXPECT_EQ(posixMode(backup("Before restore 2025-03-05 101112.vsmb")), mode);
        EXPECT_EQ(posixMode(path("Manual.vsmb")), mode);
        EXPECT_EQ(posixMode(path("Export.qif")), mode);
        EXPECT_EQ(posixMode(path("Export.csv")), mode);
        for (const char* name : {"Manual.vsmb", "Export.qif", "Export.csv"})
            QFile::remove(path(name));

        prompts.answerSave(path("Copy.vsm"));
        saveDocumentAs(*store);
        ASSERT_EQ(store->dataPath(), path("Copy.vsm"));
        EXPECT_EQ(posixMode(path("Copy.vsm")), mode);
        // Save As has moved the store to the copy; the next round needs Books.vsm open again.
        open(*store, path("Books.vsm"), false);
        QFile::remove(path("Copy.vsm"));
    }

    // A protected file's backups and sealed copies as well.
    createSecret();
    ::chmod(QFile::encodeName(secret()).constData(), 0600);
    writeBackupFile(*store, path("Secret.vsmb"));
    EXPECT_EQ(posixMode(path("Secret.vsmb")), 0600);
    prompts.answerSave(path("Sealed copy.vsm"), true);
    prompts.answerNewPassword("copy password", "copy password");
    saveDocumentAs(*store);
    ASSERT_EQ(store->dataPath(), path("Sealed copy.vsm"));
    EXPECT_EQ(posixMode(path("Sealed copy.vsm")), 0600);
}
