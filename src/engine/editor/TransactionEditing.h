#pragma once

#include "editor/TxnDraft.h"

namespace vesmor {

class AppStore;
class Database;

// Writes a finished draft in one database transaction: missing categories with their parents,
// the row itself, its split lines, its attachment change and, for a transfer, the partner row in
// the other account, kept in step, as are the counterparts of split lines that transfer; a row
// that is such a counterpart carries its change back to its line. True when everything was
// committed; otherwise nothing of the draft is in the file and the error message says why.
// Callers saving many drafts pass reloadAfter false and reload once themselves.
bool saveTransaction(AppStore& store, const TxnDraft& draft, bool reloadAfter = true);

// The writes of saveTransaction inside a database transaction the caller holds, for changes that
// store a transaction together with other rows. Throws UserError with the user's text; gives
// the transaction's id.
qint64 writeTransaction(Database& db, const TxnDraft& draft);

// Makes the categories the draft names (its own and its lines') that do not exist yet, with
// their parents, as saving it would, inside the caller's transaction. Throws UserError.
void ensureDraftCategories(Database& db, const TxnDraft& draft);

} // namespace vesmor
