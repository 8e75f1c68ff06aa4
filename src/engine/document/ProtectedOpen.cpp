// Opening an existing protected data file and creating a new one: both end with the decrypted
// database open as "work.sqlite" in a private work folder and the key record in the store.

#include "document/Protection.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/PasswordPrompt.h"
#include "document/SessionSnapshot.h"
#include "files/ContainerHold.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/LibCrypto.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QFile>
#include <QFileInfo>


namespace vesmor {

namespace {

const QString kWorkName = QStringLiteral("work.sqlite");

// The new file's folder until the store takes it over: removed again if anything fails first.
class PendingWork {
public:
    PendingWork()
        : folder_(WorkFolders::make())
    {
    }
    ~PendingWork()
    {
        if (!folder_.isEmpty())
            WorkFolders::removeContaining(path());
    }
    PendingWork(const PendingWork&) = delete;
    PendingWork& operator=(const PendingWork&) = delete;

    QString path() const { return folder_ + QLatin1Char('/') + kWorkName; }
    // Hands the working copy over to the store: the folder stays, and its path is returned, since
    // this object no longer knows it afterwards.
    QString keep()
    {
        const QString kept = path();
        folder_.clear();
        return kept;
    }

private:
    QString folder_;
};

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        LibCrypto::cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// A document the user may not write is opened for reading only, as SQLite opens a read-only plain
// file: its working copy is made read-only before the connection that stays open is made, so
// that a change is refused at once instead of being lost when no save can write it.
void openForReadingOnly(std::unique_ptr<Database>& database, const QString& work)
{
    database.reset();
    if (!QFile::setPermissions(work, QFileDevice::ReadOwner))
        throw UserError(QStringLiteral("Could not open the file for reading only."));
    database = std::make_unique<Database>(work);
}

// Tells the user that another session holds the file just opened: whichever saves second has its
// saves refused, and keeps its changes for Save As.
void tellHeldElsewhere(AppStore& store, const QString& fileName)
{
    store.prompts().alert({DocumentFiles::quoted(fileName) + QStringLiteral(" is open in another Vesmor session too."),
        QStringLiteral("Vesmor saves your changes here only while that session has saved nothing since you "
                       "opened the file. If it has, your changes are kept here and you can save them to "
                       "another file with File > Save As…."),
        {QStringLiteral("OK")}, UserPrompts::AlertStyle::warning});
}

} // namespace

void prepareWorkingCopy(Database& db)
{
    prepareConnection(db);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF;"));
}

std::optional<DocCrypto::Opened> askAndDecrypt(AppStore& store, const QString& path, QByteArray* seal)
{
    const QString fileName = QFileInfo(path).fileName();
    QByteArray container;
    try {
        container = DocumentFiles::readWhole(path);
    } catch (const UserError&) {
        store.setErrorMessage(QStringLiteral("Could not read %1.").arg(DocumentFiles::quoted(fileName)));
        return std::nullopt;
    }
    if (seal)
        *seal = ContainerHold::sealOf(container);
    QString message = DocumentFiles::quoted(fileName)
        + QStringLiteral(" is password protected. Enter its password to open it.");
    for (;;) {
        const auto password = PasswordPrompt::askExisting(store.prompts(), fileName, message);
        if (!password)
            return std::nullopt;
        try {
            return DocCrypto::decrypt(container, *password);
        } catch (const DocCrypto::Error& error) {
            if (error.kind() != DocCrypto::ErrorKind::wrongPassword) {
                store.setErrorMessage(error.message());
                return std::nullopt;
            }
            message = QStringLiteral("That password is not correct. Try again.");
        } catch (const UserError& error) {
            store.setErrorMessage(error.message());
            return std::nullopt;
        }
    }
}

void openProtected(AppStore& store, const QString& document)
{
    QByteArray seal;
    auto opened = askAndDecrypt(store, document, &seal);
    if (!opened)
        return;
    const QString fileName = QFileInfo(document).fileName();
    const bool readOnly = !QFileInfo(document).isWritable();
    std::optional<PendingWork> work;
    std::unique_ptr<Database> database;
    try {
        work.emplace();
        DocumentFiles::writePrivate(work->path(), opened->plain);
        wipe(opened->plain);
        database = std::make_unique<Database>(work->path());
        checkIsDataFile(*database, fileName);
        database->migrate();
        if (readOnly)
            openForReadingOnly(database, work->path());
        prepareWorkingCopy(*database);
    } catch (const UserError& error) {
        wipe(opened->plain);
        database.reset();
        store.setErrorMessage(error.message());
        return;
    }
    if (!settleCurrentFile(store))
        return;
    const QString workPath = work->keep();
    adoptOpenedFile(store, std::move(database), document, workPath,
        std::make_unique<DocCrypto>(std::move(opened->crypto)));
    const bool heldElsewhere = !containerHold(store)->take(DocumentFiles::replacementTarget(document), seal);
    store.setStatusMessage(openedMessage(fileName, readOnly));
    if (heldElsewhere)
        tellHeldElsewhere(store, fileName);
}

void createProtected(AppStore& store, const QString& document, const QString& password)
{
    std::unique_ptr<DocCrypto> crypto;
    std::optional<PendingWork> work;
    std::unique_ptr<Database> database;
    try {
        crypto = std::make_unique<DocCrypto>(password);
        work.emplace();
        database = std::make_unique<Database>(work->path());
        WorkFolders::makePrivate(work->path());
        database->migrate();
        prepareWorkingCopy(*database);
    } catch (const UserError& error) {
        database.reset();
        store.setErrorMessage(error.message());
        return;
    }
    if (!settleCurrentFile(store))
        return;
    const QString previousWork = store.docCrypto() ? store.workPath() : QString();
    store.setDatabase(std::move(database));
    setDocumentState(store, document, work->keep(), std::move(crypto));
    store.reload();
    const bool sealed = saveProtected(store, true);
    // The previous file was sealed before the switch, so its folder can go either way.
    if (!previousWork.isEmpty())
        WorkFolders::removeContaining(previousWork);
    if (!sealed)
        return; // the new file stays open with its working copy; the next save writes the container
    store.cancelAutosave();
    store.setIsDirty(false);
    takeSessionSnapshot(store);
    store.setStatusMessage(QStringLiteral("Created ") + QFileInfo(document).fileName() + QStringLiteral("."));
}

} // namespace vesmor
