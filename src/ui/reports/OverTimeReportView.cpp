/*
 * Shows categories over time as stacked bars, with a table of spending and income per period
 * below. stackedChart() takes its bars from the report's points, while the table takes its rows
 * from the report's periods, so a period without points has a row but no bar. Periods and
 * categories are told apart by their text alone, which means that points with equal labels share a
 * bar and those with equal categories share a segment.
 */
#include "reports/OverTimeReportView.h"

#include "reports/ReportCharts.h"
#include "reports/ReportStyle.h"
#include "reports/ReportSums.h"
#include "reports/ReportTable.h"
#include "graphs/AxisTicks.h"
#include "themes/ThemePaint.h"
#include "widgets/ChartStyle.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QHash>
#include <QStackedBarSeries>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// One bar per period that has points, one segment per category, in the order met.
QChart* stackedChart(const QList<SeriesPoint>& points)
{
    QStringList periods;
    QHash<QString, int> periodIndex;
    QStringList categories;
    QHash<QString, QBarSet*> sets;
    for (const SeriesPoint& point : points) {
        if (!periodIndex.contains(point.label)) {
            periodIndex.insert(point.label, int(periods.size()));
            periods << point.label;
        }
        if (!sets.contains(point.category)) {
            categories << point.category;
            // The null marks the category as seen. The bar sets are made later, once the number of
            // periods is known.
            sets.insert(point.category, nullptr);
        }
    }
    auto* series = new QStackedBarSeries;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        auto* set = new QBarSet(categories.at(i));
        // The colour follows the order in which categories are first met, so the same category may
        // have another colour in another report.
        set->setColor(ThemePaint::paletteColor(int(i)));
        set->setBorderColor(Qt::transparent);
        // Each set needs a value for every period, or its segments would land under the wrong bar.
        // A category with no points in a period keeps a zero there.
        for (qsizetype p = 0; p < periods.size(); ++p)
            set->append(0.0);
        sets[categories.at(i)] = set;
        series->append(set);
    }
    for (const SeriesPoint& point : points) {
        QBarSet* set = sets.value(point.category);
        const int at = periodIndex.value(point.label);
        // Adds to what is there, so two points of 20 and 5 for the same period and category make a
        // segment of 25.
        set->replace(at, set->at(at) + point.value);
    }
    // Stacked bars reach the sum of their positive segments up and of their negative ones down.
    double low = 0;
    // Both limits start at zero, the line the bars grow from, so it stays within the range.
    // Segments of 30, 20 and -10 reach 50 up and 10 down.
    double high = 0;
    for (qsizetype p = 0; p < periods.size(); ++p) {
        double up = 0;
        double down = 0;
        for (const QBarSet* set : std::as_const(sets))
            (set->at(p) >= 0 ? up : down) += set->at(p);
        high = std::max(high, up);
        low = std::min(low, down);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    const int slotCount = int(periods.size());
    QCategoryAxis* x = ChartStyle::slotAxis(
        slotCount, ChartStyle::spacedStep(slotCount, 12), [&periods](int slot) { return periods.at(slot); });
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QCategoryAxis* y = ChartStyle::moneyAxis(axisTicks(low, high));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(!categories.isEmpty());
    return chart;
}

} // namespace

OverTimeReportView::OverTimeReportView(const OverTimeReport& report, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overTimeReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Tests the periods, not the points: periods without points still give the table, under a
    // chart with no bars and no legend.
    if (report.periods.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    chart_ = stackedChart(report.points);
    stack->addWidget(ReportCharts::chartPanel(chart_, this));
    stack->addWidget(ReportStyle::divider(this));
    QList<QList<ReportCell>> rows;
    for (const PeriodRow& period : report.periods) {
        // The rows keep the order of the report's periods, and the last cell turns negative where
        // spending exceeds income.
        rows.append({{period.label}, ReportCell::money(period.spending), ReportCell::money(period.income),
            ReportCell::money(minusCents(period.income, period.spending))});
    }
    auto* model = new ReportTableModel(
        {{QStringLiteral("Period")}, {QStringLiteral("Spending"), 120}, {QStringLiteral("Income"), 120},
            {QStringLiteral("Income \u2212 Spending"), 140}},
        rows);
    table_ = reportTable(model, true, this);
    table_->setObjectName(QStringLiteral("periodTable"));
    stack->addWidget(table_, 1);
}

} // namespace vesmor
