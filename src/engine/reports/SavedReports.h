#pragma once

#include "reports/ReportConfig.h"

#include <QList>

#include <optional>

namespace vesmor {

class AppStore;

// The reports the user saved in the data file, by name without regard to case, each with its
// row id as savedID. Rows whose settings no longer read are left out. Empty without a file or
// when the table cannot be read.
QList<ReportConfig> savedReports(AppStore& store);

// Writes the configuration (without its savedID) as a new saved report, or over the row its
// savedID names; a row deleted meanwhile is written again under the same id. Returns the row id;
// nothing without a file, or after a failure, which becomes the store's error message.
std::optional<qint64> saveReport(AppStore& store, const ReportConfig& config);

// Removes a saved report; a failure becomes the store's error message. False when nothing was
// removed for that reason.
bool deleteSavedReport(AppStore& store, qint64 savedID);

} // namespace vesmor
