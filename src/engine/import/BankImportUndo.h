#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The newest import batch: one statement of one bank import.
struct LastBankImport {
    qint64 id = 0;
    QString fileName;
    int count = 0; // the transactions it inserted that are still there: what undoing removes
    QString account; // "a deleted account" when it is gone
};

// Nothing with no batch, no file open, or when the batches cannot be read.
std::optional<LastBankImport> lastBankImport(AppStore& store);

// Asks, then takes back the newest batch in one database transaction: the transactions it
// inserted go, with the other halves of those the user has made into transfers since; the
// recorded transactions it matched lose their link and nothing else. Reports through the
// store's messages.
void undoLastBankImport(AppStore& store);

} // namespace vesmor
