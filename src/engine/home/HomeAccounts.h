#pragma once

#include "core/Models.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace vesmor {

class AppStore;

// The account groups of the Home page's cards; together they hold every kind once.
namespace HomeKinds {
const QSet<AccountKind>& bank(); // checking, cash, savings, money market
const QSet<AccountKind>& cards(); // credit card, line of credit
const QSet<AccountKind>& invest(); // the valuation kinds
const QSet<AccountKind>& assets();
const QSet<AccountKind>& debts(); // liabilities and loans
} // namespace HomeKinds

// The accounts of a card: of the kinds, not hidden from lists, without zero balances when
// `hideZero` is on, by name ignoring case (equal names keep the store's order).
QList<Account> homeAccounts(const QList<Account>& accounts, const QSet<AccountKind>& kinds, bool hideZero);

// The credit limit of every card account, hidden and zero-balance ones included; 0 where none
// is stored or it cannot be read.
QHash<qint64, qint64> creditLimits(AppStore& store);

} // namespace vesmor
