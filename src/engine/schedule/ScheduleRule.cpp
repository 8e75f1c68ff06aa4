#include "schedule/ScheduleRule.h"

#include "core/DateUtil.h"

#include <array>

namespace vesmor {

namespace {

// The walk never looks further than this many periods, so that a rule which yields nothing more
// (an end date long past, an interval that jumps beyond every calendar) still ends.
constexpr int kPeriodLimit = 6000;

// Steps in months or years beyond this reach no calendar anyone keeps books in; refusing them keeps
// the calendar's own year arithmetic far from overflowing.
constexpr qint64 kYearStepLimit = 1'000'000;

// The dates of one period: at most four (estimated taxes), kept without allocating.
struct PeriodDates {
    std::array<QDate, 4> dates;
    int count = 0;

    void add(const QDate& date) { dates[size_t(count++)] = date; }
};

// Day `day` of the month that holds `inMonth`; 0 or a day past the month's end is its last day.
std::optional<QDate> monthDate(const QDate& inMonth, int day)
{
    if (!inMonth.isValid())
        return std::nullopt;
    const int length = inMonth.daysInMonth();
    const int wanted = day == 0 ? length : std::min(day, length);
    const QDate date(inMonth.year(), inMonth.month(), wanted);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The first day of the month of `base` plus `months` months; invalid when the step is beyond what
// the calendar counts.
QDate monthStart(const QDate& base, qint64 months)
{
    if (months > kYearStepLimit * 12)
        return {};
    return QDate(base.year(), base.month(), 1).addMonths(int(months));
}

// A US estimated-tax due day moves to the next working day when it falls on a weekend.
QDate nextWeekday(QDate date)
{
    while (date.isValid() && date.dayOfWeek() >= Qt::Saturday)
        date = date.addDays(1);
    return date;
}

int effectiveInterval(int interval)
{
    return interval >= 2 ? interval : 1;
}

// The first day on or after `base` whose weekday is `weekday` (1 = Sunday … 7 = Saturday); the
// arithmetic is wide so that any stored number gives a day within the week.
QDate firstWeekday(const QDate& base, int weekday)
{
    const qint64 shift = ((qint64(weekday) - ScheduleFormat::weekdayOf(base)) % 7 + 7) % 7;
    return base.addDays(shift);
}

PeriodDates periodDates(const ScheduleRule& rule, qint64 k, const QDate& base)
{
    PeriodDates period;
    const qint64 every = effectiveInterval(rule.interval);
    const auto addValid = [&period](const QDate& date) {
        if (date.isValid())
            period.add(date);
    };
    const auto monthly = [&](qint64 step) {
        if (const std::optional<QDate> date = monthDate(monthStart(base, step * k), rule.dayOfMonth))
            period.add(*date);
    };
    switch (rule.frequency) {
    case ScheduleFrequency::daily:
        addValid(base.addDays(k * every));
        break;
    case ScheduleFrequency::weekly:
        addValid(firstWeekday(base, rule.weekday).addDays(7 * every * k));
        break;
    case ScheduleFrequency::monthly:
        monthly(every);
        break;
    case ScheduleFrequency::yearly:
        if (k * every <= kYearStepLimit)
            addValid(base.addYears(int(k * every)));
        break;
    case ScheduleFrequency::everyTwoWeeks:
        addValid(firstWeekday(base, rule.weekday).addDays(14 * k));
        break;
    case ScheduleFrequency::twiceMonth: {
        const QDate month = monthStart(base, k);
        const std::optional<QDate> first = monthDate(month, rule.dayOfMonth);
        const std::optional<QDate> second = monthDate(month, rule.secondDay);
        // Both days or none: a half period would shift every later index by one.
        if (first && second) {
            period.add(std::min(*first, *second));
            period.add(std::max(*first, *second));
        }
        break;
    }
    case ScheduleFrequency::everyFourWeeks:
        addValid(firstWeekday(base, rule.weekday).addDays(28 * k));
        break;
    case ScheduleFrequency::quarterly:
        monthly(3);
        break;
    case ScheduleFrequency::twiceYear:
        monthly(6);
        break;
    case ScheduleFrequency::estimatedTaxes: {
        const int year = base.year() + int(k);
        for (const int month : {1, 4, 6, 9})
            addValid(nextWeekday(QDate(year, month, 15)));
        break;
    }
    }
    return period;
}

} // namespace

ScheduleRule::ScheduleRule()
    : start(DateUtil::today())
    , endDate(DateUtil::today().addYears(1))
{
    if (!endDate.isValid())
        endDate = start;
}

QList<QDate> ScheduleRule::occurrences(qint64 limit, const std::optional<QDate>& until) const
{
    QList<QDate> dates;
    if (limit <= 0 || !start.isValid())
        return dates;
    const QDate base = start;
    for (qint64 k = 0; k < kPeriodLimit; ++k) {
        const PeriodDates period = periodDates(*this, k, base);
        if (period.count == 0)
            return dates;
        for (int i = 0; i < period.count; ++i) {
            const QDate& date = period.dates[size_t(i)];
            if (date < base)
                continue;
            if (end == ScheduleEnd::date && (!endDate.isValid() || date > endDate))
                return dates;
            if (end == ScheduleEnd::count && dates.size() >= endCount)
                return dates;
            if (until && date > *until)
                return dates;
            if (dates.size() >= limit)
                return dates;
            dates.append(date);
        }
        if (dates.size() >= limit)
            return dates;
    }
    return dates;
}

} // namespace vesmor

namespace vesmor::ScheduleFrequencies {

const QList<ScheduleFrequency>& all()
{
    static const QList<ScheduleFrequency> cases {ScheduleFrequency::daily, ScheduleFrequency::weekly,
        ScheduleFrequency::monthly, ScheduleFrequency::yearly, ScheduleFrequency::everyTwoWeeks,
        ScheduleFrequency::twiceMonth, ScheduleFrequency::everyFourWeeks, ScheduleFrequency::quarterly,
        ScheduleFrequency::twiceYear, ScheduleFrequency::estimatedTaxes};
    return cases;
}

QString rawValue(ScheduleFrequency frequency)
{
    switch (frequency) {
    case ScheduleFrequency::daily:
        return QStringLiteral("Daily");
    case ScheduleFrequency::weekly:
        return QStringLiteral("Weekly");
    case ScheduleFrequency::monthly:
        return QStringLiteral("Monthly");
    case ScheduleFrequency::yearly:
        return QStringLiteral("Yearly");
    case ScheduleFrequency::everyTwoWeeks:
        return QStringLiteral("Every two weeks");
    case ScheduleFrequency::twiceMonth:
        return QStringLiteral("Twice a month");
    case ScheduleFrequency::everyFourWeeks:
        return QStringLiteral("Every four weeks");
    case ScheduleFrequency::quarterly:
        return QStringLiteral("Quarterly");
    case ScheduleFrequency::twiceYear:
        return QStringLiteral("Twice a year");
    case ScheduleFrequency::estimatedTaxes:
        return QStringLiteral("To pay estimated taxes");
    }
    return QStringLiteral("Monthly");
}

std::optional<ScheduleFrequency> fromRaw(const QString& raw)
{
    for (const ScheduleFrequency frequency : all()) {
        if (rawValue(frequency) == raw)
            return frequency;
    }
    return std::nullopt;
}

const QList<QList<ScheduleFrequency>>& menuGroups()
{
    static const QList<QList<ScheduleFrequency>> groups {
        {ScheduleFrequency::weekly, ScheduleFrequency::monthly, ScheduleFrequency::yearly},
        {ScheduleFrequency::everyTwoWeeks, ScheduleFrequency::twiceMonth, ScheduleFrequency::everyFourWeeks,
            ScheduleFrequency::quarterly, ScheduleFrequency::twiceYear, ScheduleFrequency::estimatedTaxes}};
    return groups;
}

} // namespace vesmor::ScheduleFrequencies

namespace vesmor::ScheduleEnds {

const QList<ScheduleEnd>& all()
{
    static const QList<ScheduleEnd> cases {ScheduleEnd::never, ScheduleEnd::count, ScheduleEnd::date};
    return cases;
}

QString rawValue(ScheduleEnd end)
{
    switch (end) {
    case ScheduleEnd::never:
        return QStringLiteral("never");
    case ScheduleEnd::count:
        return QStringLiteral("count");
    case ScheduleEnd::date:
        return QStringLiteral("date");
    }
    return QStringLiteral("never");
}

std::optional<ScheduleEnd> fromRaw(const QString& raw)
{
    for (const ScheduleEnd end : all()) {
        if (rawValue(end) == raw)
            return end;
    }
    return std::nullopt;
}

} // namespace vesmor::ScheduleEnds

namespace vesmor::ScheduleFormat {

std::optional<QDate> iso(const QString& text)
{
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd");
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString ordinal(int n)
{
    if (n == 0)
        return QStringLiteral("last");
    const int lastTwo = n % 100;
    const int last = n % 10;
    QString suffix = QStringLiteral("th");
    if (n > 0 && (lastTwo < 11 || lastTwo > 13)) {
        if (last == 1)
            suffix = QStringLiteral("st");
        else if (last == 2)
            suffix = QStringLiteral("nd");
        else if (last == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(n) + suffix;
}

int weekdayOf(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

} // namespace vesmor::ScheduleFormat
