#include "reports/ReportsEngine.h"

#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

ReportOutput build(AppStore& store, const ReportConfig& config)
{
    // Each builder asks only for the columns it reads: a big book is read much faster so.
    const auto lines = [&](unsigned columns) { return reportLines(store, config, columns); };
    switch (config.type) {
    case ReportType::accountsSummary:
        return buildAccountsSummary(store, config);
    case ReportType::categorySummary:
        return buildCategories(store, lines(categoryColumn));
    case ReportType::lastMonth:
    case ReportType::thisMonth:
        return buildDetail(lines(allColumns));
    case ReportType::netWorthOverTime:
        return NetWorthReport {netWorthSeries(store, config)};
    case ReportType::payeeSummary:
        return buildPayees(lines(payeeColumn));
    case ReportType::spendingCloud:
        return CloudReport {buildCloud(store, lines(categoryColumn))};
    case ReportType::spendingOverTime:
        return buildOverTime(store, lines(dateColumn | categoryColumn), config.period);
    case ReportType::taxSchedule:
        return TaxReport {buildTax(store, lines(categoryColumn))};
    }
    return CategoryTrees {};
}

// The output of the configuration's type with nothing in it.
ReportOutput emptyOutput(ReportType type)
{
    switch (type) {
    case ReportType::accountsSummary:
        return AccountsSummary {};
    case ReportType::lastMonth:
    case ReportType::thisMonth:
        return DetailReport {};
    case ReportType::netWorthOverTime:
        return NetWorthReport {};
    case ReportType::payeeSummary:
        return PayeeReport {};
    case ReportType::spendingCloud:
        return CloudReport {};
    case ReportType::spendingOverTime:
        return OverTimeReport {};
    case ReportType::taxSchedule:
        return TaxReport {};
    case ReportType::categorySummary:
        break;
    }
    return CategoryTrees {};
}

} // namespace

ReportOutput buildReport(AppStore& store, const ReportConfig& config)
{
    try {
        return build(store, config);
    } catch (const ReportOverflow& overflow) {
        store.setErrorMessage(overflow.message());
        return emptyOutput(config.type);
    }
}

} // namespace vesmor
