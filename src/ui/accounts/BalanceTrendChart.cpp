/*
 * Draws either a balance over time or income, expenses and net per period, and lets the pointer
 * and the arrow keys pick a date. showBalance and showTrend set the mode, fill one data list,
 * empty the other and collect the dates, then rebuild redraws everything. Hovering and keys only
 * set a selected date; markedDate snaps it to the nearest data date, which the tooltip and the
 * rule use. The list of dates runs parallel to the active data list, so an index found in one is
 * valid in the other.
 */
#include "accounts/BalanceTrendChart.h"

#include "core/Money.h"
#include "graphs/AxisTicks.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/ChartStyle.h"
#include "widgets/GraphTooltip.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// Chart values are currency units; the texts show whole cents, halves away from zero.
qint64 centsOf(double units)
{
    // For example, 0.125 becomes 12.5 and rounds to 13 cents, and -0.125 gives -13.
    return std::llround(units * 100.0);
}

QString dayText(const QDate& day)
{
    return QLocale().toString(day, QStringLiteral("MMM d, yyyy"));
}

QColor faded(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

QLineSeries* lineOf(const QList<QPointF>& points, const QPen& pen)
{
    auto* line = new QLineSeries;
    line->append(points);
    line->setPen(pen);
    return line;
}

// An area series does not own its boundary line, so the line is made its child and is deleted with
// it. The outline is off because callers draw a separate line over the area.
QAreaSeries* areaUnder(const QList<QPointF>& points, const QColor& fill)
{
    auto* upper = new QLineSeries;
    upper->append(points);
    auto* area = new QAreaSeries(upper);
    upper->setParent(area);
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    return area;
}

} // namespace

