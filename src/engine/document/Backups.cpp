#include "document/Backups.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SessionSnapshot.h"
#include "files/AtomicFile.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace vesmor {

namespace {

const QString kBackupExtension = QStringLiteral(".vsmb");

QString standardBackupsFolder()
{
    // Backups sit where the user keeps documents, easy to find and to copy elsewhere.
    const QString parent = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = parent + QStringLiteral("/Vesmor Backups");
    // The folder's earlier name is taken over once, so old copies stay in the rotation.
    const QString older = parent + QStringLiteral("/Orvandel Backups");
    if (QFileInfo(older).isDir() && !QFileInfo::exists(folder))
        QDir().rename(older, folder);
    return folder;
}

// Exactly the day copies of `prefix`: "<prefix> yyyy-MM-dd" with one of the endings a data
// file has had. A user's "<prefix> 2024-01-01 copy.vsmb" or a safety copy never matches.
QRegularExpression dayCopyPattern(const QString& prefix)
{
    QString names = QRegularExpression::escape(prefix);
    if (prefix == QLatin1String("Vesmor"))
        names = QStringLiteral("(?:Vesmor|Orvandel)");
    return QRegularExpression(
        QStringLiteral("^") + names + QStringLiteral(" 20\\d\\d-\\d\\d-\\d\\d\\.(?:vsmb|vsm|sqlite)$"));
}

void rotate(const QString& folder, const QString& prefix, int kept)
{
    const QRegularExpression pattern = dayCopyPattern(prefix);
    QStringList candidates;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System)) {
        if (pattern.match(name).hasMatch())
            candidates << name;
    }
    // Dated names in plain text order run from the oldest to the newest.
    std::sort(candidates.begin(), candidates.end());
    const qsizetype surplus = candidates.size() - kept;
    for (qsizetype i = 0; i < surplus; ++i)
        QFile::remove(folder + QLatin1Char('/') + candidates.at(i));
}

QString dayCopyPath(const QString& folder, const QString& prefix)
{
    return folder + QLatin1Char('/') + prefix + QLatin1Char(' ') + DateUtil::todayISO() + kBackupExtension;
}

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Opening a file that is no database, or has no accounts table, fails here.
bool looksLikeBackup(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        Database probe(path);
        probe.query<qint64>(QStringLiteral("SELECT COUNT(*) FROM accounts"), {},
            [](const Database::Row& row) { return row.int64(0); });
        return true;
    } catch (const UserError&) {
        return false;
    }
}

void copyFile(const QString& source, const QString& target)
{
    QFile file(source);
    if (!file.copy(target))
        throw UserError(file.errorString());
}

void reopen(AppStore& store, const QString& live)
{
    auto database = std::make_unique<Database>(live);
    database->migrate();
    prepareConnection(*database);
    store.setDatabase(std::move(database));
    store.reload();
}

// Swaps an unencrypted SQLite file in for the open database. The staged copy is complete,
// migrated and checked before the live file is touched, and replaces it in one rename.
void performRestore(AppStore& store, const QString& source, const QString& displayName)
{
    if (!looksLikeBackup(source)) {
        store.setErrorMessage(QStringLiteral("That file is not a Vesmor backup."));
        return;
    }
    safetyBackup(store, QStringLiteral("restore"));

    const QString live = store.workPath();
    // Named like every temporary file of a replacement, so that one left by a crash is found.
    const QString staged = AtomicFile::temporaryPathBeside(live);
    try {
        copyFile(source, staged);
        Database copy(staged);
        copy.migrate();
        copy.query<qint64>(QStringLiteral("SELECT COUNT(*) FROM accounts"), {},
            [](const Database::Row& row) { return row.int64(0); });
        copy.close();
        // The restored file keeps the access rights of the one it replaces.
        QFile::setPermissions(staged, QFile::permissions(live));
    } catch (const UserError& error) {
        removeWithCompanions(staged);
        store.setErrorMessage(
            QStringLiteral("The backup could not be restored, and your current data was not changed. ")
            + error.message());
        return;
    }

    store.setDatabase(nullptr);
    try {
        AtomicFile::commit(staged, live);
        // Companions of the replaced file would be read as part of the new one.
        QFile::remove(live + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-shm"));
        removeWithCompanions(staged);
        reopen(store, live);
        store.setStatusMessage(QStringLiteral("Restored from ")
            + (displayName.isEmpty() ? QFileInfo(source).fileName() : displayName) + QLatin1Char('.'));
    } catch (const UserError& error) {
        removeWithCompanions(staged);
        try {
            if (!store.db())
                reopen(store, live);
        } catch (const UserError&) {
        }
        store.setErrorMessage(
            QStringLiteral("The restore failed and your data was left as it was. ") + error.message());
    }
}

// Removes a private work folder when the restore of a protected backup ends, however it ends.
class RestoreFolder {
public:
    explicit RestoreFolder(QString folder)
        : folder_(std::move(folder))
    {
    }
    ~RestoreFolder() { WorkFolders::removeContaining(source()); }
    RestoreFolder(const RestoreFolder&) = delete;
    RestoreFolder& operator=(const RestoreFolder&) = delete;

    QString source() const { return folder_ + QStringLiteral("/restore-source.sqlite"); }

private:
    QString folder_;
};

void restoreProtected(AppStore& store, const QString& source)
{
    auto opened = askAndDecrypt(store, source);
    if (!opened)
        return;
    QString folder;
    try {
        folder = WorkFolders::make();
    } catch (const UserError&) {
        return;
    }
    const RestoreFolder restoreFolder(folder);
    QFile file(restoreFolder.source());
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        && file.write(opened->plain) == opened->plain.size() && file.flush();
    const QString reason = file.errorString();
    file.close();
    opened->plain.fill('\0');
    if (!written) {
        store.setErrorMessage(reason);
        return;
    }
    performRestore(store, restoreFolder.source(), QFileInfo(source).fileName());
}

} // namespace

