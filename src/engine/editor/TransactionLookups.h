#pragma once

#include <QHash>
#include <QStringList>

namespace vesmor {

class AppStore;

// The balance after each row of the account, by transaction id: all its rows in day-then-id
// order, future ones included, whatever a register filters or sorts. One query; empty on failure.
QHash<qint64, qint64> runningBalances(AppStore& store, qint64 accountID);

// What the category field offers when it accepts transfers: every category, then every account
// as "[Name]", hidden accounts included.
QStringList categorySuggestions(const AppStore& store);

// The account's next (up) or previous check number after its highest all-digit one, padded
// with zeros to that number's length; "0001" when there is none. Never below 1, never past the
// largest number a check number can hold.
QString steppedCheckNumber(AppStore& store, qint64 accountID, bool up);

} // namespace vesmor
