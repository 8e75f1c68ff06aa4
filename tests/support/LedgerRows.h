#pragma once

#include "database/Database.h"

#include <QString>

namespace vesmor::test {

// A transaction row written straight into a data file, for setting up query and export tests.
// Designated initialisers name only what a test cares about.
struct LedgerRow {
    qint64 account = 0;
    QString date;
    qint64 cents = 0;
    QString payee = {};
    QString memo = {};
    QString category = {};
    QString tag = {};
    QString transfer = {};
    QString cleared = {};
    QString check = {};
    int splitCount = 0;
};

inline qint64 addRow(Database& db, const LedgerRow& row)
{
    return db.run("INSERT INTO transactions(account_id, date, amount_cents, payee, memo, category, tag, "
                  "transfer_account, cleared, check_no, split_count) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
        {row.account, row.date, row.cents, row.payee, row.memo, row.category, row.tag, row.transfer,
            row.cleared, row.check, row.splitCount});
}

struct SplitRow {
    qint64 txn = 0;
    qint64 cents = 0;
    QString category = {};
    QString memo = {};
    QString tag = {};
    QString transfer = {};
};

inline qint64 addSplit(Database& db, const SplitRow& split)
{
    return db.run("INSERT INTO splits(txn_id, category, tag, transfer_account, memo, amount_cents) "
                  "VALUES (?,?,?,?,?,?)",
        {split.txn, split.category, split.tag, split.transfer, split.memo, split.cents});
}

} // namespace vesmor::test
