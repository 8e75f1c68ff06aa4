#include "files/AtomicFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesmor::AtomicFile {

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString& target, const QString& reason)
{
    throw UserError(QStringLiteral("Could not write “%1”: %2").arg(QFileInfo(target).fileName(), reason));
}

void syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The permission bits of a file, or nothing when it cannot be looked at.
std::optional<mode_t> modeOf(const QString& path)
{
    struct stat info { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_mode & 07777;
}

}  // namespace

int newFileMode(const QString& source)
{
    return int(0666 & modeOf(source).value_or(0666));
}

void keepPermissions(const QString& file, const QString& target, const QString& source)
{
    const std::optional<mode_t> replaced = modeOf(target);
    const std::optional<mode_t> limit = modeOf(source);
    if (!replaced && !limit)
        return;
    const std::optional<mode_t> current = modeOf(file);
    if (!current)
        return;
    const mode_t mode = replaced.value_or(*current) & limit.value_or(07777);
    ::chmod(QFile::encodeName(file).constData(), mode);
}

QString temporaryPathBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

void removeTemporaries(const QString& folder, const QString& targetNames)
{
    // A temporary file may itself be the target of a copy (a backup written through one), so
    // the name can wrap the target's more than once; one opened as a database may have SQLite's
    // companions beside it.
    const QRegularExpression ours(
        QStringLiteral("^\\.+(?:%1)(?:\\.[0-9a-f]{12}\\.tmp)+(?:-journal|-wal|-shm)?$").arg(targetNames));
    const QDir dir(folder);
    for (const QString& name :
        dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info { };
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid())
            ::unlink(path.constData());
    }
}

void commit(const QString& temporary, const QString& target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString reason = systemReason();
        if (fd >= 0)
            ::close(fd);
        QFile::remove(temporary);
        fail(target, reason);
    }
    ::close(fd);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemReason();
        QFile::remove(temporary);
        fail(target, reason);
    }
    // The rename itself is durable only once the folder is flushed too.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void write(const QString& target, const QByteArray& bytes, const QString& source)
{
    write(target, [&bytes](const Sink& put) { put(bytes.constData(), bytes.size()); }, source);
}

void write(const QString& target, const std::function<void(const Sink&)>& produce, const QString& source)
{
    const QString temporary = temporaryPathBeside(target);
    const QByteArray name = QFile::encodeName(temporary);
    // Created with no more rights than the source from the start: the copy is never readable by
    // others while it is written.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode(source));
    if (fd < 0)
        fail(target, systemReason());
    // Written with the system calls themselves: a short write on a full disk then still tells
    // why ("No space left on device"), where a buffered stream would only report a short count.
    const Sink put = [fd, &target](const char* data, qsizetype left) {
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(left, 1 << 30)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(target, written < 0 ? systemReason() : QStringLiteral("nothing could be written"));
            data += written;
            left -= written;
        }
    };
    try {
        produce(put);
    } catch (...) {
        ::close(fd);
        QFile::remove(temporary);
        throw;
    }
    ::close(fd);
    // A replaced file keeps the permissions of the one it replaces (a private file stays private).
    keepPermissions(temporary, target, source);
    commit(temporary, target);
}

}  // namespace vesmor::AtomicFile
