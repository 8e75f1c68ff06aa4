#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// Lets the user pick a bank file and opens it for review. `preferredAccount` is the account the
// user is looking at, if any; an Investing account or one that no longer exists is not
// proposed. Does nothing without an open file or while an import runs, or when the user
// cancels.
void beginBankImport(AppStore& store, std::optional<qint64> preferredAccount);

// Reads the file at `path` as OFX/QFX or CSV and builds its review beside the window: returns at
// once with the store's bankFileOpening published and isImporting raised until the work ends.
// Then, on the window's thread, the review goes into the store, replacing one under review, or
// the error message says why there is none. Does nothing without an open file or while an
// import runs.
void openBankFile(AppStore& store, const QString& path, std::optional<qint64> preferredAccount);

// Asks the bank file being opened to stop; it ends soon after with no review and no message.
// Nothing happens when none is being opened.
void cancelBankFileOpening(AppStore& store);

// Stops the bank file being opened and waits until it has stopped, for a program or a file that
// closes.
void stopBankFileOpening(AppStore& store);

} // namespace vesmor
