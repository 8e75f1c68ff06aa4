/*
 * Turns monthly cash-flow sums into a bar chart and answers the pointer over it. The time axis is
 * counted in slots, one for each calendar month from the first data month to the last, and the
 * bars, labels, rule and tooltip all go through that count. New data rebuilds the chart and then
 * places the tooltip again. Hovering runs the other way, from pixels to a slot, to a moment in
 * that month and on to a data month, which becomes the selected date that the rule and tooltip
 * read. A slot count of zero marks an empty chart.
 */
#include "graphs/CashflowChart.h"

#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "graphs/AxisTicks.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/ChartStyle.h"
#include "widgets/GraphTooltip.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// Caps the listed bars alone; the tooltip's total still counts the ones left out.
constexpr int tooltipRows = 6;
constexpr int mostTimeLabels = 8;
constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;

int monthsBetween(const QDate& from, const QDate& to)
{
    // Days are ignored. November 2023 to February 2024 gives 12 + (2 - 11) = 3, and an earlier
    // `to` gives a negative count.
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

// Every n-th month carries a label, n a whole part of a year, so the labels stay apart.
int labelStep(int monthCount)
{
    for (int step : {1, 2, 3, 4, 6, 12}) {
        // The division rounds up. For 30 months the steps 1, 2 and 3 would need 30, 15 and 10
        // labels, so step 4 with its 8 labels is taken.
        if ((monthCount + step - 1) / step <= mostTimeLabels)
            return step;
    }
    // Reached beyond 96 months, where the step becomes a number of whole years: 100 months give 12
    // * (195 / 96) = 24, a label every second year.
    return 12 * ((monthCount + 12 * mostTimeLabels - 1) / (12 * mostTimeLabels));
}

// The lowest and highest point the bars reach: stacked bars add up their negative and their
// positive parts apart, bars side by side each stand alone.
std::pair<double, double> valueSpan(const QList<QBarSet*>& sets, int monthCount, bool stacked)
{
    // Both ends start at zero, so the span takes in the base line of the bars even when all values
    // have one sign.
    double low = 0;
    double high = 0;
    for (int slot = 0; slot < monthCount; ++slot) {
        double below = 0;
        double above = 0;
        for (const QBarSet* set : sets) {
            const double value = set->at(slot);
            if (stacked && value < 0)
                below += value;
            else if (stacked)
                above += value;
            else {
                below = std::min(below, value);
                above = std::max(above, value);
            }
        }
        // For one month with 30, 20 and -10 the stacked span is -10 to 50, and side by side it is
        // -10 to 30.
        low = std::min(low, below);
        high = std::max(high, above);
    }
    return {low, high};
}

} // namespace

CashflowChart::CashflowChart(QWidget* parent)
    : HoverChartView(QStringLiteral("cashflowChart"), {Rule::Ink::secondaryText, 0.4f}, parent)
{
}

void CashflowChart::setData(const CashflowData& data, GraphKind kind)
{
    data_ = data;
    kind_ = kind;
    // The chart comes first: the tooltip depends on the slots and the series that rebuild() sets
    // up.
    rebuild();
    placeTooltip();
}

QList<QColor> CashflowChart::colors() const
{
    QList<QColor> result;
    // The colours go by position here: the first series name gets the positive colour, the second
    // the negative one.
    if (kind_ == GraphKind::incomeExpenses) {
        const Theme& theme = ThemeStore::shared().effective();
        return {ThemePaint::positive(theme), ThemePaint::negative(theme)};
    }
    for (qsizetype i = 0; i < data_.seriesNames.size(); ++i)
        result.append(ThemePaint::paletteColor(int(i)));
    return result;
}

int CashflowChart::slotOf(const QDate& month) const
{
    return monthsBetween(firstMonth_, month);
}

qreal CashflowChart::slotX(const QDate& month) const
{
    // Needs a series in the chart, since the mapping goes through its axes. Callers check slots_
    // first, which is above zero only once rebuild() has gone on to add one.
    return chart()->mapToPosition(QPointF(slotOf(month), 0), chart()->series().constFirst()).x();
}

