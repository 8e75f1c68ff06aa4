#include "home/MiniCalendar.h"

#include "budget/RememberedMonths.h"
#include "core/DateUtil.h"
#include "core/UserError.h"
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

using DayKindMonths = RememberedMonths<DayKinds>::Months;

// The days read, by month; nothing when a day names no month.
std::optional<DayKindMonths> byMonth(const DayKinds& kinds)
{
    DayKindMonths months;
    for (auto day = kinds.cbegin(); day != kinds.cend(); ++day) {
        const std::optional<BudgetMonth> month = BudgetMonth::ofDay(day.key().toUtf8());
        if (!month)
            return std::nullopt;
        months[month->index].insert(day.key(), day.value());
    }
    return months;
}

struct KeptDayKinds {
    std::optional<DayKinds> kinds;
    bool reading = false;
};

// The kinds of the counted transactions' days from `from` to `to`: the months no change touched
// since an earlier reading are taken from it, only the others are read (with `mayReadBeside`, on
// a big book, beside the window when they are several: `reading` meanwhile). Nothing when they
// must be read whole: no mark of the change log (inside a transaction, say), a filter by entry,
// a failed read or a day that names no month.
KeptDayKinds keptTransactionDayKinds(
    AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to, bool mayReadBeside)
{
    Database* db = store.db();
    if (!db)
        return {};
    const std::optional<QSet<qint64>> counted = dayKindAccounts(store, config);
    if (!counted)
        return {};
    const BudgetMonth first = BudgetMonth::of(from.year(), from.month());
    const BudgetMonth last = BudgetMonth::of(to.year(), to.month());
    const QString filter
        = QString::fromUtf8(QJsonDocument(config.toJsonObject()).toJson(QJsonDocument::Compact));
    const QStringList key
        = QStringList {DateUtil::iso(from), DateUtil::iso(to), filter} + reportAccountsKey(store);
    const auto readOn = [counted = *counted, first, from, to](Database& on, const BudgetMonth& readFirst,
                            const BudgetMonth&) -> std::optional<DayKindMonths> {
        try {
            return byMonth(transactionDayKindsOn(
                on, readFirst.index > first.index ? readFirst.startISO() : DateUtil::iso(from), to, counted));
        } catch (const UserError&) {
            return std::nullopt;
        }
    };
    // On a big book even the one month a change touched goes beside the window: this month's
    // days of every account are thousands of rows, tens of milliseconds on the window's thread
    // right after a Save, while the card keeps showing its dots until the new ones are in.
    constexpr qint64 besideSpan = 0;
    const RememberedMonths<DayKinds>::AtHand atHand
        = rememberedMonths().obtainEitherWay(*db, key, first, last, readOn, mayReadBeside, besideSpan);
    if (atHand.reading)
        return {std::nullopt, true};
    const std::optional<DayKindMonths>& months = atHand.months;
    if (!months)
        return {};
    DayKinds days;
    for (const DayKinds& month : *months)
        days.insert(month);
    return {std::move(days)};
}

// The small calendar's weeks; nothing while their days are read beside the window.
std::optional<MiniCalendarData> miniCalendar(AppStore& store, int firstWeek, int lastWeek, bool mayReadBeside)
{
    if (lastWeek < firstWeek)
        return MiniCalendarData();
    const QDate from = CalendarWeeks::weekStart(firstWeek);
    const QDate to = CalendarWeeks::weekStart(lastWeek).addDays(6);
    const ReportConfig config = CalendarSettings::config();
    // The dots need only each day's kinds of entries, not the entries themselves.
    KeptDayKinds kept = keptTransactionDayKinds(store, config, from, to, mayReadBeside);
    if (kept.reading)
        return std::nullopt;
    MiniCalendarData result;
    result.reminders = reminders(store, from, to.addDays(1));
    std::optional<DayKinds> kinds = std::move(kept.kinds);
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
    return *miniCalendar(store, firstWeek, lastWeek, false);
}

std::optional<MiniCalendarData> loadMiniCalendarAtHand(AppStore& store, int firstWeek, int lastWeek)
{
    return miniCalendar(store, firstWeek, lastWeek, true);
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
