#pragma once

#include "core/Models.h"

#include <QList>
#include <QSet>

namespace vesmor {

// The register's sort keys. View state only: never stored in the file or the preferences.
enum class RegisterSort { date, check, payee, category, tags, transfer, memo, account, amount };

// The register's display order of its loaded rows (the query's date-then-id descending order,
// scheduled occurrences appended), as indices into `txns`: a list model shows row i as
// txns[order[i]] and copies no row. Every key sorts ascending with a stable sort; descending is
// the exact reverse of ascending, ties included. Text keys ignore case in the user's locale;
// check numbers also compare runs of digits by value, so 9 comes before 10.
QList<qsizetype> registerOrder(const QList<Txn>& txns, RegisterSort key, bool ascending);

// The rows themselves in that order.
QList<Txn> sortRegisterRows(const QList<Txn>& txns, RegisterSort key, bool ascending);

// The stored transactions of a selection: scheduled occurrences (ids below 1) are left out.
QSet<qint64> storedIDs(const QSet<qint64>& selection);

} // namespace vesmor
