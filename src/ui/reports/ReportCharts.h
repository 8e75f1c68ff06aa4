#pragma once

#include <QStringList>

class QChart;
class QChartView;
class QWidget;

namespace vesmor::ReportCharts {

// A chart view drawn on the page's own background in the theme's text colours, 260 points high
// and inset 16 on every side; follows every theme change.
QWidget* chartPanel(QChart* chart, QWidget* parent, QChartView** view = nullptr);

// Category labels for an axis that names at most about `wanted` of them: the others are made
// blank (each blank different, as an axis wants its categories to be).
QStringList thinnedLabels(const QStringList& labels, int wanted);

} // namespace vesmor::ReportCharts
