/*
 * Flattens a summary's groups, their kinds and their accounts into one list of table rows, closed
 * by a net worth row, and puts them in a table. All of it happens once, in the constructor.
 * Whether the summary has a start settles the shape of the whole table: name, start, change and
 * end, or just name and end.
 */
#include "reports/AccountsReportView.h"

#include "reports/ReportStyle.h"
#include "reports/ReportSums.h"
#include "reports/ReportTable.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int amountWidth = 110;

// One row: its name cell, then start, change and end when the report has a start and this
// level has one, else the end alone (in the last column).
QList<ReportCell> row(ReportCell name, qint64 end, std::optional<qint64> start, bool hasStart, bool bold)
{
    QList<ReportCell> cells {std::move(name)};
    if (hasStart) {
        // A level without a start still gets two blank cells, which keep its end in the last
        // column. With a start of 12000 cents and an end of 15000, the cells are 12000, 3000 and
        // 15000.
        if (start)
            cells << ReportCell::money(*start, bold) << ReportCell::money(minusCents(end, *start), bold);
        else
            cells << ReportCell() << ReportCell();
    }
    cells << ReportCell::money(end, bold);
    return cells;
}

} // namespace

AccountsReportView::AccountsReportView(const AccountsSummary& summary, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accountsReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // With no groups the placeholder is the only content, and the constructor returns before it
    // assigns table_.
    if (summary.groups.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    const bool hasStart = summary.hasStart();
    const ReportCell::Look plain = ReportCell::Look::plain;
    QList<QList<ReportCell>> rows;
    for (const AcctSumGroup& group : summary.groups) {
        rows << row({group.name, std::nullopt, false, ReportCell::Look::headline}, group.total(),
            group.startTotal(), hasStart, true);
        for (const AcctSumKind& kind : group.kinds) {
            rows << row({kind.title, std::nullopt, false, ReportCell::Look::medium, 0}, kind.total(),
                kind.startTotal(), hasStart, false);
            for (const AcctSumRow& account : kind.rows)
                rows << row({account.name, std::nullopt, false, plain, 18}, account.cents, account.startCents,
                    hasStart, false);
        }
    }
    rows << row({QStringLiteral("Net Worth"), std::nullopt, false, ReportCell::Look::headline},
        summary.netWorth(), summary.netWorthStart(), hasStart, true);

    // These columns must match the cells that row() makes, in number and order, so both depend on
    // hasStart: four with a start, two without.
    QList<ReportColumnSpec> columns {{QString()}};
    if (hasStart)
        columns << ReportColumnSpec {QStringLiteral("Start"), amountWidth}
                << ReportColumnSpec {QStringLiteral("Change"), amountWidth};
    columns << ReportColumnSpec {hasStart ? QStringLiteral("End") : QString(), amountWidth};
    table_ = reportTable(new ReportTableModel(columns, rows), hasStart, this);
    table_->setObjectName(QStringLiteral("accountsTable"));
    table_->setMaximumWidth(hasStart ? 900 : 720);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(20, 20, 20, 20);
    line->addWidget(table_, 1);
    line->addStretch(0);
    stack->addLayout(line, 1);
}

} // namespace vesmor
