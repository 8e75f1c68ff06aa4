#pragma once

#include "store/DocCrypto.h"

#include <QString>

#include <memory>
#include <optional>

namespace vesmor {

class AppStore;

// Records a newly opened file: the document, the database really open, and its key record.
void setDocumentState(
    AppStore& store, const QString& document, const QString& work, std::unique_ptr<DocCrypto> crypto);
// Seals the working database of a protected file into its document. True when saved or when there
// was nothing to save; false when the save failed (its message is shown) or was refused.
bool saveProtected(AppStore& store, bool silent);
// File > Save.
void saveDocument(AppStore& store);
// At quit: backup, silent save, connection closed, work folder removed. False when a protected
// file could not be saved; its working copy is then kept.
bool shutdownDocument(AppStore& store);
// Writes a backup copy of the open database (sealed with the file's key when protected).
void writeBackup(AppStore& store, const QString& target);

// Reads a container and asks for its password until it opens; nothing when the user cancels or
// the file cannot be used (the reason is then the store's error message).
std::optional<DocCrypto::Opened> askAndDecrypt(AppStore& store, const QString& path);

// Opens a protected data file as the current file, asking for its password.
void openProtected(AppStore& store, const QString& document);
// Creates a new, empty protected data file at `document` and makes it the current file.
void createProtected(AppStore& store, const QString& document, const QString& password);

} // namespace vesmor
