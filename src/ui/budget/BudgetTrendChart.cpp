/*
 * Draws monthly spending and budget as two lines over a labelled grid, with month names and a
 * legend below. setTrend keeps the points, writes them out as an accessible description and asks
 * for a repaint. paintEvent then works from the points alone: it finds the value range, gets the
 * ticks, reserves room for the labels, and maps months and amounts onto what is left. While
 * reading is on, a child bar covers the widget and the painting is skipped.
 */
#include "budget/BudgetTrendChart.h"

#include "budget/BudgetPaint.h"
#include "core/Money.h"
#include "graphs/AxisTicks.h"
#include "graphs/GraphFormat.h"
#include "widgets/ReadingBar.h"
#include "widgets/Typography.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <tuple>

namespace vesmor {

BudgetTrendChart::BudgetTrendChart(QWidget* parent)
    : QWidget(parent)
    , readingBar_(new ReadingBar(this))
{
    readingBar_->hide();
    setObjectName(QStringLiteral("budgetTrendChart"));
    setFixedHeight(190);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Spending trend, actual compared with budget"));
}

namespace {

QString withSymbol(const std::optional<qint64>& cents)
{
    return cents ? Money::formatWithSymbol(*cents) : Money::formatTotal(cents);
}

} // namespace

void BudgetTrendChart::setTrend(const QList<BudgetTrendPoint>& trend)
{
    trend_ = trend;
    QStringList parts;
    for (const BudgetTrendPoint& point : trend)
        parts.append(point.month.formatted(QStringLiteral("MMM")) + QStringLiteral(": spent ")
            + withSymbol(point.actualCents) + QStringLiteral(" of ") + withSymbol(point.plannedCents));
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
    update();
}

void BudgetTrendChart::setReading(bool reading)
{
    readingBar_->setVisible(reading);
    update();
}

bool BudgetTrendChart::reading() const
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // chart's window isn't shown, and the state set by setReading would be lost.
    return !readingBar_->isHidden();
}

void BudgetTrendChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is in no layout, so its size has to follow the chart's by hand.
    readingBar_->setGeometry(rect());
}

void BudgetTrendChart::paintEvent(QPaintEvent*)
{
    if (reading())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont small = styledFont(font(), TextStyle::caption);
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    const QColor secondary = BudgetPaint::secondaryText(palette());
    const QColor accent = BudgetPaint::tone(BudgetTone::accent, palette());

    // Starting both at 0 keeps the zero line within the range, even if every amount is positive.
    // Amounts are turned from cents into units here, and yOf expects units as well.
    double low = 0;
    double high = 0;
    for (const BudgetTrendPoint& point : trend_) {
        for (const std::optional<qint64>& cents : {point.actualCents, point.plannedCents}) {
            if (!cents)
                continue;
            low = std::min(low, double(*cents) / 100);
            high = std::max(high, double(*cents) / 100);
        }
    }
    const QList<double> ticks = axisTicks(low, high);
    qreal labelWidth = 0;
    for (const double tick : ticks)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(GraphFormat::tick(tick)));
    const qreal legendHeight = metrics.height() + 6;
    // The top margin of half a text line leaves room for the label centred on the highest tick.
    // With a text height of 14 the plot runs from 7 to 143, the month names from 147 to 161, and
    // the legend starts at 173. On the right, labelWidth and 12 more are held back for the tick
    // labels.
    const QRectF plot(4, metrics.height() / 2, width() - labelWidth - 12,
        height() - metrics.height() * 2 - legendHeight - 6);
    const double bottom = ticks.first();
    const double span = ticks.last() - ticks.first();
    // Maps the lowest tick to the bottom edge and the highest to the top. With ticks from 0 to 400
    // and a plot 100 high, 100 units lie 25 above the bottom.
    const auto yOf = [&](double units) { return plot.bottom() - (units - bottom) / span * plot.height(); };

    QColor grid = secondary;
    grid.setAlphaF(0.25f);
    for (const double tick : ticks) {
        const qreal y = yOf(tick);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(secondary);
        painter.drawText(QRectF(plot.right() + 6, y - metrics.height() / 2, labelWidth + 4, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, GraphFormat::tick(tick));
    }
    // With no months, the grid stays but the lines and the legend are left out; it also avoids
    // dividing by zero below.
    if (trend_.isEmpty())
        return;
    const qreal slot = plot.width() / trend_.size();
    // Points sit in the middle of their slots: six months across 300 give slots of 50, with
    // centres 25, 75 and so on from the left edge.
    const auto xOf = [&](qsizetype i) { return plot.left() + slot * (i + 0.5); };
    painter.setPen(secondary);
    for (qsizetype i = 0; i < trend_.size(); ++i)
        painter.drawText(QRectF(xOf(i) - slot / 2, plot.bottom() + 4, slot, metrics.height()),
            Qt::AlignCenter, trend_[i].month.formatted(QStringLiteral("MMM")));

    // A month whose figure is past what amounts hold is left out: the line breaks there.
    const auto line = [&](auto centsOf) {
        QPainterPath path;
        bool joined = false;
        for (qsizetype i = 0; i < trend_.size(); ++i) {
            const std::optional<qint64> cents = centsOf(trend_[i]);
            if (!cents) {
                // Makes the next known month start a new stretch with moveTo. January, a missing
                // February, March and April give a move to January, a move to March and a line to
                // April.
                joined = false;
                continue;
            }
            const QPointF point(xOf(i), yOf(double(*cents) / 100));
            if (joined)
                path.lineTo(point);
            else
                path.moveTo(point);
            joined = true;
        }
        return path;
    };
    // drawPath also fills with the current brush, so an open line must be drawn without one.
    painter.setBrush(Qt::NoBrush);
    // Flat caps keep the dashes at their set length; other caps would reach into the gaps.
    QPen dashed(secondary, 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({2.5, 2.0}); // 5 on, 4 off at a width of 2
    painter.setPen(dashed);
    // The budget goes first so that the actual line lies on top where they cross.
    painter.drawPath(line([](const BudgetTrendPoint& p) { return p.plannedCents; }));
    painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line([](const BudgetTrendPoint& p) { return p.actualCents; }));

    const qreal legendTop = height() - legendHeight + 3;
    qreal x = plot.left();
    for (const auto& [name, color, isDashed] : {std::tuple {QStringLiteral("Actual"), accent, false},
             std::tuple {QStringLiteral("Budget"), secondary, true}}) {
        const qreal mid = legendTop + metrics.height() / 2;
        painter.setPen(isDashed ? dashed : QPen(color, 2));
        painter.drawLine(QPointF(x, mid), QPointF(x + 16, mid));
        painter.setPen(secondary);
        painter.drawText(QPointF(x + 20, legendTop + metrics.ascent()), name);
        // 28 is made up of the sample line of 16, the gap of 4 before the name and 8 before the
        // next entry.
        x += 28 + metrics.horizontalAdvance(name);
    }
}

} // namespace vesmor
