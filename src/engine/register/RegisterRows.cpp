#include "register/RegisterRows.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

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

RegisterRows registerRows(AppStore& store, const RegisterQuery& query)
{
    RegisterRows rows;
    Database* db = store.db();
    if (!db)
        return rows;
    const RegisterStatement statement = registerStatement(query);
    try {
        Database::Statement select = db->prepare(statement.sql);
        select.bind(statement.args);
        const Database::Row row = select.row();
        while (select.step())
            rows.appendQueryRow(row);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return RegisterRows();
    }
    return rows;
}

} // namespace vesmor
