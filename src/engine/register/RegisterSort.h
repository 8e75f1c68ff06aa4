#pragma once

#include "core/Models.h"

#include <QList>
#include <QSet>

#include <optional>

namespace vesmor {

class RegisterRows;

// The register's sort keys. View state only: never stored in the file or the preferences.
enum class RegisterSort { date, check, payee, category, tags, transfer, memo, account, amount };

// The register's display order of its loaded rows (the query's date-then-id descending order,
// scheduled occurrences appended), as indices into `txns`: a list model shows row i as
// txns[order[i]] and copies no row. Every key sorts ascending with a stable sort; descending is
// the exact reverse of ascending, ties included. Text keys ignore case in the user's locale;
// check numbers also compare runs of digits by value, so 9 comes before 10.
QList<qsizetype> registerOrder(const QList<Txn>& txns, RegisterSort key, bool ascending);

// The same order for the compact rows a register view holds.
QList<qsizetype> registerOrder(const RegisterRows& rows, RegisterSort key, bool ascending);

// The rows themselves in that order.
QList<Txn> sortRegisterRows(const QList<Txn>& txns, RegisterSort key, bool ascending);

// The row under which the line between future and past rows is drawn: the upper row of the
// first neighbouring pair of which one is dated after `today` and the other is not. Only in
// date order (either way) and with two rows or more; nothing when every row is on one side.
std::optional<qint64> futureBreakAfter(
    const RegisterRows& rows, const QList<qsizetype>& order, RegisterSort key, const QString& today);

// The stored transactions of a selection: scheduled occurrences (ids below 1) are left out.
QSet<qint64> storedIDs(const QSet<qint64>& selection);

} // namespace vesmor
