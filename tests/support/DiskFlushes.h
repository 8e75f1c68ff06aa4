#pragma once

namespace vesmor::test {

// Counts the calls this test process makes to the system's disk flushes (fsync, fdatasync,
// syncfs), by the thread that made them. A flush waits for the disk, which on a busy one takes
// a good part of a second: the window's thread must never make one while the user clicks.
// Linking this file puts its flushes in front of the C library's for Qt and SQLite too.
class DiskFlushes {
public:
    DiskFlushes();
    // Made on the calling thread since this object was made.
    int onThisThread() const;
    // Made by any thread since this object was made.
    int onAnyThread() const;

private:
    int thisThreadAtStart_;
    int anyThreadAtStart_;
};

} // namespace vesmor::test
