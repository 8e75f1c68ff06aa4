#include "files/WorkFolders.h"

#include "core/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QUuid>

#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace vesmor::WorkFolders {

namespace {

const QString kPrefix = QStringLiteral("org.vesmor.Vesmor-");
const QString kLockSuffix = QStringLiteral(".lock");

// The locks of the folders this process works in, released when a folder is removed.
struct Held {
    QMutex mutex;
    std::map<QString, std::unique_ptr<QLockFile>> locks;
};

Held& held()
{
    static Held registry;
    return registry;
}

std::unique_ptr<QLockFile> lockFor(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(folder + kLockSuffix);
    // A lock is stale only when the process that took it is gone, however long it has been held.
    lock->setStaleLockTime(0);
    return lock;
}

bool isOurs(const QFileInfo& info)
{
    return info.ownerId() == ::getuid();
}

// A real folder (no link to one) of this user that nobody else may enter or change.
bool isPrivateFolder(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool heldHere(const QString& folder)
{
    const QMutexLocker guard(&held().mutex);
    return held().locks.count(folder) != 0;
}

// Removes a folder whose lock nobody holds; a folder in use by a running process stays.
void removeUnlocked(const QString& folder)
{
    auto lock = lockFor(folder);
    if (!lock->tryLock(0))
        return;
    QDir(folder).removeRecursively();
    lock->unlock();
}

} // namespace

QString baseFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // The temporary folder is shared by every user of the machine: a name another user could
    // take first must not be trusted, so the folder is made here and checked to be ours alone.
    const QString folder
        = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/vesmor-runtime-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!isPrivateFolder(folder)) {
        throw UserError(QStringLiteral("Vesmor keeps its working files in “%1”, but that folder is not yours "
                                       "alone. Remove it, or set XDG_RUNTIME_DIR to a private folder, and "
                                       "start Vesmor again.")
                            .arg(folder));
    }
    return folder;
}

QString make()
{
    const QString base = baseFolder();
    const QString folder
        = base + QLatin1Char('/') + kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The lock comes first: from the moment the folder exists no purge can take it for a leftover.
    auto lock = lockFor(folder);
    if (!lock->tryLock(0)
        || !QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        lock->unlock();
        throw UserError(QStringLiteral("Could not create a private folder in %1.").arg(base));
    }
    const QMutexLocker guard(&held().mutex);
    held().locks.emplace(folder, std::move(lock));
    return folder;
}

void removeContaining(const QString& file)
{
    const QFileInfo info(QFileInfo(file).absolutePath());
    if (!info.fileName().startsWith(kPrefix) || info.fileName().endsWith(kLockSuffix))
        return;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    std::unique_ptr<QLockFile> lock;
    {
        const QMutexLocker guard(&held().mutex);
        if (auto it = held().locks.find(folder); it != held().locks.end()) {
            lock = std::move(it->second);
            held().locks.erase(it);
        }
    }
    if (!lock) {
        removeUnlocked(folder);
        return;
    }
    QDir(folder).removeRecursively();
    lock->unlock();
}

void purgeStale()
{
    QString folder;
    try {
        folder = baseFolder();
    } catch (const UserError&) {
        return; // there is no folder of ours to clean
    }
    const QDir base(folder);
    const QStringList names = base.entryList({kPrefix + QLatin1Char('*')},
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QFileInfo info(base.filePath(name));
        if (info.isSymLink() || !isOurs(info))
            continue;
        QString folder = QDir::cleanPath(info.absoluteFilePath());
        if (name.endsWith(kLockSuffix)) {
            // A lock whose folder is already gone: tried and released, it disappears if stale.
            folder.chop(kLockSuffix.size());
            if (QFileInfo::exists(folder))
                continue;
        } else if (!info.isDir()) {
            continue;
        }
        if (!heldHere(folder))
            removeUnlocked(folder);
    }
}

bool holds(const QString& file)
{
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (!folder.fileName().startsWith(kPrefix))
        return false;
    const QString parent = QFileInfo(folder.absolutePath()).canonicalFilePath();
    try {
        return !parent.isEmpty() && parent == QFileInfo(baseFolder()).canonicalFilePath();
    } catch (const UserError&) {
        return false;
    }
}

void makePrivate(const QString& file)
{
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vesmor::WorkFolders
