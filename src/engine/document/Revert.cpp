#include "document/Revert.h"

#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SessionSnapshot.h"
#include "document/WaitedWork.h"
#include "files/AtomicFile.h"
#include "files/ContainerHold.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace vesmor {

namespace {

using DocumentFiles::quoted;

bool confirmRevert(AppStore& store, const QString& name)
{
    const int answer = store.prompts().alert({QStringLiteral("Go back to ") + quoted(name)
            + QStringLiteral(" as it was when you opened it?"),
        QStringLiteral(
            "Vesmor saves your work as you go, so everything you have entered, imported or changed "
            "since this file was opened will be lost, and you will have to enter it again. This "
            "cannot be undone."),
        {QStringLiteral("Revert File"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning, true});
    return answer == 0;
}

// Closes the connection and forgets the open file, leaving the store with no file open.
void closeForRevert(AppStore& store, const QString& previousWork)
{
    if (auto database = store.takeDatabase())
        database->close();
    store.setDatabase(nullptr);
    discardSessionSnapshot(store);
    if (!previousWork.isEmpty())
        WorkFolders::removeContaining(previousWork);
    store.setWorkPath(QString());
    store.setDocCrypto(nullptr);
    setContainerHold(store, nullptr);
    store.setIsProtected(false);
    store.setIsDirty(false);
    clearLoadedData(store);
}

// The snapshot is a byte copy of the working copy as it was: what goes back into the container is
// the compact copy every save seals.
void sealCompactCopy(const QString& snapshot, const QString& target, const DocCrypto& crypto, ContainerHold* hold)
{
    const QString image = QFileInfo(snapshot).absolutePath() + QStringLiteral("/revert-image.sqlite");
    const DocumentFiles::RemoveOnExit removeImage(image);
    Database::compactCopy(snapshot, image, 0600);
    DocumentFiles::writeSealed(target, crypto, image, QString(), hold);
}

} // namespace

void revertToOpened(AppStore& store)
{
    if (!store.fileOpen() || !store.db() || store.isImporting())
        return;
    finishSessionSnapshot(store);
    // A save on its way would otherwise land over the earlier copy put back here.
    finishDocumentWrites(store);
    const QString snapshot = store.sessionSnapshotPath();
    if (snapshot.isEmpty() || !QFileInfo(snapshot).isFile()) {
        store.setErrorMessage(QStringLiteral(
            "Vesmor can't find its copy of this file as it was when you opened it. Use File > Restore From "
            "Backup to go back to an earlier backup instead."));
        return;
    }
    if (!confirmDiscardEditing(store))
        return;
    const QString document = store.dataPath();
    const QString name = QFileInfo(document).fileName();
    if (!confirmRevert(store, name))
        return;
    const QString target = DocumentFiles::replacementTarget(document);
    const bool wasDirty = store.isDirty();
    store.cancelAutosave();

    // The earlier copy is made ready beside the document while the file is still open, so that a
    // failure (a full disk, a read-only folder) leaves everything as it was.
    const bool isProtected = store.docCrypto() != nullptr;
    const QString previousWork = isProtected ? store.workPath() : QString();
    QString staged;
    try {
        // A whole copy of a big book: off the window's thread.
        runWaitedWork(store, QStringLiteral("Reverting ") + quoted(name) + QStringLiteral("…"),
            [&, crypto = isProtected ? std::optional<DocCrypto>(*store.docCrypto()) : std::nullopt,
                hold = containerHold(store)] {
                // What another session saved since is not put back over either.
                if (crypto)
                    sealCompactCopy(snapshot, target, *crypto, hold.get());
                else
                    staged = DocumentFiles::stageCompactCopy(snapshot, target);
            });
    } catch (const UserError& error) {
        store.setErrorMessage(quoted(name)
            + QStringLiteral(
                " could not be put back the way it was when you opened it, so nothing was changed. ")
            + error.message());
        if (wasDirty)
            store.autosaveTimer().start();
        return;
    }

    closeForRevert(store, previousWork);
    if (!isProtected) {
        try {
            DocumentFiles::removeCompanions(target);
            AtomicFile::commit(staged, target);
        } catch (const UserError& error) {
            store.setErrorMessage(QStringLiteral("The file was closed, but its earlier copy could not be put "
                                                 "back, so ")
                + quoted(name) + QStringLiteral(" may still contain your changes. ") + error.message()
                + QStringLiteral(" Use File > Restore From Backup if you need to go back."));
            return;
        }
    }
    open(store, document, false);
    if (store.fileOpen())
        store.setStatusMessage(quoted(name) + QStringLiteral(" is back the way it was when you opened it."));
}

} // namespace vesmor
