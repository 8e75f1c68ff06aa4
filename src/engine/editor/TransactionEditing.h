#pragma once

#include "editor/TxnDraft.h"

#include <functional>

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

// saveTransaction for the user's Save: the writes are made here and their commit beside, so that
// the file's flushes never hold the window. True when they were handed on; `landed` then runs on
// this thread with whether the draft is in the file, after the store reloaded or said why not.
// False at once, `landed` never run, when a write failed (the error message says why).
bool saveTransactionBeside(AppStore& store, const TxnDraft& draft, std::function<void(bool stored)> landed);

// The writes of saveTransaction inside a database transaction the caller holds, for changes that
// store a transaction together with other rows. Throws UserError with the user's text; gives
// the transaction's id.
qint64 writeTransaction(Database& db, const TxnDraft& draft);

// Makes the categories the draft names (its own and its lines') that do not exist yet, with
// their parents, as saving it would, inside the caller's transaction. Throws UserError.
void ensureDraftCategories(Database& db, const TxnDraft& draft);

} // namespace vesmor
