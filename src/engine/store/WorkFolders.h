#pragma once

#include <QString>

namespace vesmor::WorkFolders {

// Private folders that hold the decrypted working copy of a protected file and its snapshots.

// Makes a new work folder readable by this user only and returns its path; throws UserError.
QString make();
// Removes the work folder that holds `file`, but only when it is one of ours.
void removeContaining(const QString& file);
// Removes work folders that earlier runs left behind.
void purgeStale();

}  // namespace vesmor::WorkFolders
