#pragma once

#include "reports/BalanceReports.h"
#include "reports/CategoryReport.h"
#include "reports/DetailReport.h"
#include "reports/OverTimeReport.h"
#include "reports/PayeeReport.h"
#include "reports/ReportConfig.h"
#include "reports/SpendingCloud.h"
#include "reports/TaxSchedule.h"

#include <QList>

#include <variant>

namespace vesmor {

class AppStore;

struct NetWorthReport {
    QList<NetWorthPoint> points;
};
struct CloudReport {
    QList<CloudWord> words;
};
struct TaxReport {
    QList<TaxSection> sections;
};

// The result of a report: one alternative per kind of output.
using ReportOutput = std::variant<CategoryTrees, PayeeReport, OverTimeReport, NetWorthReport, AccountsSummary,
    CloudReport, TaxReport, DetailReport>;

// Builds the output of the configuration's report type from its lines or, for the accounts
// summary and net worth, from balances. Never fails: amounts too large to add up leave the
// output empty and say so through the store's error message.
ReportOutput buildReport(AppStore& store, const ReportConfig& config);

} // namespace vesmor