BalanceTrendChart::BalanceTrendChart(QWidget* parent)
    : HoverChartView(QStringLiteral("balanceTrendChart"), {Rule::Ink::text, 0.4f}, parent, 0)
    , empty_(new QLabel(QStringLiteral("No transactions in this period."), this))
{
    // Strong focus lets both Tab and a click focus the chart, which the arrow keys need.
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    empty_->setObjectName(QStringLiteral("chartEmptyText"));
    empty_->setAlignment(Qt::AlignCenter);
    // The label covers the whole view, so it must let mouse events through to the chart.
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The points must come in date order, because addDateAxis takes the first and last dates as the
// ends of the range.
void BalanceTrendChart::showBalance(
    const QList<RegisterChart::BalancePoint>& points, const QString& title, const QString& period)
{
    mode_ = Mode::balance;
    balance_ = points;
    buckets_.clear();
    title_ = title;
    period_ = period;
    dates_.clear();
    for (const RegisterChart::BalancePoint& point : points)
        dates_.append(point.date);
    rebuild();
}

void BalanceTrendChart::showTrend(
    const QList<RegisterChart::Bucket>& buckets, const RegisterChart::Totals& totals, const QString& period)
{
    mode_ = Mode::trend;
    buckets_ = buckets;
    balance_.clear();
    // The totals serve only the accessible description; the lines are drawn from the buckets.
    totals_ = totals;
    title_.clear();
    period_ = period;
    dates_.clear();
    for (const RegisterChart::Bucket& bucket : buckets)
        dates_.append(bucket.date);
    rebuild();
}

void BalanceTrendChart::rebuild()
{
    QChart* chart = this->chart();
    ChartStyle::clear(chart);
    // The accessible text and the empty label are updated before the early return below, as both
    // must also be right when there is no data.
    updateAccessibleText();
    placeEmptyLabel();
    if (dates_.isEmpty()) {
        // Without series the chart still draws its own white ground unless told not to.
        ChartStyle::apply(chart, palette());
        placeTooltip();
        viewport()->update();
        return;
    }
    const Theme& theme = ThemeStore::shared().effective();
    QList<QAbstractSeries*> drawn;
    // Both bounds start at 0, so zero always lies within the value range: balances from 200 to 500
    // give 0 to 500.
    double low = 0;
    double high = 0;
    if (mode_ == Mode::balance) {
        QList<QPointF> points;
        for (const RegisterChart::BalancePoint& point : balance_) {
            points.append({ChartStyle::dayValue(point.date), point.value});
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
        const QColor info = ThemePaint::info(theme);
        drawn.append(areaUnder(points, faded(info, 0.12f)));
        drawn.append(lineOf(points, QPen(info, 2)));
        auto* dots = new QScatterSeries;
        dots->append(points);
        dots->setMarkerSize(5);
        dots->setColor(info);
        dots->setBorderColor(info);
        drawn.append(dots);
    } else {
        QList<QPointF> income;
        QList<QPointF> expenses;
        QList<QPointF> net;
        for (const RegisterChart::Bucket& bucket : buckets_) {
            const qreal x = ChartStyle::dayValue(bucket.date);
            income.append({x, bucket.income});
            expenses.append({x, bucket.expenses});
            net.append({x, bucket.income - bucket.expenses});
            // Net is the value that can drop below zero. Income 300 and expenses 500 give a net of
            // -200, so low becomes -200 and high 500.
            low = std::min({low, bucket.income - bucket.expenses});
            high = std::max({high, bucket.income, bucket.expenses});
        }
        const QColor positive = ThemePaint::positive(theme);
        drawn.append(areaUnder(income, faded(positive, 0.10f)));
        drawn.append(lineOf(income, QPen(positive, 2)));
        QPen dashed(ThemePaint::warning(theme), 2);
        dashed.setDashPattern({2.5, 1.5}); // 5 points drawn, 3 left out, in pen widths
        drawn.append(lineOf(expenses, dashed));
        drawn.append(lineOf(net, QPen(ThemePaint::info(theme), 2)));
    }
    addDateAxis();
    QCategoryAxis* values = ChartStyle::moneyAxis(axisTicks(low, high, 3), RegisterChart::compact);
    chart->addAxis(values, Qt::AlignLeft);
    // The axis that addDateAxis has just added is fetched back from the chart, so that call must
    // come first.
    QAbstractAxis* dates = chart->axes(Qt::Horizontal).first();
    for (QAbstractSeries* series : drawn) {
        // A series must belong to the chart before an axis can be attached to it. All series share
        // both axes, so hoverAt and ruleX can use the first one to convert coordinates.
        chart->addSeries(series);
        series->attachAxis(dates);
        series->attachAxis(values);
    }
    ChartStyle::apply(chart, palette());
    // A selection can outlive the data it was made on, so the tooltip is worked out again from the
    // new values.
    placeTooltip();
    viewport()->update();
}

void BalanceTrendChart::addDateAxis()
{
    auto* axis = new QDateTimeAxis;
    QDate first = dates_.first();
    QDate last = dates_.last();
    // A single day still needs a span to draw on.
    if (first == last) {
        first = first.addDays(-1);
        last = last.addDays(1);
    }
    const qint64 days = first.daysTo(last);
    axis->setFormat(days > 400 ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM d"));
    // Up to four days, each day gets its own tick. A single day, widened to a span of 2 days, gets
    // 3 ticks with the day itself in the middle; longer spans get 6.
    axis->setTickCount(days > 4 ? 6 : int(days) + 1);
    axis->setRange(first.startOfDay(), last.startOfDay());
    chart()->addAxis(axis, Qt::AlignBottom);
}

// The result is always an element of dates_, so callers can look up its index without checking for
// a miss.
std::optional<QDate> BalanceTrendChart::markedDate() const
{
    const std::optional<QDate>& selected = selectedDate();
    if (!selected || dates_.isEmpty())
        return std::nullopt;
    return dates_.at(RegisterChart::nearest(dates_, *selected));
}

void BalanceTrendChart::hoverAt(const QPoint& position)
{
    // Without a series or a laid-out plot area there is nothing to convert the position with.
    if (chart()->series().isEmpty() || !chart()->plotArea().isValid())
        return;
    // The position goes from view to scene to chart to axis values, where x is milliseconds since
    // the epoch. The day found may lie between two data points; it is stored as it is and snapped
    // later by markedDate.
    const QPointF inChart = chart()->mapFromScene(mapToScene(position));
    const QPointF value = chart()->mapToValue(inChart, chart()->series().first());
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(value.x()));
    if (moment.isValid())
        setSelectedDate(moment.date());
}

void BalanceTrendChart::placeTooltip()
{
    const std::optional<QDate> marked = markedDate();
    if (!marked || chart()->series().isEmpty()) {
        tooltip()->hide();
        return;
    }
    const int index = int(dates_.indexOf(*marked));
    const Theme& theme = ThemeStore::shared().effective();
    QList<GraphTooltip::Row> rows;
    if (mode_ == Mode::balance) {
        rows.append(
            {ThemePaint::info(theme), title_, Money::formatWithSymbol(centsOf(balance_.at(index).value))});
    } else {
        const RegisterChart::Bucket& bucket = buckets_.at(index);
        rows.append({ThemePaint::positive(theme), QStringLiteral("Income"),
            Money::formatWithSymbol(centsOf(bucket.income))});
        rows.append({ThemePaint::warning(theme), QStringLiteral("Expenses"),
            Money::formatWithSymbol(centsOf(bucket.expenses))});
        rows.append({ThemePaint::info(theme), QStringLiteral("Net"),
            Money::formatWithSymbol(centsOf(bucket.income - bucket.expenses))});
    }
    tooltip()->setContent(dayText(*marked), rows);
    showTooltip();
}

// The label is in no layout, so its geometry is set by hand on each rebuild and resize. The theme
// colour is read again at the same time.
void BalanceTrendChart::placeEmptyLabel()
{
    empty_->setGeometry(rect());
    QPalette colors = empty_->palette();
    colors.setColor(
        QPalette::WindowText, ThemePaint::secondaryText(ThemeStore::shared().effective(), palette()));
    empty_->setPalette(colors);
    empty_->setVisible(dates_.isEmpty());
}

void BalanceTrendChart::updateAccessibleText()
{
    if (mode_ == Mode::balance) {
        setAccessibleName(title_ + QStringLiteral(" over time"));
        if (balance_.isEmpty()) {
            // Clears the description so that the one for earlier data is not read out for an empty
            // chart.
            setAccessibleDescription(QString());
            return;
        }
        const RegisterChart::BalancePoint& last = balance_.last();
        setAccessibleDescription(Money::formatWithSymbol(centsOf(last.value)) + QStringLiteral(" as of ")
            + dayText(last.date) + QStringLiteral(", for ") + period_);
        return;
    }
    setAccessibleName(QStringLiteral("Income, expenses and net over time"));
    setAccessibleDescription(QStringLiteral("Total income ") + Money::formatTotal(totals_.income)
        + QStringLiteral(", total expenses ") + Money::formatTotal(totals_.expenses) + QStringLiteral(", net ")
        + Money::formatTotal(totals_.net) + QStringLiteral(", for ") + period_);
}

std::optional<qreal> BalanceTrendChart::ruleX() const
{
    const std::optional<QDate> marked = markedDate();
    if (!marked || chart()->series().isEmpty())
        return std::nullopt;
    // Only x is used, so the 0 for y is arbitrary. Starting from the marked date puts the rule on
    // a data point, not under the pointer.
    const QPointF inChart
        = chart()->mapToPosition(QPointF(ChartStyle::dayValue(*marked), 0), chart()->series().first());
    return chart()->mapToScene(inChart).x();
}

void BalanceTrendChart::resized(const QSize&)
{
    placeEmptyLabel();
}

void BalanceTrendChart::keyPressEvent(QKeyEvent* event)
{
    if (dates_.isEmpty()) {
        HoverChartView::keyPressEvent(event);
        return;
    }
    const std::optional<QDate> marked = markedDate();
    // Here -1 means that nothing is marked: Left then starts at the last date and Right at the
    // first. Otherwise each key moves one step and stops at the ends, so with five dates Right at
    // index 4 stays at 4.
    const int index = marked ? int(dates_.indexOf(*marked)) : -1;
    switch (event->key()) {
    case Qt::Key_Left:
        setSelectedDate(dates_.at(index < 0 ? int(dates_.size()) - 1 : std::max(0, index - 1)));
        break;
    case Qt::Key_Right:
        setSelectedDate(dates_.at(index < 0 ? 0 : std::min(int(dates_.size()) - 1, index + 1)));
        break;
    case Qt::Key_Escape:
        // With nothing selected, Escape is passed on, so that it keeps its usual effect outside
        // the chart.
        if (!selectedDate()) {
            HoverChartView::keyPressEvent(event);
            return;
        }
        setSelectedDate(std::nullopt);
        break;
    default:
        HoverChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace vesmor
