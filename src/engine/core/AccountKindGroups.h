#pragma once

#include "core/AccountKind.h"

#include <QtGlobal>

namespace vesmor::AccountKinds {

// Debts: a liability and the loans.
bool isDebt(AccountKind kind);
// Kinds whose balance is an amount owed, negative while money is owed: the credit-limit kinds
// and the debts.
bool isOwed(AccountKind kind);

// The cents of a balance the user typed for an account of `kind`: for an owed kind the amount
// owed, whatever sign was typed, kept negative as owed money is stored; any other kind keeps the
// typed sign. Every sheet that asks for such a balance reads it this way, so that one account's
// balances agree with each other.
qint64 typedBalanceCents(AccountKind kind, qint64 cents);

} // namespace vesmor::AccountKinds
