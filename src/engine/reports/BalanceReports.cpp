#include "reports/BalanceReports.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "database/RowFold.h"
#include "reports/ReportLines.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>

namespace vesmor {

namespace {

// The most months a net worth series walks: a hundred years.
constexpr int monthLimit = 1200;

struct ReportRange {
    std::optional<QString> start;
    QString end; // the range's last day, today for an open end
};

ReportRange rangeOf(const ReportConfig& config)
{
    const DayBounds bounds = config.bounds();
    return {bounds.from, bounds.to.value_or(DateUtil::todayISO())};
}

// The accounts a balance report covers, by name.
QList<ReportAccount> chosenAccounts(AppStore& store, const ReportConfig& config)
{
    const QList<ReportAccount> accounts = reportAccounts(store);
    const QSet<qint64> ids = reportAccountIDs(config, accounts);
    QList<ReportAccount> chosen;
    for (const ReportAccount& account : accounts) {
        if (ids.contains(account.id))
            chosen.append(account);
    }
    return chosen;
}

template<class Rows, class Start> std::optional<qint64> sumOfStarts(const Rows& rows, Start startOf)
{
    qint64 sum = 0;
    for (const auto& row : rows) {
        const std::optional<qint64> start = startOf(row);
        if (!start)
            return std::nullopt;
        addCents(sum, *start);
    }
    return sum;
}

// One account's dated amounts, oldest first: monthly sums of transactions, or valuations.
struct Dated {
    QString when; // "yyyy-MM" for a monthly sum, "yyyy-MM-dd" for a valuation
    qint64 cents = 0;
};

// Every account's monthly sums, and the sum of its transactions up to the range's last day,
// folded from one pass over the transactions in stored order: far quicker on a big book than
// grouping them in SQL, which sorts the whole table.
struct MonthlySums {
    QHash<qint64, QList<Dated>> months;
    QHash<qint64, qint64> upToEnd;
};

MonthlySums monthlySums(Database& db, const QString& end)
{
    TextPool months;
    QHash<qint64, SumsByIndex> sums;
    MonthlySums result;
    foldRowsInRanges(db, "transactions",
        QStringLiteral("SELECT COUNT(vesmor_fold(account_id, substr(date, 1, 7), amount_cents, date <= ?)) "
                       "FROM transactions WHERE id BETWEEN ? AND ?"),
        {end}, 4, [&](const auto& row) {
            sums[row.int64(0)].add(months.intern(row.text(1)), row.int64(2));
            if (row.int64(3) != 0)
                addCents(result.upToEnd[row.int64(0)], row.int64(2));
        });
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        QList<Dated>& list = result.months[it.key()];
        it.value().forEach([&](qint32 month, qint64 cents) { list.append({months.text(month), cents}); });
        std::sort(list.begin(), list.end(), [](const Dated& a, const Dated& b) { return a.when < b.when; });
    }
    return result;
}

// How far from the day of the store's balances a range may start for its months to be derived
// from those balances and the rows since: past a few months reading those rows through the date
// index costs more than one pass over the whole table.
constexpr qint64 nearbyDays = 92;

// The monthly sums of a range that starts in `firstMonth`, from the store's balances and the rows
// dated from that month on: each account's transactions before that month count as one amount
// dated "" that comes before every month. Nothing when the store's balances cannot serve (the
// file changed since they were summed, the month lies too far from their day) or a sum does not
// fit; the full pass then decides.
std::optional<MonthlySums> recentMonthlySums(
    AppStore& store, Database& db, const QString& firstMonth, const QString& end)
{
    const std::optional<QString> anchor = store.balancesDay();
    const QDate anchorDate = anchor ? QDate::fromString(*anchor, Qt::ISODate) : QDate();
    const QDate firstDay = QDate::fromString(firstMonth + QStringLiteral("-01"), Qt::ISODate);
    // Every transaction before the range must count up to its end.
    if (!anchorDate.isValid() || !firstDay.isValid() || std::abs(firstDay.daysTo(anchorDate)) > nearbyDays
        || end < firstMonth)
        return std::nullopt;
    QHash<qint64, qint64> before;
    for (const Account& account : store.accounts()) {
        if (!AccountKinds::isValuation(account.kind))
            before.insert(account.id, account.balanceCents);
    }
    TextPool months;
    QHash<qint64, SumsByIndex> sums;
    QHash<qint64, qint64> upToEnd;
    try {
        // Arguments: account_id, month, amount_cents, date <= end, date <= the balances' day.
        foldRows(db,
            QStringLiteral(
                "SELECT COUNT(vesmor_fold(account_id, substr(date, 1, 7), amount_cents, date <= ?, "
                "date <= ?)) FROM transactions WHERE date >= ?"),
            {end, *anchor, firstMonth}, 5, [&](const FoldedRow& row) {
                const qint64 account = row.int64(0);
                const qint64 cents = row.int64(2);
                sums[account].add(months.intern(row.text(1)), cents);
                if (row.int64(3) != 0)
                    addCents(upToEnd[account], cents);
                const auto balance = before.find(account);
                if (row.int64(4) != 0 && balance != before.end())
                    balance.value() = minusCents(balance.value(), cents);
            });
        MonthlySums result;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            addCents(upToEnd[it.key()], it.value());
            result.months[it.key()].append({QString(), it.value()});
        }
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            QList<Dated>& list = result.months[it.key()];
            const qsizetype earlier = list.size();
            it.value().forEach([&](qint32 month, qint64 cents) { list.append({months.text(month), cents}); });
            std::sort(list.begin() + earlier, list.end(),
                [](const Dated& a, const Dated& b) { return a.when < b.when; });
        }
        result.upToEnd = std::move(upToEnd);
        return result;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

QHash<qint64, QList<Dated>> valuationsByAccount(Database& db)
{
    QHash<qint64, QList<Dated>> result;
    db.query<int>(
        QStringLiteral("SELECT account_id, date, value_cents FROM valuations ORDER BY account_id, date, id"),
        {}, [&](const Database::Row& row) {
            result[row.int64(0)].append({row.text(1), row.int64(2)});
            return 0;
        });
    return result;
}

// Any failure of a statement counts as no rows; only an overflow is worth saying.
template<class Read> auto quietly(Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const Database::Error&) {
        return {};
    }
}

