#include "document/Protection.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/FileClone.h"
#include "document/Leftovers.h"
#include "document/SaveAs.h"
#include "document/SessionSnapshot.h"
#include "document/WaitedWork.h"
#include "files/BackgroundCopies.h"
#include "files/ContainerHold.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace vesmor {

namespace {

const QString kSaveSnapshot = QStringLiteral("save-snapshot.sqlite");
const QString kBackupSnapshot = QStringLiteral("backup-snapshot.sqlite");

QString besideWork(const AppStore& store, const QString& name)
{
    return QFileInfo(store.workPath()).absolutePath() + QLatin1Char('/') + name;
}

// The leaving image in force, or nothing.
QString& leavingImage()
{
    static QString image;
    return image;
}

QString savingLabel(const AppStore& store)
{
    return QStringLiteral("Saving ") + DocumentFiles::quoted(QFileInfo(store.dataPath()).fileName())
        + QStringLiteral("…");
}

// Writes `image`, a compact copy of the open database, and then runs `then`, both off the window's
// thread while the user sees `label`. Throws UserError.
void writeCompactImage(AppStore& store, const QString& label, const QString& image, std::function<void()> then)
{
    const std::optional<QString> file = store.db()->fileForCopies();
    if (!file) {
        store.db()->backup(image);
        if (then)
            runWaitedWork(store, label, std::move(then));
        return;
    }
    runWaitedWork(store, label, [file = *file, image, then = std::move(then)] {
        const FileClone clone(file);
        Database::compactCopy(clone.path(), image, 0600);
        if (then)
            then();
    });
}

// A compact copy of the working database, sealed with the file's key and written to `target`. The
// copy goes through a file in the work folder because the connection keeps writing to the working
// copy itself.
// With `hold`, the target is the open file's container (see DocumentFiles::writeSealed).
void writeSealedCopy(AppStore& store, const QString& snapshotName, const QString& target, const QString& label,
    std::shared_ptr<ContainerHold> hold = nullptr, std::function<void()> then = {})
{
    auto seal = [target, crypto = *store.docCrypto(), source = store.dataPath(), hold, then](const QString& image) {
        DocumentFiles::writeSealed(target, crypto, image, source, hold.get());
        if (then)
            then();
    };
    if (!leavingImage().isEmpty()) {
        runWaitedWork(store, label, [seal, image = leavingImage()] { seal(image); });
        return;
    }
    const QString snapshot = besideWork(store, snapshotName);
    const DocumentFiles::RemoveOnExit removeSnapshot(snapshot);
    writeCompactImage(store, label, snapshot, [seal, snapshot] { seal(snapshot); });
}

QString savedMessage(const QString& document)
{
    return QStringLiteral("Saved ") + QFileInfo(document).fileName() + QStringLiteral(".");
}

void reportSaveFailure(AppStore& store, const QString& document, const QString& reason)
{
    store.setErrorMessage(DocumentFiles::quoted(QFileInfo(document).fileName())
        + QStringLiteral(" could not be saved. ") + reason);
}

// What a save that ran in the background tells the window: the dirty mark goes only when no
// change came after the copy was taken, since those are not in the document yet.
void landSave(AppStore& store, const QString& document, quint64 changeMark, bool silent,
    const std::optional<QString>& failure)
{
    if (store.dataPath() != document)
        return;
    if (failure) {
        reportSaveFailure(store, document, *failure);
        return;
    }
    if (store.changeMark() == changeMark)
        store.setIsDirty(false);
    if (!silent)
        store.setStatusMessage(savedMessage(document));
}

// A protected file the user may not write is never replaced, as a plain one is never written.
bool documentIsReadOnly(const AppStore& store)
{
    const QFileInfo document(store.dataPath());
    return document.exists() && !document.isWritable();
}

// What a save of a read-only document gives: true when nothing is lost by not writing it, since
// its working copy was opened for reading only too; false when changes made before it became
// read-only would be (the caller must not close it then).
bool refuseReadOnly(AppStore& store, bool silent)
{
    store.cancelAutosave();
    const QString name = QFileInfo(store.dataPath()).fileName();
    if (!QFileInfo(store.workPath()).isWritable()) {
        if (!silent) {
            store.setErrorMessage(DocumentFiles::quoted(name)
                + QStringLiteral(" is read-only, so Vesmor opened it for reading only and did not save it. "
                                 "Use File > Save As… to keep a copy you can change."));
        }
        return true;
    }
    reportSaveFailure(store, store.dataPath(),
        QStringLiteral("It is read-only now. Your changes are still here: use File > Save As… to keep them "
                       "in another file."));
    return false;
}

// Another session has saved the file since this one read or wrote it: a seal now would lose what
// it saved. The save is refused before any sealing; the last look is taken just before the rename.
bool refuseOverAnotherSession(AppStore& store)
{
    if (!savedByAnotherSession(store))
        return false;
    store.cancelAutosave();
    reportSaveFailure(store, store.dataPath(), ContainerHold::ChangedElsewhere().message());
    return true;
}

// Keeps a store's container hold as a child of the store, so that it goes with the store.
class HoldKeeper : public QObject {
public:
    explicit HoldKeeper(QObject* store)
        : QObject(store)
    {
        setObjectName(keeperName());
    }
    static QString keeperName() { return QStringLiteral("vesmor-container-hold"); }

