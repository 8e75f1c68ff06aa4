#include "core/LargeBlock.h"

#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vesmor {

namespace {

size_t mappedSize(size_t bytes)
{
    return (bytes + LargeBlock::hugePage - 1) / LargeBlock::hugePage * LargeBlock::hugePage;
}

#if defined(__linux__)
// A mapping of `size` bytes (a whole number of huge pages) that starts on a huge page: one
// huge page more is asked for, and what lies before and after the aligned part is given back.
void* mapAligned(size_t size)
{
    const size_t asked = size + LargeBlock::hugePage;
    void* mapped = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargeBlock::hugePage - 1) & ~std::uintptr_t(LargeBlock::hugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + asked > end)
        munmap(reinterpret_cast<void*>(end), start + asked - end);
    auto* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    // Only a hint: without huge pages the block works the same, with more faults.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}
#endif

} // namespace

void* LargeBlock::allocate(size_t bytes)
{
#if defined(__linux__)
    if (bytes >= mappedFrom)
        return mapAligned(mappedSize(bytes));
#endif
    return ::operator new(bytes);
}

void LargeBlock::release(void* data, size_t bytes) noexcept
{
    if (!data)
        return;
#if defined(__linux__)
    if (bytes >= mappedFrom) {
        munmap(data, mappedSize(bytes));
        return;
    }
#endif
    // The unsized form: sized deallocation is not on by default with every compiler.
    ::operator delete(data);
}

void LargeBlock::adviseHugePages(void* data, size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + hugePage - 1) & ~std::uintptr_t(hugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t(hugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

LargeBlock::LargeBlock(size_t bytes)
    : data_(allocate(bytes))
    , size_(bytes)
{
}

LargeBlock::~LargeBlock()
{
    release(data_, size_);
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        release(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

} // namespace vesmor