void CashflowChart::rebuild()
{
    QChart* chart = this->chart();
    ChartStyle::clear(chart);
    // Reset before the early return, so that an empty graph also turns off the rule, the tooltip
    // and hovering.
    slots_ = 0;
    if (data_.bars.isEmpty() || data_.months.isEmpty())
        return;
    // Must be set before slotOf() is used, which counts from it. Both ends are included: January
    // to April gives 3 + 1 = 4 slots.
    firstMonth_ = data_.months.first();
    slots_ = slotOf(data_.months.last()) + 1;

    const bool stacked = kind_ != GraphKind::incomeExpenses;
    const QList<QColor> colours = colors();
    QList<QBarSet*> sets;
    for (qsizetype i = 0; i < data_.seriesNames.size(); ++i) {
        auto* set = new QBarSet(data_.seriesNames.at(i));
        // Every set gets a zero for each slot, so a month without a bar keeps its place and
        // replace() below finds an existing index.
        for (int slot = 0; slot < slots_; ++slot)
            set->append(0);
        set->setColor(colours.value(i));
        set->setBorderColor(colours.value(i));
        sets.append(set);
    }
    for (const CashflowBar& bar : data_.bars) {
        const qsizetype index = data_.seriesNames.indexOf(bar.series);
        // A bar whose series is not among the names is left out. A second bar of the same series
        // and month would replace the first, not add to it.
        if (index >= 0)
            sets.at(index)->replace(slotOf(bar.month), double(bar.cents) / 100.0);
    }
    QAbstractBarSeries* series = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                         : static_cast<QAbstractBarSeries*>(new QBarSeries);
    // The series takes over the sets and the chart takes over the series; the list of sets is
    // still read below for the value span.
    series->append(sets);
    series->setBarWidth(stacked ? 0.6 : 0.8);
    chart->addSeries(series);

    QCategoryAxis* months = ChartStyle::slotAxis(slots_, labelStep(slots_), [this](int slot) {
        return QLocale().toString(firstMonth_.addMonths(slot), QStringLiteral("MMM yyyy"));
    });
    months->setGridLineVisible(false);
    // An axis has to be in the chart before a series can be attached to it.
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    const auto [low, high] = valueSpan(sets, slots_, stacked);
    QCategoryAxis* values = ChartStyle::moneyAxis(axisTicks(low, high));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);

    ChartStyle::apply(chart, palette());
    chart->legend()->setVisible(data_.seriesNames.size() >= 2);
    chart->legend()->setLabelColor(palette().color(QPalette::WindowText));
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QPoint CashflowChart::monthPosition(const QDate& month) const
{
    if (slots_ == 0)
        return {};
    const qreal x = slotX(month);
    // The y value is the middle of the plot, so the point lies inside it. The position goes from
    // chart to scene to viewport, the reverse of hoverAt().
    const QPointF scene = chart()->mapToScene(QPointF(x, chart()->plotArea().center().y()));
    return mapFromScene(scene);
}

void CashflowChart::hoverAt(const QPoint& position)
{
    if (slots_ == 0 || chart()->series().isEmpty() || !chart()->plotArea().isValid())
        return;
    const QPointF inChart = chart()->mapFromScene(mapToScene(position));
    const double x = chart()->mapToValue(inChart, chart()->series().constFirst()).x();
    // The mapping can give no usable number, which must not reach the conversion to int below.
    if (!std::isfinite(x))
        return;
    // A bar stands for its whole month: its left edge the first day, its right edge the last.
    const double slot = std::floor(x + 0.5);
    // Slot n reaches from n - 0.5 to n + 0.5 on the axis, as its bar is centred on n.
    const QDate month = firstMonth_.addMonths(int(slot));
    if (!month.isValid())
        return;
    // The share of the month that lies left of the pointer. At x = 2.25 the slot is 2 and the
    // share 0.75, which in a month of 30 days is 22.5 days after its start.
    const double fraction = x - (slot - 0.5);
    const QDateTime moment
        = month.startOfDay().addMSecs(qint64(fraction * double(month.daysInMonth()) * double(msecsPerDay)));
    // The axis also shows months without data, so the moment is matched against the data months
    // rather than used as it is.
    setSelectedDate(Cashflow::nearestMonth(data_.months, moment));
}

void CashflowChart::placeTooltip()
{
    const std::optional<QDate>& month = selectedDate();
    if (!month || slots_ == 0) {
        tooltip()->hide();
        return;
    }
    const QList<CashflowBar> bars = data_.monthBars(*month);
    const QList<QColor> colours = colors();
    QList<GraphTooltip::Row> rows;
    MoneyTotal total;
    for (const CashflowBar& bar : bars) {
        // Added before the row limit is checked, so the total covers all bars of the month.
        total += bar.cents;
        if (rows.size() < tooltipRows) {
            const qsizetype index = data_.seriesNames.indexOf(bar.series);
            rows.append({colours.value(index), bar.series, GraphFormat::dollars(bar.cents)});
        }
    }
    // One bar would only repeat itself as a total, and income and expenses are not added together.
    const bool withTotal = bars.size() >= 2 && kind_ != GraphKind::incomeExpenses;
    const std::optional<qint64> sum = total.value();
    QString totalText;
    if (withTotal)
        totalText = sum ? GraphFormat::dollars(*sum) : Money::formatTotal(sum);
    tooltip()->setContent(QLocale().toString(*month, QStringLiteral("MMM yyyy")), rows, totalText);
    showTooltip();
}

std::optional<qreal> CashflowChart::ruleX() const
{
    const std::optional<QDate>& month = selectedDate();
    if (!month || slots_ == 0)
        return std::nullopt;
    // In scene coordinates, unlike monthPosition(), which goes on to the viewport.
    return chart()->mapToScene(QPointF(slotX(*month), 0)).x();
}

} // namespace vesmor
