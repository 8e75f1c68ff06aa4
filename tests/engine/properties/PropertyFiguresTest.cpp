/*
 * Checks the arithmetic and wording behind the property value figures, without a store or
 * database. Typed text becomes cents per site, the cents are averaged, the average is compared
 * with the previous update, and the result is put into words. An empty optional means there is no
 * figure to show, which is kept apart from zero.
 */
#include "properties/PropertyFigures.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

TEST(PropertyFigures, OnlyPositiveAmountsCountAsEstimates)
{
    // Formulas are worked out first: 12 × 1.05 = 12.60, or 1260 cents. Parentheses mean a negative
    // amount. The last row would be 10^16 cents, which still fits in a qint64, so a lower limit
    // turns it away.
    const struct {
        const char* typed;
        std::optional<qint64> cents;
    } cases[] = {
        {"=12×1.05", 1260},
        {"1,234.50", 123450},
        {"450000", 45'000'000},
        {"0.01", 1},
        {"(500)", std::nullopt},
        {"-5", std::nullopt},
        {"0", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"=1/0", std::nullopt},
        {"=100000000000000*1", std::nullopt},
    };
    for (const auto& c : cases) {
        const EstimateMap entered = PropertyFigures::entered({{"Zillow", c.typed}});
        // value() returns 0 for a missing site, so contains() is asked first to tell a rejected
        // amount from a stored one.
        EXPECT_EQ(entered.contains("Zillow") ? std::optional(entered.value("Zillow")) : std::nullopt, c.cents)
            << c.typed;
    }
    // Only the offered sites are read.
    EXPECT_TRUE(PropertyFigures::entered({{"Rocket Mortgage", "100"}}).isEmpty());
}

TEST(PropertyFigures, TheAverageRoundsHalvesUp)
{
    // No estimates give no average, which also avoids dividing by zero.
    EXPECT_EQ(PropertyFigures::average({}), std::nullopt);
    EXPECT_EQ(PropertyFigures::average({{"Zillow", 10'000}, {"Redfin", 10'001}}), 10'001);
    EXPECT_EQ(PropertyFigures::average({{"Zillow", 100}, {"Redfin", 100}, {"Compass", 101}}), 100);
}

TEST(PropertyFigures, ThePreviousAverageIsTheNewestUpdateBeforeToday)
{
    // Today's own entry and later ones are skipped, so saving again on the same day still compares
    // with 2024-05-01 and its 200.
    const QList<HomeSnapshot> history {
        {"2024-04-01", 100, 1}, {"2024-05-01", 200, 2}, {"2024-05-15", 300, 1}, {"2024-06-01", 400, 1}};
    EXPECT_EQ(PropertyFigures::previousAverage(history, "2024-05-15"), 200);
    EXPECT_EQ(PropertyFigures::previousAverage(history, "2024-04-01"), std::nullopt);
    EXPECT_EQ(PropertyFigures::previousAverage({{"2024-05-15", 300, 1}}, "2024-05-15"), std::nullopt);
}

TEST(PropertyFigures, TheChangeLineShowsGainsAndLosses)
{
    // The second row is 42,500,000 - 42,650,000 = -150,000 cents, shown as 1,500.00 behind a true
    // minus sign (U+2212), not a hyphen. No change counts as a gain of 0.00, while a previous
    // value of zero gives no line at all.
    const struct {
        std::optional<qint64> average;
        std::optional<qint64> previous;
        std::optional<QString> text;
        bool loss;
    } cases[] = {
        {42'500'000, 42'500'000, "+0.00 since last update", false},
        {42'500'000, 42'650'000, "\u22121,500.00 since last update", true},
        {42'500'000, 42'000'000, "+5,000.00 since last update", false},
        {42'500'000, 0, std::nullopt, false},
        {42'500'000, std::nullopt, std::nullopt, false},
        {std::nullopt, 100, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto change = PropertyFigures::change(c.average, c.previous);
        EXPECT_EQ(change ? std::optional(change->text) : std::nullopt, c.text);
        if (change) {
            EXPECT_EQ(change->loss, c.loss) << change->text.toStdString();
        }
    }
}

TEST(PropertyFigures, TheSaveMessageNamesTheProperty)
{
    // An empty name falls back to "this property". Any other name is shown as stored, so the
    // spaces around "Main home" stay in the message.
    EXPECT_EQ(PropertyFigures::savedMessage(1, ""), "Saved 1 estimate for this property.");
    EXPECT_EQ(PropertyFigures::savedMessage(3, " Main home "), "Saved 3 estimates for  Main home .");
}

} // namespace
