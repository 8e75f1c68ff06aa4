/*
 * Ticks use round steps and reach beyond both ends of the values: -300 to 700 gives -500 to 750 by
 * 250. An empty range becomes 0 to 1.
 */
#include "graphs/AxisTicks.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

TEST(AxisTicks, RoundStepsThatCoverTheValuesAndZero)
{
    EXPECT_EQ(axisTicks(0, 1000), (QList<double> {0, 250, 500, 750, 1000}));
    EXPECT_EQ(axisTicks(120, 930), (QList<double> {0, 250, 500, 750, 1000}));
    EXPECT_EQ(axisTicks(-300, 700), (QList<double> {-500, -250, 0, 250, 500, 750}));
    EXPECT_EQ(axisTicks(0, 0), (QList<double> {0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(axisTicks(0, 1800000).last(), 2000000);
}

} // namespace
