#pragma once

#include "graphs/CustomGraphData.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor::CustomGraphs {

// The distinct periods of the cells, earliest first.
QList<QDate> periodDates(const QList<CustomGraphData::Cell>& cells);

// The period whose start lies nearest to `moment`, the earlier one on a tie; nothing without
// periods.
std::optional<QDate> snap(const QList<QDate>& periods, const QDateTime& moment);

// "2024" for a yearly graph, "Mar 2024" in the user's language for a monthly one.
QString periodLabel(const QDate& period, bool yearly);

// What the card over a period lists: its non-zero cells, largest first, at most `shownRows`
// of them, and the total of them all when there are two or more and the graph does not set
// income against expenses.
struct HoverCard {
    static constexpr int shownRows = 8;
    QString caption;
    QList<CustomGraphData::Cell> rows;
    std::optional<qint64> total;
};
HoverCard hoverCard(
    const QList<CustomGraphData::Cell>& cells, const QDate& period, bool yearly, bool incomeAndExpenses);

} // namespace vesmor::CustomGraphs