std::optional<QString> earliestMonth(
    const QHash<qint64, QList<Dated>>& sums, const QHash<qint64, QList<Dated>>& values)
{
    std::optional<QString> first;
    const auto meet = [&first](const QString& month) {
        if (!first || month < *first)
            first = month;
    };
    for (const QList<Dated>& list : sums) {
        if (!list.isEmpty())
            meet(list.first().when);
    }
    for (const QList<Dated>& list : values) {
        if (!list.isEmpty())
            meet(list.first().when.left(7));
    }
    return first;
}

int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : fallback;
}

QStringList monthKeys(const QString& first, const QString& last)
{
    const int firstYear = numberOr(first.left(4), 2000);
    const int firstMonth = numberOr(first.right(2), 1);
    const int lastYear = numberOr(last.left(4), firstYear);
    const int lastMonth = numberOr(last.right(2), firstMonth);
    QStringList keys;
    int year = firstYear;
    int month = firstMonth;
    while ((year < lastYear || (year == lastYear && month <= lastMonth)) && keys.size() < monthLimit) {
        keys.append(QString::asprintf("%04d-%02d", year, month));
        if (++month >= 13) {
            month = 1;
            ++year;
        }
    }
    return keys;
}

// An account's balance at the end of each month, in one forward pass over its dated amounts.
class MonthWalk {
public:
    MonthWalk(const QList<Dated>& dated, bool valuation)
        : dated_(dated)
        , valuation_(valuation)
    {
    }

    qint64 balanceAt(const QString& key)
    {
        // Valuations are dated by day: one dated up to the month's "31st" belongs to it.
        const QString limit = valuation_ ? key + QStringLiteral("-31") : key;
        while (next_ < dated_.size() && dated_.at(next_).when <= limit) {
            if (valuation_)
                balance_ = dated_.at(next_).cents;
            else
                addCents(balance_, dated_.at(next_).cents);
            ++next_;
        }
        return balance_;
    }

private:
    const QList<Dated>& dated_;
    bool valuation_;
    qsizetype next_ = 0;
    qint64 balance_ = 0;
};

void addBalance(NetWorthPoint& point, qint64 balance)
{
    addCents(balance < 0 ? point.debts : point.assets, balance);
}

} // namespace

qint64 AcctSumKind::total() const
{
    qint64 sum = 0;
    for (const AcctSumRow& row : rows)
        addCents(sum, row.cents);
    return sum;
}

std::optional<qint64> AcctSumKind::startTotal() const
{
    return sumOfStarts(rows, [](const AcctSumRow& row) { return row.startCents; });
}

qint64 AcctSumGroup::total() const
{
    qint64 sum = 0;
    for (const AcctSumKind& kind : kinds)
        addCents(sum, kind.total());
    return sum;
}

std::optional<qint64> AcctSumGroup::startTotal() const
{
    return sumOfStarts(kinds, [](const AcctSumKind& kind) { return kind.startTotal(); });
}

bool AccountsSummary::hasStart() const
{
    for (const AcctSumGroup& group : groups) {
        for (const AcctSumKind& kind : group.kinds) {
            for (const AcctSumRow& row : kind.rows) {
                if (row.startCents)
                    return true;
            }
        }
    }
    return false;
}

qint64 AccountsSummary::netWorth() const
{
    qint64 sum = 0;
    for (const AcctSumGroup& group : groups)
        addCents(sum, group.total());
    return sum;
}

