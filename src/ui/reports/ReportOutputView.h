#pragma once

#include "reports/ReportsEngine.h"

class QWidget;

namespace vesmor {

// The view that shows one report output: categories, payees, over time, net worth, accounts,
// cloud, tax or detail.
QWidget* reportOutputView(const ReportOutput& output, QWidget* parent);

} // namespace vesmor
