#pragma once

#include "core/Models.h"

#include <QList>

namespace vesmor {

class AppStore;

// The register's "Duplicate n Transactions": asks first, then saves a copy of each stored row
// one month later and says in the status message how many were really copied. Returns the ids
// of the rows created, for selecting them; empty when fewer than two stored rows are given or
// the user declines.
QList<qint64> duplicateSeveral(AppStore& store, const QList<Txn>& rows);

} // namespace vesmor
