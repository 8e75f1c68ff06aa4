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

FileClone::FileClone(Database& db)
{
    if (const std::optional<QString> file = db.fileForCopies())
        copy(*file);
}

FileClone::FileClone(const QString& file)
{
    Database reader(file);
    reader.exec(QStringLiteral("PRAGMA query_only = ON;"));
    reader.exec(QStringLiteral("BEGIN;"));
    // The first read takes the lock, which the transaction keeps until the reader goes.
    reader.exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    const QString path = WorkFolders::make() + QStringLiteral("/clone.sqlite");
    const auto fail = [&path](int error) {
        WorkFolders::removeContaining(path);
        throw UserError(
            QStringLiteral("Could not write a copy of the data file: ") + QString::fromLocal8Bit(std::strerror(error)));
    };
    const int target = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0)
        fail(errno);
    try {
        reader.copyFileInto(target);
    } catch (const UserError&) {
        ::close(target);
        WorkFolders::removeContaining(path);
        throw;
    }
    if (::close(target) != 0)
        fail(errno);
    path_ = path;
}

void FileClone::copy(const QString& file)
{
    const QString path = WorkFolders::make() + QStringLiteral("/clone.sqlite");
    try {
        DocumentFiles::clonePrivate(file, path);
    } catch (const UserError&) {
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
