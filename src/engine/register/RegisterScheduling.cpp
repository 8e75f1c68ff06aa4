#include "register/RegisterScheduling.h"

#include "store/AppStore.h"

namespace vesmor {

namespace {

// A month after the transaction, on its day of the month; a day the later month lacks falls on
// that month's last day, while the rule keeps the transaction's own day for the months that
// have it.
ScheduleRule ruleRepeating(const QDate& day)
{
    ScheduleRule rule;
    const QDate nextMonth = day.addMonths(1);
    rule.start = nextMonth.isValid() ? nextMonth : day;
    rule.dayOfMonth = day.day();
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
    target.rule = ruleRepeating(target.draft->date.date());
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
