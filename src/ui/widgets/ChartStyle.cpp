/*
 * Dresses Qt charts in palette colours and builds their category axes. moneyAxis creates an axis
 * and leaves its filling to setMoneyTicks, which can also refill it later. Labels repeated within
 * one set of ticks carry an invisible mark, which moneyLabels strips again when it reads them
 * back. trailingRoom and headRoom measure label fonts on the axes already attached, so they give
 * useful results only once the axes are on the chart.
 */
#include "widgets/ChartStyle.h"

#include "graphs/GraphFormat.h"

#include <QtCharts/QAbstractAxis>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>

#include <QFontMetrics>
#include <QSet>

#include <algorithm>

namespace vesmor::ChartStyle {

namespace {

// Set after a label that repeats an earlier one, which a category axis would drop.
constexpr QChar repeatMark(0x200B);

} // namespace

void apply(QChart* chart, const QPalette& palette)
{
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    chart->legend()->setVisible(false);
    const QColor text = palette.color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlphaF(0.12f);
    QColor line = text;
    line.setAlphaF(0.3f);
    QColor label = text;
    label.setAlphaF(0.75f);
    // Only the axes attached at this moment are coloured; an axis added later needs another call.
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(label);
        axis->setLinePenColor(line);
        axis->setGridLineColor(grid);
        axis->setTitleBrush(label);
    }
}

QCategoryAxis* moneyAxis(const QList<double>& ticks, const std::function<QString(double)>& label)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setMoneyTicks(axis, ticks, label);
    return axis;
}

void setMoneyTicks(
    QCategoryAxis* axis, const QList<double>& ticks, const std::function<QString(double)>& label)
{
    QStringList texts;
    QSet<QString> used;
    for (double tick : ticks) {
        // A category axis drops a label it already has; two ticks rounding to the same text
        // ("$1K" for 1,000 and 1,250) are told apart by an invisible mark.
        QString text = label ? label(tick) : GraphFormat::tick(tick);
        // A third equal label gets two marks, so the loop runs until the text is unique.
        while (used.contains(text))
            text.append(repeatMark);
        used.insert(text);
        texts.append(text);
    }
    // Leaves the axis untouched when texts and both ends match. The emptiness test comes before
    // first() and last(), which need at least one tick.
    if (texts == axis->categoriesLabels() && !ticks.isEmpty() && axis->min() == ticks.first()
        && axis->max() == ticks.last())
        return;
    for (const QString& old : axis->categoriesLabels())
        axis->remove(old);
    if (ticks.isEmpty())
        return;
    // Ticks must ascend: append() ignores a category whose end is not above the one before.
    axis->setStartValue(ticks.first());
    axis->setRange(ticks.first(), ticks.last());
    for (qsizetype i = 0; i < ticks.size(); ++i)
        axis->append(texts.at(i), ticks.at(i));
}

QCategoryAxis* slotAxis(int slotCount, int step, const std::function<QString(int)>& label)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    // Half a slot of room at both ends: 5 slots span -0.5 to 4.5, so the first and last bars are
    // not cut.
    axis->setRange(-0.5, slotCount - 0.5);
    // A step of 0 or less would never end the loop, hence the floor of 1.
    for (int slot = 0; slot < slotCount; slot += std::max(1, step))
        axis->append(label(slot), slot);
    return axis;
}

int spacedStep(int slotCount, int wanted)
{
    if (wanted < 1 || slotCount <= wanted)
        return 1;
    // Division rounded up: 30 slots with 7 wanted give 36 / 7 = 5, which names slots 0 to 25, six
    // labels.
    return (slotCount + wanted - 1) / wanted;
}

int trailingRoom(const QChart* chart)
{
    int widest = 0;
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
        auto* onValue = qobject_cast<QCategoryAxis*>(axis);
        if (!onValue || onValue->labelsPosition() != QCategoryAxis::AxisLabelsPositionOnValue)
            continue;
        const QFontMetrics metrics(onValue->labelsFont());
        for (const QString& label : onValue->categoriesLabels())
            widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    // A widest label of 40 px gives 24; without such an axis the result is 4.
    return widest / 2 + 4;
}

int headRoom(const QChart* chart)
{
    int tallest = 0;
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        tallest = std::max(tallest, QFontMetrics(axis->labelsFont()).height());
    // Half the height, rounded up: 15 px gives 8, and no vertical axis gives 0.
    return (tallest + 1) / 2;
}

QStringList moneyLabels(const QChart* chart)
{
    const auto axes = chart->axes(Qt::Vertical);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
    if (!axis)
        return {};
    QStringList labels = axis->categoriesLabels();
    for (QString& label : labels)
        label.remove(repeatMark);
    return labels;
}

void clear(QChart* chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // removeAxis() hands ownership back to the caller, so the axis must be deleted here.
        chart->removeAxis(axis);
        delete axis;
    }
}

qreal dayValue(const QDate& day)
{
    // The first moment of the day in local time, in milliseconds, the unit a date-time axis counts
    // in.
    return qreal(day.startOfDay().toMSecsSinceEpoch());
}

} // namespace vesmor::ChartStyle
