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

// The labels of the chart's money axis, bottom up, as the reader sees them.
QStringList moneyLabels(const QChart* chart);

// Takes every series and axis off the chart and deletes them, before it is drawn again.
void clear(QChart* chart);

// A day's position on a date axis.
qreal dayValue(const QDate& day);

} // namespace vesmor::ChartStyle
