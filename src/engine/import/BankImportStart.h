#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// Lets the user pick a bank file and opens it for review. `preferredAccount` is the account the
// user is looking at, if any; an Investing account or one that no longer exists is not
// proposed. Does nothing without an open file or while a QIF import runs, or when the user
// cancels; a file that cannot be read sets the error message.
void beginBankImport(AppStore& store, std::optional<qint64> preferredAccount);

// Reads the file at `path` as OFX/QFX or CSV and puts its review into the store, replacing one
// under review; the error message says why when it cannot.
void openBankFile(AppStore& store, const QString& path, std::optional<qint64> preferredAccount);

} // namespace vesmor
