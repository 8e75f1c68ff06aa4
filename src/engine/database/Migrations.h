#pragma once

#include <QtGlobal>

namespace vesmor {

class Database;

namespace Migrations {

// The schema version that Database::migrate() brings every data file to.
inline constexpr int currentVersion = 16;

// The data file's SQLite application id, the letters "QZRT" read as a big-endian number.
inline constexpr qint64 applicationId = 0x515A5254;

// Runs the base script and every step above the file's version up to and including `version`,
// each step in a transaction of its own with its version number (a file without any table gets
// them all in one); no application id is written.
// migrate() is upgradeTo(currentVersion) followed by the stamp; tests use lower versions to make
// files as older releases left them. A file of a later schema than currentVersion is refused
// before anything is written. Throws Database::Error.
void upgradeTo(Database& db, int version);

} // namespace Migrations
} // namespace vesmor
