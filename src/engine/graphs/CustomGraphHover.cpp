/*
 * Turns a custom graph's cells into what the card over a period shows. periodDates yields the
 * sorted periods, snap picks the one nearest a moment, and hoverCard gathers that period's cells
 * under a caption from periodLabel. The functions keep no state between calls and leave the cells
 * they are given unchanged.
 */
#include "graphs/CustomGraphHover.h"

#include "reports/ReportSums.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>

namespace vesmor::CustomGraphs {

QList<QDate> periodDates(const QList<CustomGraphData::Cell>& cells)
{
    QList<QDate> periods;
    for (const CustomGraphData::Cell& cell : cells) {
        if (periods.isEmpty() || periods.last() != cell.period)
            periods.append(cell.period);
    }
    // std::unique drops only neighbouring repeats, so the sort has to come first. The check in the
    // loop merely keeps the list short.
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return periods;
}

std::optional<QDate> snap(const QList<QDate>& periods, const QDateTime& moment)
{
    std::optional<QDate> nearest;
    qint64 distance = 0;
    for (const QDate& period : periods) {
        const qint64 away = std::abs(period.startOfDay().secsTo(moment));
        // Strictly smaller, so on a tie the first period in the list stays: the earlier one,
        // provided the list is sorted.
        if (!nearest || away < distance) {
            nearest = period;
            distance = away;
        }
    }
    return nearest;
}

QString periodLabel(const QDate& period, bool yearly)
{
    if (yearly)
        return QString::number(period.year());
    return QLocale().toString(period, QStringLiteral("MMM yyyy"));
}

HoverCard hoverCard(
    const QList<CustomGraphData::Cell>& cells, const QDate& period, bool yearly, bool incomeAndExpenses)
{
    HoverCard card;
    card.caption = periodLabel(period, yearly);
    QList<CustomGraphData::Cell> rows;
    for (const CustomGraphData::Cell& cell : cells) {
        if (cell.period == period && cell.cents != 0)
            rows.append(cell);
    }
    // Negates as unsigned because the lowest qint64 has no positive counterpart; -500 gives 500.
    const auto magnitude
        = [](qint64 cents) { return cents < 0 ? quint64(0) - quint64(cents) : quint64(cents); };
    std::stable_sort(
        rows.begin(), rows.end(), [&](const CustomGraphData::Cell& a, const CustomGraphData::Cell& b) {
            return magnitude(a.cents) > magnitude(b.cents);
        });
    if (rows.size() >= 2 && !incomeAndExpenses) {
        try {
            qint64 total = 0;
            for (const CustomGraphData::Cell& row : std::as_const(rows))
                addCents(total, row.cents);
            card.total = total;
        } catch (const ReportOverflow&) {
            // A total that does not fit is left out rather than shown wrapped round.
        }
    }
    // Cut after the total is summed: of ten rows the card lists eight but totals ten.
    card.rows = rows.mid(0, HoverCard::shownRows);
    return card;
}

} // namespace vesmor::CustomGraphs
