#pragma once

#include <QByteArray>
#include <QString>

namespace vesmor::AtomicFile {

// Replacing a file in place must never leave it half written: everything that replaces a data
// file, a container, a backup or an export writes a temporary file in the target's own folder
// (a rename never crosses file systems there), flushes it to disk and renames it over the target.

// Writes `bytes` to `target` that way. Throws UserError with the reason; the target is untouched
// then and no temporary file is left.
void write(const QString& target, const QByteArray& bytes);

// A fresh name for a temporary file beside `target` (nothing is created).
QString temporaryPathBeside(const QString& target);

// Flushes the finished temporary file `temporary` and renames it over `target`. Throws UserError;
// on failure the temporary file is removed and the target is untouched.
void commit(const QString& temporary, const QString& target);

}  // namespace vesmor::AtomicFile
