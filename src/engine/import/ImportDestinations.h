#pragma once

#include "core/Models.h"
#include "import/CSVMapping.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// Which account a bank statement goes to, and how a CSV file of an account is laid out, as far
// as earlier imports and the account texts tell. None of these reports an error.

// The account the statement key was last imported into, while that account is still one of
// `accounts` (the store's published ones).
std::optional<qint64> importLink(Database* db, const QList<Account>& accounts, const QString& key);
std::optional<qint64> importLink(AppStore& store, const QString& key);

// The one account, not of the Investing group, whose name, description or notes hold the last
// four characters of the account number as a number of their own; nothing when none or several
// do, or when the number has three characters or fewer.
std::optional<qint64> guessAccount(Database* db, const QString& acctID);
std::optional<qint64> guessAccount(AppStore& store, const QString& acctID);

// The column mapping remembered for an account. Kept in the preferences, so it is offered for
// that account id in every data file of the user.
std::optional<CSVMapping> savedCSVMapping(qint64 accountID);
void saveCSVMapping(const CSVMapping& mapping, qint64 accountID);

} // namespace vesmor
