// Opening an existing protected data file and creating a new one: both end with the decrypted
// database open as "work.sqlite" in a private work folder and the key record in the store.

#include "document/Protection.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/PasswordPrompt.h"
#include "document/SessionSnapshot.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/LibCrypto.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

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

// Seals the file that is open now before another takes its place. False when it could not be
// saved: the switch must not happen then (the save has shown why).
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        LibCrypto::cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace

void prepareWorkingCopy(Database& db)
{
    prepareConnection(db);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF;"));
}

std::optional<DocCrypto::Opened> askAndDecrypt(AppStore& store, const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QByteArray container;
    try {
        container = DocumentFiles::readWhole(path);
    } catch (const UserError&) {
        store.setErrorMessage(QStringLiteral("Could not read %1.").arg(DocumentFiles::quoted(fileName)));
        return std::nullopt;
    }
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
    auto opened = askAndDecrypt(store, document);
    if (!opened)
        return;
    const QString fileName = QFileInfo(document).fileName();
    std::optional<PendingWork> work;
    std::unique_ptr<Database> database;
    try {
        work.emplace();
        DocumentFiles::writePrivate(work->path(), opened->plain);
        wipe(opened->plain);
        database = std::make_unique<Database>(work->path());
        checkIsDataFile(*database, fileName);
        database->migrate();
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
    store.setStatusMessage(QStringLiteral("Opened ") + fileName + QStringLiteral("."));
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
