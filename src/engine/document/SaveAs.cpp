#include "document/SaveAs.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/PasswordPrompt.h"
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

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <optional>

namespace vesmor {

namespace {

using DocumentFiles::quoted;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The backups folder and the name prefix of the open file's daily backups, as the backups keep
// them: the folder chosen in the settings or "Vesmor Backups" in Documents; "Vesmor" for the
// standard data file, else the file's name without its extension.
QString withExtension(const QString& path, const QString& extension)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QLatin1Char('.') + extension;
}

// `document` with the extension "vsm", or, when it already has it, with `tag` added to its name.
QString renamedCopy(const QString& document, const QString& tag)
{
    const QString target = withExtension(document, QStringLiteral("vsm"));
    if (target != document)
        return target;
    const QFileInfo info(document);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + tag;
}

bool confirmReplace(AppStore& store, const QString& target)
{
    const int answer
        = store.prompts().alert({quoted(fileName(target)) + QStringLiteral(" already exists. Replace it?"),
            QStringLiteral("Its contents will be overwritten."),
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning, true});
    return answer == 0;
}

// A copy over the open file (or its working copy) would destroy the data being copied, and one in
// a work folder would be removed with that folder. True when the target was refused.
bool refuseTarget(AppStore& store, const QString& target)
{
    if (isOpenFile(store, target)) {
        store.setErrorMessage(QStringLiteral("You can't save a copy over ") + quoted(fileName(target))
            + QStringLiteral(" while it is open. Choose another name or place."));
        return true;
    }
    if (WorkFolders::holds(target)) {
        store.setErrorMessage(QStringLiteral("Vesmor keeps its private working files in that folder and "
                                             "removes them when it is done. Choose another place."));
        return true;
    }
    return false;
}

using KeyJob = std::future<std::unique_ptr<DocCrypto>>;

// Writes the copy of the open database to `target` from `image`, the compact copy its day backup
// was written from: sealed with the key `key` gives (returned in `crypto`), the image itself then
// being the new file's working copy, or, without a key, as an ordinary database. Throws UserError.
void writeCopy(AppStore& store, const QString& target, const QString& image, KeyJob* key,
    std::unique_ptr<DocCrypto>& crypto)
{
    const QString dataFile = store.dataPath();
    runWaitedWork(store, QStringLiteral("Saving ") + quoted(fileName(target)) + QStringLiteral("…"), [&] {
        if (!key) {
            DocumentFiles::writeFileCopy(image, target, dataFile);
            return;
        }
        crypto = key->get();
        WorkFolders::makePrivate(image);
        DocumentFiles::writeSealed(target, *crypto, image, dataFile);
    });
}

// Writes the copy and makes it the open file. Without a password the copy is an ordinary database
// at `target`; with one it is a container at `target` whose working copy is in a new work folder.
void saveCopy(AppStore& store, const QString& target, const std::optional<QString>& password)
{
    if (!store.db())
        return;
    if (refuseTarget(store, target))
        return;
    if (!confirmDiscardEditing(store))
        return;
    const QString name = fileName(target);
    // The key derivation, slow on purpose, runs beside the copies instead of before them.
    KeyJob key;
    if (password)
        key = std::async(std::launch::async, [password = *password] { return std::make_unique<DocCrypto>(password); });
    QString work;
    std::unique_ptr<DocCrypto> crypto;
    std::unique_ptr<Database> database;
    try {
        // One compact copy serves the day backup of the file left and the copy written here; with a
        // password it is the new file's working copy.
        if (password)
            work = WorkFolders::make() + QStringLiteral("/work.sqlite");
        const LeavingImage image(store, work);
        // A file another session has saved since is left as that session saved it: the changes
        // made here go into the copy instead.
        if (!savedByAnotherSession(store) && !settleCurrentFile(store)) {
            // While an import writes the book there is no whole copy to make yet.
            if (store.isImporting()) {
                if (!work.isEmpty())
                    WorkFolders::removeContaining(work);
                return;
            }
            // The file left cannot be saved (it became read-only, or its folder did, or the disk
            // is full): it stays as it was, and the copy written here carries every change.
            store.setErrorMessage(std::nullopt);
        }
        writeCopy(store, target, image.path(), password ? &key : nullptr, crypto);
        database = std::make_unique<Database>(password ? work : target);
        database->migrate();
        if (password)
            prepareWorkingCopy(*database);
        else
            prepareConnection(*database);
    } catch (const UserError& error) {
        database.reset();
        if (!work.isEmpty())
            WorkFolders::removeContaining(work);
        store.setErrorMessage(
            QStringLiteral("Could not save as ") + quoted(name) + QStringLiteral(". ") + error.message());
        return;
    }
    adoptOpenedFile(store, std::move(database), target, password ? work : target, std::move(crypto));
    if (password) {
        const QString container = DocumentFiles::replacementTarget(target);
        containerHold(store)->take(container, ContainerHold::sealOfFile(container));
    }
    store.setStatusMessage(QStringLiteral("Saved as ") + name + QStringLiteral("."));
}

} // namespace

