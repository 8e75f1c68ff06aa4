#pragma once

#include <QtGlobal>

#include <optional>

namespace vesmor {

class AppStore;

// The figures of an account page's summary strip, in cents.
struct AccountSummary {
    qint64 clearedCents = 0; // cleared and reconciled rows dated today or earlier
    qint64 inCents = 0; // deposits from the first of this month to today
    qint64 outCents = 0; // the size of the payments in those days, never negative

    bool operator==(const AccountSummary&) const = default;
};

// Whole transactions count, transfers like any other amount; changes of value (OpeningBalance)
// count in the cleared balance only. Never fails: without an open file,
// or when a statement fails, the figures it would have given are 0.
AccountSummary accountSummary(const AppStore& store, qint64 accountID);

// The same figures for the file as the store has it now; on a big book they are read beside the
// window, and nothing is at hand until besideReadings() tells that a reading is over. Only the
// window's thread asks.
std::optional<AccountSummary> accountSummaryAtHand(const AppStore& store, qint64 accountID);

} // namespace vesmor
