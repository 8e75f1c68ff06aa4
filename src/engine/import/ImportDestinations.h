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

// A column mapping as remembered for an account, with the header row of the file it was made
// for: a file laid out otherwise needs columns of its own.
struct SavedCSVMapping {
    CSVMapping mapping;
    QStringList header; // the first row of the file, each title trimmed; empty without a header

    // The mapping and header of a CSV file whose first row is given (empty without rows).
    static SavedCSVMapping of(const CSVMapping& mapping, const QStringList& firstRow);
    // Whether a file of this first row is laid out as the one the mapping was made for: both
    // have a header, and it is the same. A mapping applied by column number to another layout
    // would read the wrong columns, and could take money in for money out.
    bool fits(const QStringList& firstRow) const;
    bool operator==(const SavedCSVMapping&) const = default;
};

// The preferences key of an account's mapping: per data file (by its path) and account id, so
// that account 1 of one book never gets the columns chosen for account 1 of another.
QString csvMappingKey(const QString& dataPath, qint64 accountID);

// The mapping remembered for an account of the data file at `dataPath`; kept in the
// preferences of the user. Nothing when none was saved or it cannot be read.
std::optional<SavedCSVMapping> savedCSVMapping(const QString& dataPath, qint64 accountID);
void saveCSVMapping(const SavedCSVMapping& saved, const QString& dataPath, qint64 accountID);

} // namespace vesmor
