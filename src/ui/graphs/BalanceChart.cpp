/*
 * Draws balance series as lines over a date axis and a money axis, and finds the sample date under
 * the pointer. setData stores the data and rebuild makes axes, series and legend from that copy,
 * so the chart can be drawn again without new data. Hovering turns a pixel into a time and selects
 * the nearest sample date; placeTooltip and ruleX then turn the selected date back into rows and a
 * position. A series keeps the colour of its index in lines and tooltip.
 */
#include "graphs/BalanceChart.h"

#include "graphs/AxisTicks.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemePaint.h"
#include "widgets/ChartStyle.h"
#include "widgets/GraphTooltip.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace vesmor {

namespace {

// Plots each point at its day's axis value and in dollars, 12345 cents becoming 123.45. The caller
// takes charge of the new series.
QLineSeries* lineOf(const GraphSeries& series)
{
    auto* line = new QLineSeries;
    line->setName(series.name);
    for (const GraphPoint& point : series.points)
        line->append(ChartStyle::dayValue(point.date), double(point.cents) / 100.0);
    return line;
}

} // namespace

BalanceChart::BalanceChart(QWidget* parent)
    : HoverChartView(QStringLiteral("balanceChart"), {Rule::Ink::text, 0.5f * 0.6f}, parent)
{
}

void BalanceChart::setData(const BalanceGraphData& data, bool shaded)
{
    data_ = data;
    shaded_ = shaded;
    rebuild();
    // A date selected earlier may still stand, so the tooltip is filled again from the new data,
    // or hidden if no series is left.
    placeTooltip();
}

void BalanceChart::rebuild()
{
    QChart* chart = this->chart();
    ChartStyle::clear(chart);
    if (data_.dates.isEmpty())
        return;

    // Starting both at 0 keeps zero within the axis: balances from 500 to 900 give 0 to 900, and
    // balances from -300 to -100 give -300 to 0.
    double low = 0;
    double high = 0;
    for (const GraphSeries& series : data_.series) {
        for (const GraphPoint& point : series.points) {
            low = std::min(low, double(point.cents) / 100.0);
            high = std::max(high, double(point.cents) / 100.0);
        }
    }
    auto* dates = new QDateTimeAxis;
    const qint64 days = data_.dates.first().daysTo(data_.dates.last());
    // The ticks fall evenly over the range, not on year starts, so a label names its month too.
    dates->setFormat(days > 100 ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM d"));
    dates->setTickCount(dateTickCount());
    dates->setRange(data_.dates.first().startOfDay(), data_.dates.last().startOfDay());
    chart->addAxis(dates, Qt::AlignBottom);
    QCategoryAxis* values = ChartStyle::moneyAxis(axisTicks(low, high));
    chart->addAxis(values, Qt::AlignLeft);

    QList<QAbstractSeries*> drawn;
    if (shaded_ && !data_.series.isEmpty()) {
        // The area gets a line of its own, parented to it so that both are deleted together. Being
        // first in `drawn`, the area lies beneath the lines, and the last series of the chart is
        // still a line, which hoverAt and ruleX use for mapping.
        QLineSeries* upper = lineOf(data_.series.first());
        auto* area = new QAreaSeries(upper);
        upper->setParent(area);
        QColor fill = ThemePaint::paletteColor(0);
        fill.setAlphaF(0.15f);
        area->setBrush(fill);
        area->setPen(Qt::NoPen);
        drawn.append(area);
    }
    for (qsizetype i = 0; i < data_.series.size(); ++i) {
        QLineSeries* line = lineOf(data_.series.at(i));
        QPen pen(ThemePaint::paletteColor(int(i)));
        pen.setWidthF(data_.series.at(i).name == QStringLiteral("Net Worth") ? 3.0 : 2.0);
        line->setPen(pen);
        drawn.append(line);
    }
    for (QAbstractSeries* series : drawn) {
        // Axes can only be attached once the series belongs to the chart, which already holds both
        // axes.
        chart->addSeries(series);
        series->attachAxis(dates);
        series->attachAxis(values);
    }
    ChartStyle::apply(chart, palette());
    chart->legend()->setVisible(data_.series.size() >= 2);
    chart->legend()->setLabelColor(palette().color(QPalette::WindowText));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The shaded area carries no legend entry of its own.
    if (shaded_ && !chart->legend()->markers(drawn.first()).isEmpty())
        chart->legend()->markers(drawn.first()).first()->setVisible(false);
}

// Six dates where they fit, fewer on a narrow page: a month and year needs about 90 pixels, and
// crowded they were each cut to "Dec …".
int BalanceChart::dateTickCount() const
{
    // A width of 300 gives 220 / 90 + 1 = 3 dates and 800 gives 9, held to 6. Very small widths,
    // even below 80, give 2.
    return std::clamp((width() - 80) / 90 + 1, 2, 6);
}

void BalanceChart::resized(const QSize&)
{
    // An empty chart has no axis, so the cast yields null and nothing happens. Otherwise only the
    // tick count changes, without drawing the series again.
    auto* dates = qobject_cast<QDateTimeAxis*>(chart()->axes(Qt::Horizontal).value(0));
    if (dates && dates->tickCount() != dateTickCount())
        dates->setTickCount(dateTickCount());
}

void BalanceChart::hoverAt(const QPoint& position)
{
    if (chart()->series().isEmpty())
        return;
    const QPointF scene = mapToScene(position);
    const QPointF inChart = chart()->mapFromScene(scene);
    if (!chart()->plotArea().isValid())
        return;
    // The x value is in milliseconds since the epoch, read against the axes of the last series.
    const QPointF value = chart()->mapToValue(inChart, chart()->series().last());
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(value.x()));
    if (!moment.isValid())
        return;
    const std::optional<QDate> nearest = BalanceGraph::nearest(data_.dates, moment);
    if (nearest)
        setSelectedDate(nearest);
}

void BalanceChart::placeTooltip()
{
    const std::optional<QDate>& date = selectedDate();
    if (!date || chart()->series().isEmpty()) {
        tooltip()->hide();
        return;
    }
    QList<GraphTooltip::Row> rows;
    for (qsizetype i = 0; i < data_.series.size(); ++i) {
        const GraphSeries& series = data_.series.at(i);
        // The match is exact, so a series without a sample on this date gets no row. The index
        // still counts it, which keeps the other rows' colours right.
        const auto point = std::find_if(series.points.cbegin(), series.points.cend(),
            [&date](const GraphPoint& p) { return p.date == *date; });
        if (point != series.points.cend())
            rows.append({ThemePaint::paletteColor(int(i)), series.name, GraphFormat::dollars(point->cents)});
    }
    tooltip()->setContent(QLocale().toString(*date, QStringLiteral("MMM d, yyyy")), rows);
    showTooltip();
}

std::optional<qreal> BalanceChart::ruleX() const
{
    const std::optional<QDate>& date = selectedDate();
    if (!date || chart()->series().isEmpty())
        return std::nullopt;
    // Only x is used, so the 0 given for the amount has no effect on the rule.
    const QPointF inChart
        = chart()->mapToPosition(QPointF(ChartStyle::dayValue(*date), 0), chart()->series().last());
    return chart()->mapToScene(inChart).x();
}

} // namespace vesmor
