#include "reports/DetailReport.h"

#include "reports/ReportNames.h"
#include "reports/ReportSums.h"

#include <algorithm>
#include <memory>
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

// The positions of the list in line-number order; nothing when that is the list's own order, as
// a scan of the data file hands the lines out.
LinePositions byNumber(const ReportLineList& lines)
{
    bool ascending = true;
    for (qsizetype i = 1; i < lines.size() && ascending; ++i)
        ascending = lines.id(i - 1) <= lines.id(i);
    if (ascending)
        return {};
    LinePositions positions(size_t(lines.size()));
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
        [&lines](qint32 a, qint32 b) { return lines.id(a) < lines.id(b); });
    return positions;
}

// Distributes `count` positions, the k-th of them `position(k)`, into buckets by `key`, keeping
// their order within a bucket: one pass to count and one to place, however many lines there
// are. `starts` receives where each bucket begins, and one past the end; `placed` sees every
// position in the order it ends up in its bucket.
template<class Position, class Key, class Placed>
LinePositions bucketed(
    size_t count, Position position, size_t keys, Key key, std::vector<qint32>& starts, Placed placed)
{
    starts.assign(keys + 1, 0);
    for (size_t k = 0; k < count; ++k)
        ++starts[size_t(key(position(k))) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<qint32> next(starts.begin(), starts.end() - 1);
    LinePositions out(count);
    for (size_t k = 0; k < count; ++k) {
        const qint32 at = position(k);
        const size_t bucket = size_t(key(at));
        out[size_t(next[bucket]++)] = at;
        placed(bucket, at);
    }
    return out;
}

} // namespace

DetailReport buildDetail(const ReportLineList& lines)
{
    const ReportLineList::Storage& storage = lines.storage();
    const size_t count = size_t(lines.size());
    // The lines by number, then by day, then by category: each category's lines end up by day
    // and, on one day, by number. A list of positions is as long as the report, so each is let
    // go as soon as the next is made, and the groups share the last.
    std::vector<qint32> starts;
    LinePositions byDay;
    {
        const LinePositions numbered = byNumber(lines);
        const std::vector<int> ranks = dayRanks(storage.dates);
        byDay = bucketed(
            count, [&](size_t k) { return numbered.empty() ? qint32(k) : numbered[k]; }, ranks.size(),
            [&](qint32 at) { return ranks[size_t(lines.dateIndex(at))]; }, starts, [](size_t, qint32) {});
    }
    // Each category's total is added up in the order its lines are shown.
    std::vector<qint64> totals(size_t(storage.categories.size()), 0);
    const auto byCategory = std::make_shared<const LinePositions>(bucketed(
        count, [&](size_t k) { return byDay[k]; }, totals.size(),
        [&](qint32 at) { return lines.categoryIndex(at); }, starts,
        [&](size_t category, qint32 at) { addCents(totals[category], lines.cents(at)); }));
    LinePositions().swap(byDay);

    DetailReport report;
    for (size_t category = 0; category < totals.size(); ++category) {
        const size_t first = size_t(starts[category]);
        const size_t members = size_t(starts[category + 1]) - first;
        if (members == 0)
            continue;
        DetailGroup group;
        group.category
            = category == 0 ? QStringLiteral("Uncategorized") : storage.categories.text(int(category));
        group.total = totals[category];
        addCents(report.total, group.total);
        group.lines = lines.selection(byCategory, first, members);
        report.groups.append(std::move(group));
    }
    ReportNames::sortBy(
        report.groups, [](const DetailGroup& group) -> const QString& { return group.category; });
    return report;
}

} // namespace vesmor
