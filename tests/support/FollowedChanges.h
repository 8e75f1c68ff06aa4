#pragma once

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"

#include <functional>
#include <span>

namespace vesmor::test {

// A change of the file between two readings of something that keeps what it read from one
// reading to the next, named for the message of a failing comparison.
struct FollowedChange {
    const char* after;
    std::function<void()> change;
};

// A commit through another connection, which the store's own change log cannot see.
inline FollowedChange anotherConnectionsCommit(AppStore& store, const char* sql)
{
    return {"another connection's commit", [&store, sql] {
                Database elsewhere(store.dataPath());
                elsewhere.run(QString::fromLatin1(sql));
            }};
}

// A row added inside a transaction, read there, and rolled back: what was read inside may not be
// kept.
inline FollowedChange rolledBackAfterAReading(AppStore& store, LedgerRow row, std::function<void()> read)
{
    return {"a change rolled back after a reading inside its transaction", [&store, row, read] {
                Database::Transaction rolledBack(*store.db());
                addRow(*store.db(), row);
                read();
            }};
}

// For each change: a reading, the change, the store's reload, then `readAgain(after)`, which
// compares a second reading with a whole one.
inline void followEachChange(AppStore& store, std::span<const FollowedChange> changes,
    const std::function<void()>& read, const std::function<void(const char*)>& readAgain)
{
    for (const FollowedChange& step : changes) {
        read();
        step.change();
        store.reload();
        readAgain(step.after);
    }
}

} // namespace vesmor::test
