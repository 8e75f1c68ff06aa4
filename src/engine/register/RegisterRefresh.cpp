#include "register/RegisterRefresh.h"

#include "database/Database.h"
#include "register/CategoryFilter.h"
#include "store/AppStore.h"

#include <algorithm>
#include <utility>

namespace vesmor {

namespace {

// More changed transactions than this are read faster by a whole new load.
constexpr qsizetype patchLimit = 2000;
// The ids go into a statement in groups, well within SQLite's count of parameters.
constexpr qsizetype idsPerStatement = 500;

using RowKey = std::pair<QString, qint64>;
using Text = RegisterRows::Text;

bool hasSearchWords(const QString& search)
{
    return !search.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty();
}

bool isPlainText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether a row is not older than a key in the register's order (day, then id, newest first).
bool notOlder(const RegisterRows& rows, qsizetype row, const RowKey& key)
{
    const int byDay = rows.text(row, Text::date).compare(key.first);
    return byDay != 0 ? byDay > 0 : rows.id(row) >= key.second;
}

// Appends the rows the query gives for the changed transactions, in groups of ids.
void appendChangedRows(Database& db, RegisterQuery query, const QSet<qint64>& changed, RegisterRows& rows)
{
    QList<qint64> ids(changed.cbegin(), changed.cend());
    std::sort(ids.begin(), ids.end());
    for (qsizetype start = 0; start < ids.size(); start += idsPerStatement) {
        query.ids = ids.mid(start, idsPerStatement);
        appendRegisterRows(db, query, rows);
    }
}

// The running balances after the change from those before it: rows dated before the first day
// the change moved keep theirs, the rest are summed again from the row before that day. False
// when the balances before the change do not hold the row to start from.
bool patchBalances(Database& db, qint64 accountID, const RegisterChanges& changes, QHash<qint64, qint64>& byID)
{
    // A row that left the account goes; one still in it comes back below with its new balance.
    for (qint64 id : changes.movedIDs)
        byID.remove(id);
    const auto first = changes.firstDayByAccount.constFind(accountID);
    if (first == changes.firstDayByAccount.cend())
        return true;
    Database::Statement before = db.prepare(QStringLiteral(
        "SELECT id FROM transactions WHERE account_id = ? AND date < ? ORDER BY date DESC, id DESC LIMIT 1"));
    before.bind({accountID, *first});
    qint64 running = 0;
    if (before.step()) {
        const auto balance = byID.constFind(before.int64(0));
        if (balance == byID.cend())
            return false;
        running = *balance;
    }
    Database::Statement after = db.prepare(
        QStringLiteral("SELECT id, amount_cents FROM transactions WHERE account_id = ? AND date >= ? ORDER BY date, id"));
    after.bind({accountID, *first});
    while (after.step()) {
        // A sum that overflows: no balances rather than wrong ones, as a whole new sum gives.
        if (__builtin_add_overflow(running, after.int64(1), &running)) {
            byID.clear();
            return true;
        }
        byID.insert(after.int64(0), running);
    }
    return true;
}

// Each row carries its account's name, so a register showing a renamed account's rows reads
// them again. Other registers name it only in their transfers' texts, which a rename rewrites
// row by row through the log.
bool showsRowsOfAny(const RegisterSource& source, const QSet<qint64>& accountIDs)
{
    return source.accountID ? accountIDs.contains(*source.accountID) : !accountIDs.isEmpty();
}

} // namespace

std::optional<RegisterLoad> patchRegister(AppStore& store, const RegisterSource& source,
    const RegisterFilters& filters, RegisterBalances& balances, const RegisterLoad& previous, const QDateTime& now)
{
    Database* db = store.db();
    if (!db || !previous.basis)
        return std::nullopt;
    const RegisterBasis& basis = *previous.basis;
    const DayBounds bounds
        = DateOptions::bounds(filters.dateOption, filters.customFrom, filters.customTo, now);
    if (basis.source != source || basis.filters != filters || basis.bounds != bounds)
        return std::nullopt;
    // The drill path and a reconciliation narrow the rows after the capped query: rows past the
    // cap could then take the place of those that went, which only the query can tell.
    const bool narrowedAfterQuery = !source.categoryPath.isEmpty() || source.reconciling.has_value();
    const bool capped = basis.queryRows >= kRegisterRowLimit;
    if (capped && narrowedAfterQuery)
        return std::nullopt;
    if (source.accountID
        && (hasSearchWords(source.search) || balances.key != basis.balancesKey || balances.byID.isEmpty()))
        return std::nullopt;

    const std::optional<RegisterChanges> changes = registerChangesSince(*db, basis.mark, patchLimit);
    if (!changes || showsRowsOfAny(source, changes->renamedAccounts))
        return std::nullopt;
    const std::optional<RegisterChangeMark> mark = registerChangeMark(*db);
    if (!mark)
        return std::nullopt;

    RegisterLoad load;
    load.showBalance = previous.showBalance;
    load.rows = previous.rows;
    // Past the cap of the query lie rows no one has read: what comes after the last row read
    // is left to the query.
    std::optional<RowKey> boundary;
    if (capped && basis.storedRows > 0) {
        const qsizetype last = basis.storedRows - 1;
        boundary = RowKey {previous.rows.text(last, Text::date), previous.rows.id(last)};
    }
    load.rows.truncate(basis.storedRows);
    load.rows.retain([&](qsizetype row) { return !changes->txnIDs.contains(load.rows.id(row)); });
    const qsizetype kept = load.rows.size();
    qsizetype queryRows = 0;
    QHash<qint64, qint64> balancesByID;
    try {
        RegisterQuery query = registerQuery(source, filters, bounds);
        appendChangedRows(*db, query, changes->txnIDs, load.rows);
        const qsizetype fresh = load.rows.size() - kept;
        for (qsizetype row = kept; row < load.rows.size(); ++row) {
            if (!isPlainText(load.rows.text(row, Text::date)))
                return std::nullopt;
        }
        if (narrowedAfterQuery) {
            // At most as many as before plus those read again: still short of the cap.
            queryRows = basis.queryRows + fresh;
            if (queryRows >= kRegisterRowLimit)
                return std::nullopt;
            const CategoryPathFilter drill(store, source.categoryPath);
            load.rows.retain(
                [&](qsizetype row) {
                    return drill.passes(load.rows.id(row), load.rows.splitCount(row),
                               load.rows.text(row, Text::transferAccount), load.rows.text(row, Text::category))
                        && (!source.reconciling || keptWhileReconciling(load.rows, row, *source.reconciling));
                },
                kept);
        } else if (boundary) {
            load.rows.retain([&](qsizetype row) { return notOlder(load.rows, row, *boundary); }, kept);
        }
        load.rows.mergeNewestFirst(kept);
        if (!narrowedAfterQuery) {
            load.rows.truncate(kRegisterRowLimit);
            if (boundary && load.rows.size() < kRegisterRowLimit) {
                query.ids.reset();
                query.olderThan = *boundary;
                query.limit = int(kRegisterRowLimit - load.rows.size());
                appendRegisterRows(*db, query, load.rows);
            }
            queryRows = load.rows.size();
        }
        if (source.accountID) {
            balancesByID = balances.byID;
            if (!patchBalances(*db, *source.accountID, *changes, balancesByID))
                return std::nullopt;
        }
    } catch (const UserError&) {
        // A whole new load reports what fails.
        return std::nullopt;
    }
    const qsizetype storedRows = load.rows.size();
    appendOccurrences(store, source, filters, bounds, load);
    if (source.accountID) {
        balances.byID = std::move(balancesByID);
        balances.key = balancesKey(*source.accountID, store.revision());
    }
    load.basis = RegisterBasis {*mark, source, filters, bounds, balances.key, queryRows, storedRows};
    return load;
}

RegisterLoad refreshRegister(AppStore& store, const RegisterSource& source, const RegisterFilters& filters,
    RegisterBalances& balances, const RegisterLoad& previous, const QDateTime& now)
{
    if (std::optional<RegisterLoad> patched = patchRegister(store, source, filters, balances, previous, now))
        return std::move(*patched);
    return loadRegister(store, source, filters, balances, now);
}

} // namespace vesmor
