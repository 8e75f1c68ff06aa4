#pragma once

#include "core/DateUtil.h"
#include "register/RegisterLoad.h"
#include "register/RegisterQueries.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace vesmor {

class AppStore;

// A register's load read in steps, so that the window can answer between them and show the top
// of a long list before its end is read. The steps read, in turn: the running balances a search
// may match (a one-account register with search words or filters, when its balances are stale),
// the rows newest first up to the cap, and the running balances of the rows past the cap (a
// one-account register read whole). Each step reads at most the rows it is given.
//
// Should the data change between two steps, the load starts again, so that the finished load is
// the one a load in one go would give at that moment. Inside an open transaction (no change can
// be told there) the first step reads everything.
class RegisterLoading {
public:
    RegisterLoading(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
        const RegisterBalances& balances, const QDateTime& now = DateUtil::now());

    // Reads on for at most about `rows` rows; true once the load is complete.
    bool step(qsizetype rows);
    bool finished() const { return stage_ == Stage::finished; }

    // The rows read so far, newest first, followed by the scheduled occurrences, with no running
    // balances and no basis: while the rest is read, the top of a register sorted newest first.
    // Only for a register that nothing narrows after its query (no drill path, no
    // reconciliation).
    RegisterLoad readSoFar() const;
    // Whether what `readSoFar` gives is the top of the finished load in that order.
    bool showsItsTopSoFar() const;

    // The finished load; the balances it read, when it read any, replace `balances`.
    RegisterLoad take(RegisterBalances& balances);

private:
    enum class Stage { balancesForSearch, rows, balancesPastTheCap, finished };
    using RowKey = std::pair<QString, qint64>;

    void start();
    bool readRows(qsizetype& budget);
    bool readBalances(qsizetype& budget, const std::optional<RowKey>& before);
    void addShownBalances();
    void dropBalances();

    AppStore& store_;
    RegisterSource source_;
    RegisterFilters filters_;
    DayBounds bounds_;
    QString balancesKey_; // empty for the register of all accounts
    qsizetype expectedBalances_ = 0;
    // Whether the load reads the account's balances itself, and whether with its rows (the
    // whole account) or before them (for a search).
    bool readsBalances_ = false;
    bool balancesWithRows_ = false;

    Stage stage_ = Stage::finished;
    std::optional<RegisterChangeMark> mark_;
    RegisterQuery query_;
    // The rows' statement from the newest row on, and from a row on: built once, as the
    // balances a search matches make it long.
    std::optional<RegisterStatement> firstRows_;
    std::optional<RegisterStatement> nextRows_;
    RegisterRows rows_;
    std::optional<RowKey> rowsCursor_; // the last row read, while more may follow
    QHash<qint64, qint64> balances_;
    std::optional<RowKey> balancesCursor_; // the last row summed, while more may follow
    qint64 running_ = 0;
    bool balancesFailed_ = false;
};

} // namespace vesmor
