#pragma once

#include "core/Models.h"
#include "editor/TxnDraft.h"
#include "schedule/Schedule.h"

#include <QHash>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// A request for the schedule sheet from a register: a new series repeating a stored transaction
// (`draft` set), or the rule of the series behind an occurrence row (`scheduleID` set).
struct ScheduleTarget {
    QUuid id = QUuid::createUuid(); // new for every request, so that each opens the sheet afresh
    QString title;
    ScheduleRule rule;
    std::optional<TxnDraft> draft;
    std::optional<qint64> scheduleID;
};

// What scheduling the focused row asks for: for an occurrence row, its series' current rule;
// for a stored transaction, a monthly rule on the transaction's day of the month starting on
// the first such day after it that is today or later. Nothing without a focused row, for a row that is neither, or for an occurrence
// whose series is gone.
std::optional<ScheduleTarget> scheduleTargetFor(
    AppStore& store, const std::optional<Txn>& focused, const QHash<qint64, GhostRef>& ghosts);

// Saves the sheet's rule for the request: replaces the series' rule, or adds the new series
// (which also copies the transaction's attachment). False after an error, which the store's
// error message tells.
bool saveScheduleTarget(AppStore& store, const ScheduleTarget& target, const ScheduleRule& rule);

} // namespace vesmor
