#include "files/ContainerHold.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vesmor {

namespace {

// Where the container format keeps what changes with every sealing (see DocCrypto).
constexpr qint64 nonceOffset = 28;
constexpr qint64 nonceSize = 12;
constexpr qint64 tagSize = 16;

QByteArray sealFrom(qint64 size, const QByteArray& nonce, const QByteArray& tag)
{
    QByteArray seal(sizeof(quint64), Qt::Uninitialized);
    qToBigEndian(quint64(size), seal.data());
    return seal + nonce + tag;
}

} // namespace

ContainerHold::ChangedElsewhere::ChangedElsewhere()
    : UserError(QStringLiteral(
        "Another Vesmor session has saved it since you opened it here, and saving over it would lose what "
        "that session saved. Your changes are still here: use File > Save As… to keep them in another file."))
{
}

void ContainerHold::Watch::add(const char* data, qsizetype size)
{
    const QByteArrayView piece(data, size);
    // The nonce, wherever the pieces split it.
    const qint64 end = size_ + size;
    const qint64 from = std::max(size_, nonceOffset);
    const qint64 to = std::min(end, nonceOffset + nonceSize);
    if (from < to)
        nonce_.append(piece.sliced(from - size_, to - from));
    size_ = end;
    if (size >= tagSize) {
        tail_ = piece.last(tagSize).toByteArray();
    } else {
        tail_.append(piece);
        if (tail_.size() > tagSize)
            tail_.remove(0, tail_.size() - tagSize);
    }
}

QByteArray ContainerHold::Watch::seal() const
{
    return sealFrom(size_, nonce_, tail_);
}

ContainerHold::~ContainerHold()
{
    release();
}

QByteArray ContainerHold::sealOf(const QByteArray& container)
{
    Watch watch;
    watch.add(container.constData(), container.size());
    return watch.seal();
}

QByteArray ContainerHold::sealOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    QByteArray nonce;
    QByteArray tag;
    if (size > nonceOffset && file.seek(nonceOffset))
        nonce = file.read(std::min(nonceSize, size - nonceOffset));
    if (file.seek(std::max<qint64>(0, size - tagSize)))
        tag = file.read(tagSize);
    if (file.error() != QFileDevice::NoError)
        return {};
    return sealFrom(size, nonce, tag);
}

bool ContainerHold::take(const QString& path, const QByteArray& seal)
{
    const std::lock_guard<std::mutex> guard(lock_);
    seal_ = seal;
    release();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // nothing to tell another session with, nor anything told by one
    int locked = -1;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    lockedFile_ = fd;
    return true;
}

bool ContainerHold::changedElsewhere(const QString& path) const
{
    const std::lock_guard<std::mutex> guard(lock_);
    if (seal_.isEmpty() || !QFile::exists(path))
        return false;
    return sealOfFile(path) != seal_;
}

std::shared_ptr<void> ContainerHold::holdApart(const QString& path)
{
    // The folder, not the file: the file is replaced by each save, so a lock on it would be on
    // a different file for each session, and a lock file beside it would be one more file to
    // leave behind. A lock on a folder is taken and dropped in the milliseconds of a rename.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be read (only searched) saves as it did before there were locks.
    if (fd < 0)
        return nullptr;
    const auto held = std::shared_ptr<void>(nullptr, [fd](void*) { ::close(fd); });
    constexpr int attempts = 500; // 10 ms apart: five seconds in all
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return held;
        // A file system without such locks saves as it did before there were any.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return held;
        ::usleep(10000);
    }
    throw ChangedElsewhere();
}

void ContainerHold::release()
{
    if (lockedFile_ >= 0)
        ::close(lockedFile_);
    lockedFile_ = -1;
}

} // namespace vesmor
