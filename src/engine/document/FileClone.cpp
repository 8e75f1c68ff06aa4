/*
 * Both constructors choose a way to copy and hand it to make(), which supplies the destination and
 * records it only after the copy has succeeded. path_ therefore doubles as the sign that a clone
 * exists. The destructor removes a folder only when path_ is set, so a failed write has to be
 * cleaned up in make() itself.
 */
#include "document/FileClone.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace vesmor {

namespace {

[[noreturn]] void failWriting(int error)
{
    throw UserError(
        QStringLiteral("Could not write a copy of the data file: ") + QString::fromLocal8Bit(std::strerror(error)));
}

// Writes the file `reader` holds still into the new file `path`, which only this user may read.
void copyHeldFile(Database& reader, const QString& path)
{
    // O_EXCL turns an existing file at `path` into an error instead of overwriting it, and mode
    // 0600 applies from the moment of creation.
    const int target = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0)
        failWriting(errno);
    try {
        reader.copyFileInto(target);
    } catch (const UserError&) {
        ::close(target);
        throw;
    }
    // A delayed write error may surface only at close, so the copy counts as written only if this
    // succeeds.
    if (::close(target) != 0)
        failWriting(errno);
}

} // namespace

FileClone::FileClone(Database& db)
{
    if (const std::optional<QString> file = db.fileForCopies())
        make([&file](const QString& path) { DocumentFiles::clonePrivate(*file, path); });
}

FileClone::FileClone(const QString& file)
{
    Database reader(file);
    reader.exec(QStringLiteral("PRAGMA query_only = ON;"));
    reader.exec(QStringLiteral("BEGIN;"));
    // The first read takes the lock, which the transaction keeps until the reader goes.
    reader.exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    make([&reader](const QString& path) { copyHeldFile(reader, path); });
}

void FileClone::make(const std::function<void(const QString& path)>& write)
{
    const QString path = WorkFolders::make() + QStringLiteral("/clone.sqlite");
    try {
        write(path);
    } catch (const UserError&) {
        // A constructor that throws gets no destructor call, so the folder must go here.
        WorkFolders::removeContaining(path);
        throw;
    }
    path_ = path;
}

FileClone::~FileClone()
{
    if (!path_.isEmpty())
        WorkFolders::removeContaining(path_);
}

} // namespace vesmor
