/*
 * Checks which dates a schedule rule produces, then the defaults, ordinals, date parsing and raw
 * names that go with rules. Small helpers build a rule, change a copy of it and turn its dates
 * into text. A table of such rules runs through one parameterised test, while later tests call
 * occurrences directly for the until day, the cap on periods and out-of-range numbers. Fields the
 * helpers leave alone keep their defaults, so many expected dates rest on those.
 */
#include "schedule/ScheduleRule.h"

#include "support/FixedClock.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesmor;

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd");
}

// Order and repeated dates are kept, which the case with two equal February dates needs.
QStringList days(const QList<QDate>& dates)
{
    QStringList texts;
    for (const QDate& date : dates)
        texts << date.toString(u"yyyy-MM-dd");
    return texts;
}

// Sets only the frequency and start; the rest stays at interval 1, days 1 and 15, weekday 2 and no
// end.
ScheduleRule rule(ScheduleFrequency frequency, const char* start)
{
    ScheduleRule rule;
    rule.frequency = frequency;
    rule.start = day(start);
    return rule;
}

struct WalkCase {
    const char* name;
    ScheduleRule rule;
    int limit;
    QStringList expected;
};

// Takes the rule by value, so change works on a copy and the result can be written inline in the
// table.
ScheduleRule with(ScheduleRule rule, auto change)
{
    change(rule);
    return rule;
}

class OccurrenceWalk : public ::testing::TestWithParam<WalkCase> { };

TEST_P(OccurrenceWalk, GivesTheDatesOfTheRule)
{
    EXPECT_EQ(days(GetParam().rule.occurrences(GetParam().limit)), GetParam().expected);
}

