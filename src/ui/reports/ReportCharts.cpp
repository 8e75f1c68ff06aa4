/*
 * Wraps a chart in an inset panel and keeps its colours in step with the theme. chartPanel builds
 * the view and its margins, then has restyle colour the chart once directly and again on theme
 * restyles.
 */
#include "reports/ReportCharts.h"

#include "themes/ThemeApplier.h"
#include "widgets/ChartStyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QVBoxLayout>

namespace vesmor::ReportCharts {

namespace {

// Grid and axis lines are the text colour at 12% opacity, so they stay fainter than the labels
// under a light or a dark theme. Only axes attached at the time of the call are coloured, so a
// chart should have its axes before it reaches chartPanel.
void restyle(QChart* chart, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlphaF(0.12f);
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(text);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid);
    }
}

} // namespace

QWidget* chartPanel(QChart* chart, QWidget* parent, QChartView** view)
{
    auto* panel = new QWidget(parent);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(16, 16, 16, 16);
    auto* chartView = new QChartView(chart, panel);
    chartView->setObjectName(QStringLiteral("reportChart"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFixedHeight(260);
    chartView->setFrameShape(QFrame::NoFrame);
    // The chart only shows what the table beside it lists; Tab passes it by rather than
    // stopping where nothing can be seen to take the keys.
    chartView->setFocusPolicy(Qt::NoFocus);
    chartView->setStyleSheet(QStringLiteral("background: transparent"));
    chart->setMargins(QMargins(0, ChartStyle::headRoom(chart), ChartStyle::trailingRoom(chart), 0));
    // The layout's own margins are cleared so that they do not add to the ones set just above.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    box->addWidget(chartView);
    onThemeRestyle(chartView, [chart, chartView](const Theme&) { restyle(chart, chartView->palette()); });
    restyle(chart, chartView->palette());
    if (view)
        *view = chartView;
    return panel;
}

} // namespace vesmor::ReportCharts
