/*
 * Looks for four patterns among the lines of one account and payee: equal entries close together,
 * a changed price, an entry that came early and a steady rhythm. Each detector has one form taking
 * a moment, which works out RecentDays and hands over to the form that does the work, so a caller
 * with many groups can work the days out once and ask mayReport first. Lines must come in
 * ascending day order, because neighbours are compared and the last line is taken as the newest.
 * No state is kept between calls; the text and ids of a finding come from the lines alone.
 */
#include "home/InsightDetectors.h"

#include "core/Money.h"
#include "editor/TxnDraft.h"
#include "editor/TypedDate.h"
#include "schedule/ScheduleRule.h"

#include <algorithm>
#include <limits>

namespace vesmor::InsightDetectors {

namespace {

// Amounts are products and differences of stored cents; a wide type keeps a corrupt or absurd
// amount from wrapping into a finding.
using Wide = __int128;

// Widens before negating: the lowest qint64 has no positive counterpart in 64 bits.
Wide magnitude(qint64 cents)
{
    return cents < 0 ? -Wide(cents) : Wide(cents);
}

// The currency text of an amount's size: "$1,234.56".
QString moneyText(Wide cents)
{
    const Wide size = cents < 0 ? -cents : cents;
    // A size beyond 64 bits shows as the greatest qint64 instead of being cast to some other
    // number.
    const qint64 clamped
        = size > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(size);
    return Money::formatWithSymbol(clamped);
}

QString number(qint64 value)
{
    return QString::number(value);
}

// The first day whose start is not earlier than `cutoff`: a line of that day or later is recent
// enough. At any time after midnight the day exactly N days back is therefore too old.
std::optional<QDate> firstRecentDay(const QDateTime& cutoff)
{
    if (!cutoff.isValid())
        return std::nullopt;
    const QDate day = cutoff.date();
    // A cutoff of 10 March 15:00 lies after the start of that day, so 11 March is the first recent
    // day; a cutoff at the very start of 10 March gives 10 March itself.
    return day.startOfDay() >= cutoff ? day : day.addDays(1);
}

// Needs at least one line, since constLast() may not be called on an empty list; callers check the
// group's size first. An absent first day counts as not recent.
bool newestIsRecent(const QList<InsightLine>& lines, const std::optional<QDate>& first)
{
    return first && lines.constLast().day >= *first;
}

// Fills what the kinds of finding have in common. The finding names just this one transaction
// until duplicates() puts its pair there.
Insight reportedOn(const InsightLine& line, InsightKind kind, const QString& id)
{
    Insight insight;
    insight.id = id;
    insight.kind = kind;
    insight.accountID = line.accountID;
    insight.accountName = line.accountName;
    insight.payee = line.payee;
    insight.date = line.date;
    insight.txnIDs = {line.id};
    return insight;
}

struct Cadence {
    int lowest;
    int highest;
    ScheduleFrequency frequency;
    const char* phrase;
};

// Both ends of a band belong to it, and the bands leave room between them: a median gap of 8 is
// weekly and 12 is every two weeks, while 10 fits neither and gives no recurring finding.
constexpr Cadence cadences[] = {
    {6, 8, ScheduleFrequency::weekly, "every week"},
    {12, 16, ScheduleFrequency::everyTwoWeeks, "every two weeks"},
    {26, 35, ScheduleFrequency::monthly, "every month"},
    {85, 96, ScheduleFrequency::quarterly, "every three months"},
    {175, 190, ScheduleFrequency::twiceYear, "twice a year"},
    {355, 375, ScheduleFrequency::yearly, "every year"},
};

const Cadence* cadenceOf(int medianGap)
{
    for (const Cadence& cadence : cadences) {
        if (medianGap >= cadence.lowest && medianGap <= cadence.highest)
            return &cadence;
    }
    return nullptr;
}

bool nearMedian(int gap, int medianGap)
{
    // A flat three days up to a median of 14, then a fifth of it, rounded down: a median of 30
    // allows 6, so gaps from 24 to 36 count as near. At 15 the fifth is 3 as well, so the
    // allowance does not drop where the rule changes.
    const int allowed = medianGap <= 14 ? 3 : medianGap / 5;
    return std::abs(gap - medianGap) <= allowed;
}

// The amount seen most often among the last six lines; of equally frequent ones the greatest,
// so a smaller payment wins over a larger one.
qint64 typicalAmount(const QList<InsightLine>& lines, bool* varies)
{
    const qsizetype from = std::max<qsizetype>(0, lines.size() - 6);
    QList<qint64> recent;
    for (qsizetype i = from; i < lines.size(); ++i)
        recent.append(lines.at(i).cents);
    *varies = std::any_of(recent.cbegin(), recent.cend(), [&](qint64 c) { return c != recent.first(); });
    qint64 best = recent.first();
    qsizetype bestCount = 0;
    for (qint64 cents : recent) {
        const qsizetype count = recent.count(cents);
        // Payments are negative, so with two lines of -1500 and two of -1200 the result is -1200.
        if (count > bestCount || (count == bestCount && cents > best)) {
            best = cents;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

RecentDays RecentDays::at(const QDateTime& now)
{
    // The values must stand in the order of the struct's fields. All four have the same type, so a
    // swapped pair would still compile and give two detectors each other's window.
    return {firstRecentDay(now.addDays(-90)), firstRecentDay(now.addMonths(-6)),
        firstRecentDay(now.addDays(-60)), firstRecentDay(now.addDays(-75))};
}

// A quick test that spares building a group's lines. Its minimum counts must not be stricter than
// those of the detectors, or findings would be lost without a trace.
bool mayReport(qsizetype lineCount, const QDate& newest, const RecentDays& recent)
{
    const auto reaches = [&newest](const std::optional<QDate>& first) { return first && newest >= *first; };
    // The newest line stands in for the whole group: if the later line of some pair is recent, the
    // newest one is too.
    if (lineCount >= 2 && reaches(recent.duplicate))
        return true;
    return lineCount >= 4
        && (reaches(recent.priceChange) || reaches(recent.unusualRepeat) || reaches(recent.recurring));
}

QList<int> dayGaps(const QList<InsightLine>& lines)
{
    QList<int> gaps;
    // Gives one gap fewer than there are lines, and a gap of 0 for two lines of the same day.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        gaps.append(int(lines.at(i).day.daysTo(lines.at(i + 1).day)));
    return gaps;
}

// Takes a copy because nth_element reorders the values, while recurring() goes on using its own
// list of gaps. For 28, 30, 31 and 90 the middle index is 2, which gives 31.
int median(QList<int> values)
{
    if (values.isEmpty())
        return 0;
    const qsizetype middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values.at(middle);
}

QList<Insight> duplicates(const QList<InsightLine>& lines, const QDateTime& now)
{
    return duplicates(lines, RecentDays::at(now));
}

QList<Insight> duplicates(const QList<InsightLine>& lines, const RecentDays& recent)
{
    QList<Insight> found;
    if (lines.size() < 2)
        return found;
    const std::optional<QDate>& firstRecent = recent.duplicate;
    if (!firstRecent)
        return found;
    // Three equal entries on successive days give two findings, with the middle entry in both.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const InsightLine& a = lines.at(i);
        const InsightLine& b = lines.at(i + 1);
        // Only the later line has to be recent; the earlier one may lie just before the window.
        if (b.day < *firstRecent || a.cents == 0 || a.cents != b.cents || a.day.daysTo(b.day) > 3)
            continue;
        // The smaller id goes first, so the pair keeps its id, and stays ignored, even if the
        // order of its two lines changes.
        Insight insight = reportedOn(b, InsightKind::duplicate,
            QStringLiteral("dup|") + number(std::min(a.id, b.id)) + u'|' + number(std::max(a.id, b.id)));
        insight.txnIDs = {b.id, a.id};
        const QString when = a.date == b.date ? QStringLiteral("on ") + TypedDate::shownDay(b.date)
                                              : QStringLiteral("on ") + TypedDate::shownDay(a.date)
                + QStringLiteral(" and ") + TypedDate::shownDay(b.date);
        insight.title
            = b.payee + QStringLiteral(": ") + moneyText(b.cents) + QStringLiteral(" entered twice ") + when;
        insight.detail = QStringLiteral("Two entries in ") + b.accountName
            + QStringLiteral(" with the same payee and amount a few days apart. If one is a mistake, delete "
                             "it; if both are real, ignore this.");
        found.append(insight);
    }
    return found;
}

std::optional<Insight> priceChange(const QList<InsightLine>& lines, const QDateTime& now)
{
    return priceChange(lines, RecentDays::at(now));
}

std::optional<Insight> priceChange(const QList<InsightLine>& lines, const RecentDays& recent)
{
    // Three steady lines before the newest one: a group of three has too few to call steady.
    const qsizetype n = lines.size();
    if (n < 4)
        return std::nullopt;
    // The fourth line from the end is the yardstick for the two after it and for the newest one.
    const qint64 reference = lines.at(n - 4).cents;
    if (reference == 0)
        return std::nullopt;
    const Wide oldAmount = magnitude(reference);
    for (qsizetype i = n - 4; i <= n - 2; ++i) {
        const Wide difference = Wide(lines.at(i).cents) - reference;
        // Multiplying avoids the rounding of a division: against 1000 cents a difference of 10
        // gives 1000 and still passes, while 11 gives 1100 and ends the search.
        if ((difference < 0 ? -difference : difference) * 100 > oldAmount)
            return std::nullopt;
    }
    const InsightLine& newest = lines.constLast();
    if ((reference < 0 && newest.cents >= 0) || (reference > 0 && newest.cents < 0))
        return std::nullopt;
    const Wide change = magnitude(newest.cents) - oldAmount;
    const Wide changeSize = change < 0 ? -change : change;
    // Both limits must be met. From 10000 cents a change of 199 gives 9950 and is too small, while
    // 200 is enough; from 1000 cents the floor of 100 decides.
    if (changeSize < 100 || changeSize * 50 < oldAmount)
        return std::nullopt;
    if (!newestIsRecent(lines, recent.priceChange))
        return std::nullopt;

    // The id holds the newest transaction, so ignoring this change does not hide a later one.
    Insight insight
        = reportedOn(newest, InsightKind::priceChange, QStringLiteral("price|") + number(newest.id));
    const QString word = reference < 0 ? QStringLiteral("payment") : QStringLiteral("deposit");
    // Sizes are compared, not signed amounts: a payment going from -1000 to -1200 went up by 200.
    const bool up = change > 0;
    insight.title = newest.payee + (up ? QStringLiteral(" went up: ") : QStringLiteral(" went down: "))
        + moneyText(oldAmount) + QStringLiteral(" → ") + moneyText(newest.cents);
    insight.detail = QStringLiteral("The last three ") + word + QStringLiteral("s to ") + newest.payee
        + QStringLiteral(" were ") + moneyText(oldAmount) + QStringLiteral(". The one on ")
        + TypedDate::shownDay(newest.date) + QStringLiteral(" in ") + newest.accountName
        + QStringLiteral(" was ") + moneyText(newest.cents) + QStringLiteral(", ")
        + (up ? QStringLiteral("an increase") : QStringLiteral("a decrease")) + QStringLiteral(" of ")
        + moneyText(change) + u'.';
    return insight;
}

std::optional<Insight> unusualRepeat(const QList<InsightLine>& lines, const QDateTime& now)
{
    return unusualRepeat(lines, RecentDays::at(now));
}

std::optional<Insight> unusualRepeat(const QList<InsightLine>& lines, const RecentDays& recent)
{
    const qsizetype n = lines.size();
    if (n < 4)
        return std::nullopt;
    QList<int> gaps = dayGaps(lines);
    // The newest gap is taken out before the median, so that an early entry does not lower the
    // spacing it is measured against. Four lines still leave two gaps.
    const int lastGap = gaps.takeLast();
    const int usualGap = median(gaps);
    // With a usual gap of 30 the limit is 120: an entry after 11 days gives 110 and is reported,
    // one after 12 days is not.
    if (usualGap < 7 || qint64(lastGap) * 10 >= qint64(usualGap) * 4)
        return std::nullopt;
    if (!newestIsRecent(lines, recent.unusualRepeat))
        return std::nullopt;
    const InsightLine& newest = lines.constLast();
    // An entry a day or two after an equal one is a duplicate, which that detector reports.
    if (lastGap <= 3 && newest.cents == lines.at(n - 2).cents)
        return std::nullopt;

    Insight insight
        = reportedOn(newest, InsightKind::unusualRepeat, QStringLiteral("repeat|") + number(newest.id));
    const QString days = number(lastGap) + (lastGap == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
    insight.title = newest.payee + QStringLiteral(" came ") + days
        + QStringLiteral(" after the last one; usually about every ") + number(usualGap)
        + QStringLiteral(" days");
    insight.detail = number(n) + QStringLiteral(" entries for ") + newest.payee + QStringLiteral(" in ")
        + newest.accountName + QStringLiteral(", normally about ") + number(usualGap)
        + QStringLiteral(" days apart. The one on ") + TypedDate::shownDay(newest.date)
        + QStringLiteral(" came only ") + days
        + QStringLiteral(" after the one before. Worth a look if you were not expecting an extra one.");
    return insight;
}

std::optional<Insight> recurring(const QList<InsightLine>& lines, const QDateTime& now)
{
    return recurring(lines, RecentDays::at(now));
}

std::optional<Insight> recurring(const QList<InsightLine>& lines, const RecentDays& recent)
{
    const qsizetype n = lines.size();
    // The count is tested first, because newestIsRecent() needs a line to look at.
    if (n < 4 || !newestIsRecent(lines, recent.recurring))
        return std::nullopt;
    const QList<int> gaps = dayGaps(lines);
    const int m = median(gaps);
    if (m < 6)
        return std::nullopt;
    const qsizetype near
        = std::count_if(gaps.cbegin(), gaps.cend(), [m](int gap) { return nearMedian(gap, m); });
    // At least three quarters of the gaps must be near the median. With three gaps that means all
    // of them, as 2 * 4 is less than 3 * 3; with four gaps one may stray.
    if (near * 4 < gaps.size() * 3)
        return std::nullopt;
    const Cadence* cadence = cadenceOf(m);
    if (!cadence)
        return std::nullopt;

    const InsightLine& newest = lines.constLast();
    ScheduleRule rule;
    rule.frequency = cadence->frequency;
    rule.weekday = ScheduleFormat::weekdayOf(newest.day);
    rule.dayOfMonth = newest.day.day();
    // Counts on by the median gap in days, not by a calendar month. A day past the range of QDate
    // comes back invalid, and the rule then starts on the newest line's day.
    const QDate next = newest.day.addDays(m);
    rule.start = next.isValid() ? next : newest.day;
    rule.end = ScheduleEnd::never;

    bool varies = false;
    // The typical amount and whether it varies are only for the title; the draft takes the newest
    // amount.
    const qint64 typical = typicalAmount(lines, &varies);
    TxnDraft draft;
    draft.accountID = newest.accountID;
    draft.date = rule.start.startOfDay();
    draft.payee = newest.payee;
    draft.category = newest.category;
    // The latest amount is what the next one will most likely be: a price that went up stays up.
    draft.amountCents = newest.cents;

    // The id names the account and the payee in lower case instead of a transaction, so an ignored
    // suggestion stays ignored as further entries arrive.
    Insight insight = reportedOn(newest, InsightKind::recurring,
        QStringLiteral("recur|") + number(newest.accountID) + u'|' + newest.payee.toLower());
    insight.suggestedRule = rule;
    insight.suggestedDraft = draft;
    insight.title = newest.payee + QStringLiteral(" repeats ") + QLatin1String(cadence->phrase)
        + QStringLiteral(" (") + moneyText(typical)
        + (varies ? QStringLiteral(", varies)") : QStringLiteral(")"));
    insight.detail = number(n) + QStringLiteral(" entries in ") + newest.accountName
        + QStringLiteral(", about every ") + number(m) + QStringLiteral(" days, the latest on ")
        + TypedDate::shownDay(newest.date)
        + QStringLiteral(
            ". Vesmor can add it as a scheduled transaction so it appears in the Calendar and on "
            "Home before it is due. Next expected: ")
        + TypedDate::shown(rule.start) + u'.';
    return insight;
}

} // namespace vesmor::InsightDetectors
