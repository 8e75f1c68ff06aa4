/*
 * Turns the state of a register's page into one finished list of rows and holds the rules for what
 * belongs in it. loadRegister runs a RegisterLoading to its end, and that class calls back here
 * for the query, the balances key, the reconciliation test and the scheduled occurrences. The
 * query narrows by account or scope, days, type, status and search; the drill path and a
 * reconciliation narrow its rows afterwards. Occurrences are appended last and are tested in code.
 */
#include "register/RegisterLoad.h"

#include "prefs/AppSettings.h"
#include "register/CategoryFilter.h"
#include "register/RegisterLoading.h"
#include "register/RegisterQueries.h"
#include "schedule/ScheduledOccurrences.h"
#include "store/AppStore.h"

namespace vesmor {

RegisterFilters RegisterFilters::initial(const QDate& today)
{
    RegisterFilters filters;
    filters.customTo = today;
    // One year before 29 February 2024 is 28 February 2023; where no valid day comes out, the
    // range is today alone.
    filters.customFrom = today.addYears(-1).isValid() ? today.addYears(-1) : today;
    return filters;
}

QString RegisterFilters::key() const
{
    // The custom dates count even while another date option is chosen, and a missing date still
    // keeps its place between the bars.
    return QStringList {DateOptions::rawValue(dateOption), customFrom.toString(Qt::ISODate),
        customTo.toString(Qt::ISODate), TxnTypeFilters::rawValue(type), StatusFilters::rawValue(status),
        ScopeChoices::rawValue(scope)}
        .join(QLatin1Char('|'));
}

bool RegisterFilters::active(bool allAccounts) const
{
    return dateOption != DateOption::all || type != TxnTypeFilter::any || status != StatusFilter::any
        || (allAccounts && scope != ScopeChoice::banking);
}

void RegisterFilters::clear()
{
    dateOption = DateOption::all;
    type = TxnTypeFilter::any;
    status = StatusFilter::any;
    scope = ScopeChoice::banking;
}

QString registerLoadKey(const RegisterSource& source, int revision, const RegisterFilters& filters)
{
    return QStringList {source.search, QString::number(revision), filters.key(),
        source.categoryPath.join(QLatin1Char(':')),
        source.reconciling ? source.reconciling->statementISO : QString()}
        .join(QLatin1Char('|'));
}

QString balancesKey(qint64 accountID, int revision)
{
    // Account 42 at revision 7 gives "42|7"; RegisterLoading reuses the balances it is given only
    // while this text is the same.
    return QStringLiteral("%1|%2").arg(accountID).arg(revision);
}

RegisterQuery registerQuery(const RegisterSource& source, const RegisterFilters& filters, const DayBounds& bounds)
{
    RegisterQuery query;
    query.accountID = source.accountID;
    query.search = source.search;
    query.from = bounds.from;
    query.to = bounds.to;
    query.type = filters.type;
    query.status = filters.status;
    if (!source.accountID)
        query.kinds = ScopeChoices::kinds(filters.scope);
    return query;
}

bool keptWhileReconciling(const RegisterRows& rows, qsizetype row, const ReconcileSession& session)
{
    return rows.text(row, RegisterRows::Text::cleared) != QStringLiteral("X")
        && rows.text(row, RegisterRows::Text::date) <= session.statementISO;
}

void appendOccurrences(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    const DayBounds& bounds, RegisterLoad& load)
{
    // This test also makes sure that an account is set, which the loop below relies on.
    if (!showsOccurrences(source, filters))
        return;
    for (const GhostRow& ghost : ghostTransactions(store, *source.accountID, AppSettings::scheduleDays())) {
        if (!keepsOccurrence(ghost.txn, bounds, filters.type))
            continue;
        load.rows.append(ghost.txn);
        load.ghosts.insert(ghost.txn.id, ghost.ref);
    }
}

RegisterLoad loadRegister(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    RegisterBalances& balances, const QDateTime& now)
{
    return RegisterLoading(store, source, filters, balances, now).take(balances);
}

bool showsOccurrences(const RegisterSource& source, const RegisterFilters& filters)
{
    return source.accountID && source.search.isEmpty() && source.categoryPath.isEmpty()
        && filters.status == StatusFilter::any && filters.type != TxnTypeFilter::transfers
        && !source.reconciling;
}

bool keepsOccurrence(const Txn& occurrence, const DayBounds& bounds, TxnTypeFilter type)
{
    if (bounds.from && occurrence.date < *bounds.from)
        return false;
    if (bounds.to && occurrence.date > *bounds.to)
        return false;
    // An amount of 0 is neither a payment nor a deposit, as in the conditions of the query.
    if (type == TxnTypeFilter::payments && occurrence.amountCents >= 0)
        return false;
    if (type == TxnTypeFilter::deposits && occurrence.amountCents <= 0)
        return false;
    return true;
}

} // namespace vesmor
