#pragma once

#include "core/DateUtil.h"
#include "register/RegisterLoad.h"

#include <optional>

namespace vesmor {

class AppStore;

// A loaded register brought up to date after a change of the data: only the transactions the
// change touched are read again and put into their places, and the running balances are summed
// again from the earliest day the change moved. The result is the load `loadRegister` would
// give now, rows, order, balances and occurrences alike.
//
// Nothing when the rows cannot be followed that way: the load has no basis, its source, filters
// or day bounds differ, a search narrows a one-account register (a search word can match a
// running balance, which may have moved for any row), the change log cannot tell what changed,
// the balances are not those of the load, a capped list was narrowed after its query, or a
// statement fails. `balances` is changed only when rows are given.
std::optional<RegisterLoad> patchRegister(AppStore& store, const RegisterSource& source,
    const RegisterFilters& filters, RegisterBalances& balances, const RegisterLoad& previous,
    const QDateTime& now = DateUtil::now());

// The patched load when there is one, else a whole new load.
RegisterLoad refreshRegister(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    RegisterBalances& balances, const RegisterLoad& previous, const QDateTime& now = DateUtil::now());

} // namespace vesmor
