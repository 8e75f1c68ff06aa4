#include "register/RegisterRows.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <algorithm>
#include <optional>

namespace vesmor {

RegisterRows::RegisterRows()
    : pools_(std::make_shared<QList<TextPool>>(textCount))
{
}

Txn RegisterRows::txn(qsizetype row) const
{
    const Record& r = records_.at(row);
    const auto text = [&](Text column) { return pools_->at(int(column)).text(r.text[int(column)]); };
    return Txn {r.id, r.accountID, text(Text::accountName), text(Text::date), text(Text::checkNo),
        text(Text::payee), text(Text::memo), text(Text::category), text(Text::tag),
        text(Text::transferAccount), r.amountCents, text(Text::cleared), r.splitCount};
}

QList<Txn> RegisterRows::toList() const
{
    QList<Txn> rows;
    rows.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        rows.append(txn(row));
    return rows;
}

void RegisterRows::append(const Txn& row)
{
    Record record;
    record.id = row.id;
    record.accountID = row.accountID;
    record.amountCents = row.amountCents;
    record.splitCount = row.splitCount;
    QList<TextPool>& pools = *pools_;
    const QString* texts[textCount] = {&row.accountName, &row.date, &row.checkNo, &row.payee, &row.memo,
        &row.category, &row.tag, &row.transferAccount, &row.cleared};
    for (int column = 0; column < textCount; ++column)
        record.text[column] = pools[column].intern(*texts[column]);
    records_.append(record);
}

void RegisterRows::appendQueryRow(const Database::Row& row)
{
    // The columns of the register statement: id, account id, account name, date, check number,
    // payee, memo, category, tag, transfer account, amount, cleared mark, split count.
    static constexpr int textColumns[textCount] = {2, 3, 4, 5, 6, 7, 8, 9, 11};
    Record record;
    record.id = row.int64(0);
    record.accountID = row.int64(1);
    record.amountCents = row.int64(10);
    record.splitCount = int(row.int64(12));
    QList<TextPool>& pools = *pools_;
    for (int column = 0; column < textCount; ++column)
        record.text[column] = pools[column].intern(row.bytes(textColumns[column]));
    records_.append(record);
}

void RegisterRows::truncate(qsizetype rows)
{
    if (rows < records_.size())
        records_.resize(rows);
}

void RegisterRows::mergeNewestFirst(qsizetype from)
{
    const TextPool& days = pools_->at(int(Text::date));
    const auto newer = [&days](const Record& a, const Record& b) {
        const int byDay = days.text(a.text[int(Text::date)]).compare(days.text(b.text[int(Text::date)]));
        return byDay != 0 ? byDay > 0 : a.id > b.id;
    };
    std::sort(records_.begin() + from, records_.end(), newer);
    std::inplace_merge(records_.begin(), records_.begin() + from, records_.end(), newer);
}

void appendRegisterRows(Database& db, const RegisterQuery& query, RegisterRows& rows)
{
    const RegisterStatement statement = registerStatement(query);
    Database::Statement select = db.prepare(statement.sql);
    select.bind(statement.args);
    const Database::Row row = select.row();
    while (select.step())
        rows.appendQueryRow(row);
}

RegisterRows registerRows(AppStore& store, const RegisterQuery& query)
{
    RegisterRows rows;
    Database* db = store.db();
    if (!db)
        return rows;
    try {
        appendRegisterRows(*db, query, rows);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return RegisterRows();
    }
    return rows;
}

bool readsWholeAccount(const RegisterQuery& query)
{
    return query.accountID && !query.from && !query.to && query.type == TxnTypeFilter::any
        && query.status == StatusFilter::any && query.search.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty();
}

namespace {

// Adds the running balances of the account's rows older than the register's last row (what the
// capped register query left out) to `balances`, oldest first, and gives the balance after the
// newest of them; nothing when a sum overflows. They are summed as they are read, so that no
// list of a few hundred thousand amounts is built only to be walked backwards.
std::optional<qint64> addOlderBalances(
    Database& db, qint64 accountID, const RegisterRows& rows, QHash<qint64, qint64>& balances)
{
    const qsizetype last = rows.size() - 1;
    const QString lastDate = rows.text(last, RegisterRows::Text::date);
    const qint64 lastID = rows.id(last);
    const QByteArray lastDay = lastDate.toUtf8();
    // The index on (account, day) gives the rows in order; the rows of the last day that the
    // register already holds come last and are passed over.
    Database::Statement older = db.prepare(
        QStringLiteral("SELECT id, amount_cents, date FROM transactions WHERE account_id = ? AND date <= ?\n"
                       "ORDER BY date, id"));
    older.bind({accountID, lastDate});
    const Database::Row row = older.row();
    qint64 running = 0;
    while (older.step()) {
        const qint64 id = row.int64(0);
        if (id >= lastID && row.bytes(2) == QByteArrayView(lastDay))
            continue;
        if (__builtin_add_overflow(running, row.int64(1), &running))
            return std::nullopt;
        balances.insert(id, running);
    }
    return running;
}

} // namespace

RegisterRows accountRowsWithBalances(
    AppStore& store, const RegisterQuery& query, QHash<qint64, qint64>& balances)
{
    // The account had about as many rows when it was last read: the table is sized once.
    const qsizetype expected = balances.size();
    balances.clear();
    RegisterRows rows = registerRows(store, query);
    Database* db = store.db();
    if (!db || rows.isEmpty())
        return rows;
    balances.reserve(std::max(expected, rows.size()));
    qint64 running = 0;
    if (rows.size() >= kRegisterRowLimit) {
        std::optional<qint64> olderBalance;
        try {
            olderBalance = addOlderBalances(*db, *query.accountID, rows, balances);
        } catch (const UserError&) {
            // Balances that cannot be read all are not shown; the rows still are.
            balances.clear();
            return rows;
        }
        // A sum that overflows gives no balances rather than wrong ones.
        if (!olderBalance) {
            balances.clear();
            return rows;
        }
        running = *olderBalance;
    }
    for (qsizetype row = rows.size() - 1; row >= 0; --row) {
        if (__builtin_add_overflow(running, rows.amountCents(row), &running)) {
            balances.clear();
            return rows;
        }
        balances.insert(rows.id(row), running);
    }
    return rows;
}

} // namespace vesmor
