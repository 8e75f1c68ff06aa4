#include "graphs/BalanceTable.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor {

namespace {

struct HistoryPoint {
    QDate date;
    qint64 cents = 0;
};

struct History {
    QList<HistoryPoint> points; // ascending by date
    bool isValuation = false;
};

constexpr int kWeeklySpanLimit = 400;

QDate readDay(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

History valuationHistory(Database& db, qint64 accountID)
{
    History history {.points = {}, .isValuation = true};
    db.query(
        QStringLiteral("SELECT date, value_cents FROM valuations WHERE account_id = ? ORDER BY date, id"),
        {accountID}, [&](const Database::Row& row) {
            const QDate day = readDay(row.text(0));
            if (day.isValid())
                history.points.append({day, row.int64(1)});
            return 0;
        });
    return history;
}

History transactionHistory(Database& db, qint64 accountID)
{
    History history;
    qint64 total = 0;
    // A day that does not read still moves the running total of the days after it.
    db.query(QStringLiteral("SELECT date, SUM(amount_cents) FROM transactions\n"
                            "WHERE account_id = ? AND date <= ? GROUP BY date ORDER BY date"),
        {accountID, DateUtil::todayISO()}, [&](const Database::Row& row) {
            total += row.int64(1);
            const QDate day = readDay(row.text(0));
            if (day.isValid())
                history.points.append({day, total});
            return 0;
        });
    return history;
}

History historyOf(const AppStore& store, const Account& account)
{
    const bool valuation = AccountKinds::isValuation(account.kind);
    Database* db = store.db();
    if (!db)
        return History {.points = {}, .isValuation = valuation};
    try {
        return valuation ? valuationHistory(*db, account.id) : transactionHistory(*db, account.id);
    } catch (const UserError&) {
        return History {.points = {}, .isValuation = valuation};
    }
}

// The last point on or before the day, found by binary search over the ascending points.
std::optional<qint64> valueOn(const History& history, const QDate& day)
{
    auto after = std::upper_bound(history.points.begin(), history.points.end(), day,
        [](const QDate& d, const HistoryPoint& point) { return d < point.date; });
    if (after == history.points.begin())
        return history.isValuation ? std::nullopt : std::optional<qint64>(0);
    return std::prev(after)->cents;
}

QDate earliestPoint(const QList<History>& histories)
{
    QDate earliest;
    for (const History& history : histories) {
        if (!history.points.isEmpty() && (!earliest.isValid() || history.points.first().date < earliest))
            earliest = history.points.first().date;
    }
    return earliest;
}

void appendMonthEnds(QList<QDate>& dates, const QDate& from, const QDate& to)
{
    QDate month(from.year(), from.month(), 1);
    while (true) {
        const QDate next = month.addMonths(1);
        if (!next.isValid())
            return;
        const QDate monthEnd = next.addDays(-1);
        if (monthEnd > from && monthEnd < to)
            dates.append(monthEnd);
        if (next >= to)
            return;
        month = next;
    }
}

} // namespace

QList<QDate> sampleDates(const QDate& from, const QDate& to)
{
    QList<QDate> dates {from};
    if (from.daysTo(to) <= kWeeklySpanLimit) {
        for (QDate day = from.addDays(7); day.isValid() && day < to; day = day.addDays(7))
            dates.append(day);
    } else {
        appendMonthEnds(dates, from, to);
    }
    if (dates.last() < to)
        dates.append(to);
    return dates;
}

BalanceTable balanceTable(const AppStore& store, const QList<Account>& accounts, GraphRange range)
{
    const QDate today = DateUtil::today();
    QList<History> histories;
    histories.reserve(accounts.size());
    for (const Account& account : accounts)
        histories.append(historyOf(store, account));

    QDate start = GraphRanges::start(range, today).value_or(earliestPoint(histories));
    if (!start.isValid())
        start = today.addYears(-1);
    start = std::min(start, today);

    BalanceTable table {.dates = sampleDates(start, today), .rows = {}};
    table.rows.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        BalanceRow row {.account = accounts[i], .values = {}};
        row.values.reserve(table.dates.size());
        for (const QDate& day : table.dates)
            row.values.append(valueOn(histories[i], day));
        table.rows.append(std::move(row));
    }
    return table;
}

} // namespace vesmor
