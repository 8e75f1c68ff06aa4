/*
 * Keeps inclusive runs of month indices in a map from first to last month, and turns the changes a
 * follower reports into the month from which remembered sums must be dropped.
 */
#include "budget/RememberedMonths.h"

#include "core/UserError.h"

#include <iterator>

namespace vesmor {

std::optional<std::pair<qint64, qint64>> MonthSpans::spanOf(qint64 month) const
{
    auto after = spans_.upper_bound(month);
    if (after == spans_.begin())
        return std::nullopt;
    const auto span = std::prev(after);
    if (span->second < month)
        return std::nullopt;
    return *span;
}

bool MonthSpans::contains(qint64 first, qint64 last) const
{
    const auto span = spanOf(first);
    return span && span->second >= last;
}

void MonthSpans::add(qint64 first, qint64 last)
{
    // Runs that overlap or touch the new one merge with it.
    auto next = spans_.upper_bound(first);
    // Testing against first - 1 joins runs that merely touch: with 3 to 5 kept, adding 6 to 8
    // leaves the one run 3 to 8. contains() depends on this, as it looks at a single run.
    if (next != spans_.begin() && std::prev(next)->second >= first - 1) {
        --next;
        first = next->first;
        last = std::max(last, next->second);
    }
    while (next != spans_.end() && next->first <= last + 1) {
        last = std::max(last, next->second);
        next = spans_.erase(next);
    }
    spans_[first] = last;
}

void MonthSpans::removeFrom(qint64 month)
{
    spans_.erase(spans_.lower_bound(month), spans_.end());
    // Runs lie apart, so just the last one left can reach past the cut: removing from 5 shortens 3
    // to 8 into 3 to 4.
    if (!spans_.empty() && spans_.rbegin()->second >= month)
        spans_.rbegin()->second = month - 1;
}

MonthsTouched monthsTouched(Database& db, ChangeFollower& follower)
{
    const FollowedChanges followed = follower.follow(db);
    MonthsTouched touched {.mark = followed.mark, .all = !followed.changes, .from = std::nullopt};
    if (touched.all || followed.changes->txnIDs.isEmpty())
        return touched;
    try {
        const std::optional<QString> day = earliestTouchedDay(db, *followed.changes);
        touched.from = day ? BudgetMonth::fromKey(day->left(7)) : std::nullopt;
        // A day that names no month could be anywhere among the kept ones.
        touched.all = !touched.from;
    } catch (const UserError&) {
        // This drops the mark as well, and without a mark RememberedMonths::follow forgets all
        // months although `all` is false here.
        touched = {};
    }
    return touched;
}

} // namespace vesmor
