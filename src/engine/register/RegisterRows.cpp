/*
 * Turns a register query into compact records and back into full transactions. Rows read from the
 * database go through `appendRegisterRows` into `appendQueryRow`, which stores a row's texts in
 * the column pools and keeps their numbers; `txn` looks those numbers up again. Copies of a
 * `RegisterRows` share the pools but hold their own record list, so cutting or merging one copy
 * leaves the rows of the others alone.
 */
#include "register/RegisterRows.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor {

RegisterRows::RegisterRows()
    : pools_(std::make_shared<QList<TextPool>>(textCount))
{
}

Txn RegisterRows::txn(qsizetype row) const
{
    const Record& r = records_.at(row);
    const auto text = [&](Text column) { return pools_->at(int(column)).text(r.text[int(column)]); };
    // Filled by position: the amount stands between the transfer account and the cleared mark, as
    // in the register statement.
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
    // Must follow the order of `Text`, since the position here picks the pool that `text` later
    // reads from.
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
    // The amount at column 10 lies between the texts, so the cleared mark, text 8, is read from
    // column 11.
    for (int column = 0; column < textCount; ++column)
        record.text[column] = pools[column].intern(row.bytes(textColumns[column]));
    records_.append(record);
}

void RegisterRows::truncate(qsizetype rows)
{
    // A larger count changes nothing; without the test, `resize` would add blank records with id
    // 0.
    if (rows < records_.size())
        records_.resize(rows);
}

void RegisterRows::mergeNewestFirst(qsizetype from)
{
    const TextPool& days = pools_->at(int(Text::date));
    const auto newer = [&days](const Record& a, const Record& b) {
        // Compares the texts, as pool numbers tell only whether two days are equal, not which is
        // later.
        const int byDay = days.text(a.text[int(Text::date)]).compare(days.text(b.text[int(Text::date)]));
        return byDay != 0 ? byDay > 0 : a.id > b.id;
    };
    // Only the tail is sorted; the merge relies on the head being in order already. With
    // 2024-05-03 id 7 and 2024-05-01 id 2 in the head, a new 2024-05-01 id 9 lands between them.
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
        // Rows read before the failure are dropped, so a partial list is not taken for the whole
        // register.
        return RegisterRows();
    }
    return rows;
}

bool readsWholeAccount(const RegisterQuery& query)
{
    // A search of blanks alone splits into no words and counts as no search.
    return query.accountID && !query.from && !query.to && query.type == TxnTypeFilter::any
        && query.status == StatusFilter::any && query.search.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty();
}

} // namespace vesmor
