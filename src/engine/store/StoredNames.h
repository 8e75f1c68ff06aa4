#pragma once

#include <QString>

namespace vesmor {

class Database;

// Beyond the rows, the books name accounts and categories by their text in places that decide
// where money goes or what a figure covers: a series' category, transfer and split lines, a
// saved report's categories, a budget template's lines, and, in the preferences, the custom
// graphs' and the calendar's filters. A rename rewrites them all, so that nothing keeps a name
// that no longer exists: a series entered after a rename would otherwise send its money to no
// account, and a report would quietly cover nothing.
namespace StoredNames {

// Rewrites every reference to the account `from` by name, in the caller's transaction: the
// transfers and bracketed categories of rows and split lines, and those of the series.
// Throws UserError.
void renameAccount(Database& db, const QString& from, const QString& to);

// Rewrites the category `from` and the paths below it where they are kept inside JSON texts of
// the file (the series' split lines, saved reports, budget templates), in the caller's
// transaction. The plain category columns are the caller's. Throws UserError.
void renameCategory(Database& db, const QString& from, const QString& to);

// The series and their split lines filed under the category or below it, which is being
// deleted, take `target` (empty for none), in the caller's transaction. Throws UserError.
void reassignCategory(Database& db, const QString& name, const QString& target);

// The same for the filters kept in the preferences, for the category `from`: the custom graphs'
// and the calendar's. Written after the file's transaction has committed, as the preferences
// have none of their own.
void renameInPreferences(const QString& from, const QString& to);

// The same for the account `from`, which the filters choose as the transfer "[from]".
void renameAccountInPreferences(const QString& from, const QString& to);

// Forgets every transfer to the account, which is being deleted, in the caller's transaction:
// the rows and split lines of other accounts and of the series that name it keep their money
// and become uncategorized. Throws UserError.
void dropAccount(Database& db, const QString& name);

// The rows and split lines of other accounts that transfer to the account, which a deletion
// turns into uncategorized ones. Throws UserError.
qint64 transfersNaming(Database& db, qint64 accountID, const QString& name);

} // namespace StoredNames

} // namespace vesmor
