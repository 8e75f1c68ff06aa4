#pragma once

#include "database/DbValue.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vesmor {

class Database;

// The condition on the transaction `t` and its account `a` that picks the items of a scope (see
// reportItems); its arguments are appended to `args`.
QString reportItemsFilter(std::optional<qint64> accountID, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, QList<DbValue>& args);

// The items reportItems gives for a scope; with `onlyTxnIDs`, those of these transactions alone.
// Unsplit transactions come first, then split lines, each in the order SQLite reads them; over
// all dates of all accounts both tables are read straight through in ranges side by side, which
// gives the same order a million rows sooner. Throws UserError.
ReportItems readReportItems(Database& db, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to, const QSet<qint64>* onlyTxnIDs = nullptr);

} // namespace vesmor
