#pragma once

#include "editor/TxnDraft.h"

#include <QList>
#include <QUuid>

#include <optional>

// The split lines of a transaction against its amount. Lines the user entered are never
// changed here; one automatic line, added at the end, holds what they leave unallocated.
namespace vesmor::SplitAllocation {

// Sums that cannot wrap: a total beyond the 64-bit range stays at its end.
qint64 plus(qint64 a, qint64 b);
qint64 minus(qint64 a, qint64 b);

// The line amounts added up, each read as typed (a line that does not read counts 0).
qint64 sum(const QList<SplitDraft>& lines);

// The total minus all lines, the automatic one included; a missing total counts as 0.
qint64 unallocated(const QList<SplitDraft>& lines, std::optional<qint64> total);

// Makes the transaction's one line from its category (or transfer) and tags, for the whole
// amount (0.00 while the amount does not read); the transaction keeps its memo.
void startSplit(TxnDraft& draft, std::optional<qint64> total);

// A new line below the line `after` (at the end when there is none), holding what the lines
// leave of the total, or empty when they already add up. Returns the new line's id.
QUuid addLine(QList<SplitDraft>& lines, const QUuid& after, std::optional<qint64> total);

// Brings the automatic line up to date: an automatic line the user touched becomes theirs, and
// a remainder with the total's sign goes into the (possibly new) automatic line; a remainder of
// the other sign is left showing as unallocated. Nothing changes while the total is missing or
// 0. True when the lines changed.
bool settle(QList<SplitDraft>& lines, std::optional<qint64> total);

} // namespace vesmor::SplitAllocation
