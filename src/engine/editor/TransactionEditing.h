#pragma once

#include "editor/TxnDraft.h"

namespace vesmor {

class AppStore;

// Writes a finished draft in one database transaction: missing categories with their parents,
// the row itself, its split lines, its attachment change and, for a transfer, the partner row in
// the other account, kept in step. True when everything was committed; otherwise nothing of the
// draft is in the file and the error message says why. Callers saving many drafts pass
// reloadAfter false and reload once themselves.
bool saveTransaction(AppStore& store, const TxnDraft& draft, bool reloadAfter = true);

} // namespace vesmor
