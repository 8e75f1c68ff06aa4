#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// How a scheduled series repeats. The raw value is at once the text stored in the data file and
// the title of the Repeats menu.
enum class ScheduleFrequency {
    daily,
    weekly,
    monthly,
    yearly,
    everyTwoWeeks,
    twiceMonth,
    everyFourWeeks,
    quarterly,
    twiceYear,
    estimatedTaxes,
};

// How a series ends; the raw value is the stored text.
enum class ScheduleEnd { never, count, date };

// A repeat rule. Dates are calendar days: only the day of `start` and `endDate` counts.
struct ScheduleRule {
    ScheduleFrequency frequency = ScheduleFrequency::monthly;
    int interval = 1; // every N days, weeks, months or years; below 2 acts as 1
    int dayOfMonth = 1; // 0, or a day beyond the month's length, is the month's last day
    int secondDay = 15; // the second day of twiceMonth, same rules as dayOfMonth
    int weekday = 2; // 1 = Sunday … 7 = Saturday
    QDate start;
    ScheduleEnd end = ScheduleEnd::never;
    int endCount = 12;
    QDate endDate; // inclusive
    // endCount and endDate keep their values while `end` is another case, so that switching
    // back restores them.

    // Today as start, ending (when asked to) after 12 occurrences or a year from today.
    ScheduleRule();

    bool operator==(const ScheduleRule&) const = default;

    // The occurrence dates from the first one on or after `start`, ascending, at most `limit`,
    // none after `until`. The position of a date in this list is its occurrence index, so the
    // list is the same every time for the same rule. The walk looks at no more than 6000
    // periods, and stored numbers out of range (a weekday of 9, a day of 40, a huge interval)
    // give fewer dates, never a crash or an endless walk.
    QList<QDate> occurrences(qint64 limit, const std::optional<QDate>& until = std::nullopt) const;
};

} // namespace vesmor

namespace vesmor::ScheduleFrequencies {

// Every frequency in declaration order.
const QList<ScheduleFrequency>& all();
QString rawValue(ScheduleFrequency frequency);
// Exact match of a raw value ("Monthly"), case and spacing included.
std::optional<ScheduleFrequency> fromRaw(const QString& raw);
// The Repeats menu: weekly, monthly, yearly; then the fixed cadences. Daily is read, stored and
// scheduled like the others but never offered.
const QList<QList<ScheduleFrequency>>& menuGroups();

} // namespace vesmor::ScheduleFrequencies

namespace vesmor::ScheduleEnds {

const QList<ScheduleEnd>& all();
QString rawValue(ScheduleEnd end);
std::optional<ScheduleEnd> fromRaw(const QString& raw);

} // namespace vesmor::ScheduleEnds

namespace vesmor::ScheduleFormat {

// A stored day text "yyyy-MM-dd", or nothing when it is not one.
std::optional<QDate> iso(const QString& text);

// "1st", "2nd", "3rd", "4th", "11th", "21st" …; 0 is "last".
QString ordinal(int n);

// 1 = Sunday … 7 = Saturday, the numbering the rules store.
int weekdayOf(const QDate& date);

} // namespace vesmor::ScheduleFormat
