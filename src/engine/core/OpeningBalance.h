#pragma once

#include <QString>

namespace vesmor::OpeningBalance {

// The payee of the row that records the balance an account was opened with.
QString payee();

// The payee of the row that brings a property's account to its estimated market value.
QString marketValuePayee();

// True, in SQL, for a row of `transactions` (under `alias`) that records a change of value rather
// than money earned or spent: an opening balance, or a property's market value update, each with
// no category, no transfer and no split lines. Such a row counts in balances, registers and net
// worth but in no figure of income or spending; those figures add "AND NOT " and this condition.
QString sqlCondition(const QString& alias = QStringLiteral("t"));

} // namespace vesmor::OpeningBalance
