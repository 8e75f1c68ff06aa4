#include "home/Reminders.h"

#include "core/DateUtil.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vesmor {

namespace {

// The occurrence dates of a series that are still outstanding and lie in the range.
QList<QDate> outstandingDates(const ScheduledItem& item, const std::optional<QDate>& from, const QDate& to)
{
    // The rule's own walk is bounded, so asking for every date up to `to` is safe.
    const QList<QDate> all = item.rule.occurrences(std::numeric_limits<qint64>::max(), to);
    QList<QDate> kept;
    for (qsizetype index = std::max<qint64>(item.doneCount, 0); index < all.size(); ++index) {
        const QDate& date = all.at(index);
        if (!from || date >= *from)
            kept << date;
    }
    return kept;
}

// The `limit` dates nearest to today, still in date order.
QList<QDate> nearestToToday(const QList<QDate>& dates, qsizetype limit, const QDate& today)
{
    if (dates.size() <= limit)
        return dates;
    // The dates are ascending, so the nearest ones form one run around today.
    qsizetype first = std::lower_bound(dates.begin(), dates.end(), today) - dates.begin();
    qsizetype last = first; // one past the run
    while (last - first < limit) {
        const bool canEarlier = first > 0;
        const bool canLater = last < dates.size();
        if (canEarlier && canLater) {
            if (std::llabs(dates.at(first - 1).daysTo(today)) <= std::llabs(today.daysTo(dates.at(last))))
                --first;
            else
                ++last;
        } else if (canEarlier) {
            --first;
        } else {
            ++last;
        }
    }
    return dates.mid(first, last - first);
}

} // namespace

QList<Reminder> reminders(const AppStore& store, const std::optional<QDate>& from, const QDate& to)
{
    const QDate today = DateUtil::today();
    QList<Reminder> list;
    for (const ScheduledItem& item : schedules(store)) {
        const QString payee = item.payee.isEmpty() ? QStringLiteral("Scheduled transaction") : item.payee;
        const QList<QDate> dates
            = nearestToToday(outstandingDates(item, from, to), remindersPerSeries, today);
        for (const QDate& date : dates)
            list << Reminder {QUuid::createUuid(), date, payee, item.amountCents, date < today};
    }
    std::stable_sort(
        list.begin(), list.end(), [](const Reminder& a, const Reminder& b) { return a.date < b.date; });
    return list;
}

} // namespace vesmor
