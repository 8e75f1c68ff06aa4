/*
 * Converts between dates and week numbers, and moves the range of weeks a calendar page holds.
 * Moves towards a day either reload the range around it through setup or keep the range and change
 * the top week; extendIfNeeded then widens an end that has come close.
 */
#include "schedule/CalendarWeeks.h"

#include <cmath>

namespace vesmor::CalendarWeeks {

QDate epoch()
{
    return QDate(2000, 1, 2);
}

int weekID(const QDate& date)
{
    if (!date.isValid())
        return 0;
    const qint64 days = epoch().daysTo(date);
    // Rounds down, not towards zero: 1 January 2000 is day -1 and gives week -1, where integer
    // division would put it in week 0.
    return int(std::floor(double(days) / 7.0));
}

QDate weekStart(int week)
{
    return epoch().addDays(qint64(week) * 7);
}

QDate monthOfWeek(int week)
{
    // The week of Sunday 30 January 2000 has its Wednesday on 2 February, so it counts as
    // February.
    return firstOfMonth(weekStart(week).addDays(3));
}

QDate firstOfMonth(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    return first.isValid() ? first : date;
}

} // namespace vesmor::CalendarWeeks

namespace vesmor {

using namespace CalendarWeeks;

namespace {

QDate orSelf(const QDate& moved, const QDate& self)
{
    return moved.isValid() ? moved : self;
}

} // namespace

void CalendarWindow::setup(const QDate& around)
{
    firstWeek = weekID(orSelf(around.addMonths(-4), around));
    lastWeek = weekID(orSelf(around.addMonths(6), around));
    month = around;
    scrollWeek = weekID(around);
}

void CalendarWindow::goTo(const QDate& day)
{
    const int week = weekID(day);
    // Before the first setup the range is 0 to -1, which makes this true for every week, so the
    // first move loads.
    if (week < firstWeek + 8 || week > lastWeek - 8)
        setup(day);
    else
        scrollWeek = week;
    month = day;
    extendIfNeeded(*scrollWeek);
}

void CalendarWindow::extendIfNeeded(int week)
{
    if (week < firstWeek + 10)
        firstWeek -= 26;
    if (week > lastWeek - 14)
        lastWeek += 26;
}

void CalendarWindow::shift(int months)
{
    const QDate moved = month.addMonths(months);
    if (moved.isValid())
        goTo(firstOfMonth(moved));
}

void CalendarWindow::goToToday(const QDate& today)
{
    const int week = weekID(today);
    if (week < firstWeek + 4 || week > lastWeek - 4)
        setup(firstOfMonth(today));
    // Replaces the week setup chose, which was that of the month's first day.
    scrollWeek = week;
    extendIfNeeded(week);
    // The header names today's month even when today's week starts in the month before.
    month = firstOfMonth(today);
}

void CalendarWindow::scrolledTo(int week)
{
    scrollWeek = week;
    const QDate weekMonth = monthOfWeek(week);
    // Compared by month, so a day goTo put in `month` survives scrolling within its month.
    if (weekMonth != firstOfMonth(month))
        month = weekMonth;
    extendIfNeeded(week);
}

} // namespace vesmor
