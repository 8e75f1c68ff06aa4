// Large blocks hold every byte they were asked for, however they were obtained.

#include "core/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using namespace vesmor;

namespace {

TEST(LargeBlock, EveryByteAskedForIsThereOnEitherSideOfTheMappedSize)
{
    // The sizes lie just below and at mappedFrom, and just above and at a multiple of hugePage, so
    // rounding errors at either border would show.
    for (const size_t bytes : {size_t(1), LargeBlock::mappedFrom - 1, LargeBlock::mappedFrom,
             LargeBlock::hugePage + 1, 3 * LargeBlock::hugePage}) {
        LargeBlock block(bytes);
        ASSERT_NE(block.data(), nullptr);
        EXPECT_EQ(block.size(), bytes);
        auto* data = static_cast<unsigned char*>(block.data());
        std::memset(data, 0xab, bytes);
        EXPECT_EQ(data[0], 0xab);
        // The last byte is the one lost if a size were rounded down.
        EXPECT_EQ(data[bytes - 1], 0xab);

        // A moved block is owned once: the moved-from one lets nothing go.
        LargeBlock moved(std::move(block));
        EXPECT_EQ(moved.data(), data);
        EXPECT_EQ(block.data(), nullptr);
        LargeBlock assigned(16);
        // The target already owns 16 bytes, so this assignment replaces a live block.
        assigned = std::move(moved);
        EXPECT_EQ(assigned.data(), data);
        EXPECT_EQ(assigned.size(), bytes);
    }
}

TEST(LargeBlock, ContainersGrowThroughTheAllocator)
{
    std::vector<int, LargeAllocator<int>> numbers;
    for (int i = 0; i < 3'000'000; ++i)
        numbers.push_back(i);
    std::vector<int, LargeAllocator<int>> copy(numbers);
    // Emptying the source first shows that the copy has storage of its own.
    numbers.clear();
    numbers.shrink_to_fit();
    // The sum is 4,499,998,500,000, too large for an int, hence the qint64 start value.
    EXPECT_EQ(std::accumulate(copy.begin(), copy.end(), qint64(0)), qint64(2'999'999) * 3'000'000 / 2);
    EXPECT_EQ(copy.back(), 2'999'999);
}

} // namespace
