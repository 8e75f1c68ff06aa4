#include "reports/ReportCharts.h"

#include "themes/ThemeApplier.h"

#include <QAbstractAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QVBoxLayout>

#include <algorithm>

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

// A date label stands centred on its point, so the last one reaches half its width past the
// plot; without room there it is cut.
int trailingRoom(QChart* chart)
{
    int widest = 0;
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
        auto* dates = qobject_cast<QCategoryAxis*>(axis);
        if (!dates || dates->labelsPosition() != QCategoryAxis::AxisLabelsPositionOnValue)
            continue;
        const QFontMetrics metrics(dates->labelsFont());
        for (const QString& label : dates->categoriesLabels())
            widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    return widest / 2 + 4;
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
    chart->setMargins(QMargins(0, 0, trailingRoom(chart), 0));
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
