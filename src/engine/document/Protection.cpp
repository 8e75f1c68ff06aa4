#include "document/Protection.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Leftovers.h"
#include "document/SessionSnapshot.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

#include <QFile>
#include <QFileInfo>

namespace vesmor {

namespace {

const QString kSaveSnapshot = QStringLiteral("save-snapshot.sqlite");
const QString kBackupSnapshot = QStringLiteral("backup-snapshot.sqlite");

QString besideWork(const AppStore& store, const QString& name)
{
    return QFileInfo(store.workPath()).absolutePath() + QLatin1Char('/') + name;
}

const QString kLeavingSnapshot = QStringLiteral("leaving-snapshot.sqlite");

// The compact copy of the working database that every sealed copy is made from while a file is
// left (its day backup and its last save), or nothing.
QString& leavingImage()
{
    static QString image;
    return image;
}

// A compact copy of the working database, sealed with the file's key and written to `target`. The
// copy goes through a file in the work folder because the connection keeps writing to the working
// copy itself.
void writeSealedCopy(AppStore& store, const QString& snapshotName, const QString& target)
{
    if (!leavingImage().isEmpty()) {
        DocumentFiles::writeSealed(target, *store.docCrypto(), leavingImage(), store.dataPath());
        return;
    }
    const QString snapshot = besideWork(store, snapshotName);
    const DocumentFiles::RemoveOnExit removeSnapshot(snapshot);
    store.db()->backup(snapshot);
    DocumentFiles::writeSealed(target, *store.docCrypto(), snapshot, store.dataPath());
}

// Nothing is written between the day backup and the last save of a file being left, so one
// compact copy serves both: on a big book that copy is most of the time either takes.
class LeavingImage {
public:
    explicit LeavingImage(AppStore& store)
    {
        if (!store.docCrypto() || store.workPath().isEmpty() || !store.db() || store.isImporting())
            return;
        const QString image = besideWork(store, kLeavingSnapshot);
        try {
            store.db()->backup(image);
        } catch (const UserError&) {
            return; // each copy then tries on its own and reports its own failure
        }
        leavingImage() = image;
    }
    ~LeavingImage()
    {
        if (leavingImage().isEmpty())
            return;
        QFile::remove(leavingImage());
        leavingImage().clear();
    }
    LeavingImage(const LeavingImage&) = delete;
    LeavingImage& operator=(const LeavingImage&) = delete;
};

} // namespace

void setDocumentState(
    AppStore& store, const QString& document, const QString& work, std::unique_ptr<DocCrypto> crypto)
{
    store.setDataPath(document);
    store.setWorkPath(work);
    const bool isProtected = crypto != nullptr;
    store.setDocCrypto(std::move(crypto));
    store.setReconcile(std::nullopt);
    store.setIsProtected(isProtected);
    rememberFile(store, document);
}

bool saveProtected(AppStore& store, bool silent)
{
    if (!store.docCrypto() || store.workPath().isEmpty() || !store.db())
        return true;
    if (store.isImporting()) {
        // The import writes the working copy; a seal now could catch it half done. The autosave
        // tries again after the next quiet period so that earlier changes are not left unsealed.
        if (store.isDirty())
            store.autosaveTimer().start();
        return false;
    }
    store.cancelAutosave();
    const QString name = QFileInfo(store.dataPath()).fileName();
    try {
        writeSealedCopy(store, kSaveSnapshot, DocumentFiles::replacementTarget(store.dataPath()));
    } catch (const UserError& error) {
        store.setErrorMessage(
            DocumentFiles::quoted(name) + QStringLiteral(" could not be saved. ") + error.message());
        return false;
    }
    store.setIsDirty(false);
    if (!silent)
        store.setStatusMessage(QStringLiteral("Saved ") + name + QStringLiteral("."));
    return true;
}

void saveDocument(AppStore& store)
{
    if (!store.fileOpen() || !store.db())
        return;
    if (store.docCrypto()) {
        saveProtected(store, false);
        return;
    }
    store.attempt([&] {
        store.db()->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        store.setStatusMessage(QStringLiteral("Saved ") + QFileInfo(store.dataPath()).fileName()
            + QStringLiteral(". Changes to this file are written as you make them."));
    });
}

bool backUpAndSaveBeforeLeaving(AppStore& store)
{
    const LeavingImage image(store);
    autoBackup(store);
    return saveProtected(store, true);
}

bool shutdownDocument(AppStore& store)
{
    if (!store.fileOpen()) {
        removeLeftovers(store.dataPath());
        return true;
    }
    if (store.isImporting()) {
        // The import's own connection is writing the working copy: quitting now would remove it.
        store.setErrorMessage(QStringLiteral("Vesmor is still importing. Try again in a moment."));
        return false;
    }
    if (!backUpAndSaveBeforeLeaving(store))
        return false;
    discardSessionSnapshot(store);
    store.cancelAutosave();
    if (auto database = store.takeDatabase())
        database->close();
    if (store.docCrypto() && !store.workPath().isEmpty())
        WorkFolders::removeContaining(store.workPath());
    removeLeftovers(store.dataPath());
    return true;
}

void writeBackup(AppStore& store, const QString& target)
{
    if (!store.db())
        return;
    if (store.docCrypto() && !store.workPath().isEmpty()) {
        writeSealedCopy(store, kBackupSnapshot, target);
        return;
    }
    DocumentFiles::writeDatabaseCopy(*store.db(), target, store.dataPath());
}

} // namespace vesmor
