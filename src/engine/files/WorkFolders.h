#pragma once

#include <QString>

namespace vesmor::WorkFolders {

// Private folders that hold the decrypted working copy of a protected file and its snapshots.
// They live in the user's runtime folder ($XDG_RUNTIME_DIR, kept in memory) when it is a private
// folder of this user, else in a folder of this user's own inside the temporary folder; they are
// readable by this user only (0700, files 0600).
//
// Each folder has a lock file beside it ("<folder>.lock") held for as long as this process uses
// the folder, so that a purge by another process, or by a later start, never removes a folder
// that a running program still works in.

// Where work folders, the instance lock and the second-launch socket live: a folder that only
// this user may enter (0700), never one that another user made or can change. Throws UserError
// when no such folder can be had.
QString baseFolder();

// Makes a new work folder and returns its path; throws UserError.
QString make();
// Removes the work folder that holds `file` and releases its lock, but only when it is one of ours.
void removeContaining(const QString& file);
// Removes work folders that earlier runs left behind: only this user's, and only those whose lock
// is not held by a running process.
void purgeStale();

// The file lies in one of the work folders (where no document may be saved).
bool holds(const QString& file);

// Makes a file that holds plain data readable by this user only.
void makePrivate(const QString& file);

} // namespace vesmor::WorkFolders
