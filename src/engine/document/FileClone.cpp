#include "document/FileClone.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"

#include <optional>

namespace vesmor {

FileClone::FileClone(Database& db)
{
    const std::optional<QString> file = db.fileForCopies();
    if (!file)
        return;
    const QString path = WorkFolders::make() + QStringLiteral("/clone.sqlite");
    try {
        DocumentFiles::clonePrivate(*file, path);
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
