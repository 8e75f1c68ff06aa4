#include "register/RegisterLoading.h"

#include "database/Database.h"
#include "register/CategoryFilter.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <algorithm>
#include <limits>

namespace vesmor {

namespace {

// A step may end only after a row whose day the next step can start from: a text SQLite
// compares as the register's statements do, and one that reads back as the same bytes.
bool isPlainDay(const Database::Row& row, int column)
{
    if (row.type(column) != DbValue::Type::text)
        return false;
    const QByteArrayView day = row.bytes(column);
    return std::all_of(day.begin(), day.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString plainDay(const Database::Row& row, int column)
{
    return QString::fromLatin1(row.bytes(column));
}

} // namespace

RegisterLoading::RegisterLoading(AppStore& store, const RegisterSource& source,
    const RegisterFilters& filters, const RegisterBalances& balances, const QDateTime& now)
    : store_(store)
    , source_(source)
    , filters_(filters)
    , bounds_(DateOptions::bounds(filters.dateOption, filters.customFrom, filters.customTo, now))
    , expectedBalances_(balances.byID.size())
{
    if (source.accountID) {
        // The table of running balances is sized for the account once, before it is read: grown
        // while it fills, the last doubling of a million-row account's table took a tenth of a
        // second inside one step.
        if (const std::optional<Account> account = store.account(*source.accountID))
            expectedBalances_ = std::max<qsizetype>(expectedBalances_, account->txnCount);
        const QString key = balancesKey(*source.accountID, store.revision());
        readsBalances_ = key != balances.key;
        balancesKey_ = readsBalances_ ? key : balances.key;
        if (!readsBalances_)
            balances_ = balances.byID;
    }
    start();
}

void RegisterLoading::start()
{
    // The mark goes first, so that no change can fall between it and what is read.
    Database* db = store_.db();
    mark_ = db ? registerChangeMark(*db) : std::nullopt;
    query_ = registerQuery(source_, filters_, bounds_);
    balancesWithRows_ = readsBalances_ && readsWholeAccount(query_);
    firstRows_.reset();
    nextRows_.reset();
    rows_ = RegisterRows();
    rowsCursor_.reset();
    balancesCursor_.reset();
    running_ = 0;
    balancesFailed_ = false;
    if (readsBalances_) {
        balances_.clear();
        balances_.reserve(expectedBalances_);
    } else if (source_.accountID)
        query_.balances = balances_; // a search word can match a running balance
    stage_ = readsBalances_ && !balancesWithRows_ ? Stage::balancesForSearch : Stage::rows;
}

bool RegisterLoading::step(qsizetype rows)
{
    if (stage_ == Stage::finished)
        return true;
    if (mark_) {
        Database* db = store_.db();
        if (!db || registerChangeMark(*db) != mark_)
            start();
    }
    // Without a mark a change between steps could not be told: everything is read at once.
    qsizetype budget = mark_ ? std::max<qsizetype>(rows, 1) : std::numeric_limits<qsizetype>::max();
    while (stage_ != Stage::finished && budget > 0) {
        switch (stage_) {
        case Stage::balancesForSearch:
            if (readBalances(budget, std::nullopt)) {
                query_.balances = balances_;
                stage_ = Stage::rows;
            }
            break;
        case Stage::rows:
            if (!readRows(budget))
                break;
            stage_ = Stage::finished;
            if (balancesWithRows_ && !rows_.isEmpty()) {
                // The account had about as many rows when it was last read: the table is sized once.
                balances_.reserve(std::max(expectedBalances_, rows_.size()));
                if (rows_.size() >= kRegisterRowLimit)
                    stage_ = Stage::balancesPastTheCap;
                else
                    addShownBalances();
            }
            break;
        case Stage::balancesPastTheCap: {
            const qsizetype last = rows_.size() - 1;
            if (readBalances(budget, RowKey {rows_.text(last, RegisterRows::Text::date), rows_.id(last)})) {
                addShownBalances();
                stage_ = Stage::finished;
            }
            break;
        }
        case Stage::finished:
            break;
        }
    }
    return stage_ == Stage::finished;
}

bool RegisterLoading::readRows(qsizetype& budget)
{
    Database* db = store_.db();
    if (!db)
        return true;
    try {
        // The cap is kept here, so that every step can run the one statement.
        RegisterStatement* statement = nullptr;
        if (!rowsCursor_) {
            if (!firstRows_)
                firstRows_ = registerStatement(query_);
            statement = &*firstRows_;
        } else {
            if (!nextRows_) {
                RegisterQuery query = query_;
                query.olderThan = *rowsCursor_;
                nextRows_ = registerStatement(query);
            }
            statement = &*nextRows_;
            const qsizetype day = statement->args.size() - 3;
            statement->args[day] = rowsCursor_->first;
            statement->args[day + 1] = rowsCursor_->first;
            statement->args[day + 2] = rowsCursor_->second;
        }
        Database::Statement select = db->prepare(statement->sql);
        select.bind(statement->args);
        const Database::Row row = select.row();
        while (rows_.size() < kRegisterRowLimit && select.step()) {
            rows_.appendQueryRow(row);
            if (--budget <= 0 && isPlainDay(row, 3) && rows_.size() < kRegisterRowLimit) {
                rowsCursor_ = RowKey {plainDay(row, 3), row.int64(0)};
                return false;
            }
        }
    } catch (const UserError& error) {
        store_.setErrorMessage(error.message());
        rows_ = RegisterRows();
    }
    return true;
}

// Sums the account's amounts oldest first into the running balances, from where the last step
// left off; with `before`, only the rows older than that row of the register (the rows past its
// cap). True once every row is summed, or the balances are given up: a sum that overflows or a
// failing statement gives no balances rather than wrong ones.
bool RegisterLoading::readBalances(qsizetype& budget, const std::optional<RowKey>& before)
{
    Database* db = store_.db();
    if (!db)
        return true;
    QString sql = QStringLiteral("SELECT id, amount_cents, date FROM transactions WHERE account_id = ?");
    QList<DbValue> args {*source_.accountID};
    QByteArray lastDay;
    if (before) {
        // The index on (account, day) gives the rows in order; the rows of the register's last
        // day that it already holds come last and are passed over.
        sql += QStringLiteral(" AND date <= ?");
        args << before->first;
        lastDay = before->first.toUtf8();
    }
    if (balancesCursor_) {
        sql += QStringLiteral(" AND date >= ? AND (date > ? OR id > ?)");
        args << balancesCursor_->first << balancesCursor_->first << balancesCursor_->second;
    }
    sql += QStringLiteral(" ORDER BY date, id");
    try {
        Database::Statement older = db->prepare(sql);
        older.bind(args);
        const Database::Row row = older.row();
        while (older.step()) {
            const qint64 id = row.int64(0);
            if (before && id >= before->second && row.bytes(2) == QByteArrayView(lastDay))
                continue;
            if (__builtin_add_overflow(running_, row.int64(1), &running_)) {
                dropBalances();
                return true;
            }
            balances_.insert(id, running_);
            if (--budget <= 0 && isPlainDay(row, 2)) {
                balancesCursor_ = RowKey {plainDay(row, 2), id};
                return false;
            }
        }
    } catch (const UserError&) {
        dropBalances();
    }
    return true;
}

void RegisterLoading::dropBalances()
{
    balances_.clear();
    balancesFailed_ = true;
}

void RegisterLoading::addShownBalances()
{
    if (balancesFailed_)
        return;
    for (qsizetype row = rows_.size() - 1; row >= 0; --row) {
        if (__builtin_add_overflow(running_, rows_.amountCents(row), &running_)) {
            dropBalances();
            return;
        }
        balances_.insert(rows_.id(row), running_);
    }
}

RegisterLoad RegisterLoading::readSoFar() const
{
    RegisterLoad load;
    load.showBalance = source_.accountID.has_value();
    load.rows = rows_;
    appendOccurrences(store_, source_, filters_, bounds_, load);
    return load;
}

bool RegisterLoading::showsItsTopSoFar() const
{
    return stage_ != Stage::balancesForSearch && source_.categoryPath.isEmpty() && !source_.reconciling;
}

RegisterLoad RegisterLoading::take(RegisterBalances& balances)
{
    while (!step(std::numeric_limits<qsizetype>::max())) { }
    RegisterLoad load;
    load.showBalance = source_.accountID.has_value();
    load.rows = std::move(rows_);
    rows_ = RegisterRows();
    if (readsBalances_) {
        balances.byID = std::move(balances_);
        balances.key = balancesKey_;
        balances_.clear();
    }
    const qsizetype queryRows = load.rows.size();
    filterTransactions(store_, load.rows, source_.categoryPath);
    if (source_.reconciling) {
        load.rows.retain(
            [&](qsizetype row) { return keptWhileReconciling(load.rows, row, *source_.reconciling); });
    }
    const qsizetype storedRows = load.rows.size();
    appendOccurrences(store_, source_, filters_, bounds_, load);
    if (mark_)
        load.basis = RegisterBasis {*mark_, source_, filters_, bounds_, balances.key, queryRows, storedRows};
    return load;
}

} // namespace vesmor
