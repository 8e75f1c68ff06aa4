/*
 * Checks the rows of the list of scheduled series and the wording of their rules, on items built
 * in memory without a database. The helpers make a series with a next date or a finished one;
 * scheduledRows then works out each next date from start, rule and done count, and puts the rows
 * in order. The description tests feed rules with odd values to describeRule and compare the
 * English text.
 */
#include "schedule/ScheduledList.h"

#include "support/FixedClock.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Sunday comes first, so a rule's weekday 1 is Sunday and 7 is Saturday. Passing the names in
// keeps the expected texts independent of the machine's language.
const QStringList english {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The day of the month follows the start date, so that occurrence 0 falls on the start itself.
ScheduledItem item(qint64 id, const QString& payee, const QDate& start, qint64 done = 0)
{
    ScheduledItem item;
    item.id = id;
    item.payee = payee;
    item.rule.start = start;
    item.rule.dayOfMonth = start.day();
    item.doneCount = done;
    return item;
}

// One occurrence allowed and one done, so there is no next date.
ScheduledItem finished(qint64 id, const QString& payee)
{
    ScheduledItem series = item(id, payee, QDate(2024, 1, 1), 1);
    series.rule.end = ScheduleEnd::count;
    series.rule.endCount = 1;
    return series;
}

QList<qint64> order(const QList<ScheduledItem>& items)
{
    QList<qint64> ids;
    for (const ScheduledRow& row : scheduledRows(items))
        ids << row.item.id;
    return ids;
}

TEST(ScheduledRows, DatedRowsFirstByDateThenFinishedByPayee)
{
    test::FixedClock clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    const QList<ScheduledItem> items {finished(1, "Banana"), item(2, "Rent", QDate(2024, 6, 1)),
        finished(3, "apple"), item(4, "Phone", QDate(2024, 5, 20)), item(5, "Water", QDate(2024, 6, 1)),
        finished(6, ""), finished(7, "APPLE")};
    // Series 4 is due on May 20, then 2 and 5 on June 1. The finished ones follow without regard
    // to case: the empty payee, apple and APPLE, which tie and stay 3 before 7, then Banana.
    EXPECT_EQ(order(items), (QList<qint64> {4, 2, 5, 6, 3, 7, 1}));
}

TEST(ScheduledRows, NextDateCountsFromTheDoneCountNotFromToday)
{
    // With two done, index 2 is next: January 10, February 10, then March 10. It becomes overdue
    // on the day after, not on the day itself.
    const QList<ScheduledRow> rows = scheduledRows({item(1, "Old", QDate(2020, 1, 10), 2)});
    EXPECT_EQ(rows[0].next, QDate(2020, 3, 10));
    EXPECT_EQ(rows[0].nextRef(), (GhostRef {1, 2, QDate(2020, 3, 10)}));
    EXPECT_TRUE(rows[0].isOverdue(QDate(2020, 3, 11)));
    EXPECT_FALSE(rows[0].isOverdue(QDate(2020, 3, 10)));
    // value(0) copies the row out, because the list is a temporary that is gone after this
    // statement.
    const ScheduledRow done = scheduledRows({finished(2, "Done")}).value(0);
    EXPECT_FALSE(done.next);
    EXPECT_FALSE(done.nextRef());
    EXPECT_FALSE(done.isOverdue(QDate(2030, 1, 1)));
}

TEST(ScheduledRows, CategoryTextShowsSplitsAndTransfersAsStored)
{
    ScheduledItem series;
    // The brackets stay in this text. An empty string and an empty list both count as no split
    // lines, while a single line is enough for "Split".
    series.category = "[Savings]";
    series.splitsJSON = "[]";
    EXPECT_EQ(scheduleCategoryText(series), "[Savings]");
    series.splitsJSON = "";
    EXPECT_EQ(scheduleCategoryText(series), "[Savings]");
    series.splitsJSON = "[{\"amount\":\"1\"}]";
    EXPECT_EQ(scheduleCategoryText(series), "Split");
}

TEST(RuleDescriptions, InWords)
{
    struct Case {
        ScheduleFrequency frequency;
        int interval;
        int day;
        int second;
        int weekday;
        QString text;
    };
    // Intervals below 2 read as 1, so 0 and -4 both give "Daily". A weekday outside 1 to 7 goes to
    // the nearer end, and day 0 stands for the last day of the month. The named rhythms, such as
    // every two weeks or quarterly, ignore the interval, which is why their cases carry values
    // like 7 and 4.
    const QList<Case> cases {
        {ScheduleFrequency::daily, 1, 1, 15, 2, "Daily"},
        {ScheduleFrequency::daily, 3, 1, 15, 2, "Every 3 days"},
        {ScheduleFrequency::daily, 0, 1, 15, 2, "Daily"},
        {ScheduleFrequency::daily, -4, 1, 15, 2, "Daily"},
        {ScheduleFrequency::weekly, 1, 1, 15, 6, "Weekly on Friday"},
        {ScheduleFrequency::weekly, 2, 1, 15, 2, "Every 2 weeks on Monday"},
        {ScheduleFrequency::weekly, 1, 1, 15, 0, "Weekly on Sunday"},
        {ScheduleFrequency::weekly, 1, 1, 15, 9, "Weekly on Saturday"},
        {ScheduleFrequency::monthly, 1, 0, 15, 2, "Monthly on the last day"},
        {ScheduleFrequency::monthly, 3, 22, 15, 2, "Every 3 months on the 22nd"},
        {ScheduleFrequency::yearly, 1, 1, 15, 2, "Yearly"},
        {ScheduleFrequency::yearly, 2, 1, 15, 2, "Every 2 years"},
        {ScheduleFrequency::everyTwoWeeks, 7, 1, 15, 3, "Every two weeks on Tuesday"},
        {ScheduleFrequency::twiceMonth, 1, 1, 15, 2, "Twice a month (the 1st and 15th)"},
        {ScheduleFrequency::twiceMonth, 1, 13, 0, 2, "Twice a month (the 13th and last day)"},
        {ScheduleFrequency::everyFourWeeks, 1, 1, 15, 5, "Every four weeks on Thursday"},
        {ScheduleFrequency::quarterly, 4, 3, 15, 2, "Quarterly on the 3rd"},
        {ScheduleFrequency::twiceYear, 5, 1, 15, 2, "Twice a year"},
        {ScheduleFrequency::estimatedTaxes, 1, 1, 15, 2, "Estimated taxes"},
    };
    for (const Case& c : cases) {
        ScheduleRule rule;
        rule.frequency = c.frequency;
        rule.interval = c.interval;
        rule.dayOfMonth = c.day;
        rule.secondDay = c.second;
        rule.weekday = c.weekday;
        EXPECT_EQ(describeRule(rule, english), c.text);
    }
}

TEST(RuleDescriptions, WeekdayNamesStartOnSunday)
{
    const QStringList names = weekdayNames();
    ASSERT_EQ(names.size(), 7);
    // Qt numbers Sunday as 7, after Monday as 1, so the list has to be turned round to start with
    // it. Asking the same locale makes this hold in any language.
    EXPECT_EQ(names.first(), QLocale().dayName(Qt::Sunday));
    EXPECT_EQ(names.last(), QLocale().dayName(Qt::Saturday));
}

} // namespace
