/*
 * Puts input bytes into files on disk, aborting the process when folder or file fails.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace vesmor::fuzz {

QString scratchFolder()
{
    // Static, so the folder outlasts each call and is deleted at normal exit.
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

QString scratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    // Truncate drops the tail of a longer earlier file of the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace vesmor::fuzz
