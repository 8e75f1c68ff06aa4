#pragma once

#include "accounts/AccountManagement.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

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

// Writes of an account's row as the account settings make them, in this order: one that changes
// nothing, one of the columns no kept figure reads (its description, notes, credit limit and
// hiding from lists), a rename to `name`, which also rewrites the transfers naming the account,
// and a change of its kind to `kind`, which the caller picks to move its figures.
inline std::vector<FollowedChange> accountWrites(
    AppStore& store, qint64 account, const QString& name, AccountKind kind)
{
    const auto update
        = [&store, account](const std::function<void(QString&, AccountKind&, AccountDetails&)>& edit) {
              const std::optional<Account> before = store.account(account);
              ASSERT_TRUE(before);
              QString newName = before->name;
              AccountKind newKind = before->kind;
              AccountDetails details = accountDetails(store, account);
              edit(newName, newKind, details);
              ASSERT_TRUE(updateAccount(store, account, newName, newKind, details));
          };
    return {
        {"an account's row written unchanged",
            [&store, account] {
                store.db()->run("UPDATE accounts SET name = name, kind = kind, hide_reports = hide_reports "
                                "WHERE id = ?",
                    {account});
            }},
        {"an account's description, notes, credit limit and hiding from lists changed",
            [update] {
                update([](QString&, AccountKind&, AccountDetails& details) {
                    details.description = QStringLiteral("described");
                    details.notes = QStringLiteral("noted");
                    details.limitCents = 500000;
                    details.hideInLists = !details.hideInLists;
                });
            }},
        {"an account renamed",
            [update, name] {
                update([&name](QString& newName, AccountKind&, AccountDetails&) { newName = name; });
            }},
        {"an account's kind changed",
            [update, kind] {
                update([kind](QString&, AccountKind& newKind, AccountDetails&) { newKind = kind; });
            }},
    };
}

// The changes of `lists`, one list after the other.
inline std::vector<FollowedChange> inOrder(std::initializer_list<std::span<const FollowedChange>> lists)
{
    std::vector<FollowedChange> changes;
    for (const std::span<const FollowedChange> list : lists)
        changes.insert(changes.end(), list.begin(), list.end());
    return changes;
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
