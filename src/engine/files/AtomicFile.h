#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace vesmor::AtomicFile {

// Replacing a file in place must never leave it half written: everything that replaces a data
// file, a container, a backup or an export writes a temporary file in the target's own folder
// (a rename never crosses file systems there), flushes it to disk and renames it over the target.

// Writes `bytes` to `target` that way. The new file has the permissions of the file it replaces,
// or a new file's, and never more than `source` has, the file its contents come from (a copy of a
// private file stays private; no limit without a source). Throws UserError with the reason; the
// target is untouched then and no temporary file is left.
void write(const QString& target, const QByteArray& bytes, const QString& source = QString());

// Takes the next piece of a file being written; throws UserError when it cannot be written.
using Sink = std::function<void(const char* data, qsizetype size)>;

// The same, for contents made piece by piece: `produce` hands each piece to the sink in order, so
// a large file never has to be held whole in memory. Whatever `produce` throws leaves the target
// untouched and no temporary file behind, and is thrown on.
void write(const QString& target, const std::function<void(const Sink&)>& produce,
    const QString& source = QString());

// Called once the temporary file is on disk, right before it is renamed over the target; what it
// returns is kept until the rename is done, so a lock it takes holds across the last look at the
// target and the rename. Whatever it throws leaves the target untouched and no temporary file.
using RenameGuard = std::function<std::shared_ptr<void>()>;

// The same, with `beforeRename` between the flush and the rename.
void write(const QString& target, const std::function<void(const Sink&)>& produce, const QString& source,
    const RenameGuard& beforeRename);

// The mode (as open(2) takes it; the umask still applies) for a new file whose contents come from
// `source`: 0666 limited to the permission bits of the source, 0666 without a source.
int newFileMode(const QString& source);

// Gives `file`, made to replace `target`, the target's permission bits when the target exists,
// in any case limited to those of `source`.
void keepPermissions(const QString& file, const QString& target, const QString& source);

// A fresh name for a temporary file beside `target` (nothing is created).
QString temporaryPathBeside(const QString& target);

// Removes this user's temporary files in `folder` that replacements of files whose names match
// `targetNames` (a regular expression for the whole name) left behind when the program ended
// halfway (a crash, a kill or a power cut). Files of other names or owners are never touched, nor
// one that a write() of this or another process is still writing (it holds a lock on it).
void removeTemporaries(const QString& folder, const QString& targetNames);

// Flushes the finished temporary file `temporary` and renames it over `target`. Throws UserError;
// on failure the temporary file is removed and the target is untouched.
void commit(const QString& temporary, const QString& target);

}  // namespace vesmor::AtomicFile
