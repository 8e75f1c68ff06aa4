/*
 * Asks the register's change log what happened since the stored mark and moves that mark on. Each
 * answer depends on the mark the last call left, and earliestTouchedDay() then reduces the changes
 * to one day.
 */
#include "database/ChangeFollower.h"

#include "core/UserError.h"
#include "database/Database.h"

namespace vesmor {

FollowedChanges ChangeFollower::follow(Database& db)
{
    FollowedChanges followed;
    try {
        if (mark_)
            followed.changes = registerChangesSince(db, *mark_, changeLimit_);
        followed.mark = registerChangeMark(db);
    } catch (const UserError&) {
        followed = {};
    }
    const bool renamedAKeptName
        = followed.changes && names_ == AccountNames::kept && !followed.changes->renamedAccounts.isEmpty();
    if (!followed.mark || renamedAKeptName)
        followed.changes.reset();
    // Stored even when empty: after a failure the next call has no mark to start from, so it
    // reports no changes either.
    mark_ = followed.mark;
    return followed;
}

std::optional<QString> earliestTouchedDay(Database& db, const RegisterChanges& changes)
{
    std::optional<QString> earliest;
    const auto take = [&earliest](const QString& day) {
        if (!earliest || day < *earliest)
            earliest = day;
    };
    for (const QString& day : changes.firstDayByAccount)
        take(day);
    Database::Statement dayOf = db.prepare(QStringLiteral("SELECT date FROM transactions WHERE id = ?"));
    for (const qint64 id : changes.txnIDs) {
        // The lookup below finds only the day a row has now.
        if (changes.movedIDs.contains(id))
            continue;
        dayOf.bind({id});
        if (dayOf.step())
            take(dayOf.text(0));
    }
    return earliest;
}

} // namespace vesmor
