/*
 * Checks the text of money figures on graphs by comparing whole labels. The compact and tick
 * functions take currency units while dollars takes cents; the first two shorten by thousands and
 * millions, and tick keeps more decimals where the value needs them.
 */
#include "graphs/GraphFormat.h"

#include "prefs/AppSettings.h"

#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

TEST(GraphFormat, CompactLabelsAndFullAmounts)
{
    test::ScratchSettings settings;
    // The K or M step is picked from the size before rounding, so 999999 stays in thousands and
    // reads $1000K, and -999.6 reads -$1000 with no suffix.
    const std::pair<double, const char*> cases[] = {
        {1500000, "$1.5M"},
        {1000000, "$1.0M"},
        {2500000000.0, "$2500.0M"},
        {-2345, "-$2K"},
        {1000, "$1K"},
        {999.4, "$999"},
        {250, "$250"},
        {999999, "$1000K"},
        {-999.6, "-$1000"},
        {0, "$0"},
        {-0.0, "$0"},
        // Halves round to the even neighbour, as C's printf rounds them.
        {2500, "$2K"},
        {3500, "$4K"},
        {-2500, "-$2K"},
        {1250000, "$1.2M"},
        {1750000, "$1.8M"},
        {2.5, "$2"},
        {0.5, "$0"},
    };
    for (const auto& [units, label] : cases)
        EXPECT_EQ(GraphFormat::compact(units), QString::fromUtf8(label)) << units;
    EXPECT_EQ(GraphFormat::dollars(123456), "$1,234.56");
    EXPECT_EQ(GraphFormat::dollars(-123456), "-$1,234.56");
    EXPECT_EQ(GraphFormat::dollars(0), "$0.00");
    // The currency is looked up at formatting time, so the change shows at once; the code is set
    // off by a space and the minus stays in front.
    AppSettings::setValue(QStringLiteral("currencyCode"), QStringLiteral("CHF"));
    EXPECT_EQ(GraphFormat::compact(-2000), "-CHF 2K");
}

// Axis ticks keep the places that tell them apart and drop those that add nothing.
TEST(GraphFormat, TickLabelsReadAsTheirOwnValues)
{
    test::ScratchSettings settings;
    // 1250 keeps both decimals as $1.25K, but whole thousands drop theirs while whole millions
    // still show one.
    const std::pair<double, const char*> cases[] = {
        {1500, "$1.5K"},
        {1000, "$1K"},
        {2000, "$2K"},
        {-1500, "-$1.5K"},
        {1250, "$1.25K"},
        {12500, "$12.5K"},
        {500, "$500"},
        {0, "$0"},
        {2500000, "$2.5M"},
        {1000000, "$1.0M"},
        {1250000, "$1.25M"},
        {0.5, "$0.5"},
    };
    for (const auto& [units, label] : cases)
        EXPECT_EQ(GraphFormat::tick(units), QString::fromUtf8(label)) << units;
}

} // namespace
