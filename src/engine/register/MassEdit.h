#pragma once

#include "core/Models.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One change applied to several transactions at once; a field that is not set leaves that part
// of every transaction as it is.
struct MassEdit {
    std::optional<QString> payee = {};
    std::optional<QString> category = {}; // "" clears the category
    std::optional<QString> transfer = {}; // an account name; "" removes an existing transfer
    std::optional<QString> tag = {};
    bool addTags = false; // add `tag` to the tags each transaction has, instead of replacing them
    std::optional<QString> memo = {};

    bool operator==(const MassEdit&) const = default;
};

struct MassEditResult {
    int changed = 0; // saved, whether or not a value differed
    int skipped = 0; // refused: a transfer to the transaction's own account

    bool operator==(const MassEditResult&) const = default;
};

// Saves each stored transaction (ids of 1 or more) with the change, each in a transaction of its
// own through the editor's save, then reloads once. Split transactions keep their category and
// split lines. A transaction whose save fails is not counted; its error is shown and the others
// go on.
MassEditResult applyMassEdit(AppStore& store, const QList<Txn>& txns, const MassEdit& edit);

} // namespace vesmor
