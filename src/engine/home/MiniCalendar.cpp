#include "home/MiniCalendar.h"

#include "budget/RememberedMonths.h"
#include "core/DateUtil.h"
#include "home/HomeTexts.h"
#include "reports/ReportQueries.h"
#include "schedule/CalendarData.h"
#include "schedule/CalendarSettings.h"
#include "schedule/CalendarWeeks.h"
#include "store/AppStore.h"

#include <QJsonDocument>
#include <QStringList>

namespace vesmor {

namespace {

using DayKinds = QHash<QString, CalendarDayKinds>;

// Home reads its weeks again after every change of the store; a change mostly touches the last
// days of the ten months or so they span.
RememberedMonths<DayKinds>& rememberedMonths()
{
    static RememberedMonths<DayKinds> remembered;
    return remembered;
}

// The kinds of the counted transactions' days from `from` to `to`: the months no change touched
// since an earlier reading are taken from it, only the others are read. Nothing when they must be
// read whole: no mark of the change log (inside a transaction, say), a filter by entry, a failed
// read or a day that names no month.
std::optional<DayKinds> keptTransactionDayKinds(
    AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    const BudgetMonth first = BudgetMonth::of(from.year(), from.month());
    const BudgetMonth last = BudgetMonth::of(to.year(), to.month());
    const QString filter
        = QString::fromUtf8(QJsonDocument(config.toJsonObject()).toJson(QJsonDocument::Compact));
    const QStringList key
        = QStringList {DateUtil::iso(from), DateUtil::iso(to), filter} + reportAccountsKey(store);
    const auto read = [&](const BudgetMonth& readFirst,
                          const BudgetMonth&) -> std::optional<RememberedMonths<DayKinds>::Months> {
        const std::optional<DayKinds> kinds = transactionDayKinds(
            store, config, readFirst.index > first.index ? readFirst.startISO() : DateUtil::iso(from), to);
        if (!kinds)
            return std::nullopt;
        RememberedMonths<DayKinds>::Months months;
        for (auto day = kinds->cbegin(); day != kinds->cend(); ++day) {
            const std::optional<BudgetMonth> month = BudgetMonth::ofDay(day.key().toUtf8());
            if (!month)
                return std::nullopt;
            months[month->index].insert(day.key(), day.value());
        }
        return months;
    };
    const std::optional<RememberedMonths<DayKinds>::Months> months
        = rememberedMonths().obtain(*db, key, first, last, read);
    if (!months)
        return std::nullopt;
    DayKinds days;
    for (const DayKinds& month : *months)
        days.insert(month);
    return days;
}

} // namespace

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
    std::optional<DayKinds> kinds = keptTransactionDayKinds(store, config, from, to);
    if (kinds)
        addOccurrenceDayKinds(store, config, from, to, *kinds);
    else
        kinds = calendarDayKinds(store, config, from, to);
    if (kinds) {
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
