#include "home/MiniCalendar.h"

#include "home/HomeTexts.h"
#include "schedule/CalendarData.h"
#include "schedule/CalendarSettings.h"
#include "schedule/CalendarWeeks.h"

#include <QStringList>

namespace vesmor {

QHash<QString, DayDots> dayDots(const CalendarMonthData& data)
{
    QHash<QString, DayDots> dots;
    for (auto day = data.entries.cbegin(); day != data.entries.cend(); ++day) {
        DayDots flags;
        for (const CalendarEntry& entry : day.value()) {
            if (entry.kind == CalendarEntry::Kind::investment)
                continue;
            if (entry.isTransfer)
                flags.transfer = true;
            else if (entry.amountCents < 0)
                flags.expense = true;
            else if (entry.amountCents > 0)
                flags.income = true;
        }
        dots.insert(day.key(), flags);
    }
    return dots;
}

MiniCalendarData loadMiniCalendar(AppStore& store, int firstWeek, int lastWeek)
{
    if (lastWeek < firstWeek)
        return {};
    const QDate from = CalendarWeeks::weekStart(firstWeek);
    const QDate to = CalendarWeeks::weekStart(lastWeek).addDays(6);
    MiniCalendarData result;
    result.reminders = reminders(store, from, to.addDays(1));
    const ReportConfig config = CalendarSettings::config();
    // The dots need only each day's kinds of entries, not the entries themselves.
    if (const auto kinds = calendarDayKinds(store, config, from, to)) {
        for (auto day = kinds->cbegin(); day != kinds->cend(); ++day)
            result.dots.insert(day.key(), DayDots {day->expense, day->income, day->transfer});
        return result;
    }
    result.dots = dayDots(calendarData(store, config, from, to, true, false, false));
    return result;
}

QString dayTooltip(const QList<Reminder>& reminders, const QDate& day)
{
    QStringList lines;
    for (const Reminder& reminder : reminders) {
        if (reminder.date == day)
            lines << HomeTexts::reminderLine(reminder);
    }
    return lines.join(u'\n');
}

} // namespace vesmor
