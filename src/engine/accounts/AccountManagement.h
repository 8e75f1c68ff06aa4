#pragma once

#include "core/AccountKind.h"

#include <QString>

namespace vesmor {

class AppStore;

// An account's own settings beyond its name and kind.
struct AccountDetails {
    QString description;
    qint64 limitCents = 0; // credit limit; 0 = none
    QString notes;
    bool hideInLists = false;
    bool hideInReports = false;
};

// The stored details of the account; the empty value when it cannot be read.
AccountDetails accountDetails(AppStore& store, qint64 id);

// Writes the account's name (trimmed of blanks), kind and details in one go. A new name is
// also written everywhere the books name the old one (rows, split lines, series, saved
// filters). False when
// nothing was written: the store's error message then says why, except for an id that is not
// in the loaded account list.
bool updateAccount(
    AppStore& store, qint64 id, const QString& name, AccountKind kind, const AccountDetails& details);

// Removes the account with its transactions, valuations, reconciliations, schedules and
// import records. The rows, split lines and series of other accounts that transfer to it keep
// their money and become uncategorized. Failures go to the store's error message and leave
// everything in place.
void deleteAccount(AppStore& store, qint64 id);

// The rows and split lines of other accounts that transfer to the account, which its deletion
// leaves uncategorized; 0 when nothing can be read.
qint64 transfersFromOtherAccounts(AppStore& store, qint64 id);

} // namespace vesmor
