/*
 * Checks the week numbers behind the calendar, the range of weeks it keeps loaded, and its stored
 * filter. weekID turns a day into a number and weekStart turns the number back into a Sunday; the
 * window tests compare in those numbers, so they lean on the numbering tests. Most windows are
 * filled by setup and then moved, which may scroll, rebuild or lengthen the range.
 */
#include "schedule/CalendarWeeks.h"
#include "prefs/AppSettings.h"
#include "schedule/CalendarSettings.h"

#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;
using namespace vesmor::CalendarWeeks;

namespace {

TEST(CalendarWeeks, NumberingFromTheFirstSundayOf2000)
{
    // Week 0 runs from Sunday 2 January to Saturday 8 January 2000. Earlier days must round down:
    // 1 January is one day back and belongs to week -1, where plain integer division would give 0.
    // 15 May 2024 is 8900 days on, and 8900 / 7 is 1271 with 3 left over.
    const struct {
        QDate day;
        int week;
    } cases[] = {
        {QDate(2000, 1, 2), 0},
        {QDate(2000, 1, 8), 0},
        {QDate(2000, 1, 9), 1},
        {QDate(2000, 1, 1), -1},
        {QDate(1999, 12, 26), -1},
        {QDate(1999, 12, 25), -2},
        {QDate(2024, 5, 15), 1271},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weekID(c.day), c.week) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(weekStart(c.week).dayOfWeek(), Qt::Sunday);
        EXPECT_LE(weekStart(c.week), c.day);
        EXPECT_GT(weekStart(c.week).addDays(7), c.day);
    }
}

TEST(CalendarWeeks, AWeekAcrossTwoMonthsBelongsToItsWednesday)
{
    // Sunday 27 October to Saturday 2 November 2024: Wednesday is the 30th.
    EXPECT_EQ(monthOfWeek(weekID(QDate(2024, 11, 2))), QDate(2024, 10, 1));
    // Sunday 29 September to Saturday 5 October: Wednesday is 2 October.
    EXPECT_EQ(monthOfWeek(weekID(QDate(2024, 9, 29))), QDate(2024, 10, 1));
    EXPECT_EQ(firstOfMonth(QDate(2024, 2, 29)), QDate(2024, 2, 1));
}

TEST(CalendarWindow, SetupLoadsFourMonthsBackAndSixAhead)
{
    CalendarWindow window;
    EXPECT_FALSE(window.isSetUp());
    window.setup(QDate(2024, 5, 1));
    EXPECT_EQ(window.firstWeek, weekID(QDate(2024, 1, 1)));
    EXPECT_EQ(window.lastWeek, weekID(QDate(2024, 11, 1)));
    EXPECT_EQ(window.scrollWeek, weekID(QDate(2024, 5, 1)));
    EXPECT_EQ(window.month, QDate(2024, 5, 1));
}

TEST(CalendarWindow, GoingToADayScrollsInsideAndRebuildsNearTheEnds)
{
    CalendarWindow window;
    window.setup(QDate(2024, 5, 1));
    const int first = window.firstWeek;
    const int last = window.lastWeek;

    window.goTo(weekStart(first + 8 + 2)); // well inside: scroll only
    EXPECT_EQ(window.firstWeek, first);
    EXPECT_EQ(window.scrollWeek, first + 10);

    window.goTo(weekStart(first + 7)); // too near the start: rebuilt around the day
    EXPECT_EQ(window.scrollWeek, first + 7);
    // The rebuilt range counts four months back from the day itself, 18 February 2024, not from
    // the first of its month.
    EXPECT_EQ(window.firstWeek, weekID(weekStart(first + 7).addMonths(-4)));

    window.setup(QDate(2024, 5, 1));
    window.shift(1);
    // 1 June 2024 is a Saturday and the Wednesday of its week is in May, so the month must come
    // from the shift and not from monthOfWeek.
    EXPECT_EQ(window.month, QDate(2024, 6, 1));
    EXPECT_EQ(window.scrollWeek, weekID(QDate(2024, 6, 1)));
    EXPECT_EQ(window.lastWeek, last);

    // A month whose first falls late in a week keeps its own name in the header.
    window.setup(QDate(2024, 7, 1));
    window.shift(1); // 1 August 2024 is a Thursday
    EXPECT_EQ(window.month, QDate(2024, 8, 1));
    // This step would land on August again if the month had slipped back to July.
    window.shift(1);
    EXPECT_EQ(window.month, QDate(2024, 9, 1));
}

