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

} // namespace

DetailReport buildDetail(const ReportLineList& lines)
{
    const ReportLineList::Storage& storage = lines.storage();
    // Positions of the lines of each category text.
    std::vector<QList<qint32>> members(size_t(storage.categories.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        members[size_t(lines.packed(i).category)].append(qint32(i));
    const std::vector<int> ranks = dayRanks(storage.dates);
    DetailReport report;
    for (size_t category = 0; category < members.size(); ++category) {
        QList<qint32>& positions = members[category];
        if (positions.isEmpty())
            continue;
        // Sorted by the day's rank held next to each position; only lines of the same day look
        // their numbers up.
        std::vector<std::pair<int, qint32>> keyed;
        keyed.reserve(size_t(positions.size()));
        for (qint32 position : std::as_const(positions))
            keyed.emplace_back(ranks[size_t(lines.packed(position).date)], position);
        std::sort(keyed.begin(), keyed.end(), [&lines](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return lines.packed(a.second).id < lines.packed(b.second).id;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            positions[qsizetype(i)] = keyed[i].second;
        DetailGroup group;
        group.category = category == 0 ? QStringLiteral("Uncategorized") : storage.categories.text(int(category));
        for (qint32 position : std::as_const(positions))
            addCents(group.total, lines.packed(position).cents);
        addCents(report.total, group.total);
        group.lines = lines.selection(std::move(positions));
        report.groups.append(std::move(group));
    }
    ReportNames::sortBy(report.groups, [](const DetailGroup& group) -> const QString& { return group.category; });
    return report;
}

} // namespace vesmor
