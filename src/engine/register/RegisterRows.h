#pragma once

#include "core/Models.h"
#include "core/TextPool.h"
#include "database/Database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <string_view>
#include <unordered_map>

namespace vesmor {

class AppStore;
struct RegisterQuery;

// The rows of a register in load order: compact records whose texts live in pools, one per
// column, so that loading, sorting and filtering 100,000 rows touch little memory. A full
// row (`Txn`) is made on demand for the rows that are drawn or acted on.
class RegisterRows {
public:
    enum class Text : int {
        accountName,
        date,
        checkNo,
        payee,
        memo,
        category,
        tag,
        transferAccount,
        cleared
    };
    static constexpr int textCount = 9;

    struct Record {
        qint64 id = 0;
        qint64 accountID = 0;
        qint64 amountCents = 0;
        quint32 text[textCount] = {};
        int splitCount = 0;
    };

    RegisterRows();

    qsizetype size() const { return records_.size(); }
    bool isEmpty() const { return records_.isEmpty(); }
    const Record& record(qsizetype row) const { return records_.at(row); }
    qint64 id(qsizetype row) const { return records_.at(row).id; }
    qint64 amountCents(qsizetype row) const { return records_.at(row).amountCents; }
    int splitCount(qsizetype row) const { return records_.at(row).splitCount; }
    const QString& text(qsizetype row, Text column) const
    {
        return pools_->at(int(column)).text(records_.at(row).text[int(column)]);
    }
    // The number of a row's text in its column's pool; equal numbers are equal texts.
    quint32 textNumber(qsizetype row, Text column) const { return records_.at(row).text[int(column)]; }
    const TextPool& pool(Text column) const { return pools_->at(int(column)); }

    Txn txn(qsizetype row) const;
    QList<Txn> toList() const;

    void reserve(qsizetype rows) { records_.reserve(rows); }
    void append(const Txn& row);
    // Appends the current row of a register query (see RegisterQueries) without a copy of the
    // texts it shares with earlier rows.
    void appendQueryRow(const Database::Row& row);
    // Keeps the rows for which `keep(row)` holds, in order; the rows before `from` all stay.
    template<class Keep> void retain(Keep keep, qsizetype from = 0);
    // Keeps the first `rows` rows.
    void truncate(qsizetype rows);
    // Puts the rows from `from` on into their places among the rows before them, which are
    // newest first: by day, then by id, as the register statement orders. The days of the rows
    // put must be ASCII, so that they compare here as SQLite compares them.
    void mergeNewestFirst(qsizetype from);

private:
    // Shared by copies: the pools only grow, so an older copy's numbers stay valid.
    std::shared_ptr<QList<TextPool>> pools_;
    QList<Record> records_;
};

template<class Keep> void RegisterRows::retain(Keep keep, qsizetype from)
{
    // In place: a kept row only moves to a place already asked about.
    qsizetype kept = from;
    for (qsizetype row = from; row < records_.size(); ++row) {
        if (!keep(row))
            continue;
        if (kept != row)
            records_[kept] = records_.at(row);
        ++kept;
    }
    records_.resize(kept);
}

// The register's rows, exactly those (and in that order) that `transactions` gives for the
// same query, in compact form. A failing query sets the error message and gives no rows.
RegisterRows registerRows(AppStore& store, const RegisterQuery& query);
// The same rows appended to `rows`. Throws UserError.
void appendRegisterRows(Database& db, const RegisterQuery& query, RegisterRows& rows);

// Whether a query asks for every row of its one account: no day bounds, type, status or search.
bool readsWholeAccount(const RegisterQuery& query);

} // namespace vesmor

Q_DECLARE_TYPEINFO(vesmor::RegisterRows::Record, Q_PRIMITIVE_TYPE);
