#pragma once

#include "schedule/Schedule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// One line of the Scheduled Transactions page: a series with its next occurrence.
struct ScheduledRow {
    ScheduledItem item;
    std::optional<QDate> next; // nothing: the series is finished

    bool operator==(const ScheduledRow&) const = default;

    // The occurrence Enter and Skip act on; nothing for a finished series.
    std::optional<GhostRef> nextRef() const;
    // The next occurrence lies before today (one due today is not overdue).
    bool isOverdue(const QDate& today) const;
};

// What the page shows of one row, in words.
struct ScheduledLine {
    ScheduledRow row;
    QString title; // the payee, or "Scheduled transaction" without one
    QString subtitle; // the account's name and the category text, the empty one left out
    QString repeats; // the rule in words
    QString next; // "M/d/yy", or "Finished"
    bool overdue = false;
    QString amount; // "-$1,234.56"

    bool operator==(const ScheduledLine&) const = default;
};

// The page's order: series with a next date by that date, then finished ones by payee (ignoring
// case); ties keep the given order, ascending series id.
QList<ScheduledRow> scheduledRows(const QList<ScheduledItem>& items);

// Every series of the file as the page lists them, on `today`.
QList<ScheduledLine> scheduledLines(const AppStore& store, const QList<ScheduledItem>& items,
    const QDate& today, const QStringList& weekdays);

// "Split" for a series with split lines, else its category text as stored (a transfer shows
// its account in brackets).
QString scheduleCategoryText(const ScheduledItem& item);

// The calendar's full weekday names, Sunday first: the names rules number 1 to 7.
QStringList weekdayNames();

// A rule in words: "Monthly on the 15th", "Every 2 weeks on Monday", "Twice a month (the 1st and
// 15th)". `weekdays` are the names for 1 to 7. The start and end are never mentioned.
QString describeRule(const ScheduleRule& rule, const QStringList& weekdays);

} // namespace vesmor
