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
// once with the store's bankFileWork published and isImporting raised until the work ends.
// Then, on the window's thread, the review goes into the store, replacing one under review, or
// the error message says why there is none. Does nothing without an open file or while an
// import runs.
void openBankFile(AppStore& store, const QString& path, std::optional<qint64> preferredAccount);

// Asks the bank file being read, or the import being written, to stop; it ends soon after with no
// review and no message, or with nothing written and the review as it was. Nothing happens when
// no such work runs.
void cancelBankFileWork(AppStore& store);

// Stops the bank file being read and waits until it has stopped, for a program or a file that
// closes: there is nothing to keep yet. An import being written is left to finish (the store
// stays importing until it has).
void stopBankFileReading(AppStore& store);

// Stops the bank file being read or the import being written, and waits until it has stopped,
// for a session that ends without asking: what was being written is rolled back.
void stopBankFileWork(AppStore& store);

} // namespace vesmor
