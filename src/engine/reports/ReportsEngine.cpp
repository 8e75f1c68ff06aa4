#include "reports/ReportsEngine.h"

#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// Feeds the configuration's lines to a builder as they are read, holding no list of them: a sum
// over a big book then takes no more memory than its texts. Each builder reads only the
// columns it needs, which is much quicker on a big book.
template<class Make> auto streamed(AppStore& store, const ReportConfig& config, unsigned columns, Make make)
{
    ReportTexts texts;
    auto sums = make(texts);
    scanReportLines(store, config, columns, texts, [&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

ReportOutput build(AppStore& store, const ReportConfig& config)
{
    switch (config.type) {
    case ReportType::accountsSummary:
        return buildAccountsSummary(store, config);
    case ReportType::categorySummary:
        return streamed(store, config, categoryColumn,
            [&](const ReportTexts& texts) { return CategorySums(store, texts); });
    case ReportType::lastMonth:
    case ReportType::thisMonth:
        return buildDetail(reportLines(store, config, allColumns));
    case ReportType::netWorthOverTime:
        return NetWorthReport {netWorthSeries(store, config)};
    case ReportType::payeeSummary:
        return streamed(
            store, config, payeeColumn, [](const ReportTexts& texts) { return PayeeSums(texts); });
    case ReportType::spendingCloud:
        return CloudReport {streamed(store, config, categoryColumn,
            [&](const ReportTexts& texts) { return CloudSums(store, texts); })};
    case ReportType::spendingOverTime:
        return streamed(store, config, dateColumn | categoryColumn,
            [&](const ReportTexts& texts) { return OverTimeSums(store, texts, config.period); });
    case ReportType::taxSchedule:
        return TaxReport {streamed(
            store, config, categoryColumn, [&](const ReportTexts& texts) { return TaxSums(store, texts); })};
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
