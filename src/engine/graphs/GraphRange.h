#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The time spans a graph page offers; the titles are also stored as the user's choice.
enum class GraphRange { threeMonths, sixMonths, ytd, oneYear, threeYears, fiveYears, tenYears, all };

namespace GraphRanges {
const QList<GraphRange>& all();
QString title(GraphRange range);
// Exact, case-sensitive match of a title.
std::optional<GraphRange> fromTitle(const QString& title);
// The first day of the range ending on `today`; nothing for `all`, where the data decides.
// Months and years step back without wrapping, so 31 May less three months is 28 or 29 February.
std::optional<QDate> start(GraphRange range, const QDate& today);
} // namespace GraphRanges

} // namespace vesmor
