#pragma once

#include <QString>

namespace vesmor::OpeningBalance {

// The payee of the row that records the balance an account was opened with.
QString payee();

// True, in SQL, for a row of `transactions` (under `alias`) that records an opening balance: the
// payee "Opening Balance" with no category, no transfer and no split lines. Such a row brings
// money into the book that was neither earned nor spent, so it counts in balances but in no
// figure of income or spending; those figures add "AND NOT " and this condition.
QString sqlCondition(const QString& alias = QStringLiteral("t"));

} // namespace vesmor::OpeningBalance
