#include "reports/ReportCharts.h"

#include "themes/ThemeApplier.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QVBoxLayout>

namespace vesmor::ReportCharts {

namespace {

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
    chartView->setStyleSheet(QStringLiteral("background: transparent"));
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    box->addWidget(chartView);
    onThemeRestyle(chartView, [chart, chartView](const Theme&) { restyle(chart, chartView->palette()); });
    restyle(chart, chartView->palette());
    if (view)
        *view = chartView;
    return panel;
}

QStringList thinnedLabels(const QStringList& labels, int wanted)
{
    if (labels.size() <= wanted || wanted < 1)
        return labels;
    const qsizetype step = (labels.size() + wanted - 1) / wanted;
    QStringList thinned;
    for (qsizetype i = 0; i < labels.size(); ++i)
        thinned << (i % step == 0 ? labels.at(i) : QString(int(i + 1), QChar(0x200B)));
    return thinned;
}

} // namespace vesmor::ReportCharts
