#pragma once

#include "reports/BalanceReports.h"

#include <QWidget>

class QChart;
class QTableView;

namespace vesmor {

// Net worth over time: the net worth of each month as an area with a line over it, and a table
// of assets, debts and net worth with the newest month first.
class NetWorthReportView : public QWidget {
    Q_OBJECT
public:
    NetWorthReportView(const QList<NetWorthPoint>& points, QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }

private:
    QChart* chart_ = nullptr;
    QTableView* table_ = nullptr;
};

} // namespace vesmor