std::optional<qint64> AccountsSummary::netWorthStart() const
{
    return sumOfStarts(groups, [](const AcctSumGroup& group) { return group.startTotal(); });
}

AccountsSummary buildAccountsSummary(AppStore& store, const ReportConfig& config)
{
    const ReportRange range = rangeOf(config);
    AccountsSummary summary;
    summary.asOf = range.end;
    QStringList days {range.end};
    if (range.start)
        days << dayBefore(*range.start);
    const QList<QHash<qint64, qint64>> balances = balancesAsOf(store, days);
    const QHash<qint64, qint64>& end = balances.at(0);
    std::optional<QHash<qint64, qint64>> start;
    if (range.start)
        start = balances.at(1);
    const QList<ReportAccount> chosen = chosenAccounts(store, config);
    for (AccountGroup group : AccountGroups::all()) {
        AcctSumGroup sumGroup {AccountGroups::rawValue(group), AccountGroups::rawValue(group), {}};
        for (AccountKind kind : AccountGroups::kinds(group)) {
            AcctSumKind sumKind {AccountKinds::rawValue(kind), AccountKinds::title(kind), {}};
            for (const ReportAccount& account : chosen) {
                if (account.kind != kind)
                    continue;
                std::optional<qint64> startCents;
                if (start)
                    startCents = start->value(account.id, 0);
                sumKind.rows.append({account.id, account.name, end.value(account.id, 0), startCents});
            }
            if (!sumKind.rows.isEmpty())
                sumGroup.kinds.append(sumKind);
        }
        if (!sumGroup.kinds.isEmpty())
            summary.groups.append(sumGroup);
    }
    // Every total and change is taken once here, so that an overflow is reported by the build,
    // never by a view drawing it.
    const auto change = [](qint64 end, std::optional<qint64> start) {
        if (start)
            minusCents(end, *start);
    };
    for (const AcctSumGroup& group : std::as_const(summary.groups)) {
        change(group.total(), group.startTotal());
        for (const AcctSumKind& kind : group.kinds) {
            change(kind.total(), kind.startTotal());
            for (const AcctSumRow& row : kind.rows)
                change(row.cents, row.startCents);
        }
    }
    change(summary.netWorth(), summary.netWorthStart());
    return summary;
}

QList<NetWorthPoint> netWorthSeries(AppStore& store, const ReportConfig& config)
{
    Database* db = store.db();
    if (!db)
        return {};
    const QList<ReportAccount> chosen = chosenAccounts(store, config);
    const ReportRange range = rangeOf(config);
    std::optional<MonthlySums> recent
        = range.start ? recentMonthlySums(store, *db, range.start->left(7), range.end) : std::nullopt;
    const MonthlySums monthly
        = recent ? std::move(*recent) : quietly([&] { return monthlySums(*db, range.end); });
    const QHash<qint64, QList<Dated>>& sums = monthly.months;
    const QHash<qint64, QList<Dated>> values = quietly([db] { return valuationsByAccount(*db); });
    const std::optional<QString> first
        = range.start ? std::optional<QString>(range.start->left(7)) : earliestMonth(sums, values);
    if (!first)
        return {};
    const QStringList keys = monthKeys(*first, range.end.left(7));
    if (keys.isEmpty())
        return {};

    QList<NetWorthPoint> points;
    points.reserve(keys.size());
    for (const QString& key : keys)
        points.append({key, periodLabel(key), 0, 0});
    for (const ReportAccount& account : chosen) {
        const bool valuation = AccountKinds::isValuation(account.kind);
        const QList<Dated> none;
        const auto dated = (valuation ? values : sums).constFind(account.id);
        MonthWalk walk(dated == (valuation ? values : sums).constEnd() ? none : dated.value(), valuation);
        for (NetWorthPoint& point : points)
            addBalance(point, walk.balanceAt(point.key));
    }
    // The last point is the range's last day itself (today, for a range up to today).
    const QHash<qint64, qint64> balances = balancesFromSums(store, monthly.upToEnd, range.end);
    NetWorthPoint& last = points.last();
    last.assets = 0;
    last.debts = 0;
    for (const ReportAccount& account : chosen)
        addBalance(last, balances.value(account.id, 0));
    return points;
}

QString dayBefore(const QString& day)
{
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return day;
    return DateUtil::iso(date.addDays(-1));
}

QString periodLabel(const QString& key)
{
    static const char* const months[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (key.size() != 7 || !key.contains(QLatin1Char('-')))
        return key;
    bool ok = false;
    const int month = key.right(2).toInt(&ok);
    if (!ok)
        return key;
    return QLatin1String(months[std::clamp(month, 1, 12) - 1]) + QLatin1Char(' ') + key.left(4);
}

} // namespace vesmor
