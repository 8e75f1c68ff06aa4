#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// The transfers into card and debt accounts (hidden ones included) dated from `since` to today:
// what was paid towards them. Charges, deposits that are no transfer, transfers held in split
// lines and future rows do not count. 0 without a file or on a failing read.
qint64 debtPayments(const AppStore& store, const QString& since);

// The same payments summed by month index (BudgetMonth). Nothing without a file, on a failing
// read, on a sum too big to hold or on a day that names no month.
std::optional<QHash<qint64, qint64>> debtPaymentsByMonth(const AppStore& store, const QString& since);
// The same on a connection of the caller's, up to `today`, the store touched not at all: what a
// reading beside the window reads with. Throws Database errors.
std::optional<QHash<qint64, qint64>> debtPaymentsByMonthOn(
    Database& db, const QString& since, const QDate& today);

} // namespace vesmor
