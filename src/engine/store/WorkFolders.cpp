/*
 * Creates, recognises and removes the program's private folders under the system's temporary
 * folder.
 */
#include "store/WorkFolders.h"

#include "store/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace vesmor::WorkFolders {

namespace {
// The mark that ties the functions together: make() puts it in front of a random id, and the two
// removing functions know a folder by it. Folders made under another prefix would no longer be
// found.
const QString kPrefix = QStringLiteral("org.vesmor.Vesmor-");

QString baseFolder()
{
    return QDir::tempPath();
}
}  // namespace

QString make()
{
    const QString path
        = baseFolder() + QLatin1Char('/') + kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(path))
        throw UserError(QStringLiteral("Could not create a private folder in %1.").arg(baseFolder()));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void removeContaining(const QString& file)
{
    // The inner QFileInfo yields the path of the file's folder, and the outer one makes fileName()
    // that folder's own name.
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (folder.fileName().startsWith(kPrefix))
        QDir(folder.absoluteFilePath()).removeRecursively();
}

void purgeStale()
{
    const QDir base(baseFolder());
    for (const QString& name : base.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(base.filePath(name)).removeRecursively();
}

}  // namespace vesmor::WorkFolders
