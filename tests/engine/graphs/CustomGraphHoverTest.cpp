// What a custom graph shows around its data: the period under the pointer, the card over it,
// and the texts of its header, its row in the list and its totals table.

#include "graphs/CustomGraphHover.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphTexts.h"

#include "support/FixedClock.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

using Cell = CustomGraphData::Cell;

// Moments outside the periods go to the nearest end: June 2023 gives January 2024 and June 2025
// gives March 2024. Without periods there is no date to give.
TEST(CustomGraphHover, SnapsToTheNearestPeriodAndTheEarlierOnATie)
{
    const QList<QDate> periods = {QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2024, 3, 1)};
    const QDateTime february = QDate(2024, 2, 1).startOfDay();
    const QDateTime march = QDate(2024, 3, 1).startOfDay();
    // February 2024 has 29 days, so the tie falls in the middle of a day. Taking half of the
    // measured seconds hits it exactly, and one second more tips the choice to March.
    const QDateTime halfway = february.addSecs(february.secsTo(march) / 2);
    struct Case {
        QDateTime moment;
        QDate expected;
    };
    const QList<Case> cases = {
        {halfway, QDate(2024, 2, 1)},
        {halfway.addSecs(1), QDate(2024, 3, 1)},
        {QDate(2023, 6, 1).startOfDay(), QDate(2024, 1, 1)},
        {QDate(2025, 6, 1).startOfDay(), QDate(2024, 3, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomGraphs::snap(periods, c.moment), c.expected) << c.moment.toString().toStdString();
    EXPECT_FALSE(CustomGraphs::snap({}, february).has_value());
}

// The cells come out of order and with three series in March. The result must still be sorted and
// name March once, as snapping looks for the nearest of these dates.
TEST(CustomGraphHover, PeriodDatesAreDistinctAndAscending)
{
    const QList<Cell> cells = {{QDate(2024, 3, 1), "A", 1}, {QDate(2024, 3, 1), "B", 2},
        {QDate(2024, 1, 1), "A", 1}, {QDate(2024, 3, 1), "C", 2}};
    EXPECT_EQ(CustomGraphs::periodDates(cells), QList<QDate>({QDate(2024, 1, 1), QDate(2024, 3, 1)}));
}

TEST(CustomGraphHover, TheCardListsTheLargestEightAndTotalsThemAll)
{
    const QDate march(2024, 3, 1);
    // A cell of another month with an amount above the rest: it would lead the card if the period
    // were not checked.
    QList<Cell> cells = {{QDate(2024, 2, 1), "Z", 99999}};
    // Odd numbers are negative, so the order S9, S8 down to S2 holds only if sizes are compared
    // without their signs.
    for (int i = 1; i <= 9; ++i)
        cells.append({march, QStringLiteral("S%1").arg(i), (i % 2 ? -100 : 100) * i});
    cells.append({march, "Zero", 0});
    const CustomGraphs::HoverCard card = CustomGraphs::hoverCard(cells, march, false, false);
    ASSERT_EQ(card.rows.size(), 8);
    EXPECT_EQ(card.rows.first().series, "S9");
    EXPECT_EQ(card.rows.last().series, "S2");
    // The sum is -500 and includes S1, which is the ninth row and not listed. Adding up the eight
    // visible rows would give -400.
    EXPECT_EQ(card.total, -100 + 200 - 300 + 400 - 500 + 600 - 700 + 800 - 900);
}

// A zero amount makes no row, so Food with 500 beside Travel with 0 is a single row and gets no
// total. Income and expenses together do get one, 800, unless the last argument says that the two
// stand against each other.
TEST(CustomGraphHover, TheCardShowsATotalOnlyForTwoRowsOrMoreAndNeverForIncomeAgainstExpenses)
{
    const QDate march(2024, 3, 1);
    const QList<Cell> one = {{march, "Food", 500}, {march, "Travel", 0}};
    EXPECT_FALSE(CustomGraphs::hoverCard(one, march, false, false).total.has_value());
    EXPECT_EQ(CustomGraphs::hoverCard(one, march, false, false).rows.size(), 1);
    const QList<Cell> two = {{march, "Income", 500}, {march, "Expenses", 300}};
    EXPECT_EQ(CustomGraphs::hoverCard(two, march, false, false).total, 800);
    EXPECT_FALSE(CustomGraphs::hoverCard(two, march, false, true).total.has_value());
}

TEST(CustomGraphHover, PeriodLabelsNameTheYearOrTheMonth)
{
    EXPECT_EQ(CustomGraphs::periodLabel(QDate(2024, 1, 1), true), "2024");
    // The short month name comes from the default locale, so it is set to make "Mar" certain on
    // any machine. It remains set for the tests that run later in the same process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CustomGraphs::periodLabel(QDate(2024, 3, 1), false), "Mar 2024");
    // A card without cells still carries its caption.
    EXPECT_EQ(CustomGraphs::hoverCard({}, QDate(2024, 3, 1), false, false).caption, "Mar 2024");
}

// A missing account list reads "all accounts" and an empty one "0 accounts". The other filters
// appear once they hold a value, in the order categories, tags, payees, and the noun stays plural
// even for one.
TEST(CustomGraphTexts, TheSubtitleCountsTheFiltersInThePlural)
{
    // The range is relative to today, so the clock is held still while its text is compared.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    ReportConfig config = CustomGraph::create().config;
    const QString range = config.rangeText();
    EXPECT_EQ(CustomGraphs::subtitle(config), range + " \u00b7 all accounts");
    config.accountIDs = QList<qint64> {};
    config.categories = {"Food"};
    config.tags = {"Trip", "Work"};
    EXPECT_EQ(CustomGraphs::subtitle(config), range + " \u00b7 0 accounts \u00b7 1 categories \u00b7 2 tags");
    config.accountIDs = QList<qint64> {1, 2, 3};
    config.payees = {"Market"};
    EXPECT_TRUE(CustomGraphs::subtitle(config).endsWith(
        " \u00b7 3 accounts \u00b7 1 categories \u00b7 2 tags \u00b7 1 payees"));
}

// Measures are compared with their case, so "Income" is unknown and takes the label Expenses. The
// builder gives an unknown measure the same name when there is no breakdown.
TEST(CustomGraphTexts, TheRowTextNamesTheMeasureAndTheDates)
{
    CustomGraph graph = CustomGraph::create();
    graph.config.setDateOption(DateOption::all);
    const QList<std::pair<QString, QString>> cases = {{"expenses", "Expenses"}, {"income", "Income"},
        {"net", "Net"}, {"both", "Income and Expenses"}, {"Income", "Expenses"}};
    for (const auto& [measure, label] : cases) {
        graph.measure = measure;
        EXPECT_EQ(CustomGraphs::rowText(graph), label + " \u00b7 All dates") << measure.toStdString();
    }
}

// Averages are cut toward zero on both sides: -1000 over 3 is -333, where rounding down would give
// -334. Zero periods return the whole amount instead of dividing by zero.
TEST(CustomGraphTexts, AveragesTruncateAndSharesRoundToWholePercents)
{
    EXPECT_EQ(CustomGraphs::perPeriod(1000, 3), 333);
    EXPECT_EQ(CustomGraphs::perPeriod(-1000, 3), -333);
    EXPECT_EQ(CustomGraphs::perPeriod(1000, 1), 1000);
    EXPECT_EQ(CustomGraphs::perPeriod(1000, 0), 1000);

    EXPECT_EQ(CustomGraphs::shareText(100, 300, false), "33%");
    // A share may be negative or above one hundred, as when refunds shrink the total below a
    // single series. A total of zero has no share, and the last argument suppresses the text even
    // where 33% could be computed.
    EXPECT_EQ(CustomGraphs::shareText(-500, 100, false), "-500%");
    EXPECT_EQ(CustomGraphs::shareText(100, 0, false), "");
    EXPECT_EQ(CustomGraphs::shareText(100, 300, true), "");

    CustomGraph graph = CustomGraph::create();
    EXPECT_EQ(CustomGraphs::perPeriodHeading(graph), "Per month");
    graph.period = "year";
    EXPECT_EQ(CustomGraphs::perPeriodHeading(graph), "Per year");
}

} // namespace
