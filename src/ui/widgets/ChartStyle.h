#pragma once

#include <QDate>
#include <QList>
#include <QPalette>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
QT_END_NAMESPACE

// The look the program's Qt charts share: drawn straight on the page, in the page's colours.
namespace vesmor::ChartStyle {

// A clear background without margins or legend, axis lines, labels and grid lines in the text
// colours of `palette`; call again when the palette changes.
void apply(QChart* chart, const QPalette& palette);

// A money value axis over `ticks` (whole currency units), each tick labelled with its compact
// money text and carrying a grid line. Qt's value axes format labels only printf-style, so the
// labels are categories that end on the ticks.
// `label` writes a tick's text when the chart wants another compact form.
QCategoryAxis* moneyAxis(const QList<double>& ticks, const std::function<QString(double)>& label = {});
// Gives a money axis new ticks; nothing changes, and nothing is drawn again, when they are the same.
void setMoneyTicks(
    QCategoryAxis* axis, const QList<double>& ticks, const std::function<QString(double)>& label = {});

// An axis over the slots 0 to `slotCount` − 1 of a bar or line chart, each slot centred on its
// index, naming every `step`-th slot from the first with `label` and a grid line. A bar-category
// axis would draw a line and a label for every slot, which on a long range cost a chart redraw
// most of its time and shrank each label to an ellipsis.
QCategoryAxis* slotAxis(int slotCount, int step, const std::function<QString(int)>& label);

// How many slots apart labels stand so that no more than about `wanted` of `slotCount` are named.
int spacedStep(int slotCount, int wanted);

// Room to keep right of the plot: a label stands centred on its slot or day, so the last one
// reaches up to half its width past the plot and is cut without it.
int trailingRoom(const QChart* chart);

// Room to keep above the plot: the label of the highest value stands centred on its line.
int headRoom(const QChart* chart);

// The labels of the chart's money axis, bottom up, as the reader sees them.
QStringList moneyLabels(const QChart* chart);

// Takes every series and axis off the chart and deletes them, before it is drawn again.
void clear(QChart* chart);

// A day's position on a date axis.
qreal dayValue(const QDate& day);

} // namespace vesmor::ChartStyle
