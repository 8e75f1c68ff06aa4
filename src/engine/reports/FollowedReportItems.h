#pragma once

#include "database/BesideReading.h"
#include "database/ChangeFollower.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// The breakdown items of one scope, kept by a page that shows them between its readings: after
// a small change only the items of the transactions it touched are read again, where reading
// the whole scope again means a million items of a book that hardly changed. The register's
// change log tells what changed; when it cannot (another connection committed, an account
// changed what the items are filtered by, too many changes, a reading inside a transaction) the
// scope is read whole, as it is after a rename: each item names its account.
class FollowedReportItems {
public:
    // What reportItems gives for the scope now. The items come in no promised order; each id is
    // its position in the list.
    const ReportItems& read(AppStore& store, std::optional<qint64> accountID,
        const std::optional<QStringList>& kinds, const std::optional<QString>& from,
        const std::optional<QString>& to);

    // As read, but never keeping the window waiting on a big book: a scope to be read whole is read
    // on a connection of its own beside the calling thread, and this gives nothing meanwhile.
    // besideReadings() tells when the reading is over; asked again, this then takes it in and
    // gives the items. A book too small for a reading beside to pay, or one no second connection
    // can follow (in memory, inside a transaction), is read at once.
    std::optional<ReportItems> readAtHand(AppStore& store, std::optional<qint64> accountID,
        const std::optional<QStringList>& kinds, const std::optional<QString>& from,
        const std::optional<QString>& to);

    // Whether a reading of the scope is under way beside the window.
    bool readingBeside() const { return beside_.underway(); }

private:
    struct Scope {
        std::optional<qint64> accountID;
        std::optional<QStringList> kinds;
        std::optional<QString> from;
        std::optional<QString> to;

        bool operator==(const Scope&) const = default;
    };

    // A reading of the scope made beside the window: its items, or whether it failed.
    struct WholeReading {
        ReportItems items;
        bool failed = true;
    };

    // Nothing when a reading beside the window started.
    const ReportItems* read(AppStore& store, const Scope& scope, bool mayReadBeside);
    // Takes in the reading made beside the window once it is over: the follower's mark is still
    // the one taken before it started, so the next call takes in what changed meanwhile. False
    // when that reading failed.
    bool takeBeside();
    bool startBeside(Database& db, const FollowedChanges& followed);

    // False when the changes cannot be taken in; the kept items are then of no use.
    bool takeIn(Database& db, const RegisterChanges& changes);
    // False when the reading failed (the message set).
    bool readWhole(AppStore& store);

    // Past this many changed transactions the scope is read whole again.
    static constexpr qsizetype changeLimit = 2000;

    Scope scope_;
    ChangeFollower follower_ {changeLimit, AccountNames::kept};
    // Whether the items are those of the scope as of the follower's last mark.
    bool kept_ = false;
    ReportItems items_;
    BesideReading<WholeReading> beside_;
    Scope besideScope_;
};

} // namespace vesmor
