#pragma once

#include "reports/OverTimeReport.h"

#include <QWidget>

class QChart;
class QTableView;

namespace vesmor {

// Spending over time: the spending of each period stacked by category above a table of spending
// and income per period.
class OverTimeReportView : public QWidget {
    Q_OBJECT
public:
    OverTimeReportView(const OverTimeReport& report, QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }

private:
    QChart* chart_ = nullptr;
    QTableView* table_ = nullptr;
};

} // namespace vesmor
