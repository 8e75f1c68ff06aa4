#include "files/WorkFolders.h"

#include "core/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSysInfo>
#include <QUuid>

#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesmor::WorkFolders {

namespace {

const QString kPrefix = QStringLiteral("org.vesmor.Vesmor-");
const QString kLockSuffix = QStringLiteral(".lock");

// The lock of a folder this process made, written in the words QLockFile writes, so that the
// purge of another running Vesmor reads it as held by a live process and leaves the folder alone.
// Unlike QLockFile's it is not flushed: it only says which process works in the folder, which
// means nothing once the machine restarts, and the flush made every save of a protected file and
// every backup wait for the disk on the window's thread. The folder's name is new, so nobody else
// can be taking the same lock; a reader that finds it still empty takes it for held too.
class OwnLock {
public:
    // Nothing when the file exists or cannot be written.
    static std::unique_ptr<OwnLock> take(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        const QByteArray& words = lockWords();
        const bool written = ::write(fd, words.constData(), size_t(words.size())) == words.size();
        ::close(fd);
        if (!written) {
            ::unlink(name.constData());
            return nullptr;
        }
        return std::unique_ptr<OwnLock>(new OwnLock(name));
    }
    ~OwnLock() { ::unlink(path_.constData()); }
    OwnLock(const OwnLock&) = delete;
    OwnLock& operator=(const OwnLock&) = delete;

private:
    explicit OwnLock(QByteArray path)
        : path_(std::move(path))
    {
    }

    // QLockFile's lines: the process, its program's file name, the machine's name, its id and
    // the id of its boot.
    static const QByteArray& lockWords()
    {
        static const QByteArray words = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            + programName() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId()
            + '\n' + QSysInfo::bootUniqueId() + '\n';
        return words;
    }

    // The name the system gives this process's program, as QLockFile compares it.
    static QByteArray programName()
    {
        char target[4096];
        const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
        if (length <= 0)
            return {};
        QByteArray path(target, length);
        const QByteArray replaced(" (deleted)");
        if (path.endsWith(replaced))
            path.chop(replaced.size());
        return path.mid(path.lastIndexOf('/') + 1);
    }

    QByteArray path_;
};

// The locks of the folders this process works in, released when a folder is removed.
struct Held {
    QMutex mutex;
    std::map<QString, std::unique_ptr<OwnLock>> locks;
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
    auto lock = OwnLock::take(folder + kLockSuffix);
    if (!lock || !QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw UserError(QStringLiteral("Could not create a private folder in %1.").arg(base));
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
    std::unique_ptr<OwnLock> lock;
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
