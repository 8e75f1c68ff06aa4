/*
 * Defines the flush functions under their C library names, counts each call and passes it on to
 * the real one. The counters only grow; a DiskFlushes object notes their values when made and
 * reports the difference.
 */
#include "support/DiskFlushes.h"

#include <atomic>

#include <dlfcn.h>

namespace {

thread_local int flushesOfThisThread = 0;
std::atomic<int> flushesOfAllThreads {0};

void counted()
{
    ++flushesOfThisThread;
    flushesOfAllThreads.fetch_add(1, std::memory_order_relaxed);
}

template <typename Function>
Function nextDefinition(const char* name)
{
    // RTLD_NEXT searches the libraries after this one; a plain lookup could find the wrapper
    // itself and recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fsync");
    counted();
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fdatasync");
    counted();
    return next(fd);
}

int syncfs(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("syncfs");
    counted();
    return next(fd);
}

} // extern "C"

namespace vesmor::test {

DiskFlushes::DiskFlushes()
    : thisThreadAtStart_(flushesOfThisThread)
    , anyThreadAtStart_(flushesOfAllThreads.load())
{
}

int DiskFlushes::onThisThread() const
{
    return flushesOfThisThread - thisThreadAtStart_;
}

int DiskFlushes::onAnyThread() const
{
    return flushesOfAllThreads.load() - anyThreadAtStart_;
}

} // namespace vesmor::test
