#pragma once

#include "database/DbValue.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QString>

namespace vesmor {

class Database;

// The items reportItems gives for `filter`, a condition on the transaction `t` and its account
// `a` with its arguments `args`: unsplit transactions first, then split lines, each in the order
// SQLite reads them. With `wholeTables` (no account and no dates: the filter never narrows the
// rows by an index) both tables are read straight through in ranges side by side, which gives
// the same order a million rows sooner. Texts that repeat share one string. Throws UserError.
QList<ReportItem> readReportItems(
    Database& db, const QString& filter, const QList<DbValue>& args, bool wholeTables);

} // namespace vesmor
