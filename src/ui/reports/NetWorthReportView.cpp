/*
 * Draws net worth as a filled area with a line along its upper edge, above a table of the same
 * points. netWorthChart() builds the series and axes and hands back the area and the line, so that
 * the constructor can colour them at once and again on a theme change. Amounts arrive in cents;
 * the chart plots them divided by 100, while the table cells are given the cents.
 */
#include "reports/NetWorthReportView.h"

#include "reports/ReportCharts.h"
#include "reports/ReportStyle.h"
#include "reports/ReportTable.h"
#include "graphs/AxisTicks.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/ChartStyle.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

QChart* netWorthChart(const QList<NetWorthPoint>& points, QAreaSeries** area, QLineSeries** line)
{
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    double low = 0;
    double high = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double value = double(points.at(i).netWorth()) / 100.0;
        // Starts from the first value rather than zero, so a net worth that stays far from zero
        // still uses the height of the chart.
        low = i == 0 ? value : std::min(low, value);
        high = i == 0 ? value : std::max(high, value);
        upper->append(double(i), value);
    }
    // Round steps and money labels as on the Graphs pages; the area fills down to the bottom
    // of the chart, which need not be zero.
    const QList<double> ticks = axisTicks(low, high);
    for (qsizetype i = 0; i < points.size(); ++i)
        lower->append(double(i), ticks.first());
    auto* chart = new QChart;
    *area = new QAreaSeries(upper, lower);
    *line = new QLineSeries;
    (*line)->append(upper->points());
    chart->addSeries(*area);
    chart->addSeries(*line);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Rounds up so that at most eight labels are shown: 24 points give a step of 3 and 8 labels,
    // 25 give a step of 4 and 7 labels.
    const qsizetype step = std::max<qsizetype>(1, (points.size() + 7) / 8);
    for (qsizetype i = 0; i < points.size(); i += step)
        x->append(points.at(i).label, double(i));
    // A single point would otherwise give a range of no width.
    x->setRange(0, std::max<double>(1, double(points.size() - 1)));
    QCategoryAxis* y = ChartStyle::moneyAxis(ticks);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series must already be in the chart before an axis is attached to it.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->hide();
    return chart;
}

} // namespace

NetWorthReportView::NetWorthReportView(const QList<NetWorthPoint>& points, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("netWorthReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (points.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    QAreaSeries* area = nullptr;
    QLineSeries* line = nullptr;
    chart_ = netWorthChart(points, &area, &line);
    QChartView* view = nullptr;
    stack->addWidget(ReportCharts::chartPanel(chart_, this, &view));
    // Captures the pointers by value, because the theme callback runs after this constructor has
    // returned. The view must have been set by chartPanel() by then, as its palette is read here.
    const auto paint = [area, line, view] {
        const QColor accent = ThemePaint::accent(ThemeStore::shared().effective(), view->palette());
        QColor fill = accent;
        fill.setAlphaF(0.18f);
        area->setBrush(fill);
        area->setPen(Qt::NoPen);
        line->setPen(QPen(accent, 2));
    };
    onThemeRestyle(view, [paint](const Theme&) { paint(); });
    paint();
    stack->addWidget(ReportStyle::divider(this));
    QList<QList<ReportCell>> rows;
    // The points are walked backwards for the table, while the chart plots them in the order
    // given.
    for (auto it = points.crbegin(); it != points.crend(); ++it) {
        rows.append({{it->label}, ReportCell::money(it->assets), ReportCell::money(it->debts),
            ReportCell::money(it->netWorth(), true)});
    }
    auto* model
        = new ReportTableModel({{QStringLiteral("Month")}, {QStringLiteral("Assets"), 130},
                                   {QStringLiteral("Debts"), 130}, {QStringLiteral("Net Worth"), 140}},
            rows);
    table_ = reportTable(model, true, this);
    table_->setObjectName(QStringLiteral("netWorthTable"));
    stack->addWidget(table_, 1);
}

} // namespace vesmor
