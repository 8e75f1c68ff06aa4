#pragma once

#include <cstddef>
#include <new>

namespace vesmor {

// Memory for arrays of many megabytes: the lines of a report of all dates on a big book, the
// positions that order them. Filling fresh memory costs one page fault for every 4 KiB, which
// for a million lines takes longer than building them; a block of a few megabytes is therefore
// mapped on its own, aligned, with the kernel asked for huge pages, so that tens of megabytes
// come in a few dozen faults. Smaller blocks come from the ordinary heap. Falls back to plain
// pages wherever huge ones cannot be had.
class LargeBlock {
public:
    // The size of a huge page: mapped blocks are a whole number of them.
    static constexpr size_t hugePage = size_t(2) << 20;
    // Blocks from this size on are mapped on their own.
    static constexpr size_t mappedFrom = hugePage;

    LargeBlock() = default;
    explicit LargeBlock(size_t bytes);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    void* data() const { return data_; }
    size_t size() const { return size_; }

    // The raw form, for allocators: `bytes` must be the same in both calls.
    static void* allocate(size_t bytes);
    static void release(void* data, size_t bytes) noexcept;

    // Asks for huge pages under the whole huge pages of memory another allocator has just
    // handed out and nothing has written yet (a list reserved for a million rows): the same
    // few faults, where the allocator cannot be chosen. Only a hint.
    static void adviseHugePages(void* data, size_t bytes) noexcept;

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// An allocator for standard containers of many megabytes (see LargeBlock).
template<class T> struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template<class U> LargeAllocator(const LargeAllocator<U>&) noexcept { }

    T* allocate(size_t count)
    {
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(LargeBlock::allocate(count * sizeof(T)));
    }
    void deallocate(T* data, size_t count) noexcept { LargeBlock::release(data, count * sizeof(T)); }

    template<class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

} // namespace vesmor