TEST(CalendarWindow, TodayUsesAMarginOfFourWeeks)
{
    CalendarWindow window;
    window.setup(QDate(2024, 5, 1));
    const int first = window.firstWeek;
    const int last = window.lastWeek;
    // Five weeks from the end is outside the margin of four, so the range is not rebuilt.
    window.goToToday(weekStart(last - 5));
    EXPECT_EQ(window.firstWeek, first);
    EXPECT_EQ(window.scrollWeek, last - 5);
    EXPECT_EQ(window.lastWeek, last + 26); // the top week came near the end

    window.goToToday(QDate(2030, 1, 15));
    EXPECT_EQ(window.scrollWeek, weekID(QDate(2030, 1, 15)));
    EXPECT_EQ(window.month, QDate(2030, 1, 1));
    // Here the four months are counted from the first of the month, unlike the rebuild in goTo.
    EXPECT_EQ(window.firstWeek, weekID(QDate(2029, 9, 1)));
}

TEST(CalendarWindow, ScrollingNearAnEndGrowsTheWindowBy26Weeks)
{
    CalendarWindow window;
    window.firstWeek = 100;
    window.lastWeek = 140;
    window.scrolledTo(109);
    EXPECT_EQ(window.firstWeek, 74);
    EXPECT_EQ(window.lastWeek, 140);
    // Being 13 weeks from the end is near enough to grow it. Week 109 was 9 from the start but 31
    // from the end, which left the end alone.
    window.scrolledTo(127);
    EXPECT_EQ(window.lastWeek, 166);

    // In a small window one week is near both ends.
    window.firstWeek = 100;
    window.lastWeek = 110;
    window.scrolledTo(105);
    EXPECT_EQ(window.firstWeek, 74);
    EXPECT_EQ(window.lastWeek, 136);
    EXPECT_EQ(window.month, monthOfWeek(105));
}

TEST(CalendarSettings, TheFilterReadsBackAndFallsBackToNoRestriction)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(CalendarSettings::showTransactions());
    EXPECT_TRUE(CalendarSettings::showBalances());
    EXPECT_TRUE(CalendarSettings::showInvestments());
    EXPECT_FALSE(CalendarSettings::isFiltered(CalendarSettings::config()));

    // Unreadable text gives the default config, yet filterJSON returns the stored text unchanged.
    AppSettings::setValue("calendarFilter", "{not json");
    EXPECT_EQ(CalendarSettings::config().type, ReportType::thisMonth);
    EXPECT_EQ(CalendarSettings::filterJSON(), "{not json");

    ReportConfig config = ReportConfig::forType(ReportType::thisMonth);
    config.tags = {"home"};
    CalendarSettings::saveConfig(config);
    EXPECT_EQ(CalendarSettings::config().tags, QStringList {"home"});
    EXPECT_TRUE(CalendarSettings::isFiltered(CalendarSettings::config()));

    const auto filtered = [](auto change) {
        ReportConfig c = ReportConfig::forType(ReportType::thisMonth);
        change(c);
        return CalendarSettings::isFiltered(c);
    };
    // An empty account list counts as a restriction; the default config, which is not filtered,
    // must therefore differ from it.
    EXPECT_TRUE(filtered([](ReportConfig& c) { c.accountIDs = QList<qint64> {}; }));
    EXPECT_TRUE(filtered([](ReportConfig& c) { c.includeHidden = true; }));
    EXPECT_TRUE(filtered([](ReportConfig& c) { c.payees = {"x"}; }));
    EXPECT_TRUE(filtered([](ReportConfig& c) { c.categories = {"x"}; }));
    // The way tags are matched restricts nothing while no tags are chosen.
    EXPECT_FALSE(filtered([](ReportConfig& c) { c.tagMatchAll = true; }));
}

} // namespace
