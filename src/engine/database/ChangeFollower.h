#pragma once

#include "database/RegisterChangeLog.h"

#include <QString>

#include <optional>

namespace vesmor {

class Database;

// What a memory of sums read from the transactions learns from the register's change log when it
// is asked again: the mark of now, and the changes since it was last asked.
struct FollowedChanges {
    // Nothing inside an open transaction (what is read there may still be rolled back) or when
    // the log fails: nothing read now may be kept.
    std::optional<RegisterChangeMark> mark;
    // Nothing when the log cannot tell the changes row by row, on the first call, or after a
    // rename for a memory that keeps names: whatever was kept must be forgotten.
    std::optional<RegisterChanges> changes;
};

// Whether a memory keeps the names of accounts beside what it read (in its lines, or as what it
// sums by): a rename changes such a memory, never a sum.
enum class AccountNames { notKept, kept };

// Follows the register's change log from one call to the next, for a memory that keeps what it
// read and forgets only what a change touched. Not thread-safe: its owner locks.
class ChangeFollower {
public:
    explicit ChangeFollower(qsizetype changeLimit, AccountNames names = AccountNames::notKept)
        : changeLimit_(changeLimit)
        , names_(names)
    {
    }

    // The changes since the last call, and the mark of now.
    FollowedChanges follow(Database& db);

    // Whether `mark` is the one the last call gave: a reading taken as of an older mark is out
    // of date.
    bool isCurrent(const RegisterChangeMark& mark) const { return mark_ == mark; }

private:
    qsizetype changeLimit_;
    AccountNames names_;
    std::optional<RegisterChangeMark> mark_;
};

// The earliest day the changes touched: the days a row left or came to, and the day of a row
// changed in place (its category, payee or split lines). Nothing when they touched none. Throws
// Database errors.
std::optional<QString> earliestTouchedDay(Database& db, const RegisterChanges& changes);

} // namespace vesmor
