#pragma once

#include "reports/BalanceReports.h"

#include <QWidget>

class QTableView;

namespace vesmor {

// The accounts summary: every chosen account under its kind and group with its balance, and
// with start, change and end columns when the range has a start; net worth at the foot.
class AccountsReportView : public QWidget {
    Q_OBJECT
public:
    AccountsReportView(const AccountsSummary& summary, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }

private:
    QTableView* table_ = nullptr;
};

} // namespace vesmor
