/*
 * Turns account balances into the slices of an allocation chart. slices() gets the sorted sums
 * from summed() and folds the tail when grouping by account; total() and percentText() then give
 * each slice its share.
 */
#include "graphs/AllocationData.h"

#include "core/AccountKind.h"
#include "graphs/BalanceGraph.h"
#include "graphs/FoldedRest.h"
#include "reports/ReportSums.h"

#include <QMap>

#include <algorithm>

namespace vesmor::Allocation {

namespace {

QList<AllocationSlice> summed(const QList<Account>& accounts, bool byType)
{
    // Keyed by the shown text, so accounts with the same name share one slice.
    QMap<QString, qint64> sums;
    for (const Account& account : accounts) {
        if (BalanceGraph::isDebt(account.kind) || account.balanceCents <= 0)
            continue;
        addCents(sums[byType ? AccountKinds::title(account.kind) : account.name], account.balanceCents);
    }
    QList<AllocationSlice> result;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        result.append({it.key(), it.value(), false});
    // The map hands the names over in order, so equal amounts stay by name.
    std::stable_sort(result.begin(), result.end(),
        [](const AllocationSlice& a, const AllocationSlice& b) { return a.cents > b.cents; });
    return result;
}

} // namespace

QList<AllocationSlice> slices(const QList<Account>& accounts, bool byType)
{
    QList<AllocationSlice> result = summed(accounts, byType);
    if (byType || result.size() <= maxAccountSlices)
        return result;
    // One place is kept for the rest: of 14 slices, the first 11 stay and those at indexes 11 to
    // 13 are folded, which makes 12.
    QList<AllocationSlice> kept = result.mid(0, maxAccountSlices - 1);
    QStringList names;
    for (const AllocationSlice& slice : kept)
        names.append(slice.name);
    AllocationSlice rest {FoldedRest::name(names, QStringLiteral("accounts")), 0, true};
    for (qsizetype i = maxAccountSlices - 1; i < result.size(); ++i)
        addCents(rest.cents, result.at(i).cents);
    kept.append(rest);
    return kept;
}

qint64 total(const QList<AllocationSlice>& slices)
{
    qint64 sum = 0;
    for (const AllocationSlice& slice : slices)
        addCents(sum, slice.cents);
    return sum;
}

QString percentText(qint64 cents, qint64 total)
{
    // Raising the total to at least 1 avoids dividing by zero, so 0 of 0 reads "0.0%".
    return QString::asprintf("%.1f%%", double(cents) / double(std::max<qint64>(total, 1)) * 100.0);
}

} // namespace vesmor::Allocation
