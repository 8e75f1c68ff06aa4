#pragma once

#include "document/SessionSnapshot.h"

#include <QString>

namespace vesmor {

class AppStore;

// Copies of the open data file in the backups folder, and putting one back.
//
// Names in the backups folder:
//   "<prefix> yyyy-MM-dd.vsmb"                 the day's automatic copy, rotated
//   "Before <reason> yyyy-MM-dd HHmmss.vsmb"   a safety copy before data is replaced, never removed
//                                              (" (2)" and so on before the ending when a copy of
//                                              the same second exists)
// A backup has the format of a data file: a plain SQLite database, or for a protected file that
// database sealed with the file's password.

// Where backups go: the folder chosen in the settings, else the standard one under the
// program's data folder. Nothing is created.
QString backupsFolder();
// Creates the backups folder (a failure is ignored) and returns it, for showing it to the user.
QString makeBackupsFolder();
// First part of the daily backup names of the open file: "Vesmor" for the standard data file,
// else the file's name without its extension.
QString backupPrefix(const AppStore& store);
// The current time as "yyyy-MM-dd HHmmss", the time stamp of safety copies.
QString backupStamp();

// Writes a backup of the open database to `target`, replacing a file there only once the new
// copy is complete. Refuses the open data file and its working copy. Throws UserError; does
// nothing without an open database.
void writeBackupFile(AppStore& store, const QString& target);

// The day's automatic backup of a file that has accounts, then rotation of the day copies down
// to the number the settings keep; never throws.
void autoBackup(AppStore& store);
// The day's automatic backup of an open plain file, written off the window's thread from the copy
// the opening snapshot is made from, as autoBackup would write it now. Nothing for a protected
// file or where autoBackup would write nothing.
CopyFollower dayBackupFollower(AppStore& store);
// A "Before …" copy ahead of an operation that replaces the data; failures are ignored.
void safetyBackup(AppStore& store, const QString& reason);
// File > Back Up Data…: asks where, then writes a backup there.
void backupNow(AppStore& store);

// File > Restore From Backup… and backup files handed over by the desktop: asks for a file when
// none is given, confirms, decrypts a protected backup, saves a safety copy and then swaps the
// backup in for the current data. Refused while an import runs or when no file is open.
void restoreFromBackup(AppStore& store, const QString& file = QString());

} // namespace vesmor
