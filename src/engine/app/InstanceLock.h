#pragma once

#include <QLockFile>
#include <QString>

namespace vesmor {

// One running program per user: two programs working on the same data file would overwrite each
// other's changes, and each would take the other's private folders for leftovers. The program
// takes this lock at start-up and keeps it until it ends; a second start finds it held and hands
// its files to the running one instead.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock (also when it already did). A lock left by a
    // program that is no longer running is taken over.
    bool tryLock();
    bool isLocked() const { return lock_.isLocked(); }
    void unlock();

    // The process id of the running program that holds the lock, 0 when none or unknown.
    qint64 ownerPid() const;

    // In the user's runtime folder (or the temporary folder), one name per user.
    static QString defaultPath();

private:
    QLockFile lock_;
};

} // namespace vesmor
