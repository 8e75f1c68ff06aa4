#pragma once

#include "core/Models.h"

#include <QList>
#include <QString>

namespace vesmor {

// One share of the assets: the positive balances of an account kind or of one account name.
struct AllocationSlice {
    QString name; // the kind's title, the account's name, or the folded rest
    qint64 cents = 0; // above 0
    bool folded = false; // the rest of the smaller accounts, whatever its name reads

    bool operator==(const AllocationSlice&) const = default;
};

namespace Allocation {

// The most slices the by-account grouping shows; beyond it the smallest are folded into one.
constexpr int maxAccountSlices = 12;

// The assets of `accounts` (hidden ones too): every account of a kind that is no debt with a
// balance above 0, summed by kind title (`byType`) or by account name, largest first and equal
// amounts by name. By account, more than twelve slices become the eleven largest and the rest.
// Throws ReportOverflow when the balances add up beyond 64 bits.
QList<AllocationSlice> slices(const QList<Account>& accounts, bool byType);

qint64 total(const QList<AllocationSlice>& slices);

// "42.5%" of the total (of at least 1 cent).
QString percentText(qint64 cents, qint64 total);

} // namespace Allocation

} // namespace vesmor
