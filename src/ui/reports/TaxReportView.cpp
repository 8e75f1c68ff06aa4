/*
 * Turns the tax sections into a two-column table once, in the constructor; the view has no way to
 * take new sections later. Without sections it shows a centred message and a hint instead, and
 * table() stays nullptr, so callers must check it.
 */
#include "reports/TaxReportView.h"

#include "reports/ReportStyle.h"
#include "reports/ReportTable.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

TaxReportView::TaxReportView(const QList<TaxSection>& sections, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taxReport"));
    auto* stack = new QVBoxLayout(this);
    if (sections.isEmpty()) {
        stack->setSpacing(6);
        stack->addStretch(1);
        QLabel* nothing
            = ReportStyle::secondary(QStringLiteral("No tax-related transactions in this report."), this);
        QLabel* hint = ReportStyle::secondary(
            QStringLiteral("Mark categories as tax-related (and give them a tax form) in Categories."), this);
        setTextStyle(hint, TextStyle::caption);
        for (QLabel* label : {nothing, hint}) {
            label->setAlignment(Qt::AlignCenter);
            stack->addWidget(label);
        }
        stack->addStretch(1);
        return;
    }
    stack->setContentsMargins(20, 20, 20, 20);
    QList<QList<ReportCell>> rows;
    for (const TaxSection& section : sections) {
        // A section gives one headline row with its total, then one row for each category: two
        // sections with two and one categories make five table rows.
        rows.append({{section.form, std::nullopt, false, ReportCell::Look::headline},
            ReportCell::money(section.total(), true)});
        for (const TaxRow& row : section.rows)
            rows.append(
                {{row.name, std::nullopt, false, ReportCell::Look::plain, 14}, ReportCell::money(row.cents)});
    }
    table_ = reportTable(new ReportTableModel({{QString()}, {QString(), 120}}, rows), false, this);
    table_->setObjectName(QStringLiteral("taxTable"));
    // Past this width the table stops growing and the stretch beside it takes the rest: on a page
    // 1040 wide the margins leave 1000, the table takes 720 and the remainder stays empty on its
    // right.
    table_->setMaximumWidth(720);
    auto* line = new QHBoxLayout;
    line->addWidget(table_, 1);
    line->addStretch(0);
    stack->addLayout(line, 1);
}

} // namespace vesmor
