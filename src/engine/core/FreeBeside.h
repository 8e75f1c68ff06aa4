#pragma once

#include <QThreadPool>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vesmor {

// Gives the memory freed so far back to the system. The allocator keeps freed memory for the
// program's later use, in many small pieces: a freed review of a million lines would leave the
// program holding a hundred megabytes more than it uses, until it ends.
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
        pool->start([held = std::move(held)]() mutable {
            held.reset();
            returnFreedMemory();
        });
}

} // namespace vesmor
