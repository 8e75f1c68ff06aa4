/*
 * Draws a custom graph as curved lines, stacked bars, or income and expenses side by side, over an
 * axis of months or years. Two lists of dates drive it: periods_ holds those that have data, axis_
 * also fills the gaps between them, and an index in axis_ is the x value of everything drawn. New
 * data takes a short path that only swaps points and money ticks when lines, names and axis are
 * unchanged, and a full rebuild otherwise. Hovering maps the pointer to an axis index and then to
 * a period with data, which the tooltip and the rule read as the selected date.
 */
#include "graphs/CustomGraphChart.h"

#include "graphs/AxisTicks.h"
#include "graphs/CustomGraphHover.h"
#include "graphs/CustomGraphTexts.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/ChartStyle.h"
#include "widgets/GraphTooltip.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QStackedBarSeries>

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// About this many pixels per label along the period axis.
constexpr int labelSpacing = 80;

QList<QDate> walk(const QList<QDate>& periods, bool yearly)
{
    // Steps from the first period to the last, so gaps are filled: January and April give January,
    // February, March and April. The periods must be in ascending order. The limit bounds the axis
    // however far apart the ends lie.
    QList<QDate> axis;
    if (periods.isEmpty())
        return axis;
    for (QDate period = periods.first();
         period.isValid() && period <= periods.last() && axis.size() < CustomGraphs::linePeriodLimit;
         period = yearly ? period.addYears(1) : period.addMonths(1))
        axis.append(period);
    return axis;
}

} // namespace

CustomGraphChart::CustomGraphChart(QWidget* parent)
    : HoverChartView(QStringLiteral("customGraphChart"), {Rule::Ink::text, 0.4f * 0.6f}, parent)
{
}

QColor CustomGraphChart::colorOf(const QString& name, int position, bool incomeAndExpenses)
{
    // Outside income and expenses the colour depends on the position alone, so a series changes
    // colour when its place among the names changes.
    if (!incomeAndExpenses)
        return ThemePaint::paletteColor(position);
    const Theme& theme = ThemeStore::shared().effective();
    // The name decides here, not the position: anything other than "Income" takes the negative
    // colour.
    return name == QLatin1String("Income") ? ThemePaint::positive(theme) : ThemePaint::negative(theme);
}

QList<QColor> CustomGraphChart::colors(const QStringList& names, bool incomeAndExpenses)
{
    QList<QColor> colors;
    for (qsizetype i = 0; i < names.size(); ++i)
        colors << colorOf(names.at(i), int(i), incomeAndExpenses);
    return colors;
}

void CustomGraphChart::setData(const CustomGraphData& data, const CustomGraph& graph)
{
    // An edit mostly changes amounts alone: the lines then take their new points, and the chart
    // keeps its axes, lines and legend instead of making them all again.
    const bool sameLines = CustomGraphs::isLines(graph) && graph == graph_ && data.names == data_.names
        && chart()->series().size() == data.names.size();
    // The comparison above needs the old graph and names, so neither member may be overwritten
    // before it.
    data_ = data;
    graph_ = graph;
    periods_ = CustomGraphs::periodDates(data_.cells);
    QList<QDate> axis = walk(periods_, CustomGraphs::isYearly(graph_));
    // Compared before the new axis is moved into place. A changed axis needs a rebuild even for
    // the same lines, since points are placed by axis index and the labels are made from it.
    const bool sameAxis = axis == axis_;
    axis_ = std::move(axis);
    // The old period may not exist in the new data. With no date selected, placeTooltip() below
    // hides the tooltip.
    setSelectedDate(std::nullopt);
    if (sameLines && sameAxis)
        refill();
    else
        rebuild();
    placeTooltip();
}

