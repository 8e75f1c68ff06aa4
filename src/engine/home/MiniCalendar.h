#pragma once

#include "home/Reminders.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
struct CalendarMonthData;

// Which dots a day of the Home page's small calendar shows.
struct DayDots {
    bool expense = false;
    bool income = false;
    bool transfer = false;

    bool operator==(const DayDots&) const = default;
};

// What the small calendar shows for its loaded weeks.
struct MiniCalendarData {
    QList<Reminder> reminders; // feed the day tooltips
    QHash<QString, DayDots> dots; // by "yyyy-MM-dd"; days without entries have no key
};

// The dots of every day with entries: transfers, money out and money in; value changes of
// investment accounts and amounts of zero give none. Occurrences count like transactions.
QHash<QString, DayDots> dayDots(const CalendarMonthData& data);

// The weeks from `firstWeek` to `lastWeek` (calendar week numbers), filtered as the calendar
// page's saved filter says. Empty when the range is empty.
MiniCalendarData loadMiniCalendar(AppStore& store, int firstWeek, int lastWeek);
// The same, but on a big book the transactions' days of months not read before, when they are
// several, are read beside the window: nothing until they are in, which besideReadings() tells.
std::optional<MiniCalendarData> loadMiniCalendarAtHand(AppStore& store, int firstWeek, int lastWeek);

// The tooltip of a day: one "Payee: amount" line per reminder of that day, in list order.
QString dayTooltip(const QList<Reminder>& reminders, const QDate& day);

} // namespace vesmor
