#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace vesmor {

class ContainerHold;
class Database;
class DocCrypto;

// File steps shared by saving, copying and reverting a data file. Every step that replaces a
// file prepares the complete replacement beside it first and only then renames it into place,
// so the file on disk is always either the old one or the new one.
namespace DocumentFiles {

// “name” in the typographic quotes of the program's messages.
QString quoted(const QString& name);

// The file a replacement of `document` must go to: the file a symbolic link points at, so that a
// save updates the real file instead of turning the link into a file of its own.
QString replacementTarget(const QString& document);

// The whole file; throws UserError with the reason.
QByteArray readWhole(const QString& path);

// Writes `bytes` to a new file that only this user can read (the file must not exist yet).
// Throws UserError; nothing is left behind on failure.
void writePrivate(const QString& path, const QByteArray& bytes);

// Seals the database file at `image` with `crypto`, handing the container to `put` piece by piece.
// Throws UserError.
void seal(const DocCrypto& crypto, const QString& image, const std::function<void(const char*, qsizetype)>& put);
// Seals the database file at `image` with `crypto` into `target`, replaced as AtomicFile::write
// does (no more rights than `source`). Throws UserError; the target is untouched then. With
// `hold`, the open file's own container, the target is replaced only while it is still the
// container `hold` knows (else ContainerHold::ChangedElsewhere), and `hold` then knows the new one.
void writeSealed(const QString& target, const DocCrypto& crypto, const QString& image,
    const QString& source = QString(), ContainerHold* hold = nullptr);

// Removes the "-wal", "-shm" and "-journal" files SQLite may keep beside a database. A stale one
// next to a freshly replaced database would be replayed into it, so they go just before a rename.
void removeCompanions(const QString& databasePath);

// Writes a compact copy of the open database over `target`, with no more permissions than
// `source` (the data file it is a copy of) has. Throws UserError; the target is untouched then.
void writeDatabaseCopy(Database& db, const QString& target, const QString& source);
// The same copy made from the database file `file` on a connection of its own, which may run on
// any thread; `stop`, when given, cuts it short (UserError).
void writeCompactCopy(const QString& file, const QString& target, const QString& source,
    const std::atomic<bool>* stop = nullptr);

// Writes a byte copy of the database file `file` (a compact copy already) over `target`, as
// writeCompactCopy does. Throws UserError; the target is untouched then.
void writeFileCopy(const QString& file, const QString& target, const QString& source);

// Writes a compact copy of the database file `source` to a temporary file beside `target` and
// returns its path, ready for AtomicFile::commit; the copy has the permissions of `target` when it
// exists, else this user's only. Throws UserError; nothing is left behind on failure.
QString stageCompactCopy(const QString& source, const QString& target);

// Copies `source` byte for byte to the new file `target`, readable by this user only. Throws
// UserError; nothing is left at `target` on failure.
void clonePrivate(const QString& source, const QString& target);

// Removes a file when the scope ends, however it ends.
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path)
        : path_(std::move(path))
    {
    }
    ~RemoveOnExit();
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;

private:
    QString path_;
};

} // namespace DocumentFiles
} // namespace vesmor
