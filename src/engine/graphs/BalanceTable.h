#pragma once

#include "core/Models.h"
#include "graphs/GraphRange.h"

#include <QDate>
#include <QList>

#include <optional>

namespace vesmor {

class AppStore;

// The balances of some accounts at common sample dates: one row per account, one value per date.
struct BalanceRow {
    Account account;
    // Parallel to BalanceTable::dates; nothing where a valuation account has no value yet, or
    // from `tooLargeFrom` on.
    QList<std::optional<qint64>> values;
    // The first day on which the balance is past what amounts hold, if it ever is.
    QDate tooLargeFrom = {};
};

struct BalanceTable {
    QList<QDate> dates; // ascending, never empty
    QList<BalanceRow> rows; // in the order the accounts were asked for
};

// Samples the accounts' balances over the range up to today. A valuation account's balance is its
// latest valuation on the day (future ones included in its history); any other account's is the
// running sum of its transactions up to today. One pass over the transactions; reading failures
// give an empty history rather than an error, since a graph is only a view.
BalanceTable balanceTable(const AppStore& store, const QList<Account>& accounts, GraphRange range);

// As balanceTable, but never keeping the window waiting on a big book: the daily sums of the
// accounts not kept from an earlier reading are read on a connection of their own beside the
// calling thread, and this gives nothing meanwhile; besideReadings() tells when they are in.
std::optional<BalanceTable> balanceTableAtHand(
    const AppStore& store, const QList<Account>& accounts, GraphRange range);

// The dates a graph samples from `from` to `to`: weekly for spans up to 400 days, month ends
// beyond, always starting with `from` and ending with `to`.
QList<QDate> sampleDates(const QDate& from, const QDate& to);

} // namespace vesmor
