/*
 * Turns accounts and a graph request into dated lines of balances. build() chooses the accounts,
 * reads one balance table for them and shapes it into net worth with its two parts, a line for
 * each account, or a single combined line. Sums go through MoneyTotal, so a date whose sum is too
 * large gets no point, and endsTooLarge marks a line whose last date is affected. Separate helpers
 * make the reload key, find the nearest date, list accounts for a picker and format percentages.
 */
#include "graphs/BalanceGraph.h"

#include "core/MoneyTotal.h"
#include "graphs/BalanceTable.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor {

// Lines can exist without points, for instance when each of their sums is too large, so a count of
// lines would not answer this.
bool BalanceGraphData::hasPoints() const
{
    return std::any_of(
        series.cbegin(), series.cend(), [](const GraphSeries& line) { return !line.points.isEmpty(); });
}

} // namespace vesmor

namespace vesmor::BalanceGraph {

namespace {

// A sum past what amounts hold is left out of the line rather than drawn wrapped round.
GraphSeries seriesOf(const QString& name, const QList<QDate>& dates, const QList<MoneyTotal>& sums, qsizetype from = 0)
{
    // Dates before index `from` are skipped and not drawn as zero.
    GraphSeries series {name, {}};
    const qsizetype count = std::min(dates.size(), sums.size());
    for (qsizetype j = from; j < count; ++j) {
        if (const std::optional<qint64> cents = sums.at(j).value())
            series.points.append({dates.at(j), *cents});
    }
    // Only the last date counts here; a sum too large in the middle just leaves a gap. The first
    // test also keeps an empty list from being read at index -1.
    series.endsTooLarge = count > from && !sums.at(count - 1).value();
    return series;
}

// A balance is left out where it is past what amounts hold, so a sum of it is too.
void addBalance(MoneyTotal& sum, const BalanceRow& row, const QDate& date, std::optional<qint64> value)
{
    if (row.tooLargeFrom.isValid() && date >= row.tooLargeFrom)
        sum.addTooLarge();
    else if (value)
        sum += *value;
}

QList<GraphSeries> netWorthSeries(const BalanceTable& table)
{
    const qsizetype count = table.dates.size();
    QList<MoneyTotal> assets(count);
    QList<MoneyTotal> debts(count);
    for (const BalanceRow& row : table.rows) {
        // Debts keep the sign of owed money, as the Net Worth report shows them: a growing debt
        // then reads as a loss, and assets and debts add up to net worth.
        QList<MoneyTotal>& sums = isDebt(row.account.kind) ? debts : assets;
        for (qsizetype j = 0; j < count && j < row.values.size(); ++j)
            addBalance(sums[j], row, table.dates.at(j), row.values.at(j));
    }
    // Debts are added, not subtracted, because they carry their own sign: assets of 50000 cents
    // and debts of -20000 give 30000.
    QList<MoneyTotal> net = assets;
    for (qsizetype j = 0; j < count; ++j)
        net[j] += debts.at(j);
    return {
        seriesOf(QStringLiteral("Net Worth"), table.dates, net),
        seriesOf(QStringLiteral("Assets"), table.dates, assets),
        seriesOf(QStringLiteral("Debts"), table.dates, debts),
    };
}

QList<GraphSeries> separateSeries(const BalanceTable& table)
{
    QList<GraphSeries> series;
    for (const BalanceRow& row : table.rows) {
        GraphSeries line {row.account.name, {}};
        // A date without a balance gets no point, so a line may start later than the others.
        for (qsizetype j = 0; j < table.dates.size() && j < row.values.size(); ++j) {
            if (row.values.at(j))
                line.points.append({table.dates.at(j), *row.values.at(j)});
        }
        // The gap alone would not tell a balance that grew too large from a missing one, so the
        // flag is taken from the row's own date.
        line.endsTooLarge = row.tooLargeFrom.isValid() && !table.dates.isEmpty()
            && table.dates.last() >= row.tooLargeFrom;
        series.append(line);
    }
    return series;
}

GraphSeries combinedSeries(const BalanceTable& table)
{
    const qsizetype count = table.dates.size();
    QList<MoneyTotal> totals(count);
    // Starts past the end and moves down to the earliest date on which some account has data. If
    // none has, it stays at count and the line gets no points.
    qsizetype firstData = count;
    for (const BalanceRow& row : table.rows) {
        for (qsizetype j = 0; j < count && j < row.values.size(); ++j) {
            // A balance that is too large counts as data even without a value; skipping it would
            // show a sum that silently lacks this account.
            const bool tooLarge = row.tooLargeFrom.isValid() && table.dates.at(j) >= row.tooLargeFrom;
            if (!row.values.at(j) && !tooLarge)
                continue;
            addBalance(totals[j], row, table.dates.at(j), row.values.at(j));
            firstData = std::min(firstData, j);
        }
    }
    const QString name = table.rows.size() == 1
        ? table.rows.first().account.name
        : QStringLiteral("Combined (%1 accounts)").arg(table.rows.size());
    return seriesOf(name, table.dates, totals, firstData);
}

} // namespace

// Kinds from liability onward in the enum are debts, and the two credit kinds are debts wherever
// they stand. The order of the enumerators therefore matters: a kind added after liability becomes
// a debt here.
bool isDebt(AccountKind kind)
{
    switch (kind) {
    case AccountKind::creditCard:
    case AccountKind::lineOfCredit:
        return true;
    default:
        return static_cast<int>(kind) >= static_cast<int>(AccountKind::liability);
    }
}

// Equal requests with the same revision give equal keys. The names are sorted so that the order in
// which the selection hands them out cannot change the key.
QString reloadKey(const BalanceGraphRequest& request, int revision)
{
    QStringList names(request.selectedNames.cbegin(), request.selectedNames.cend());
    std::sort(names.begin(), names.end()); // code-point order, like the stored selection
    return QStringList {
        request.mode == BalanceGraphMode::accounts ? QStringLiteral("accounts") : QStringLiteral("netWorth"),
        GraphRanges::title(request.range),
        request.combine ? QStringLiteral("true") : QStringLiteral("false"),
        names.join(QLatin1Char(',')),
        QString::number(revision),
    }
        .join(QLatin1Char('|'));
}

namespace {

// Shared by both public entries; mayReadBeside chooses how the table is read. Nothing is returned
// when no table came back, which differs from the empty graph given when no account is chosen.
std::optional<BalanceGraphData> build(
    const AppStore& store, const BalanceGraphRequest& request, bool mayReadBeside)
{
    QList<Account> chosen;
    for (const Account& account : store.accounts()) {
        if (request.mode == BalanceGraphMode::netWorth || request.selectedNames.contains(account.name))
            chosen.append(account);
    }
    if (chosen.isEmpty())
        return BalanceGraphData();
    const std::optional<BalanceTable> read = mayReadBeside ? balanceTableAtHand(store, chosen, request.range)
                                                           : balanceTable(store, chosen, request.range);
    if (!read)
        return std::nullopt;
    const BalanceTable& table = *read;
    BalanceGraphData data;
    data.dates = table.dates;
    if (request.mode == BalanceGraphMode::netWorth)
        data.series = netWorthSeries(table);
    else if (!request.combine)
        data.series = separateSeries(table);
    else
        data.series = {combinedSeries(table)};
    return data;
}

} // namespace

BalanceGraphData build(const AppStore& store, const BalanceGraphRequest& request)
{
    // Dereferenced unchecked, so balanceTable() must give a table on this path.
    return *build(store, request, false);
}

std::optional<BalanceGraphData> buildAtHand(const AppStore& store, const BalanceGraphRequest& request)
{
    return build(store, request, true);
}

std::optional<QDate> nearest(const QList<QDate>& dates, const QDateTime& moment)
{
    if (dates.isEmpty())
        return std::nullopt;
    // Measured from the start of each day: for 18:00 on the 3rd, the 4th is 6 hours away and the
    // 3rd is 18, so the 4th wins.
    const auto distance = [&](const QDate& date) { return std::abs(date.startOfDay().msecsTo(moment)); };
    QDate best = dates.first();
    qint64 bestDistance = distance(best);
    for (qsizetype i = 1; i < dates.size(); ++i) {
        const qint64 d = distance(dates.at(i));
        // On a tie the date earlier in the list stays.
        if (d < bestDistance) {
            best = dates.at(i);
            bestDistance = d;
        }
    }
    return best;
}

QList<Account> pickerAccounts(const QList<Account>& accounts, AccountGroup group)
{
    QList<Account> listed;
    for (const Account& account : accounts) {
        if (AccountKinds::group(account.kind) == group)
            listed.append(account);
    }
    // Sorted by the enum order of the kinds, then by name regardless of case. Names that differ
    // only in case keep the order they came in.
    std::stable_sort(listed.begin(), listed.end(), [](const Account& a, const Account& b) {
        if (a.kind != b.kind)
            return static_cast<int>(a.kind) < static_cast<int>(b.kind);
        return a.name.toLower() < b.name.toLower();
    });
    return listed;
}

QString percentText(const std::optional<double>& percent)
{
    if (!percent)
        return QStringLiteral("—");
    // The sign is written for gains too: 4.2 gives "+4.2%".
    return QString::asprintf("%+.1f%%", *percent);
}

} // namespace vesmor::BalanceGraph
