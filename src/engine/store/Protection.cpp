/*
 * Keeps the store's record of the open file and carries out the actions on it. setDocumentState()
 * fills in the paths and the key record; whether that record is present decides which way
 * saveDocument() goes. askAndDecrypt() works apart from that record: it hands the decrypted result
 * to its caller and touches the store only for prompts and error messages.
 */
#include "store/Protection.h"

#include "store/AppStore.h"
#include "store/DataFiles.h"
#include "store/Database.h"
#include "store/DocCrypto.h"

#include "store/PasswordPrompt.h"

#include <QFile>
#include <QFileInfo>

namespace vesmor {

void setDocumentState(
    AppStore& store, const QString& document, const QString& work, std::unique_ptr<DocCrypto> crypto)
{
    store.setDataPath(document);
    store.setWorkPath(work);
    // Tested before the move below, which leaves `crypto` null.
    const bool isProtected = crypto != nullptr;
    store.setDocCrypto(std::move(crypto));
    // A reconciliation under way belongs to the file open before, so it is ended here.
    store.setReconcile(std::nullopt);
    store.setIsProtected(isProtected);
    rememberFile(store, document);
}

bool saveProtected(AppStore& store, bool /*silent*/)
{
    if (!store.docCrypto() || store.workPath().isEmpty() || !store.db())
        return true;
    return !store.isImporting() && false;
}

void saveDocument(AppStore& store)
{
    if (!store.fileOpen() || !store.db())
        return;
    if (store.docCrypto()) {
        saveProtected(store, false);
        return;
    }
    // An unprotected file takes its changes as they are made, so saving only moves the write-ahead
    // log into the main file and empties the log. If the checkpoint throws, attempt() shows the
    // error and the "Saved" message is skipped.
    store.attempt([&] {
        store.db()->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        store.setStatusMessage(QStringLiteral("Saved ") + QFileInfo(store.dataPath()).fileName()
            + QStringLiteral(". Changes to this file are written as you make them."));
    });
}

bool shutdownDocument(AppStore& store)
{
    if (!store.fileOpen())
        return true;
    // Ownership passes to this local, so the store no longer holds the connection while it closes.
    if (auto database = store.takeDatabase())
        database->close();
    return true;
}

void writeBackup(AppStore& store, const QString& target)
{
    if (store.db())
        store.db()->backup(target);
}

std::optional<DocCrypto::Opened> askAndDecrypt(AppStore& store, const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        store.setErrorMessage(QStringLiteral("Could not read “%1”.").arg(fileName));
        return std::nullopt;
    }
    // Read once, before the first question, so each further try decrypts the same bytes.
    const QByteArray container = file.readAll();
    file.close();
    QString message = QStringLiteral("“%1” is password protected. Enter its password to open it.").arg(fileName);
    // Ends when a password fits, the user cancels, or decryption fails for another reason; only a
    // wrong password asks again, with a changed message.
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
        }
    }
}

void openProtected(AppStore& store, const QString&)
{
    store.setErrorMessage(QStringLiteral("Password-protected files cannot be opened yet."));
}

void createProtected(AppStore& store, const QString&, const QString&)
{
    store.setErrorMessage(QStringLiteral("Password-protected files cannot be created yet."));
}

} // namespace vesmor
