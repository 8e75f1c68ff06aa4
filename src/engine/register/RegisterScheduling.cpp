#include "register/RegisterScheduling.h"

#include "core/DateUtil.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor {

namespace {

// Monthly on the transaction's day of the month, from the first such day after the transaction
// that is not before today: a series made from an old transaction would otherwise start with
// years of overdue occurrences. A day a month lacks falls on that month's last day, while the
// rule keeps the transaction's own day for the months that have it.
ScheduleRule ruleRepeating(const QDate& day, const QDate& today)
{
    ScheduleRule rule;
    rule.dayOfMonth = day.day();
    // Counted from the transaction each time, so that a clamped month does not shorten the day
    // of the months after it.
    const int monthsToToday = (today.year() - day.year()) * 12 + (today.month() - day.month());
    int months = std::max(1, monthsToToday);
    QDate start = day.addMonths(months);
    if (start.isValid() && start < today)
        start = day.addMonths(++months);
    rule.start = start.isValid() ? start : day;
    return rule;
}

} // namespace

std::optional<ScheduleTarget> scheduleTargetFor(
    AppStore& store, const std::optional<Txn>& focused, const QHash<qint64, GhostRef>& ghosts)
{
    if (!focused)
        return std::nullopt;
    if (focused->id < 0) {
        const auto ghost = ghosts.constFind(focused->id);
        if (ghost == ghosts.cend())
            return std::nullopt;
        const std::optional<ScheduledItem> series = schedule(store, ghost->scheduleID);
        if (!series)
            return std::nullopt;
        ScheduleTarget target;
        target.title = series->payee;
        target.rule = series->rule;
        target.scheduleID = series->id;
        return target;
    }
    if (focused->id < 1)
        return std::nullopt;
    ScheduleTarget target;
    target.draft = draftFor(store, *focused);
    target.rule = ruleRepeating(target.draft->date.date(), DateUtil::today());
    target.title = target.draft->payee.isEmpty() ? QStringLiteral("Transaction") : target.draft->payee;
    return target;
}

bool saveScheduleTarget(AppStore& store, const ScheduleTarget& target, const ScheduleRule& rule)
{
    if (target.scheduleID)
        return updateScheduleRule(store, *target.scheduleID, rule);
    if (target.draft)
        return addSchedule(store, *target.draft, rule);
    return false;
}

} // namespace vesmor
