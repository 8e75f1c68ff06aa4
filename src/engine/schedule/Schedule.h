#pragma once

#include "editor/TxnDraft.h"
#include "schedule/ScheduleRule.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One scheduled series: a transaction template with its repeat rule. Occurrences are numbered
// 0, 1, 2 … in the order of the rule's occurrence list; occurrences below `doneCount` were
// entered or skipped, and occurrence `doneCount` is the next one due.
struct ScheduledItem {
    qint64 id = 0;
    qint64 accountID = 0;
    QString payee;
    QString memo;
    QString category; // a transfer is the other account's name in square brackets
    QString tag;
    QString checkNo;
    qint64 amountCents = 0;
    QString splitsJSON; // as stored
    ScheduleRule rule;
    qint64 doneCount = 0;

    bool operator==(const ScheduledItem&) const = default;
};

// One occurrence of a series that is not entered yet.
struct GhostRef {
    qint64 scheduleID = 0;
    qint64 index = 0;
    QDate date;

    bool operator==(const GhostRef&) const = default;
};

// Every series of one account, or of all accounts, by id; empty on any failure.
QList<ScheduledItem> schedules(const AppStore& store, std::optional<qint64> accountID = std::nullopt);

// One series, or nothing (no file, no such series, a failing read).
std::optional<ScheduledItem> schedule(const AppStore& store, qint64 id);

// The next occurrence not yet entered or skipped, however old; nothing once the series is
// finished.
std::optional<QDate> nextOccurrence(const ScheduledItem& item);

// Stores a new series from the draft's template and the rule, with a copy of the transaction's
// attachment when the draft is a stored transaction; the series and its copy arrive together.
// False after an error, which the error message then tells.
bool addSchedule(AppStore& store, const TxnDraft& draft, const ScheduleRule& rule);

// Replaces a series' rule, keeping its next due day where it was: the new rule's occurrences
// before that day count as done. For a finished series the new rule's occurrences up to the last
// one done count as done, so that a later end brings new ones due.
bool updateScheduleRule(AppStore& store, qint64 id, const ScheduleRule& rule);

// Removes the series with its attachment; transactions entered from it stay.
bool deleteSchedule(AppStore& store, qint64 id);

// Enters the occurrence as a transaction of its day, with the series' split lines and a copy of
// its attachment, and counts it done, all in one database transaction; then reloads. Does
// nothing for a series that is gone or an occurrence already entered or skipped.
bool payOccurrence(AppStore& store, const GhostRef& ref);

// Counts the occurrence, and every earlier one, as done without a transaction. Does nothing for
// an occurrence already entered or skipped.
bool skipOccurrence(AppStore& store, const GhostRef& ref);

// The split lines of a draft as stored in a series: a JSON array of objects with the members
// "category", "tag", "transfer", "memo" and "amount" (the amount text as typed).
QString encodeSplits(const QList<SplitDraft>& splits);

// The split lines of a series; anything but an array of objects with text members only gives
// none.
QList<SplitDraft> decodeSplits(const QString& json);

} // namespace vesmor
