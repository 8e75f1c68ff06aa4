#pragma once

#include <QString>

namespace vesmor {

class AppStore;

// File > Save As…, Set Password…, Change Password… and Remove Password…. All but Change Password
// write a copy of the open data file to another location, plain or sealed with a new password,
// and make that copy the open file; the previous file stays on disk as it was after a last
// silent save. A copy is never written over the open file or its working copy.

void saveDocumentAs(AppStore& store);
void protectWithPassword(AppStore& store);
void changePassword(AppStore& store);
void removePassword(AppStore& store);

// After a password was set: offers to move the unprotected previous file `oldDocument` and its
// unprotected daily backups (in `backupsFolder`, named `backupPrefix`, a blank and a date) to the
// Trash. Safety copies ("Before …") never match.
void offerToTrashUnprotected(
    AppStore& store, const QString& oldDocument, const QString& backupsFolder, const QString& backupPrefix);

} // namespace vesmor