void saveDocumentAs(AppStore& store)
{
    if (!store.fileOpen() || store.isImporting())
        return;
    const QFileInfo document(store.dataPath());
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Save As");
    panel.message = QStringLiteral("Save your data under a new name and keep working in that file.");
    panel.proposedName = document.completeBaseName();
    panel.startFolder = document.absolutePath();
    panel.protectCheckbox = true;
    panel.protectInitially = store.isProtected();
    const auto choice = store.prompts().chooseSaveLocation(panel);
    if (!choice || choice->path.isEmpty())
        return;
    const bool protect = choice->protect;
    const QString target = fileURL(choice->path, protect);
    if (sameFile(target, store.dataPath())) {
        // The same file keeps its protection: a ticked box on a protected file means a new password.
        if (protect && store.isProtected())
            changePassword(store);
        else
            saveDocument(store);
        return;
    }
    if (refuseTarget(store, target))
        return;
    if (target != choice->path && QFileInfo::exists(target) && !confirmReplace(store, target))
        return;
    if (!protect) {
        saveCopy(store, target, std::nullopt);
        return;
    }
    const auto password = PasswordPrompt::askNew(
        store.prompts(), QStringLiteral("Password for ") + quoted(fileName(target)), QStringLiteral("Save"));
    if (password)
        saveCopy(store, target, *password);
}

void protectWithPassword(AppStore& store)
{
    if (!store.fileOpen() || store.isProtected() || store.isImporting())
        return;
    const auto password = PasswordPrompt::askNew(
        store.prompts(), QStringLiteral("Set a Password"), QStringLiteral("Set Password"));
    if (!password)
        return;
    const QString old = store.dataPath();
    const QString prefix = backupPrefix(store);
    const QString target = renamedCopy(old, QStringLiteral(" (Protected).vsm"));
    if (QFileInfo::exists(target) && !confirmReplace(store, target))
        return;
    saveCopy(store, target, *password);
    if (store.isProtected() && store.dataPath() == target)
        offerToTrashUnprotected(store, old, backupsFolder(), prefix);
}

void changePassword(AppStore& store)
{
    if (!store.fileOpen() || !store.isProtected() || !store.docCrypto() || store.isImporting())
        return;
    const auto password = PasswordPrompt::askNew(
        store.prompts(), QStringLiteral("Change Password"), QStringLiteral("Change Password"));
    if (!password)
        return;
    std::unique_ptr<DocCrypto> fresh;
    try {
        // A key derivation made slow on purpose: off the window's thread.
        runWaitedWork(store, QStringLiteral("Changing the password…"),
            [&fresh, &password] { fresh = std::make_unique<DocCrypto>(*password); });
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    auto previous = std::make_unique<DocCrypto>(*store.docCrypto());
    store.setDocCrypto(std::move(fresh));
    if (saveProtected(store, true))
        store.setStatusMessage(
            QStringLiteral("Password changed. Earlier backups still use the old password."));
    else
        store.setDocCrypto(std::move(previous)); // the document on disk still opens with the old one
}

void removePassword(AppStore& store)
{
    if (!store.fileOpen() || !store.isProtected() || store.isImporting())
        return;
    const QString target = renamedCopy(store.dataPath(), QStringLiteral(" (No Password).vsm"));
    const int answer = store.prompts().alert({QStringLiteral("Remove password protection?"),
        QStringLiteral("Your data will be saved as an ordinary file named ") + quoted(fileName(target))
            + QStringLiteral(" that anyone can read. The protected file is left where it is."),
        {QStringLiteral("Remove Password"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning});
    if (answer != 0)
        return;
    if (QFileInfo::exists(target) && !confirmReplace(store, target))
        return;
    saveCopy(store, target, std::nullopt);
}

void offerToTrashUnprotected(
    AppStore& store, const QString& oldDocument, const QString& backupsFolder, const QString& backupPrefix)
{
    QStringList candidates;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString path = oldDocument + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            candidates << path;
    }
    int backups = 0;
    const QDir folder(backupsFolder);
    const QString daily = backupPrefix + QStringLiteral(" 20");
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.startsWith(daily))
            continue;
        const bool sqlite = name.endsWith(QLatin1String(".sqlite"));
        if (!sqlite && !name.endsWith(QLatin1String(".vsm")) && !name.endsWith(QLatin1String(".vsmb")))
            continue;
        const QString path = folder.filePath(name);
        if (!sqlite && DocCrypto::isEncrypted(path))
            continue;
        candidates << path;
        ++backups;
    }
    if (candidates.isEmpty())
        return;
    QString text
        = quoted(fileName(oldDocument)) + QStringLiteral(" still holds your data without a password");
    if (backups > 0) {
        // The folder the backups really are in: Settings may name another than the standard.
        text += QStringLiteral(", and so do %1 daily backup%2 in %3")
                    .arg(backups)
                    .arg(backups == 1 ? QString() : QStringLiteral("s"), folder.dirName());
    }
    text += QStringLiteral(". Move them to the Trash so only the protected file remains? Backups named "
                           "“Before …” are not touched.");
    const int answer = store.prompts().alert({QStringLiteral("Remove the unprotected copies?"), text,
        {QStringLiteral("Move to Trash"), QStringLiteral("Keep Them")}, UserPrompts::AlertStyle::warning,
        true});
    if (answer != 0)
        return;
    for (const QString& path : candidates)
        QFile::moveToTrash(path);
    store.setStatusMessage(QStringLiteral("Unprotected copies moved to the Trash."));
}

} // namespace vesmor
