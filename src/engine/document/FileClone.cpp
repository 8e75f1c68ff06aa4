#include "document/FileClone.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"

#include <optional>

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
    copy(file);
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
