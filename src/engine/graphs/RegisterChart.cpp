/*
 * Computes the chart strip's figures from report items and, for balances, from the transactions
 * table. effectivePath() settles the category to drill into, slices() groups the spending below
 * it, and choose() lengthens that path by one level. totals() and slices() add whole cents in
 * MoneyTotal, whose value is nothing when too large, while buckets() adds currency units as
 * doubles. Day texts are read by one strict helper, and those it can't read reach no bucket or
 * balance point. Nothing is kept from one call to the next.
 */
#include "graphs/RegisterChart.h"

#include "core/AccountKindGroups.h"
#include "core/Blanks.h"
#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <utility>
#include <vector>

namespace vesmor::RegisterChart {

namespace {

QDate bucketStart(const QDate& date, BucketSize size)
{
    switch (size) {
    case BucketSize::day:
        return date;
    case BucketSize::week: {
        const int first = static_cast<int>(QLocale().firstDayOfWeek());
        // The added 7 keeps the remainder from going negative: with weeks starting on Sunday (7),
        // a Wednesday (3) gives (3 - 7 + 7) % 7 = 3 days back.
        const int back = (date.dayOfWeek() - first + 7) % 7;
        return date.addDays(-back);
    }
    case BucketSize::month:
        return QDate(date.year(), date.month(), 1);
    }
    return date;
}

QDate nextBucket(const QDate& date, BucketSize size)
{
    switch (size) {
    case BucketSize::day:
        return date.addDays(1);
    case BucketSize::week:
        return date.addDays(7);
    case BucketSize::month:
        // Expects the first of a month, as bucketStart() gives it; from a 31st the steps would
        // drift to shorter months' last days.
        return date.addMonths(1);
    }
    return {};
}

QDate day(const QString& text)
{
    // A text in another form gives an invalid date, which the callers have to test for.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

DateOption period(const QString& raw)
{
    return DateOptions::fromRaw(raw).value_or(DateOption::thisMonth);
}

bool showsBalance(const std::optional<Account>& account)
{
    return account && AccountKinds::group(account->kind) == AccountGroup::propertyDebt;
}

QString title(const std::optional<Account>& account)
{
    return account && AccountKinds::isOwed(account->kind) ? QStringLiteral("Amount owed")
                                                          : QStringLiteral("Balance");
}

QStringList parts(const QString& path)
{
    QStringList result;
    for (const QString& piece : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        result.append(Blanks::trimmed(piece));
    return result;
}

QStringList effectivePath(const QStringList& path, const QString& search, const QStringList& categoryNames)
{
    if (!path.isEmpty())
        return path;
    const QString query = Blanks::trimmed(search).toLower();
    if (query.isEmpty())
        return {};
    // The passes run from the strictest match to the loosest. With "Auto:Fuel" and "Boat:Fuel" as
    // categories, "auto:fuel" gives both levels, "auto" gives just Auto, and "fuel" gives nothing
    // because two categories end that way.
    for (const QString& name : categoryNames) {
        if (name.toLower() == query)
            return parts(name);
    }
    for (const QString& name : categoryNames) {
        const QStringList levels = parts(name);
        // The category's own spelling is returned, not the typed one, since slices() compares the
        // path with regard to case.
        if (!levels.isEmpty() && levels.first().toLower() == query)
            return {levels.first()};
    }
    std::optional<QString> only;
    for (const QString& name : categoryNames) {
        const QStringList levels = parts(name);
        if (levels.isEmpty() || levels.last().toLower() != query)
            continue;
        if (only)
            return {}; // two categories end that way: the search names neither
        only = name;
    }
    return only ? parts(*only) : QStringList();
}

Totals totals(const ReportItems& items)
{
    MoneyTotal income;
    MoneyTotal expenses;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qint64 cents = items.amountCents(i);
        if (cents > 0)
            income += cents;
        else
            expenses -= cents;
    }
    // Starts from a copy of the income. Each of the three totals is read on its own, so one may be
    // nothing while another still has a value.
    MoneyTotal net = income;
    net += -expenses;
    return {income.value(), expenses.value(), net.value()};
}

BucketSize bucketSize(qint64 days)
{
    // `days` is the distance from first to last day, one less than the days covered: 35 still
    // means 36 daily buckets, and 36 switches to weeks.
    if (days < 36)
        return BucketSize::day;
    if (days <= 120)
        return BucketSize::week;
    return BucketSize::month;
}

QList<Bucket> buckets(const ReportItems& items, const DayBounds& period, const QDate& today)
{
    // A day text is read once, however many of a million items carry it.
    PerDistinctText<QDate> dates(items, ReportItems::Text::date);
    QDate lo;
    QDate hi;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QDate date = dates(i, day);
        if (!date.isValid())
            continue;
        // A null QDate sorts before every valid one, so the first readable date must be taken as
        // it is; otherwise std::min would keep `lo` null.
        lo = lo.isValid() ? std::min(lo, date) : date;
        hi = hi.isValid() ? std::max(hi, date) : date;
    }
    // Without one readable date there are no buckets at all, even when the period has bounds of
    // its own.
    if (!lo.isValid())
        return {};
    const QDate from = period.from ? day(*period.from) : QDate();
    const QDate to = period.to ? day(*period.to) : QDate();
    const QDate start = from.isValid() ? from : lo;
    const QDate end = to.isValid() ? to : hi;
    const QDate endCap = std::min(end, today);
    // Keeps the end from falling before the start when the period begins after today. The size
    // follows this capped span: a calendar year viewed on 10 March 2025 spans 68 days and gets
    // weeks, not the months its full 364 would give.
    const QDate last = std::max(start, endCap);
    const BucketSize size = bucketSize(start.daysTo(last));

    // Ordered by date, so a bucket added late still comes out in its place. Inserting leaves the
    // other entries where they are, which the pointers kept in bucketOfDay rely on; the map must
    // not be copied while they are in use, or a later change would detach it from them.
    QMap<QDate, Bucket> byDate;
    // The first bucket may begin before the period does, as a week or month is entered from its
    // first day.
    for (QDate date = bucketStart(start, size); date.isValid() && date <= bucketStart(last, size);
         date = nextBucket(date, size))
        byDate.insert(date, Bucket {date, 0, 0});
    // Each day's bucket found once; the items are added in their order, as they always were.
    PerDistinctText<Bucket*> bucketOfDay(items, ReportItems::Text::date);
    const auto findBucket = [&](const QString& text) -> Bucket* {
        const QDate date = day(text);
        if (!date.isValid())
            return nullptr;
        const QDate key = bucketStart(date, size);
        auto found = byDate.find(key);
        // Happens for days outside the prepared run, such as a transaction dated after today.
        if (found == byDate.end())
            found = byDate.insert(key, Bucket {key, 0, 0});
        return &*found;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        Bucket* bucket = bucketOfDay(i, findBucket);
        if (!bucket)
            continue;
        const qint64 cents = items.amountCents(i);
        // Zero and negative amounts go to the expenses with their sign turned: -1250 cents adds
        // 12.5.
        if (cents >= 1)
            bucket->income += double(cents) / 100.0;
        else
            bucket->expenses -= double(cents) / 100.0;
    }
    return byDate.values();
}

QList<BalancePoint> balanceSeries(const AppStore& store, const Account& account, const DayBounds& period)
{
    Database* db = store.db();
    if (!db || !store.account(account.id))
        return {};
    qint64 opening = 0;
    if (period.from) {
        try {
            // SUM over no rows is NULL, which COALESCE turns into 0 for an account without earlier
            // transactions. The dates are compared as texts, which puts yyyy-MM-dd days in
            // calendar order.
            opening = db->query<qint64>("SELECT COALESCE(SUM(amount_cents), 0) FROM transactions WHERE "
                                        "account_id = ? AND date < ?",
                            {account.id, *period.from}, [](const Database::Row& row) { return row.int64(0); })
                          .value(0);
        } catch (const UserError&) {
            opening = 0; // a chart without its opening is better than none
        }
    }
    // Each condition is added together with its argument, so the placeholders and `args` stay in
    // the same order.
    QString sql = QStringLiteral("SELECT date, SUM(amount_cents) FROM transactions WHERE account_id = ?");
    QList<DbValue> args {account.id};
    if (period.from) {
        sql += QStringLiteral(" AND date >= ?");
        args.append(*period.from);
    }
    if (period.to) {
        sql += QStringLiteral(" AND date <= ?");
        args.append(*period.to);
    }
    // The running balance below needs the days ascending, one row for each.
    sql += QStringLiteral(" GROUP BY date ORDER BY date");
    QList<std::pair<QString, qint64>> days;
    try {
        days = db->query(sql, args, [](const Database::Row& row) {
            return std::pair {row.text(0), row.int64(1)};
        });
    } catch (const UserError&) {
        days.clear();
    }
    // Owed balances are drawn as the positive amount owed.
    const double sign = AccountKinds::isOwed(account.kind) ? -1.0 : 1.0;
    QList<BalancePoint> points;
    // Gives the line a starting point even if the period has no transactions. When its first day
    // has some, a second point follows with the same date: the balance before that day, then the
    // one after it.
    if (period.from && day(*period.from).isValid())
        points.append({day(*period.from), sign * double(opening) / 100.0});
    MoneyTotal running;
    running += opening;
    for (const auto& [text, cents] : days) {
        // Added before the balance and date are tested, so a day that gives no point still counts
        // in the balances after it.
        running += cents;
        const QDate date = day(text);
        // A balance past what amounts hold is left out rather than drawn wrapped round.
        if (const std::optional<qint64> balance = running.value(); balance && date.isValid())
            points.append({date, sign * double(*balance) / 100.0});
    }
    return points;
}

QList<Slice> slices(
    const AppStore& store, const ReportItems& items, const QStringList& prefix, const QString& search)
{
    const QStringList& names = store.categoryNames();
    const QSet<QString> known(names.cbegin(), names.cend());
    QStringList words;
    for (const QString& word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.append(word.toLower());
    // What a category's items add to, worked out once per category (a period of a million items
    // has a few hundred): none (income, or off the path), or the slice of a name, made when the
    // first item of that name counts.
    struct Place {
        bool counts = false;
        bool deeper = false;
        QString name;
        int slice = -1;
    };
    const auto placeOf = [&](const QString& category) {
        if (!category.isEmpty() && isIncomeCategory(store, category, known))
            return Place {};
        // An empty category has no levels, so it counts only while the prefix is empty, as
        // "Uncategorized".
        const QStringList levels = parts(category);
        if (levels.size() < prefix.size() || levels.mid(0, prefix.size()) != prefix)
            return Place {};
        const bool deeper = levels.size() > prefix.size();
        // With the prefix Food, "Food:Dining:Lunch" belongs to the slice Dining and is deeper,
        // "Food" itself to a slice Food that is not, and "Auto" was turned away above.
        const QString name = deeper ? levels.at(prefix.size())
            : !prefix.isEmpty()     ? prefix.last()
                                    : QStringLiteral("Uncategorized");
        return Place {true, deeper, name, -1};
    };
    PerDistinctText<Place> places(items, ReportItems::Text::category);
    QHash<QString, int> sliceOfName;
    QList<Slice> made; // in the order of their first counted items
    std::vector<MoneyTotal> spent; // by slice
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A reference into the per-category store, so the slice index set further down is still
        // there for the category's next item.
        Place& place = places(i, placeOf);
        if (!place.counts)
            continue;
        // The joined text is built only when there is a search, as it costs work for each item.
        // The words may match in different fields, one in the payee and another in the memo.
        if (!words.isEmpty()) {
            const ReportItem item = items.at(i);
            const QString text = QStringList {item.payee, item.memo, item.category, item.tag, item.account,
                Money::format(item.amountCents)}
                                     .join(QLatin1Char(' '))
                                     .toLower();
            if (!std::all_of(
                    words.cbegin(), words.cend(), [&](const QString& word) { return text.contains(word); }))
                continue;
        }
        // Done only after the search has let the item through, so no slice is made without a
        // counted item. Categories such as "Food:Dining:Lunch" and "Food:Dining:Bar" find the same
        // slice by name. `made` and `spent` must grow together, as one index serves both.
        if (place.slice < 0) {
            auto found = sliceOfName.constFind(place.name);
            if (found == sliceOfName.cend()) {
                found = sliceOfName.insert(place.name, int(made.size()));
                made.append(Slice {place.name, 0, 0, false});
                spent.emplace_back();
            }
            place.slice = *found;
        }
        Slice& slice = made[place.slice];
        // Spending is negative in the items, so subtracting makes it positive and a refund lowers
        // it: -2000 and 500 leave 1500 cents.
        spent[size_t(place.slice)] -= items.amountCents(i);
        ++slice.count;
        slice.drillable = slice.drillable || place.deeper;
    }
    QList<Slice> result;
    for (qsizetype i = 0; i < made.size(); ++i) {
        // Spending past what amounts hold is left out rather than drawn wrapped round.
        const std::optional<qint64> cents = spent[size_t(i)].value();
        // A name whose refunds equal or outweigh its spending has no slice to draw.
        if (cents && *cents > 0) {
            result.append(made.at(i));
            result.last().cents = *cents;
        }
    }
    // Stable, so slices of equal spending keep the order in which their first items came.
    std::stable_sort(
        result.begin(), result.end(), [](const Slice& a, const Slice& b) { return a.cents > b.cents; });
    return result;
}

QList<int> shares(const QList<Slice>& slices)
{
    // Added as doubles, which do not wrap round, so that a total past what amounts hold still
    // gives each slice its share.
    double total = 0;
    for (const Slice& slice : slices)
        total += double(slice.cents);
    QList<int> result;
    // Each share is rounded by itself, so they need not add up to 100: three equal slices give 33
    // each.
    for (const Slice& slice : slices)
        result.append(total < 1 ? 0 : int(std::llround(double(slice.cents) / total * 100.0)));
    return result;
}

std::optional<QStringList> choose(const Slice& slice, const QStringList& effectivePath)
{
    if (!slice.drillable)
        return std::nullopt;
    return effectivePath + QStringList {slice.name};
}

QString compact(double units)
{
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    // The size is judged without the sign, so -2540 is shortened just as 2540 is, to 2.5K.
    const double magnitude = std::fabs(units);
    QString number;
    if (magnitude >= 1000000)
        number = QString::asprintf("%.1fM", magnitude / 1000000);
    else if (magnitude >= 1000)
        number = QString::asprintf("%.1fK", magnitude / 1000);
    else
        number = QString::number(qint64(std::trunc(magnitude)));
    return sign + Money::choice().symbol + number;
}

int nearest(const QList<QDate>& dates, const QDate& selected)
{
    // Not a position in the list: the caller must test for it before using the result as an index.
    if (dates.isEmpty())
        return -1;
    int best = 0;
    for (int i = 1; i < dates.size(); ++i) {
        // Strictly less, so on a tie the date found first stays; that is the earlier one as long
        // as the dates ascend.
        if (std::abs(dates.at(i).daysTo(selected)) < std::abs(dates.at(best).daysTo(selected)))
            best = i;
    }
    return best;
}

} // namespace vesmor::RegisterChart
