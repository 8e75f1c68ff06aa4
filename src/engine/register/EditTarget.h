#pragma once

#include "editor/TxnDraft.h"

#include <QUuid>

#include <optional>

namespace vesmor {

// One open inline edit of a list of transactions. A new id makes a fresh editor, even for the
// same transaction.
struct EditTarget {
    QUuid id = QUuid::createUuid();
    TxnDraft draft; // no id: a new transaction
    bool startSplit = false; // open on the split lines
    // For a new transaction, the row the editor stands above; nothing puts it at the top.
    std::optional<qint64> insertBeforeID;
};

} // namespace vesmor
