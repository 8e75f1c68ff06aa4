#pragma once

#include "reports/PayeeReport.h"

#include <QWidget>

class QTableView;

namespace vesmor {

// The payee summary: a table of payees with their counts, payments, deposits and net, and the
// number of payees and the net of them all below.
class PayeeReportView : public QWidget {
    Q_OBJECT
public:
    PayeeReportView(const PayeeReport& report, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }

private:
    QTableView* table_ = nullptr;
};

} // namespace vesmor
