/*
 * Replaces a file so that a reader finds its old content or its new content, not a half-written
 * mix. write() fills a temporary in the target's folder; commit() flushes that to disk, renames it
 * over the target and flushes the folder. Failures up to the rename are thrown as UserError, and a
 * temporary already made is removed first.
 */
#include "store/AtomicFile.h"

#include "store/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vesmor::AtomicFile {

namespace {

// Reads errno, so call it before close() or remove(), which may overwrite it.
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

}  // namespace

// The same folder keeps both names on one file system, as rename() needs. The twelve hex digits
// keep two writes of one target apart.
QString temporaryPathBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

void commit(const QString& temporary, const QString& target)
{
    // The bytes must be on disk before the rename, or a power cut could leave the target's name on
    // an incomplete file.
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

void write(const QString& target, const QByteArray& bytes)
{
    const QString temporary = temporaryPathBeside(target);
    QFile file(temporary);
    // NewOnly refuses a name that exists, so on failure there is no temporary of this call to
    // remove.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(target, file.errorString());
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    // Taken before close(), which clears the error text.
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(temporary);
        fail(target, reason);
    }
    // A replaced file keeps the permissions of the one it replaces (a private file stays private).
    if (QFileInfo::exists(target))
        QFile::setPermissions(temporary, QFile::permissions(target));
    commit(temporary, target);
}

}  // namespace vesmor::AtomicFile
