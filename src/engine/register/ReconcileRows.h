#pragma once

#include "core/Models.h"
#include "database/ChangeFollower.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vesmor {

class AppStore;

// The rows a reconciliation works on, kept from one reading to the next: after a small change (a
// tick of the cleared mark, an edit) only the transactions the register's change log names are
// read again. Finding an account's unreconciled rows looks at every row it has, which on a big
// book took a tenth of a second at every tick.
class ReconcileRows {
public:
    // The account's rows up to `through` that are not reconciled yet, oldest first, as
    // `unreconciled` reads them.
    const QList<Txn>& read(const AppStore& store, qint64 accountID, const QString& through);
    // What the last reading gave.
    const QList<Txn>& rows() const { return rows_; }
    // The sum of the account's reconciled rows as of the last reading, as `reconciledBalance`
    // reads it. Read again only when a change may have touched a reconciled row: a tick, which
    // turns a kept row that stays kept, leaves it as it was.
    qint64 reconciledCents() const { return reconciledCents_; }

private:
    void readWhole(const AppStore& store, qint64 accountID, const QString& through, bool keep);

    // More changed transactions than this are read whole again.
    static constexpr qsizetype changeLimit = 256;
    ChangeFollower follower_ {changeLimit, AccountNames::kept};
    // The account and day the kept rows are of; nothing when they may not be kept.
    std::optional<std::pair<qint64, QString>> kept_;
    QList<Txn> rows_;
    qint64 reconciledCents_ = 0;
};

} // namespace vesmor
