#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
class ReportLineList;
struct CustomGraph;

// What a custom graph draws: the amount of every series in every period, the series in the
// order they are listed and coloured, and one total per series.
struct CustomGraphData {
    // One value of the chart.
    struct Cell {
        QDate period; // the first day of the month or of the year
        QString series;
        qint64 cents = 0;

        // The period's start in seconds since 1970, then "|" and the series.
        QString id() const;
        bool operator==(const Cell&) const = default;
    };
    // One series' amount over all periods.
    struct TotalRow {
        QString name;
        qint64 cents = 0;

        bool operator==(const TotalRow&) const = default;
    };

    int lineCount = 0; // the lines the filter matched, before the measure drops any
    QList<Cell> cells;
    QStringList names; // the series, largest first; the folded rest last
    QList<TotalRow> totals; // one per name, in the same order
    int periodCount = 1; // periods from the first to the last with data, both counted

    bool operator==(const CustomGraphData&) const = default;
};

namespace CustomGraphs {

// Beyond this many series the smallest are folded into one.
inline constexpr int keptSeries = 8;
// A line graph walks at most this many periods, however far apart its dates lie.
inline constexpr int linePeriodLimit = 1500;

// The name of the folded rest: "Other", unless a kept series already has that name, so that
// the user's own "Other" category, payee, account or tag is never mixed with the rest.
QString foldedName(const QStringList& kept);

bool isYearly(const CustomGraph& graph);
bool isLines(const CustomGraph& graph);

// The graph's report lines summed into series and periods. Amounts too large to add up give
// an empty graph and say so through the store's error message.
CustomGraphData build(AppStore& store, const CustomGraph& graph);
// The same, but on a big book a year or more of months not read before is read beside the
// window: nothing until they are in, which besideReadings() tells.
std::optional<CustomGraphData> buildAtHand(AppStore& store, const CustomGraph& graph);
// The same over lines already read; the graph's filter is not applied again.
CustomGraphData build(AppStore& store, const ReportLineList& lines, const CustomGraph& graph);

} // namespace CustomGraphs

} // namespace vesmor
