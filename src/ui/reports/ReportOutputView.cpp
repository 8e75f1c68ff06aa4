/*
 * Turns a report output into the widget that shows it. The output is a variant; a visitor with one
 * overload for each kind of report news the matching view under the given parent and returns it,
 * so the parent owns the view.
 */
#include "reports/ReportOutputView.h"

#include "reports/AccountsReportView.h"
#include "reports/CategoryReportView.h"
#include "reports/CloudReportView.h"
#include "reports/DetailReportView.h"
#include "reports/NetWorthReportView.h"
#include "reports/OverTimeReportView.h"
#include "reports/PayeeReportView.h"
#include "reports/TaxReportView.h"

namespace vesmor {

QWidget* reportOutputView(const ReportOutput& output, QWidget* parent)
{
    // std::visit must find an overload for every kind the variant can hold. A kind added to the
    // variant without one here fails to compile, unless it converts to a type already listed,
    // rather than showing a blank page.
    struct Make {
        QWidget* parent;
        QWidget* operator()(const CategoryTrees& trees) const
        {
            return new CategoryReportView(trees, parent);
        }
        QWidget* operator()(const PayeeReport& report) const { return new PayeeReportView(report, parent); }
        QWidget* operator()(const OverTimeReport& report) const
        {
            return new OverTimeReportView(report, parent);
        }
        QWidget* operator()(const NetWorthReport& report) const
        {
            return new NetWorthReportView(report.points, parent);
        }
        QWidget* operator()(const AccountsSummary& summary) const
        {
            return new AccountsReportView(summary, parent);
        }
        QWidget* operator()(const CloudReport& report) const
        {
            return new CloudReportView(report.words, parent);
        }
        QWidget* operator()(const TaxReport& report) const
        {
            return new TaxReportView(report.sections, parent);
        }
        QWidget* operator()(const DetailReport& report) const { return new DetailReportView(report, parent); }
    };
    return std::visit(Make {parent}, output);
}

} // namespace vesmor
