#include "themes/ThemeEditor.h"
#include "themes/ReportPalette.h"

#include <gtest/gtest.h>

using namespace vesmor;
using namespace vesmor::ThemeEditor;

TEST(ThemeEditor, StrengthReadoutDropsTheFraction)
{
    const struct {
        double value;
        const char* readout;
    } table[] = {
        {0.3, "30%"},
        {0.15, "15%"},
        {0.29, "28%"}, // 0.29 × 100 is just below 29 in binary
        {0.57, "56%"},
        {0.1, "10%"},
        {0.8, "80%"},
        {0.01, "1%"},
        {0.0, "0%"},
        {0.999, "99%"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(strengthReadout(row.value), row.readout);
    }
}

TEST(ThemeEditor, OptionalColorRows)
{
    ASSERT_EQ(colorRows().size(), 9);
    EXPECT_EQ(offAccessibleLabel(colorRow(ColorRole::accent)),
        "Standard color for Accent (focus outlines, highlights)");
    EXPECT_EQ(offAccessibleLabel(colorRow(ColorRole::surfaceTint)), "None for Tint color");

    Theme theme = Theme::standard();
    // Turning "None" off for the banner stores its fixed colour; "Standard" for the sidebar too.
    const ColorRow& header = colorRow(ColorRole::headerColor);
    ASSERT_TRUE(header.fixedFallback.has_value());
    setOff(theme, ColorRole::headerColor, false, *header.fixedFallback);
    EXPECT_EQ(theme.headerColor, ThemeColor({0.12, 0.21, 0.46}));
    const ColorRow& sidebar = colorRow(ColorRole::sidebarColor);
    setOff(theme, ColorRole::sidebarColor, false, *sidebar.fixedFallback);
    EXPECT_EQ(theme.sidebarColor, ThemeColor({0.13, 0.14, 0.34}));

    // Rows without a fixed colour store the desktop's colour the widget hands in.
    EXPECT_FALSE(colorRow(ColorRole::selection).fixedFallback.has_value());
    EXPECT_EQ(colorRow(ColorRole::selection).platformFallback, PlatformColor::orange);
    setOff(theme, ColorRole::accent, false, ThemeColor {0.0, 0.48, 1.0});
    EXPECT_EQ(theme.accent, ThemeColor({0.0, 0.48, 1.0}));

    // Turning the check box back on clears the field.
    setOff(theme, ColorRole::accent, true, ThemeColor {});
    EXPECT_EQ(theme.accent, std::nullopt);
    EXPECT_EQ(colorField(theme, ColorRole::headerColor), ThemeColor({0.12, 0.21, 0.46}));
}

TEST(ThemeEditor, TheTintStrengthShowsOnlyWithATint)
{
    Theme theme = Theme::standard();
    EXPECT_TRUE(showsStrength(theme, Strength::selection));
    EXPECT_FALSE(showsStrength(theme, Strength::surfaceTint));
    setOff(theme, ColorRole::surfaceTint, false, ThemeColor {0.6, 0.3, 0.8});
    EXPECT_TRUE(showsStrength(theme, Strength::surfaceTint));
    strengthField(theme, Strength::surfaceTint) = 0.12;
    // Clearing the tint keeps its strength for later.
    setOff(theme, ColorRole::surfaceTint, true, ThemeColor {});
    EXPECT_FALSE(showsStrength(theme, Strength::surfaceTint));
    EXPECT_EQ(theme.surfaceTintStrength, 0.12);
}

TEST(ThemeEditor, ChartPalette)
{
    Theme theme = Theme::standard();
    EXPECT_TRUE(usesStandardChartColors(theme));

    setUsesStandardChartColors(theme, false);
    ASSERT_TRUE(theme.palette.has_value());
    EXPECT_EQ(*theme.palette, ReportPalette::defaultColors());
    EXPECT_EQ(chartColorLabel(0), "Chart color 1");
    EXPECT_EQ(chartColorLabel(11), "Chart color 12");

    setChartColor(theme, 3, ThemeColor {1, 1, 0});
    EXPECT_EQ(theme.palette->at(3), ThemeColor({1, 1, 0}));
    // The grid neither adds nor removes entries.
    setChartColor(theme, 12, ThemeColor {1, 1, 0});
    setChartColor(theme, -1, ThemeColor {1, 1, 0});
    EXPECT_EQ(theme.palette->size(), 12);

    // On clears the palette; off again starts from the standard colours, not the edits.
    setUsesStandardChartColors(theme, true);
    EXPECT_FALSE(theme.palette.has_value());
    setUsesStandardChartColors(theme, false);
    EXPECT_EQ(*theme.palette, ReportPalette::defaultColors());

    // An empty palette of its own is not the standard one, though it draws with it.
    theme.palette = QList<ThemeColor> {};
    EXPECT_FALSE(usesStandardChartColors(theme));
    setChartColor(theme, 0, ThemeColor {1, 1, 0});
    EXPECT_TRUE(theme.palette->isEmpty());
}
