#pragma once

class QChart;
class QChartView;
class QWidget;

namespace vesmor::ReportCharts {

// A chart view drawn on the page's own background in the theme's text colours, 260 points high
// and inset 16 on every side; follows every theme change.
QWidget* chartPanel(QChart* chart, QWidget* parent, QChartView** view = nullptr);

} // namespace vesmor::ReportCharts
