#pragma once

#include "core/Models.h"
#include "schedule/Schedule.h"

#include <QList>

#include <optional>

namespace vesmor {

class AppStore;

// A scheduled occurrence as a register row (negative id, cleared mark "S", never stored) with the
// occurrence it stands for.
struct GhostRow {
    Txn txn;
    GhostRef ref;

    bool operator==(const GhostRow&) const = default;
};

// The row id of occurrence `index` of series `scheduleID`: −(scheduleID × 2^20 + index + 1). The
// register and the calendar both use it, so one occurrence has one id. Nothing when the pair
// falls outside the range in which ids stay distinct and negative (series ids 1 to 2^43 − 1,
// indexes 0 to 2^20 − 1).
std::optional<qint64> scheduledRowID(qint64 scheduleID, qint64 index);

// The occurrences of the account's series not yet entered or skipped, up to `days` days after
// today, overdue ones included: at most 40 per series, series by series in id order, each in
// date order. Empty without an open file.
QList<GhostRow> ghostTransactions(const AppStore& store, qint64 accountID, int days);

} // namespace vesmor
