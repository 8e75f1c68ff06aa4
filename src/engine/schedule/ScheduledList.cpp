/*
 * Builds the list of scheduled series in two passes: each series is first paired with its next
 * occurrence and sorted, then every sorted row is turned into display text. The second pass looks
 * up the account name in the store and takes the weekday names as an argument, which must run
 * Sunday first because rules number their weekdays that way. The wording of a rule depends on the
 * rule and those names alone.
 */
#include "schedule/ScheduledList.h"

#include "core/Money.h"
#include "store/AppStore.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace vesmor {

namespace {

// Day 0 is caught here because ordinal(0) gives only "last", and the sentence needs "on the last
// day".
QString dayText(int day)
{
    return day == 0 ? QStringLiteral("last day") : ScheduleFormat::ordinal(day);
}

QString weekdayName(int weekday, const QStringList& weekdays)
{
    // An empty list has to leave first, since the clamp below needs an upper bound of at least 1.
    // With seven names a stored weekday of 9 then reads as the seventh, and 0 as the first.
    if (weekdays.isEmpty())
        return {};
    return weekdays.at(std::clamp<qsizetype>(weekday, 1, weekdays.size()) - 1);
}

} // namespace

std::optional<GhostRef> ScheduledRow::nextRef() const
{
    if (!next)
        return std::nullopt;
    // Occurrence indexes count from 0 at the start of the series, so the number already done is
    // also the index of the next one.
    return GhostRef {item.id, item.doneCount, *next};
}

bool ScheduledRow::isOverdue(const QDate& today) const
{
    return next && *next < today;
}

QList<ScheduledRow> scheduledRows(const QList<ScheduledItem>& items)
{
    QList<ScheduledRow> rows;
    rows.reserve(items.size());
    for (const ScheduledItem& item : items)
        rows.append({item, nextOccurrence(item)});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal dates compare as false both ways, which leaves such rows to the stable sort and so in
    // their given order.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const ScheduledRow& a, const ScheduledRow& b) {
        if (a.next && b.next)
            return *a.next < *b.next;
        // Just one of the two has a date here, and that one goes first.
        if (a.next || b.next)
            return bool(a.next);
        return collator.compare(a.item.payee, b.item.payee) < 0;
    });
    return rows;
}

QList<ScheduledLine> scheduledLines(
    const AppStore& store, const QList<ScheduledItem>& items, const QDate& today, const QStringList& weekdays)
{
    QList<ScheduledLine> lines;
    for (const ScheduledRow& row : scheduledRows(items)) {
        ScheduledLine line;
        line.row = row;
        line.title = row.item.payee.isEmpty() ? QStringLiteral("Scheduled transaction") : row.item.payee;
        QStringList second;
        // An account that is not found or has no name adds nothing, so the joined subtitle has no
        // stray separator.
        if (const std::optional<Account> account = store.account(row.item.accountID);
            account && !account->name.isEmpty())
            second << account->name;
        if (const QString category = scheduleCategoryText(row.item); !category.isEmpty())
            second << category;
        line.subtitle = second.join(QStringLiteral(" · "));
        line.repeats = describeRule(row.item.rule, weekdays);
        line.next = row.next ? row.next->toString(u"M/d/yy") : QStringLiteral("Finished");
        line.overdue = row.isOverdue(today);
        line.amount = Money::formatWithSymbol(row.item.amountCents);
        lines.append(line);
    }
    return lines;
}

QString scheduleCategoryText(const ScheduledItem& item)
{
    // An empty JSON array counts as no split lines, just like no text at all.
    if (!item.splitsJSON.isEmpty() && item.splitsJSON != QLatin1String("[]"))
        return QStringLiteral("Split");
    return item.category;
}

QStringList weekdayNames()
{
    const QLocale locale;
    // Qt numbers Monday 1 to Sunday 7, so Sunday is put in front by hand. Monday then sits at
    // index 1, which is weekday 2 of a rule.
    QStringList names {locale.dayName(Qt::Sunday)};
    for (int day = Qt::Monday; day <= Qt::Saturday; ++day)
        names << locale.dayName(day);
    return names;
}

QString describeRule(const ScheduleRule& rule, const QStringList& weekdays)
{
    // Intervals below 2 act as 1 in the schedule, so 0 also reads as "Daily" and not "Every 0
    // days".
    const bool every = rule.interval >= 2;
    const QString n = QString::number(rule.interval);
    const QString weekday = weekdayName(rule.weekday, weekdays);
    switch (rule.frequency) {
    case ScheduleFrequency::daily:
        return every ? QStringLiteral("Every ") + n + QStringLiteral(" days") : QStringLiteral("Daily");
    case ScheduleFrequency::weekly:
        return (every ? QStringLiteral("Every ") + n + QStringLiteral(" weeks on ")
                      : QStringLiteral("Weekly on "))
            + weekday;
    case ScheduleFrequency::monthly:
        // An interval of 3 with day 0 gives "Every 3 months on the last day".
        return (every ? QStringLiteral("Every ") + n + QStringLiteral(" months ")
                      : QStringLiteral("Monthly "))
            + QStringLiteral("on the ") + dayText(rule.dayOfMonth);
    case ScheduleFrequency::yearly:
        return every ? QStringLiteral("Every ") + n + QStringLiteral(" years") : QStringLiteral("Yearly");
    // From here on the cadence is fixed by the frequency, and the interval is left out of the
    // text.
    case ScheduleFrequency::everyTwoWeeks:
        return QStringLiteral("Every two weeks on ") + weekday;
    case ScheduleFrequency::twiceMonth:
        return QStringLiteral("Twice a month (the ") + dayText(rule.dayOfMonth) + QStringLiteral(" and ")
            + dayText(rule.secondDay) + QLatin1Char(')');
    case ScheduleFrequency::everyFourWeeks:
        return QStringLiteral("Every four weeks on ") + weekday;
    case ScheduleFrequency::quarterly:
        return QStringLiteral("Quarterly on the ") + dayText(rule.dayOfMonth);
    case ScheduleFrequency::twiceYear:
        return QStringLiteral("Twice a year");
    case ScheduleFrequency::estimatedTaxes:
        return QStringLiteral("Estimated taxes");
    }
    return {};
}

} // namespace vesmor
