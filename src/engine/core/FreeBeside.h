#pragma once

#include <QThreadPool>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vesmor {

// Gives the memory freed so far back to the system. The allocator keeps freed memory for the
// program's later use, in many small pieces: the reading of a million-line bank file leaves a
// hundred megabytes the program would otherwise hold until it ends. It holds each thread's
// allocations while it goes through them, up to a sixth of a second after the window's own have
// been freed in bulk, so it is called where the window waits for the work anyway.
void returnFreedMemory();

// Hands what is no longer needed to a thread of the pool, to be freed there: a million-line
// review or the ranks of a quarter of a million payees take up to a second to free, and the
// window's thread must not wait for that. The parts must be safe to free on any thread: plain and
// implicitly shared data, no QObject.
template<class... Parts> void freeBeside(Parts&&... parts)
{
    static_assert((!std::is_lvalue_reference_v<Parts> && ...), "move what is to be freed beside");
    auto held = std::make_shared<std::tuple<std::decay_t<Parts>...>>(std::move(parts)...);
    // Late in a quit the pool may be gone already: what is left is then freed here.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace vesmor