QString backupsFolder()
{
    if (const auto custom = AppSettings::customBackupFolder())
        return QDir::cleanPath(*custom);
    return standardBackupsFolder();
}

QString makeBackupsFolder()
{
    const QString folder = backupsFolder();
    QDir().mkpath(folder);
    return folder;
}

QString backupPrefix(const AppStore& store)
{
    if (sameFile(store.dataPath(), defaultDatabasePath()))
        return QStringLiteral("Vesmor");
    return QFileInfo(store.dataPath()).completeBaseName();
}

QString backupStamp()
{
    return QLocale::c().toString(DateUtil::now(), QStringLiteral("yyyy-MM-dd HHmmss"));
}

void writeBackupFile(AppStore& store, const QString& target)
{
    if (!store.db())
        return;
    // Renaming a copy over the open database would cut the store off from its own file.
    if (isOpenFile(store, target)) {
        throw UserError(QStringLiteral(
            "A backup can't be saved over the open data file. Choose another name or folder."));
    }
    const QString temporary = AtomicFile::temporaryPathBeside(target);
    try {
        // Put in place where the copy was written, beside the window: the rename flushes the copy
        // and its folder, and closing or quitting must not hold the window for the disk.
        writeBackup(store, temporary, [temporary, target] { AtomicFile::commit(temporary, target); });
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void autoBackup(AppStore& store)
{
    if (!store.db() || store.accounts().isEmpty())
        return;
    // A day copy still being written off the window's thread would land after this one.
    finishSessionSnapshot(store);
    const QString folder = makeBackupsFolder();
    const QString prefix = backupPrefix(store);
    try {
        writeBackupFile(store, dayCopyPath(folder, prefix));
    } catch (const std::exception&) {
        // A missed day copy must not stop opening, switching or closing a file.
    }
    rotate(folder, prefix, AppSettings::backupsKept());
}

CopyFollower dayBackupFollower(AppStore& store)
{
    if (!store.db() || store.accounts().isEmpty() || store.docCrypto())
        return {};
    const QString folder = makeBackupsFolder();
    const QString prefix = backupPrefix(store);
    const QString target = dayCopyPath(folder, prefix);
    if (isOpenFile(store, target))
        return {};
    const QString dataFile = store.dataPath();
    const int kept = AppSettings::backupsKept();
    return [=](const QString& source, const std::atomic<bool>& stop) {
        try {
            DocumentFiles::writeCompactCopy(source, target, dataFile, &stop);
        } catch (const std::exception&) {
            // A missed day copy must not stop anything; the next close writes one.
        }
        if (!stop)
            rotate(folder, prefix, kept);
    };
}

void safetyBackup(AppStore& store, const QString& reason)
{
    if (!store.db() || store.accounts().isEmpty())
        return;
    const QString folder = makeBackupsFolder();
    const QString base = folder + QStringLiteral("/Before ") + reason + QLatin1Char(' ') + backupStamp();
    // Two safety copies within one second must not overwrite each other: the first may be the
    // only copy of the data before the first replacement.
    QString target = base + kBackupExtension;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QStringLiteral(" (%1)").arg(n) + kBackupExtension;
    try {
        writeBackupFile(store, target);
    } catch (const std::exception&) {
        // The operation that asked for the copy goes on.
    }
}

void backupNow(AppStore& store)
{
    if (!store.db())
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Back Up Vesmor Data");
    panel.proposedName = QStringLiteral("Vesmor Backup ") + DateUtil::todayISO() + kBackupExtension;
    panel.startFolder = backupsFolder();
    const auto choice = store.prompts().chooseSaveLocation(panel);
    if (!choice)
        return;
    try {
        writeBackupFile(store, choice->path);
        store.setStatusMessage(
            QStringLiteral("Backup saved to ") + QFileInfo(choice->path).fileName() + QLatin1Char('.'));
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
    }
}

void restoreFromBackup(AppStore& store, const QString& file)
{
    if (store.isImporting()) {
        store.setErrorMessage(QStringLiteral("Vesmor is still importing. Try again in a moment."));
        return;
    }
    if (!confirmDiscardEditing(store))
        return;
    // A restore replaces the open file's data after saving a copy of it; with no file open there
    // is neither, and the last file (perhaps protected) must not be overwritten blindly.
    if (!store.fileOpen() || !store.db() || store.workPath().isEmpty()) {
        store.setErrorMessage(QStringLiteral("Open the data file you want to restore into first. The backup "
                                             "replaces the data of the open file."));
        return;
    }
    QString source = file;
    if (source.isEmpty()) {
        UserPrompts::FilePanel panel;
        panel.title = QStringLiteral("Restore From Backup");
        panel.message
            = QStringLiteral("Choose a Vesmor backup (.vsmb, .vsm, .qzrt or .sqlite; with or without a "
                             "password). It will replace all current data.");
        panel.startFolder = backupsFolder();
        const auto chosen = store.prompts().chooseFileToOpen(panel);
        if (!chosen)
            return;
        source = *chosen;
    }
    const int answer = store.prompts().alert({QStringLiteral("Replace all current data with this backup?"),
        QStringLiteral("A safety copy of your current data is saved first, so you can undo this by restoring "
                       "that copy."),
        {QStringLiteral("Restore"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning, true});
    if (answer != 0)
        return;
    if (DocCrypto::isEncrypted(source))
        restoreProtected(store, source);
    else
        performRestore(store, source, QString());
}

} // namespace vesmor
