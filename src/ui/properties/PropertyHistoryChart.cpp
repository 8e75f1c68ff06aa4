/*
 * Draws the whole chart afresh in paintEvent() from history_, which setHistory() replaces before
 * asking for a repaint. Each step rests on the one before: the value range gives the axis texts,
 * their width gives the plot area, and the plot area places the line, the dots and the dates. No
 * geometry or colour is kept between paints, so a resize needs no extra work.
 */
#include "properties/PropertyHistoryChart.h"

#include "core/Money.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

constexpr int chartHeight = 180;

} // namespace

PropertyHistoryChart::PropertyHistoryChart(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Average by date"));
}

void PropertyHistoryChart::setHistory(const QList<HomeSnapshot>& history)
{
    history_ = history;
    update();
}

QSize PropertyHistoryChart::sizeHint() const
{
    return {480, chartHeight};
}

// One update makes no line, so nothing is painted below two. The test also guarantees that the
// lowest and highest entries found below exist.
void PropertyHistoryChart::paintEvent(QPaintEvent*)
{
    if (history_.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme theme = ThemeStore::shared().effective();
    const QColor ink = ThemePaint::secondaryText(theme, palette());
    const QColor line = ThemePaint::accent(theme, palette());
    const QFontMetrics metrics(font());

    const auto [low, high] = std::minmax_element(history_.cbegin(), history_.cend(),
        [](const HomeSnapshot& a, const HomeSnapshot& b) { return a.averageCents < b.averageCents; });
    double bottom = double(low->averageCents) / 100.0;
    double top = double(high->averageCents) / 100.0;
    // The margin is a tenth of the spread, but at least 1% of the top value and at least 1, so
    // equal averages still leave a range to divide by. For 400,000 and 410,000 the tenth is 1,000
    // and the 1% is 4,100, so the scale runs from 395,900 to 414,100.
    const double pad = std::max((top - bottom) * 0.1, std::max(std::abs(top) * 0.01, 1.0));
    bottom -= pad;
    top += pad;

    // The axis texts name the padded ends of the scale, not the lowest and highest averages.
    const QString topText = Money::format(qint64(top * 100));
    const QString bottomText = Money::format(qint64(bottom * 100));
    const int axisWidth
        = std::max(metrics.horizontalAdvance(topText), metrics.horizontalAdvance(bottomText)) + 8;
    // Half a line of text above leaves room for the top label, and one and a half below for the
    // dates. With a height of 180 and text 16 high, the plot runs from 8 to 156 and the dates from
    // 160 to 176.
    const QRectF plot(
        axisWidth, metrics.height() / 2.0, width() - axisWidth - 8, height() - metrics.height() * 2.0);

    painter.setPen(ink);
    painter.drawText(QRectF(0, plot.top() - metrics.height() / 2.0, axisWidth - 6, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, topText);
    painter.drawText(QRectF(0, plot.bottom() - metrics.height() / 2.0, axisWidth - 6, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, bottomText);
    QColor grid = ink;
    grid.setAlphaF(0.25);
    painter.setPen(QPen(grid, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.topRight());

    // Updates are spaced evenly by index, not by the days between them, each in the middle of its
    // slot: four updates on 400 pixels sit at 50, 150, 250 and 350. Screen y grows downwards, so
    // the height is taken off the bottom edge.
    const auto pointAt = [&](int index) {
        const double x = plot.left() + plot.width() * (index + 0.5) / double(history_.size());
        const double value = double(history_.at(index).averageCents) / 100.0;
        return QPointF(x, plot.bottom() - plot.height() * (value - bottom) / (top - bottom));
    };
    QPainterPath path(pointAt(0));
    for (int i = 1; i < history_.size(); ++i)
        path.lineTo(pointAt(i));
    painter.setPen(QPen(line, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(line);
    for (int i = 0; i < history_.size(); ++i)
        painter.drawEllipse(pointAt(i), 3.5, 3.5);

    // The first and last dates always; the ones between only while they fit.
    painter.setPen(ink);
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("0000-00-00")) + 12;
    // The number of slots one label covers. With 11 updates on 400 pixels a slot is about 36 wide,
    // so a label of 90 needs three, and indexes 0, 3, 6 and 9 are candidates besides the last.
    const int every = std::max(1, int(std::ceil(labelWidth / (plot.width() / history_.size()))));
    for (int i = 0; i < history_.size(); ++i) {
        if (i % every != 0 && i != history_.size() - 1)
            continue;
        // A regular label too close to the last one gives way to it. In the same example 9 is one
        // slot from 10, so 0, 3, 6 and 10 remain.
        if (i != history_.size() - 1 && history_.size() - 1 - i < every && i != 0)
            continue;
        const QPointF at = pointAt(i);
        painter.drawText(QRectF(at.x() - labelWidth / 2.0, plot.bottom() + 4, labelWidth, metrics.height()),
            Qt::AlignCenter, history_.at(i).date);
    }
}

} // namespace vesmor
