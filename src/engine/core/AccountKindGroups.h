#pragma once

#include "core/AccountKind.h"

namespace vesmor::AccountKinds {

// Debts: a liability and the loans.
bool isDebt(AccountKind kind);
// Kinds whose balance is an amount owed, negative while money is owed: the credit-limit kinds
// and the debts.
bool isOwed(AccountKind kind);

} // namespace vesmor::AccountKinds
