/*
 * Draws a balance history as a line with a dot at each value, over a date axis and a money axis.
 * New points rebuild the series and axes from nothing, while a palette change only restyles what
 * is there. The points must come oldest first, because the date range is taken from the first and
 * the last of them.
 */
#include "valuations/ValuationChart.h"

#include "graphs/AxisTicks.h"
#include "widgets/ChartStyle.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <QEvent>

#include <algorithm>

namespace vesmor {

ValuationChart::ValuationChart(QWidget* parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("valuationChart"));
    setRenderHint(QPainter::Antialiasing);
    setFixedHeight(200);
    setFrameShape(QFrame::NoFrame);
    // Drawn straight on the page: no fill of the view's own.
    viewport()->setAutoFillBackground(false);
}

void ValuationChart::setPoints(const QList<ValuationPoint>& points)
{
    points_ = points;
    rebuild();
}

// Counts what is drawn, not what was set: a single point gives 0. The cast relies on rebuild()
// adding the line before the dots.
int ValuationChart::pointCount() const
{
    const auto lines = chart()->series();
    return lines.isEmpty() ? 0 : int(static_cast<QLineSeries*>(lines.first())->count());
}

QStringList ValuationChart::valueLabels() const
{
    return ChartStyle::moneyLabels(chart());
}

void ValuationChart::changeEvent(QEvent* event)
{
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ChartStyle::apply(chart(), palette());
}

void ValuationChart::rebuild()
{
    QChart* chart = this->chart();
    ChartStyle::clear(chart);
    if (points_.size() < 2)
        return;

    auto* line = new QLineSeries;
    auto* dots = new QScatterSeries;
    dots->setMarkerSize(7);
    double low = points_.first().units;
    double high = low;
    for (const ValuationPoint& point : points_) {
        line->append(ChartStyle::dayValue(point.date), point.units);
        dots->append(ChartStyle::dayValue(point.date), point.units);
        low = std::min(low, point.units);
        high = std::max(high, point.units);
    }
    chart->addSeries(line);
    chart->addSeries(dots);
    // A series gets its colour from the chart's theme when it is added, so the line's colour can
    // be copied only from here on.
    dots->setColor(line->color());
    dots->setBorderColor(line->color());

    auto* dates = new QDateTimeAxis;
    const qint64 days = points_.first().date.daysTo(points_.last().date);
    // Five ticks make four steps: 120 days put them 30 days apart and still show the day, while
    // longer spans name month and year.
    dates->setFormat(days > 120 ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM d"));
    dates->setTickCount(5);
    dates->setTitleText(QStringLiteral("Date"));
    dates->setTitleVisible(false);
    dates->setRange(points_.first().date.startOfDay(), points_.last().date.startOfDay());
    chart->addAxis(dates, Qt::AlignBottom);

    QCategoryAxis* values = ChartStyle::moneyAxis(axisTicks(low, high));
    values->setTitleText(QStringLiteral("Balance"));
    values->setTitleVisible(false);
    chart->addAxis(values, Qt::AlignLeft);
    // Both series need both axes to share one scale, and an axis can be attached only once it and
    // the series belong to the chart.
    for (QAbstractSeries* series :
        {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(dots)}) {
        series->attachAxis(dates);
        series->attachAxis(values);
    }
    ChartStyle::apply(chart, palette());
}

} // namespace vesmor