    std::shared_ptr<ContainerHold> hold;
};

HoldKeeper* keeperOf(const AppStore& store)
{
    return static_cast<HoldKeeper*>(store.findChild<QObject*>(HoldKeeper::keeperName(), Qt::FindDirectChildrenOnly));
}

// The import writes the working copy; a seal now could catch it half done. The autosave tries
// again after the next quiet period so that earlier changes are not left unsealed.
bool putOffForImport(AppStore& store)
{
    if (!store.isImporting())
        return false;
    if (store.isDirty())
        store.autosaveTimer().start();
    return true;
}

} // namespace

LeavingImage::LeavingImage(AppStore& store, const QString& at)
{
    if (!leavingImage().isEmpty() || !store.db())
        return;
    QString image = at;
    try {
        if (image.isEmpty()) {
            image = WorkFolders::make() + QStringLiteral("/leaving-image.sqlite");
            ownFolder_ = image;
        }
        writeCompactImage(store, savingLabel(store), image, {});
    } catch (const UserError&) {
        if (!ownFolder_.isEmpty())
            WorkFolders::removeContaining(ownFolder_);
        ownFolder_.clear();
        throw;
    }
    leavingImage() = image;
    path_ = image;
}

LeavingImage::~LeavingImage()
{
    if (path_.isEmpty())
        return;
    leavingImage().clear();
    if (!ownFolder_.isEmpty())
        WorkFolders::removeContaining(ownFolder_);
}

std::shared_ptr<ContainerHold> containerHold(const AppStore& store)
{
    const HoldKeeper* keeper = keeperOf(store);
    return keeper ? keeper->hold : nullptr;
}

void setContainerHold(AppStore& store, std::shared_ptr<ContainerHold> hold)
{
    HoldKeeper* keeper = keeperOf(store);
    if (!keeper)
        keeper = new HoldKeeper(&store);
    keeper->hold = std::move(hold);
}

void setDocumentState(
    AppStore& store, const QString& document, const QString& work, std::unique_ptr<DocCrypto> crypto)
{
    store.setDataPath(document);
    store.setWorkPath(work);
    const bool isProtected = crypto != nullptr;
    store.setDocCrypto(std::move(crypto));
    setContainerHold(store, isProtected ? std::make_shared<ContainerHold>() : nullptr);
    store.setReconcile(std::nullopt);
    store.setIsProtected(isProtected);
    rememberFile(store, document);
}

bool saveProtected(AppStore& store, bool silent)
{
    if (!store.docCrypto() || store.workPath().isEmpty() || !store.db())
        return true;
    if (putOffForImport(store))
        return false;
    // An older seal still on its way must not land over this one.
    finishDocumentWrites(store);
    if (documentIsReadOnly(store))
        return refuseReadOnly(store, silent);
    if (refuseOverAnotherSession(store))
        return false;
    store.cancelAutosave();
    try {
        writeSealedCopy(store, kSaveSnapshot, DocumentFiles::replacementTarget(store.dataPath()), savingLabel(store),
            containerHold(store));
    } catch (const UserError& error) {
        reportSaveFailure(store, store.dataPath(), error.message());
        return false;
    }
    store.setIsDirty(false);
    if (!silent)
        store.setStatusMessage(savedMessage(store.dataPath()));
    return true;
}

void saveProtectedInBackground(AppStore& store, bool silent)
{
    if (!store.docCrypto() || store.workPath().isEmpty() || !store.db())
        return;
    if (putOffForImport(store))
        return;
    if (documentIsReadOnly(store)) {
        refuseReadOnly(store, silent);
        return;
    }
    if (refuseOverAnotherSession(store))
        return;
    const QString document = store.dataPath();
    std::shared_ptr<FileClone> clone;
    try {
        clone = std::make_shared<FileClone>(*store.db());
    } catch (const UserError& error) {
        reportSaveFailure(store, document, error.message());
        return;
    }
    if (clone->path().isEmpty()) {
        // Only the connection holds the latest changes, and only this thread may use it.
        saveProtected(store, silent);
        return;
    }
    store.cancelAutosave();
    auto failure = std::make_shared<std::optional<QString>>();
    store.documentWrites().post(
        [clone, target = DocumentFiles::replacementTarget(document), crypto = *store.docCrypto(), document,
            hold = containerHold(store), failure](const std::atomic<bool>&) mutable {
            // The compact copy goes beside the clone, and both go with its folder.
            const QString image = QFileInfo(clone->path()).absolutePath() + QStringLiteral("/image.sqlite");
            try {
                Database::compactCopy(clone->path(), image, 0600);
                DocumentFiles::writeSealed(target, crypto, image, document, hold.get());
            } catch (const UserError& error) {
                *failure = error.message();
            } catch (const std::exception& error) {
                *failure = QString::fromLocal8Bit(error.what());
            }
            clone.reset();
        },
        [&store, document, mark = store.changeMark(), silent, failure] {
            landSave(store, document, mark, silent, *failure);
        });
}