void CustomGraphChart::rebuild()
{
    QChart* chart = this->chart();
    ChartStyle::clear(chart);
    // Leaves the chart without series, which is what the hover, tooltip and rule methods check
    // for.
    if (axis_.isEmpty())
        return;
    // This local name hides the widget's own palette(), hence the explicit this-> further down.
    const QList<QColor> palette = colors(data_.names, CustomGraphs::isIncomeAndExpenses(graph_));
    // Starting from zero keeps the base line within the money axis; the calls below only widen the
    // span.
    double low = 0;
    double high = 0;
    QList<QList<QPointF>> linePoints;
    if (CustomGraphs::isLines(graph_))
        linePoints = addLines(palette, low, high);
    else
        addBars(palette, low, high);

    const int slotCount = int(axis_.size());
    const bool yearly = CustomGraphs::isYearly(graph_);
    // About one label for each 80 pixels and at least two: 800 pixels allow 10, while 100 pixels
    // would allow 1 and get 2. resized() repeats this sum and must stay in step with it.
    QCategoryAxis* periods = ChartStyle::slotAxis(slotCount,
        ChartStyle::spacedStep(slotCount, std::max(2, width() / labelSpacing)),
        [this, yearly](int slot) { return CustomGraphs::periodLabel(axis_.at(slot), yearly); });
    chart->addAxis(periods, Qt::AlignBottom);
    QCategoryAxis* values = ChartStyle::moneyAxis(axisTicks(low, high));
    chart->addAxis(values, Qt::AlignLeft);
    // Attaching needs both the series and the axes in the chart already, so it is done after
    // addLines() or addBars() and both addAxis() calls.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(periods);
        series->attachAxis(values);
    }
    // A line's points go in once its axes are set: every change of either draws its whole curve
    // again, which is most of the cost of a long graph.
    const QList<QAbstractSeries*> lines = chart->series();
    // Lines were added in the order of the names, so entry i of both lists is the same series. For
    // bars linePoints is empty, so the cast is not reached.
    for (qsizetype i = 0; i < linePoints.size() && i < lines.size(); ++i)
        static_cast<QSplineSeries*>(lines.at(i))->replace(linePoints.at(i));
    ChartStyle::apply(chart, this->palette());
    chart->setMargins(QMargins(0, 0, ChartStyle::trailingRoom(chart), 0));
    chart->legend()->setVisible(data_.names.size() >= 2);
    chart->legend()->setLabelColor(this->palette().color(QPalette::WindowText));
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QList<QList<QPointF>> CustomGraphChart::linePoints(double& low, double& high) const
{
    // Finds the x value of a period without searching the axis again for each cell.
    QHash<QDate, int> position;
    for (int i = 0; i < axis_.size(); ++i)
        position.insert(axis_.at(i), i);
    QList<QList<QPointF>> points(data_.names.size());
    for (const CustomGraphData::Cell& cell : std::as_const(data_.cells)) {
        const auto at = position.constFind(cell.period);
        const qsizetype series = data_.names.indexOf(cell.series);
        // Cells beyond a cut-off axis or of an unnamed series are skipped and do not widen the
        // span either.
        if (at == position.cend() || series < 0)
            continue;
        const double units = double(cell.cents) / 100.0;
        // Points keep the order of the cells. A period without a cell gets no point, so the curve
        // passes over it instead of dropping to zero as bars do.
        points[series].append(QPointF(*at, units));
        low = std::min(low, units);
        high = std::max(high, units);
    }
    return points;
}

QList<QList<QPointF>> CustomGraphChart::addLines(const QList<QColor>& palette, double& low, double& high)
{
    for (qsizetype i = 0; i < data_.names.size(); ++i) {
        auto* line = new QSplineSeries;
        line->setName(data_.names.at(i));
        QPen pen(palette.at(i));
        pen.setWidthF(2.0);
        line->setPen(pen);
        chart()->addSeries(line);
    }
    // The new lines are still empty here; the points go back to rebuild(), which fills them in
    // after the axes are attached.
    return linePoints(low, high);
}

void CustomGraphChart::refill()
{
    // The span is worked out afresh from zero, so the money axis can shrink as well as grow.
    double low = 0;
    double high = 0;
    const QList<QList<QPointF>> points = linePoints(low, high);
    const auto valueAxes = chart()->axes(Qt::Vertical);
    // The vertical axis is kept and given new ticks. The period axis needs nothing, since
    // setData() comes here only when it is unchanged.
    if (auto* values = valueAxes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(valueAxes.first()))
        ChartStyle::setMoneyTicks(values, axisTicks(low, high));
    const QList<QAbstractSeries*> lines = chart()->series();
    // The casts rely on setData() choosing this path for line graphs alone, with as many series as
    // names.
    for (qsizetype i = 0; i < points.size() && i < lines.size(); ++i)
        static_cast<QSplineSeries*>(lines.at(i))->replace(points.at(i));
}

