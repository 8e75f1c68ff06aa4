#include "core/AccountKindGroups.h"

#include <limits>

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

qint64 typedBalanceCents(AccountKind kind, qint64 cents)
{
    // The lowest value has no positive counterpart; it is already negative.
    if (!isOwed(kind) || cents < 0 || cents == std::numeric_limits<qint64>::min())
        return cents;
    return -cents;
}

} // namespace vesmor::AccountKinds
