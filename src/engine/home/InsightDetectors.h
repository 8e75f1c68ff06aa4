#pragma once

#include "home/Insight.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// One transaction the detectors look at: a row of the user's own register with a payee, not a
// transfer, read with its account's name.
struct InsightLine {
    qint64 id = 0;
    qint64 accountID = 0;
    QString accountName;
    QString date; // the day text as stored
    QDate day; // the same day, read
    QString payee; // as stored, not lower-cased
    QString category;
    qint64 cents = 0; // payments negative
};

// The detectors each look at one group: the lines of one account and one payee (letter case
// aside), ascending by day and then by id. They read nothing but the lines and `now`, so the same
// lines give the same findings until time moves a line out of a detector's window.
namespace InsightDetectors {

// The first day of each detector's window of recent lines, worked out once from `now` rather than
// for every group: turning a moment back by days or months goes through the local time zone.
// Nothing for a window whose start is out of range; such a detector reports nothing.
struct RecentDays {
    std::optional<QDate> duplicate; // 90 days back
    std::optional<QDate> priceChange; // six months back
    std::optional<QDate> unusualRepeat; // 60 days back
    std::optional<QDate> recurring; // 75 days back

    static RecentDays at(const QDateTime& now);
    bool operator==(const RecentDays&) const = default;
};

// False when no detector can report anything on a group of `lineCount` lines whose newest is
// dated `newest`: too few lines, or none recent enough for any window.
bool mayReport(qsizetype lineCount, const QDate& newest, const RecentDays& recent);

// Two neighbouring entries of the same non-zero amount at most three days apart, the later one
// within the last 90 days; one finding per such pair.
QList<Insight> duplicates(const QList<InsightLine>& lines, const QDateTime& now);
QList<Insight> duplicates(const QList<InsightLine>& lines, const RecentDays& recent);

// Three steady amounts (each within 1 % of the first) followed by a newest one, of the same
// sign, at least 2 % and a whole unit away, within the last six months.
std::optional<Insight> priceChange(const QList<InsightLine>& lines, const QDateTime& now);
std::optional<Insight> priceChange(const QList<InsightLine>& lines, const RecentDays& recent);

// A newest entry, within the last 60 days, that came after less than 40 % of the payee's usual
// spacing of a week or more.
std::optional<Insight> unusualRepeat(const QList<InsightLine>& lines, const QDateTime& now);
std::optional<Insight> unusualRepeat(const QList<InsightLine>& lines, const RecentDays& recent);

// A steady cadence (weekly to yearly) whose latest entry is within the last 75 days, with the
// rule and transaction a schedule of it would start from.
std::optional<Insight> recurring(const QList<InsightLine>& lines, const QDateTime& now);
std::optional<Insight> recurring(const QList<InsightLine>& lines, const RecentDays& recent);

// The days between neighbouring lines, in line order.
QList<int> dayGaps(const QList<InsightLine>& lines);

// The element at index count / 2 of the sorted values (the upper middle one of an even count);
// 0 for none.
int median(QList<int> values);

} // namespace InsightDetectors

} // namespace vesmor