void CustomGraphChart::addBars(const QList<QColor>& palette, double& low, double& high)
{
    const bool sideBySide = CustomGraphs::isIncomeAndExpenses(graph_);
    QAbstractBarSeries* bars = sideBySide ? static_cast<QAbstractBarSeries*>(new QBarSeries)
                                          : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    QHash<QDate, int> position;
    for (int i = 0; i < axis_.size(); ++i)
        position.insert(axis_.at(i), i);
    // One value for each name and period, zero where no cell fills it, so the bars of every set
    // line up with the axis.
    QList<QList<qreal>> values(data_.names.size(), QList<qreal>(axis_.size(), 0.0));
    QList<double> above(axis_.size(), 0.0);
    QList<double> below(axis_.size(), 0.0);
    for (const CustomGraphData::Cell& cell : std::as_const(data_.cells)) {
        const auto at = position.constFind(cell.period);
        const qsizetype series = data_.names.indexOf(cell.series);
        if (at == position.cend() || series < 0)
            continue;
        const double units = double(cell.cents) / 100.0;
        values[series][*at] = units;
        // Side by side each bar counts alone. Stacked, the positive and negative parts of a period
        // add up apart: 40, 25 and -10 reach from -10 to 65.
        if (sideBySide) {
            low = std::min(low, units);
            high = std::max(high, units);
        } else {
            (units < 0 ? below : above)[*at] += units;
        }
    }
    // Has no effect for bars side by side, whose sums stay at zero while the span already includes
    // zero.
    for (int i = 0; i < axis_.size(); ++i) {
        low = std::min(low, below.at(i));
        high = std::max(high, above.at(i));
    }
    for (qsizetype i = 0; i < data_.names.size(); ++i) {
        auto* set = new QBarSet(data_.names.at(i));
        set->append(values.at(i));
        set->setColor(palette.at(i));
        set->setBorderColor(palette.at(i));
        // The bar series takes over each set, and the chart takes over the series when it is
        // added.
        bars->append(set);
    }
    bars->setBarWidth(sideBySide ? 0.7 : 0.6);
    chart()->addSeries(bars);
}

qreal CustomGraphChart::sceneX(const QDate& period) const
{
    const qsizetype index = axis_.indexOf(period);
    // Not a number stands for a period that is not on the axis or a chart without series; ruleX()
    // turns it into no rule.
    if (index < 0 || chart()->series().isEmpty())
        return std::nan("");
    const QPointF inChart = chart()->mapToPosition(QPointF(double(index), 0), chart()->series().first());
    return chart()->mapToScene(inChart).x();
}

QPoint CustomGraphChart::positionOf(const QDate& period) const
{
    const qreal x = sceneX(period);
    // The plot area is in chart coordinates and is moved to the scene first, so that both parts of
    // the point agree before they are mapped to the viewport.
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    return mapFromScene(QPointF(x, plot.center().y()));
}

void CustomGraphChart::hoverAt(const QPoint& position)
{
    if (chart()->series().isEmpty() || !chart()->plotArea().isValid())
        return;
    const QPointF inChart = chart()->mapFromScene(mapToScene(position));
    const double x = chart()->mapToValue(inChart, chart()->series().first()).x();
    if (!std::isfinite(x))
        return;
    // Rounds to the nearest slot and holds it on the axis: 3.4 gives 3, and -0.7 gives -1 and then
    // 0. The upper bound cannot fall below 0, because series exist only when the axis has entries.
    const int index = std::clamp(int(std::lround(x)), 0, int(axis_.size()) - 1);
    // The slot may be a filled gap without data, so it is matched to one of periods_. If none is
    // found, the selection stays as it was.
    const std::optional<QDate> nearest = CustomGraphs::snap(periods_, axis_.at(index).startOfDay());
    if (nearest)
        setSelectedDate(nearest);
}

void CustomGraphChart::placeTooltip()
{
    const std::optional<QDate>& period = selectedDate();
    if (!period || chart()->series().isEmpty()) {
        tooltip()->hide();
        return;
    }
    const bool incomeAndExpenses = CustomGraphs::isIncomeAndExpenses(graph_);
    const CustomGraphs::HoverCard card
        = CustomGraphs::hoverCard(data_.cells, *period, CustomGraphs::isYearly(graph_), incomeAndExpenses);
    const QList<QColor> palette = colors(data_.names, incomeAndExpenses);
    QList<GraphTooltip::Row> rows;
    for (const CustomGraphData::Cell& cell : card.rows) {
        const qsizetype series = data_.names.indexOf(cell.series);
        // A series that is not among the names has index -1 and gets grey instead of failing the
        // lookup.
        rows.append({palette.value(series, Qt::gray), cell.series, GraphFormat::dollars(cell.cents)});
    }
    // The total is an ordinary row with a transparent colour mark, added only when the card has
    // one.
    if (card.total)
        rows.append({Qt::transparent, QStringLiteral("Total"), GraphFormat::dollars(*card.total)});
    tooltip()->setContent(card.caption, rows);
    showTooltip();
}

std::optional<qreal> CustomGraphChart::ruleX() const
{
    const std::optional<QDate>& period = selectedDate();
    if (!period || chart()->series().isEmpty())
        return std::nullopt;
    const qreal x = sceneX(*period);
    return std::isfinite(x) ? std::optional<qreal>(x) : std::nullopt;
}

void CustomGraphChart::resized(const QSize& oldSize)
{
    // The number of period labels that fit changes with the width.
    const int before = std::max(2, oldSize.width() / labelSpacing);
    // Rebuilds only when the count of labels changes: from 800 to 850 pixels it stays 10, at 880
    // it becomes 11. This spares long graphs a full redraw on every small resize.
    if (std::max(2, width() / labelSpacing) != before && !axis_.isEmpty())
        rebuild();
}

} // namespace vesmor