bool savedByAnotherSession(const AppStore& store)
{
    const std::shared_ptr<ContainerHold> hold = containerHold(store);
    return store.docCrypto() && hold && hold->changedElsewhere(DocumentFiles::replacementTarget(store.dataPath()));
}

void finishDocumentWrites(AppStore& store)
{
    store.documentWrites().waitForAll();
}

void saveDocument(AppStore& store)
{
    if (!store.fileOpen() || !store.db())
        return;
    if (store.docCrypto()) {
        saveProtectedInBackground(store, false);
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
    // A plain file needs only its backup, which is the compact copy itself.
    std::optional<LeavingImage> image;
    if (store.docCrypto() && !store.workPath().isEmpty() && !store.isImporting()) {
        try {
            image.emplace(store);
        } catch (const UserError&) {
            // Each copy then tries on its own and reports its own failure.
        }
    }
    autoBackup(store);
    // A session that changed nothing writes nothing: re-sealing the same book would give the file
    // a new seal, and another session that has it open would then be refused its next save.
    if (!store.isDirty()) {
        finishDocumentWrites(store);
        return true;
    }
    return saveProtected(store, true);
}

bool leaveUnsavedChanges(AppStore& store, bool quitting)
{
    if (store.isImporting() || !store.docCrypto() || !store.isDirty())
        return false;
    const quint64 changes = store.unsavedChanges();
    const QString name = DocumentFiles::quoted(QFileInfo(store.dataPath()).fileName());
    const QString lost = changes == 1 ? QStringLiteral("The change you made since it was last saved")
                                      : QStringLiteral("The %1 changes you made since it was last saved").arg(changes);
    const int answer = store.prompts().alert({name + QStringLiteral(" can't be saved."),
        store.errorMessage().value_or(QString()) + QStringLiteral("\n\n") + lost
            + (quitting ? QStringLiteral(" will be lost if you quit without saving. Save them in another file with "
                                         "Save As…, or quit without them.")
                        : QStringLiteral(" will be lost if you close it without saving. Save them in another file "
                                         "with Save As…, or close it without them.")),
        {QStringLiteral("Save As…"), quitting ? QStringLiteral("Quit Without Saving") : QStringLiteral("Close Without Saving"),
            QStringLiteral("Cancel")},
        UserPrompts::AlertStyle::warning});
    if (answer == 0) {
        const QString before = store.dataPath();
        saveDocumentAs(store);
        // The copy is the open file now and holds every change; it closes like any saved file.
        return store.dataPath() != before && !store.isDirty();
    }
    if (answer != 1)
        return false;
    store.setErrorMessage(std::nullopt);
    store.setIsDirty(false);
    return true;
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
    if (!backUpAndSaveBeforeLeaving(store) && !leaveUnsavedChanges(store, true))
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

void writeBackup(AppStore& store, const QString& target, std::function<void()> then)
{
    if (!store.db())
        return;
    const QString label = QStringLiteral("Backing up ")
        + DocumentFiles::quoted(QFileInfo(store.dataPath()).fileName()) + QStringLiteral("…");
    if (store.docCrypto() && !store.workPath().isEmpty()) {
        writeSealedCopy(store, kBackupSnapshot, target, label, nullptr, std::move(then));
        return;
    }
    if (!leavingImage().isEmpty()) {
        runWaitedWork(store, label, [image = leavingImage(), target, dataFile = store.dataPath(), then] {
            DocumentFiles::writeFileCopy(image, target, dataFile);
            if (then)
                then();
        });
        return;
    }
    const std::optional<QString> file = store.db()->fileForCopies();
    if (!file) {
        DocumentFiles::writeDatabaseCopy(*store.db(), target, store.dataPath());
        if (then)
            then();
        return;
    }
    runWaitedWork(store, label, [file = *file, target, dataFile = store.dataPath(), then] {
        const FileClone clone(file);
        DocumentFiles::writeCompactCopy(clone.path(), target, dataFile);
        if (then)
            then();
    });
}

} // namespace vesmor
