/*
 * Checks how a category name is turned into a pill color: its top level is hashed to a number, and
 * the remainder by the palette's size picks the entry. The same name therefore keeps its color,
 * and subcategories share their parent's.
 */
#include "themes/CategoryPillColor.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

TEST(CategoryPillColorTest, FoldKeepsTheLow31Bits)
{
    // Each step multiplies by 31 and adds the next code point: (97 × 31 + 98) × 31 + 99 = 96354.
    EXPECT_EQ(CategoryPillColor::fold("abc"), 96354u);
    EXPECT_EQ(CategoryPillColor::fold(""), 0u);
    EXPECT_EQ(CategoryPillColor::fold(":"), 58u);
    EXPECT_LT(CategoryPillColor::fold("Transfer"), 1u << 31);
    // Over code points: one letter beyond the basic plane counts once, not as two halves.
    EXPECT_EQ(CategoryPillColor::fold(QString::fromUcs4(U"\U0001D11E")), 0x1D11Eu);
    EXPECT_EQ(CategoryPillColor::fold(QString::fromUtf8("\u00C9")), 0xC9u);
}

TEST(CategoryPillColorTest, TopLevelCategoryChoosesThePosition)
{
    struct Case {
        const char* key;
        int position;
    };
    // A leading colon is skipped, so ":Food" counts as "Food". ":" has no part to use and is
    // hashed whole: 58 % 12 = 10.
    const Case cases[] = {
        {"Food", 2},
        {"Food:Groceries", 2},
        {"Food:Dining:Lunch", 2},
        {":Food", 2},
        {"Transfer", 11},
        {":", 10},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryPillColor::index(c.key, 12), c.position) << c.key;
}

TEST(CategoryPillColorTest, ColorFollowsTheThemePalette)
{
    EXPECT_EQ(CategoryPillColor::of("Food:Dining", Theme::navy()), Theme::navy().palette->at(2));
    EXPECT_EQ(CategoryPillColor::of("Food", Theme::ember()), Theme::ember().palette->at(2));
    Theme single = Theme::standard();
    single.palette = QList<ThemeColor> {{0.1, 0.2, 0.3}};
    EXPECT_EQ(CategoryPillColor::of("Transfer", single), (ThemeColor {0.1, 0.2, 0.3}));
}

} // namespace
