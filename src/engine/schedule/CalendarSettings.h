#pragma once

#include "reports/ReportConfig.h"

#include <QString>

// The calendar's preferences, shared by every window and by the home page's small calendar.
namespace vesmor::CalendarSettings {

// "calendarShowTransactions", "calendarShowBalances", "calendarShowInvestments": default true.
bool showTransactions();
bool showBalances();
bool showInvestments();
void setShowTransactions(bool on);
void setShowBalances(bool on);
void setShowInvestments(bool on);

// "calendarFilter": the JSON text of a report configuration, "" when none was saved.
QString filterJSON();
// The saved filter; the This Month configuration, which restricts nothing, when the text is
// empty or unreadable. A bad text stays stored until a filter is saved.
ReportConfig config();
// Stores the filter's JSON text.
void saveConfig(const ReportConfig& config);
// Whether the filter restricts anything: an account list (even one naming every account),
// hidden accounts, or a category, tag or payee list.
bool isFiltered(const ReportConfig& config);

} // namespace vesmor::CalendarSettings
