#pragma once

#include "reports/TaxSchedule.h"

#include <QWidget>

class QTableView;

namespace vesmor {

// The tax schedule: each tax form with the sum of its categories, and each category below it.
class TaxReportView : public QWidget {
    Q_OBJECT
public:
    TaxReportView(const QList<TaxSection>& sections, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }

private:
    QTableView* table_ = nullptr;
};

} // namespace vesmor
