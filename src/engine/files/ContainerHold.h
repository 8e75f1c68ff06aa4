#pragma once

#include "core/UserError.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

namespace vesmor {

// A protected file as one session knows it. Every save of a session replaces the container whole,
// so two sessions saving the same file (two users, or two machines on a shared folder, which the
// single-instance lock does not see) would each drop what the other saved. A seal therefore
// replaces the container only while the file on disk is still the one this session read or last
// wrote, told by its seal: its size, the nonce drawn afresh for every sealing and the tag that
// authenticates all of it. While the session has the file open it also keeps a lock on it, which
// tells a session that opens the file too that another one holds it.
class ContainerHold {
public:
    // What a save is refused with when another session has written the file since.
    class ChangedElsewhere : public UserError {
    public:
        ChangedElsewhere();
    };

    // Gathers the seal of a container as it is written piece by piece.
    class Watch {
    public:
        void add(const char* data, qsizetype size);
        QByteArray seal() const;

    private:
        qint64 size_ = 0;
        QByteArray nonce_;
        QByteArray tail_;
    };

    ContainerHold() = default;
    ~ContainerHold();
    ContainerHold(const ContainerHold&) = delete;
    ContainerHold& operator=(const ContainerHold&) = delete;

    // The seal of whole container bytes, and of the container file at `path` (empty when it
    // cannot be read).
    static QByteArray sealOf(const QByteArray& container);
    static QByteArray sealOfFile(const QString& path);

    // Records that the file at `path` holds the container of `seal`, which this session read or
    // wrote, and locks it in place of any file locked before. False when another session holds
    // the lock: the seal is recorded all the same.
    bool take(const QString& path, const QByteArray& seal);

    // Whether the file at `path` is no longer the container recorded: another session wrote it
    // since. A file that is gone has nothing to lose, and with nothing recorded (a file this
    // session creates) nothing is known to be lost either.
    bool changedElsewhere(const QString& path) const;

    // Keeps every session's replacement of a container in the folder of `path` apart while it
    // lives: the last look whether the file changed elsewhere and the rename that follows are one
    // step, so of two sessions saving at the same moment exactly one replaces the file and the
    // other is told. Waits a few seconds at most for another session's rename, then refuses as for
    // a file changed elsewhere. Where the folder cannot be locked, nothing is held.
    static std::shared_ptr<void> holdApart(const QString& path);

private:
    void release();

    mutable std::mutex lock_;
    QByteArray seal_;
    int lockedFile_ = -1;
};

} // namespace vesmor
