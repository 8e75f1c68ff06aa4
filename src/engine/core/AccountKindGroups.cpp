#include "core/AccountKindGroups.h"

namespace vesmor::AccountKinds {

bool isDebt(AccountKind kind)
{
    // The debts close the list of kinds, from liability on.
    return static_cast<int>(kind) >= static_cast<int>(AccountKind::liability);
}

bool isOwed(AccountKind kind)
{
    return hasCreditLimit(kind) || isDebt(kind);
}

} // namespace vesmor::AccountKinds
