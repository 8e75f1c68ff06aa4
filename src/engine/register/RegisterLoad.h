#pragma once

#include "core/DateUtil.h"
#include "core/SessionRecords.h"
#include "database/RegisterChangeLog.h"
#include "register/RegisterQueries.h"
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

// What a later refresh needs to know of a load to bring its rows up to date.
struct RegisterBasis {
    RegisterChangeMark mark; // where the data stood when the rows were read
    RegisterSource source;
    RegisterFilters filters;
    DayBounds bounds;
    QString balancesKey;
    // The rows the capped query gave before the drill path and a reconciliation kept some of
    // them: exact when nothing narrowed them afterwards, else at most this many.
    qsizetype queryRows = 0;
    qsizetype storedRows = 0; // the rows before the scheduled occurrences
};

struct RegisterLoad {
    RegisterRows rows; // newest first, at most 100,000 stored rows
    bool showBalance = false; // only a one-account register shows running balances
    // The scheduled occurrence behind each occurrence row (negative id), by row id.
    QHash<qint64, GhostRef> ghosts;
    // Nothing when the load cannot be brought up to date later (no file, or read inside an open
    // transaction).
    std::optional<RegisterBasis> basis;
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

// --- the parts of a load that bringing its rows up to date repeats

// The statement's part of a load: the account or scope, the days, type, status and search.
RegisterQuery registerQuery(const RegisterSource& source, const RegisterFilters& filters, const DayBounds& bounds);
// During a reconciliation only the rows not reconciled yet and dated up to the statement show.
bool keptWhileReconciling(const RegisterRows& rows, qsizetype row, const ReconcileSession& session);
// Appends the scheduled occurrences the register shows after its stored rows.
void appendOccurrences(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    const DayBounds& bounds, RegisterLoad& load);
// The account and revision running balances are read for.
QString balancesKey(qint64 accountID, int revision);

} // namespace vesmor
