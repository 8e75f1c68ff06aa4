#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace vesmor {

class AppStore;
class Database;
class DocCrypto;

// Switching the store from one data file to another.

// File > New File…: asks where, then creates a new empty plain or protected file there.
void newDataFile(AppStore& store);
// File > Open File…: asks which file, then opens it.
void openDataFile(AppStore& store);
// Makes the given file the open data file; `creating` only right after newDataFile cleared it.
void open(AppStore& store, const QString& path, bool creating);
// File > Close File, and what happens when the last main window closes.
void closeFile(AppStore& store);

// Before another file takes the place of the open one: the open file's daily backup and a silent
// save. False when a protected file could not be saved; the switch must not happen then.
bool settleCurrentFile(AppStore& store);
// Makes `database` the open file: records the document, reloads, starts a clean autosave and the
// opening snapshot, and removes the previous protected file's work folder once the new file is in.
void adoptOpenedFile(AppStore& store, std::unique_ptr<Database> database, const QString& document,
                     const QString& work, std::unique_ptr<DocCrypto> crypto);

// What would throw the typing away: another file taking the open one's place, or the program
// quitting (by its menu or key, its last window or the desktop ending the session).
enum class DiscardReason { otherFile, quitting, closingEditor };

// Before a file is replaced or closed: may unsaved typing in the transaction editor be thrown away?
bool confirmDiscardEditing(AppStore& store, DiscardReason reason = DiscardReason::otherFile);

// The data file to use when the process begins.
QString startupPath();
// The standard data file, in the program's data folder (created on first use).
QString defaultDatabasePath();
// Records a file as the last and the most recently used one.
void rememberFile(AppStore& store, const QString& path);
// The files offered under File > Open Recent, existing ones only, the standard file last.
QStringList recentFiles();
// The open file's name for window titles.
QString dataFileName(const AppStore& store);
// A data file's name as menus and messages show it: the standard file by the program's name
// (as its backups are named), any other by its file name.
QString fileDisplayName(const QString& path);
// Empties the published summary of the store.
void clearLoadedData(AppStore& store);
// The location a chosen file name really gets, protected or not.
QString fileURL(const QString& path, bool isProtected);
// Two paths name the same file (symbolic links and `..` resolved).
bool sameFile(const QString& a, const QString& b);
// The file is the open data file or its working copy.
bool isOpenFile(const AppStore& store, const QString& path);

// The status after opening the file `fileName`, which says so when the user may not write it.
QString openedMessage(const QString& fileName, bool readOnly);

// Why an existing data file at `path` cannot be opened: it does not exist (only New creates a
// file), or it is a folder, a pipe or a device. Nothing when it is an ordinary file.
std::optional<QString> unopenableFile(const QString& path);

// Checks on a freshly opened connection that the file is ours: a file with tables must have an
// accounts table, and a stamped file must carry our stamp. Throws the user's message otherwise.
void checkIsDataFile(Database& db, const QString& fileName);
// Per-connection settings the store wants on the open file (the page cache, sized for the file).
void prepareConnection(Database& db);

namespace LegacySettings {
// Copies the preferences of the older program once.
void run();
// Copies every key of the older preferences, each with the type the program reads it as.
void copy(const QSettings& legacy);
} // namespace LegacySettings

} // namespace vesmor
