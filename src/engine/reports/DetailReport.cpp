#include "reports/DetailReport.h"

#include "reports/ReportNames.h"
#include "reports/ReportSums.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesmor {

namespace {

// The place of every distinct day text in plain text order, so that lines sort by numbers.
std::vector<int> dayRanks(const TextPool& dates)
{
    std::vector<int> order(size_t(dates.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&dates](int a, int b) { return dates.text(a) < dates.text(b); });
    std::vector<int> ranks(order.size());
    for (size_t rank = 0; rank < order.size(); ++rank)
        ranks[size_t(order[rank])] = int(rank);
    return ranks;
}

// Distributes `positions` into buckets by `key`, keeping their order within a bucket: one pass
// to count and one to place, however many lines there are.
template<class Key>
std::vector<qint32> bucketed(
    const std::vector<qint32>& positions, size_t keys, Key key, std::vector<qint32>* starts)
{
    std::vector<qint32> begin(keys + 1, 0);
    for (qint32 position : positions)
        ++begin[size_t(key(position)) + 1];
    std::partial_sum(begin.begin(), begin.end(), begin.begin());
    if (starts)
        *starts = begin;
    std::vector<qint32> placed(positions.size());
    for (qint32 position : positions)
        placed[size_t(begin[size_t(key(position))]++)] = position;
    return placed;
}

} // namespace

DetailReport buildDetail(const ReportLineList& lines)
{
    const ReportLineList::Storage& storage = lines.storage();
    // The lines in line-number order, then by day, then by category: each category's lines end up
    // by day and, on one day, by number.
    std::vector<qint32> positions(size_t(lines.size()));
    std::iota(positions.begin(), positions.end(), 0);
    const auto id = [&lines](qint32 position) { return lines.packed(position).id; };
    if (!std::is_sorted(
            positions.begin(), positions.end(), [&](qint32 a, qint32 b) { return id(a) < id(b); }))
        std::stable_sort(
            positions.begin(), positions.end(), [&](qint32 a, qint32 b) { return id(a) < id(b); });
    const std::vector<int> ranks = dayRanks(storage.dates);
    positions = bucketed(
        positions, ranks.size(), [&](qint32 position) { return ranks[size_t(lines.packed(position).date)]; },
        nullptr);
    std::vector<qint32> starts;
    positions = bucketed(
        positions, size_t(storage.categories.size()),
        [&](qint32 position) { return lines.packed(position).category; }, &starts);

    DetailReport report;
    for (size_t category = 0; category + 1 < starts.size(); ++category) {
        if (starts[category] == starts[category + 1])
            continue;
        DetailGroup group;
        group.category
            = category == 0 ? QStringLiteral("Uncategorized") : storage.categories.text(int(category));
        QList<qint32> members(positions.begin() + starts[category], positions.begin() + starts[category + 1]);
        for (qint32 position : std::as_const(members))
            addCents(group.total, lines.packed(position).cents);
        addCents(report.total, group.total);
        group.lines = lines.selection(std::move(members));
        report.groups.append(std::move(group));
    }
    ReportNames::sortBy(
        report.groups, [](const DetailGroup& group) -> const QString& { return group.category; });
    return report;
}

} // namespace vesmor
