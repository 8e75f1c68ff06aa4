#pragma once

#include <QDate>

#include <optional>

// Weeks of the calendar page, Sunday to Saturday, numbered from Sunday 2 January 2000 (week 0);
// earlier weeks are negative.
namespace vesmor::CalendarWeeks {

QDate epoch();
int weekID(const QDate& date);
// The Sunday of a week.
QDate weekStart(int week);
// The first of the month that holds the week's Wednesday: a week across two months belongs to
// the one with more of its days.
QDate monthOfWeek(int week);
QDate firstOfMonth(const QDate& date);

} // namespace vesmor::CalendarWeeks

namespace vesmor {

// The weeks a calendar page has loaded, the week at the top of its scroll area and the month its
// header names, with the moves that change them.
struct CalendarWindow {
    int firstWeek = 0;
    int lastWeek = -1; // below firstWeek until set up: nothing is loaded before that
    std::optional<int> scrollWeek;
    QDate month = CalendarWeeks::firstOfMonth(QDate::currentDate());

    bool isSetUp() const { return lastWeek >= firstWeek; }

    // Loads from 4 months before the day to 6 months after it and puts the day's week on top.
    void setup(const QDate& around);
    // Scrolls to the day's week, loading around it when it lies within 8 weeks of an end.
    void goTo(const QDate& day);
    // Loads 26 more weeks at an end the top week has come near.
    void extendIfNeeded(int week);
    // Moves to the first of the month `months` away.
    void shift(int months);
    // Scrolls to the week of `today`, loading around it when it lies within 4 weeks of an end.
    void goToToday(const QDate& today);
    // The user scrolled `week` to the top: the header follows it and the window grows.
    void scrolledTo(int week);
};

} // namespace vesmor