// Monthly days are clamped afresh from the wanted day: 31 gives 28 February and then 31 March, not
// 28 March. A yearly rule from 29 February likewise returns to the 29th in 2028. Estimated taxes
// fall on the 15th and move to Monday from a weekend: 15 June 2024 is a Saturday, so the date is
// the 17th. The start is compared with the moved date, which is why a start on 16 June still gets
// it.
INSTANTIATE_TEST_SUITE_P(Frequencies, OccurrenceWalk,
    ::testing::Values(
        WalkCase {"MonthlyPassesOverTheDayBeforeTheStart",
            with(rule(ScheduleFrequency::monthly, "2025-01-20"), [](auto& r) { r.dayOfMonth = 5; }), 2,
            {"2025-02-05", "2025-03-05"}},
        WalkCase {"MonthlyEveryTwoMonthsCountsFromTheStartMonth",
            with(rule(ScheduleFrequency::monthly, "2025-01-20"),
                [](auto& r) {
                    r.dayOfMonth = 5;
                    // Counts from January even though 5 January is before the start and drops out,
                    // so the first date is in March and not February.
                    r.interval = 2;
                }),
            2, {"2025-03-05", "2025-05-05"}},
        WalkCase {"MonthEndClampsWithoutDrift",
            with(rule(ScheduleFrequency::monthly, "2025-01-31"), [](auto& r) { r.dayOfMonth = 31; }), 4,
            {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30"}},
        WalkCase {"DayZeroIsTheLastDay",
            with(rule(ScheduleFrequency::monthly, "2025-01-31"), [](auto& r) { r.dayOfMonth = 0; }), 4,
            {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30"}},
        WalkCase {"WeeklyStartsOnTheFirstMatchingWeekday",
            with(rule(ScheduleFrequency::weekly, "2025-03-01"), [](auto& r) { r.weekday = 2; }), 2,
            {"2025-03-03", "2025-03-10"}},
        WalkCase {"WeeklyEveryTwoWeeks",
            with(rule(ScheduleFrequency::weekly, "2025-03-01"),
                [](auto& r) {
                    // Weekdays count from Sunday as 1, so 2 is Monday; the first one on or after
                    // Saturday 1 March is the 3rd.
                    r.weekday = 2;
                    r.interval = 2;
                }),
            2, {"2025-03-03", "2025-03-17"}},
        WalkCase {"EveryTwoWeeksIgnoresTheIntervalAndKeepsAMatchingStart",
            with(rule(ScheduleFrequency::everyTwoWeeks, "2025-03-03"),
                [](auto& r) {
                    r.weekday = 2;
                    // Has no effect here: the step stays 14 days, where five weeks would lead to 7
                    // April.
                    r.interval = 5;
                }),
            3, {"2025-03-03", "2025-03-17", "2025-03-31"}},
        WalkCase {"EveryFourWeeks",
            with(rule(ScheduleFrequency::everyFourWeeks, "2025-03-01"),
                [](auto& r) {
                    r.weekday = 6;
                    r.interval = 3;
                }),
            2, {"2025-03-07", "2025-04-04"}},
        WalkCase {"DailyWithInterval",
            with(rule(ScheduleFrequency::daily, "2024-02-27"), [](auto& r) { r.interval = 2; }), 3,
            {"2024-02-27", "2024-02-29", "2024-03-02"}},
        WalkCase {"YearlyFromLeapDayUsesTheEndOfFebruary", rule(ScheduleFrequency::yearly, "2024-02-29"), 5,
            {"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
        WalkCase {"TwiceAMonthSortsItsDays",
            with(rule(ScheduleFrequency::twiceMonth, "2025-01-10"),
                [](auto& r) {
                    // The later day is given first, yet 6 February comes before 20 February. 6
                    // January is before the start and drops out, leaving one date in January.
                    r.dayOfMonth = 20;
                    r.secondDay = 6;
                }),
            3, {"2025-01-20", "2025-02-06", "2025-02-20"}},
        WalkCase {"TwiceAMonthKeepsBothDaysThatFallTogether",
            with(rule(ScheduleFrequency::twiceMonth, "2025-02-01"),
                [](auto& r) {
                    // Both days clamp to 28 February and both are kept, so a month gives two
                    // occurrences even when they coincide.
                    r.dayOfMonth = 30;
                    r.secondDay = 31;
                }),
            4, {"2025-02-28", "2025-02-28", "2025-03-30", "2025-03-31"}},
        WalkCase {"QuarterlyIgnoresTheInterval",
            with(rule(ScheduleFrequency::quarterly, "2025-01-01"),
                [](auto& r) {
                    r.dayOfMonth = 31;
                    // Has no effect; the dates stay three months apart.
                    r.interval = 4;
                }),
            3, {"2025-01-31", "2025-04-30", "2025-07-31"}},
        WalkCase {"TwiceAYear",
            with(rule(ScheduleFrequency::twiceYear, "2025-03-01"), [](auto& r) { r.dayOfMonth = 1; }), 3,
            {"2025-03-01", "2025-09-01", "2026-03-01"}},
        WalkCase {"EstimatedTaxesMovePastWeekends", rule(ScheduleFrequency::estimatedTaxes, "2024-01-01"), 7,
            {"2024-01-15", "2024-04-15", "2024-06-17", "2024-09-16", "2025-01-15", "2025-04-15", "2025-06-16"}},
        WalkCase {"EstimatedTaxesFromAStartAfterTheDueDay", rule(ScheduleFrequency::estimatedTaxes, "2024-06-16"),
            1, {"2024-06-17"}},
        WalkCase {"EndAfterACount",
            with(rule(ScheduleFrequency::monthly, "2025-01-01"),
                [](auto& r) {
                    r.end = ScheduleEnd::count;
                    r.endCount = 3;
                }),
            100, {"2025-01-01", "2025-02-01", "2025-03-01"}},
        WalkCase {"EndAfterNone",
            with(rule(ScheduleFrequency::monthly, "2025-01-01"),
                [](auto& r) {
                    r.end = ScheduleEnd::count;
                    r.endCount = 0;
                }),
            100, {}},
        WalkCase {"EndOnAnOccurrenceDayIncludesIt",
            with(rule(ScheduleFrequency::monthly, "2025-01-01"),
                [](auto& r) {
                    r.end = ScheduleEnd::date;
                    r.endDate = day("2025-03-01");
                }),
            100, {"2025-01-01", "2025-02-01", "2025-03-01"}},
        WalkCase {"EndBeforeTheStartGivesNothing",
            with(rule(ScheduleFrequency::monthly, "2025-01-02"),
                [](auto& r) {
                    r.end = ScheduleEnd::date;
                    // With the default day 1, the first candidate from 2 January on is 1 February,
                    // already past this end.
                    r.endDate = day("2025-01-01");
                }),
            100, {}},
        WalkCase {"ZeroLimit", rule(ScheduleFrequency::monthly, "2025-01-01"), 0, {}},
        WalkCase {"NegativeLimit", rule(ScheduleFrequency::monthly, "2025-01-01"), -3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OccurrenceWalkUntil, IncludesTheUntilDayAndNothingAfterIt)
{
    const ScheduleRule monthly = rule(ScheduleFrequency::monthly, "2025-01-01");
    // The until day is a bound of the call, apart from the rule's own end, which is never here.
    EXPECT_EQ(days(monthly.occurrences(10, day("2025-03-01"))),
        (QStringList {"2025-01-01", "2025-02-01", "2025-03-01"}));
    EXPECT_EQ(days(monthly.occurrences(10, day("2025-02-28"))), (QStringList {"2025-01-01", "2025-02-01"}));
}

TEST(OccurrenceWalkLimits, StopsAfterSixThousandPeriods)
{
    EXPECT_EQ(rule(ScheduleFrequency::daily, "2000-01-01").occurrences(100000).size(), 6000);
    // Each month gives two dates, so the cap is on periods and not on dates. Starting on the 1st
    // with days 1 and 15 loses nothing in the first month.
    EXPECT_EQ(rule(ScheduleFrequency::twiceMonth, "2000-01-01").occurrences(100000).size(), 12000);
}

// Numbers a damaged or foreign file may hold: the walk must end and give real days.
TEST(OccurrenceWalkLimits, OutOfRangeNumbersNeverCrashOrLoop)
{
    constexpr int big = std::numeric_limits<int>::max();
    constexpr int small = std::numeric_limits<int>::min();
    for (const ScheduleFrequency frequency : ScheduleFrequencies::all()) {
        // The same number goes into all four fields at once. The extremes could overflow an int in
        // unchecked arithmetic, and an interval of 0, taken as it stands, would never move
        // forward.
        for (const int number : {-5, 0, 9, 40, 400, big, small}) {
            ScheduleRule odd = rule(frequency, "2025-01-01");
            odd.weekday = number;
            odd.dayOfMonth = number;
            odd.secondDay = number;
            odd.interval = number;
            const QList<QDate> dates = odd.occurrences(50);
            for (const QDate& date : dates) {
                EXPECT_TRUE(date.isValid());
                EXPECT_GE(date, odd.start);
            }
            EXPECT_LE(dates.size(), 50);
        }
    }
    ScheduleRule negativeEnd = rule(ScheduleFrequency::monthly, "2025-01-01");
    negativeEnd.end = ScheduleEnd::count;
    // A negative count gives no dates, as zero does.
    negativeEnd.endCount = -4;
    EXPECT_TRUE(negativeEnd.occurrences(10).isEmpty());
}

TEST(OccurrenceWalkLimits, WeekdayOutOfRangeStillNamesADayOfTheWeek)
{
    ScheduleRule weekly = rule(ScheduleFrequency::weekly, "2025-03-01"); // a Saturday
    weekly.weekday = 9; // as 2, a Monday
    EXPECT_EQ(days(weekly.occurrences(1)), QStringList {"2025-03-03"});
    weekly.weekday = 40; // a day beyond every month is read as the last one
    // The same rule now takes its dates from dayOfMonth: 40 becomes 31 in March and 30 in April.
    weekly.frequency = ScheduleFrequency::monthly;
    weekly.dayOfMonth = 40;
    EXPECT_EQ(days(weekly.occurrences(2)), (QStringList {"2025-03-31", "2025-04-30"}));
}

TEST(ScheduleRuleDefaults, StartTodayAndEndAYearLater)
{
    // Must exist before the rule is made, as the default start is the clock's day. The leap day
    // also tests the default end: 2025 has no 29 February, so it becomes the 28th.
    test::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(15, 30)));
    const ScheduleRule fresh;
    EXPECT_EQ(fresh.frequency, ScheduleFrequency::monthly);
    EXPECT_EQ(fresh.interval, 1);
    EXPECT_EQ(fresh.dayOfMonth, 1);
    EXPECT_EQ(fresh.secondDay, 15);
    EXPECT_EQ(fresh.weekday, 2);
    EXPECT_EQ(fresh.start, QDate(2024, 2, 29));
    EXPECT_EQ(fresh.end, ScheduleEnd::never);
    EXPECT_EQ(fresh.endCount, 12);
    EXPECT_EQ(fresh.endDate, QDate(2025, 2, 28));
}

TEST(ScheduleFormat, Ordinals)
{
    // 11, 12, 13 and 111 take "th" in spite of their last digit, while 101 takes "st". 0 reads as
    // "last", matching day 0 in a rule, the last day of the month.
    const QList<std::pair<int, QString>> cases {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"},
        {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {31, "31st"}, {0, "last"},
        {101, "101st"}, {111, "111th"}, {-1, "-1th"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(ScheduleFormat::ordinal(n), text) << n;
}

TEST(ScheduleFormat, ReadsOnlyRealDays)
{
    EXPECT_EQ(ScheduleFormat::iso("2024-02-29"), QDate(2024, 2, 29));
    // 2023 is not a leap year; the text is refused rather than moved to 1 March.
    EXPECT_FALSE(ScheduleFormat::iso("2023-02-29"));
    EXPECT_FALSE(ScheduleFormat::iso(""));
    EXPECT_FALSE(ScheduleFormat::iso("yesterday"));
}

TEST(ScheduleRawValues, MatchExactly)
{
    EXPECT_EQ(ScheduleFrequencies::fromRaw("Every two weeks"), ScheduleFrequency::everyTwoWeeks);
    EXPECT_EQ(ScheduleFrequencies::fromRaw("To pay estimated taxes"), ScheduleFrequency::estimatedTaxes);
    // The enumerator's spelling is not accepted as a raw name.
    EXPECT_FALSE(ScheduleFrequencies::fromRaw("monthly"));
    EXPECT_FALSE(ScheduleEnds::fromRaw("Never"));
    EXPECT_EQ(ScheduleEnds::fromRaw("count"), ScheduleEnd::count);
    // The round trip fails if two frequencies share a raw name or fromRaw does not know one of
    // them.
    for (const ScheduleFrequency frequency : ScheduleFrequencies::all())
        EXPECT_EQ(ScheduleFrequencies::fromRaw(ScheduleFrequencies::rawValue(frequency)), frequency);
}

TEST(ScheduleRawValues, MenuLeavesOutDaily)
{
    QList<ScheduleFrequency> offered;
    for (const auto& group : ScheduleFrequencies::menuGroups())
        offered += group;
    EXPECT_FALSE(offered.contains(ScheduleFrequency::daily));
    // With daily absent, this count fails when a frequency is added to all() but not to a menu
    // group.
    EXPECT_EQ(offered.size(), ScheduleFrequencies::all().size() - 1);
}

} // namespace
