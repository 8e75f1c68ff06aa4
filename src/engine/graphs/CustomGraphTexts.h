#pragma once

#include <QString>

namespace vesmor {

struct CustomGraph;
struct ReportConfig;

} // namespace vesmor

// The texts the custom graph pages show of a graph and of its totals.
namespace vesmor::CustomGraphs {

// The dates, then "all accounts" or "3 accounts", then the counts of the other filters that
// are set: "1/1/24 – 12/31/24 · all accounts · 2 tags".
QString subtitle(const ReportConfig& config);

// The second line of a saved graph's row: "Expenses · All dates".
QString rowText(const CustomGraph& graph);

// "Per year" or "Per month".
QString perPeriodHeading(const CustomGraph& graph);

// The amount per period: truncated toward zero, and the whole amount for a single period.
qint64 perPeriod(qint64 cents, int periodCount);

// A series' share of the grand total, "33%"; empty when the graph sets income against expenses
// or the grand total is zero.
QString shareText(qint64 cents, qint64 grandTotal, bool incomeAndExpenses);

bool isIncomeAndExpenses(const CustomGraph& graph);

} // namespace vesmor::CustomGraphs
