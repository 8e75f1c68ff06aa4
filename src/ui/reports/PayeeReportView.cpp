/*
 * Builds the payee page in one pass from a finished report: each payee becomes a row of cells in a
 * table model, and a bar below the table carries the payee count and the overall net. All the work
 * happens in the constructor, so changed figures need a new view.
 */
#include "reports/PayeeReportView.h"

#include "reports/ReportStyle.h"
#include "reports/ReportTable.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

PayeeReportView::PayeeReportView(const PayeeReport& report, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("payeeReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // With no payees the placeholder is the whole page and table_ stays null, so a caller of
    // table() has to allow for that.
    if (report.rows.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    QList<QList<ReportCell>> rows;
    rows.reserve(report.rows.size());
    for (const PayeeRow& row : report.rows) {
        rows.append({{row.name},
            {QString::number(row.count), std::nullopt, false, ReportCell::Look::plain, 0, true},
            ReportCell::money(row.payments), ReportCell::money(row.deposits), ReportCell::money(row.net())});
    }
    auto* model = new ReportTableModel(
        {{QStringLiteral("Payee")}, {QStringLiteral("Count"), 60}, {QStringLiteral("Payments"), 110},
            {QStringLiteral("Deposits"), 110}, {QStringLiteral("Net"), 110}},
        rows);
    table_ = reportTable(model, true, this);
    table_->setObjectName(QStringLiteral("payeeTable"));
    // The stretch of 1 hands the spare height to the table, which keeps the divider and the bar at
    // the bottom.
    stack->addWidget(table_, 1);
    stack->addWidget(ReportStyle::divider(this));
    QLabel* count
        = ReportStyle::secondary(QString::number(report.rows.size()) + QStringLiteral(" payees"), nullptr);
    count->setObjectName(QStringLiteral("payeeCount"));
    stack->addWidget(ReportStyle::summaryBar(this, QStringLiteral("Net"), report.net(), count));
}

} // namespace vesmor
