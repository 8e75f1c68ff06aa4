#pragma once

#include "core/DateUtil.h"
#include "core/SessionRecords.h"
#include "register/RegisterRows.h"
#include "reports/ReportFilters.h"
#include "schedule/Schedule.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// The filter bar of a register: date range, type, status and, for all accounts, the scope.
struct RegisterFilters {
    DateOption dateOption = DateOption::all;
    QDate customFrom;
    QDate customTo;
    TxnTypeFilter type = TxnTypeFilter::any;
    StatusFilter status = StatusFilter::any;
    ScopeChoice scope = ScopeChoice::banking;

    // The filters a register starts with: everything shown, a custom range of the last year.
    static RegisterFilters initial(const QDate& today = DateUtil::today());

    // Changes whenever a filter changes: the settings joined with "|".
    QString key() const;
    // Whether a shown filter is away from its default; a one-account register shows no scope.
    bool active(bool allAccounts) const;
    // Back to the defaults; the custom dates stay for the next time the custom range is chosen.
    void clear();

    bool operator==(const RegisterFilters&) const = default;
};

// What the page around a register decides about its rows.
struct RegisterSource {
    std::optional<qint64> accountID = {}; // nothing for the register of all accounts
    QString search = {};
    QStringList categoryPath = {}; // the drill path of the chart above the register
    // The reconciliation of this register's own account, while one is under way.
    std::optional<ReconcileSession> reconciling = {};

    bool operator==(const RegisterSource&) const = default;
};

// The identity of a load: a register loads again exactly when it changes. It holds the store's
// revision, so every committed change of the data reloads every register shown.
QString registerLoadKey(const RegisterSource& source, int revision, const RegisterFilters& filters);

// A register's running balances and the account and revision they were computed for; the
// balances are read again only when either changed, not for a new filter, search or order.
struct RegisterBalances {
    QString key;
    QHash<qint64, qint64> byID;
};

struct RegisterLoad {
    RegisterRows rows; // newest first, at most 100,000 stored rows
    bool showBalance = false; // only a one-account register shows running balances
    // The scheduled occurrence behind each occurrence row (negative id), by row id.
    QHash<qint64, GhostRef> ghosts;
};

// Reads the rows a register shows: the query with the filters and search words, the category
// drill path, and during a reconciliation only the rows that are not reconciled yet and are
// dated up to the statement. After the stored rows come the scheduled occurrences the register
// shows, up to the look-ahead of the settings. A failing query is reported by the store and
// gives no rows.
RegisterLoad loadRegister(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    RegisterBalances& balances, const QDateTime& now = DateUtil::now());

// Scheduled occurrences are listed only in the register of one account with nothing narrowing
// it: no search, no drill path, any status, not only transfers, no reconciliation.
bool showsOccurrences(const RegisterSource& source, const RegisterFilters& filters);
// Whether an occurrence falls inside the date range and the type filter.
bool keepsOccurrence(const Txn& occurrence, const DayBounds& bounds, TxnTypeFilter type);

} // namespace vesmor
