#pragma once

#include "files/DocCrypto.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesmor {

class AppStore;
class ContainerHold;
class Database;

// The life of an open data file on disk. A plain file is opened in place; a protected one is
// decrypted into "work.sqlite" in a private work folder and sealed back into its container
// 4 seconds after the last change, on File > Save, before another file is opened or created,
// before it is closed, and at quit.

// The container of the open protected file as this store last read or wrote it, shared with the
// saves that run off the window's thread; nothing without a protected file. A new one with every
// document (setDocumentState), none once the file is closed.
std::shared_ptr<ContainerHold> containerHold(const AppStore& store);
void setContainerHold(AppStore& store, std::shared_ptr<ContainerHold> hold);

// Records a newly opened file: the document, the database really open, and its key record.
void setDocumentState(
    AppStore& store, const QString& document, const QString& work, std::unique_ptr<DocCrypto> crypto);

// Seals the working database of a protected file into its document. True when saved or when there
// was nothing to save; false when the save failed (its message is shown, also when silent) or was
// put off by a running import. The document on disk is then the previous container. A document
// another session has saved since (savedByAnotherSession), or one the user may not write, is never
// replaced; the latter gives true when it was opened for reading only, as nothing was changed.
bool saveProtected(AppStore& store, bool silent);

// The same save made on the document writes' thread from a byte copy of the working database, so
// a big book never holds the window: only taking that copy happens here. Its message, and the
// dirty mark when no change came meanwhile, follow once it is done. Every other command that
// seals the document waits for it first (finishDocumentWrites), so seals land in order.
void saveProtectedInBackground(AppStore& store, bool silent);
// Returns once every save running or waiting in the background has landed.
void finishDocumentWrites(AppStore& store);

// Whether another session has saved the open protected file since this one read or last wrote it.
// Its saves are then refused, so that what the other saved is not lost: the changes made here stay
// in the working copy until Save As writes them to another file.
bool savedByAnotherSession(const AppStore& store);

// The day's backup and the last silent save of a file about to be closed or left for another:
// false as saveProtected.
bool backUpAndSaveBeforeLeaving(AppStore& store);

// A protected file with changes could not be saved on the way out (it became read-only, its
// folder did, the disk is full, or another session saved it since): asks whether to save the
// changes in another file with Save As, to leave without them (saying how many), or to stay.
// True when the file may be closed now; always false while an import runs or with nothing
// unsaved.
bool leaveUnsavedChanges(AppStore& store, bool quitting);

// The compact copy of the open database that the copies written while it is left are made from:
// its day backup, its last save, and the copy Save As and the password commands make of it.
// Nothing is written to the database between them, and on a big book that copy is most of the
// time each of them takes. The copy is made off the window's thread, at `at` (which the caller
// keeps) or in a work folder of its own (removed with this object). While one exists, a second
// one makes nothing. Throws UserError when the copy cannot be made.
class LeavingImage {
public:
    explicit LeavingImage(AppStore& store, const QString& at = QString());
    ~LeavingImage();
    LeavingImage(const LeavingImage&) = delete;
    LeavingImage& operator=(const LeavingImage&) = delete;

    // The copy this object made, or empty.
    const QString& path() const { return path_; }

private:
    QString path_;
    QString ownFolder_;
};

// File > Save.
void saveDocument(AppStore& store);

// At quit: backup, silent save, connection closed, work folder removed. False, with nothing
// closed or removed, while an import runs or when a protected file could not be saved: the caller
// must not quit then, since the working copy holds the only copy of the latest changes.
bool shutdownDocument(AppStore& store);

// Writes a backup copy of the open database to `target`, sealed with the file's key when it is
// protected, replacing the target only once the copy is complete. Nothing without an open
// database. `then`, when given, runs right after the copy where the copy ran (beside the window
// whenever it can), touching files only. Throws UserError.
void writeBackup(AppStore& store, const QString& target, std::function<void()> then = {});

// Prepares a connection to the working copy of a protected file. The working copy is never the
// lasting record (the sealed document is, and a working copy left by a crash is purged), so SQLite
// need not flush it, nor the copies a save makes of it, to the disk.
void prepareWorkingCopy(Database& db);

// Reads a container and asks for its password until it opens; nothing when the user cancels or
// the file cannot be used (the reason is then the store's error message). `seal`, when given,
// receives the seal of the container read (ContainerHold).
std::optional<DocCrypto::Opened> askAndDecrypt(AppStore& store, const QString& path, QByteArray* seal = nullptr);

// Opens a protected data file as the current file, asking for its password.
void openProtected(AppStore& store, const QString& document);
// Creates a new, empty protected data file at `document` and makes it the current file.
void createProtected(AppStore& store, const QString& document, const QString& password);

} // namespace vesmor
