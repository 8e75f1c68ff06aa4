#pragma once

#include "core/AccountKind.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// One account as the store publishes it, with its balance as of today.
struct Account {
    qint64 id = 0;
    QString name;
    AccountKind kind = AccountKind::checking;
    qint64 balanceCents = 0;
    int txnCount = 0;
    bool hideInLists = false;
    // The transactions add up to more than amounts hold: the balance is kept at the bound, so
    // it is no true figure and no total with it is either.
    bool balanceCapped = false;

    bool operator==(const Account&) const = default;
};

// The sum of the accounts' balances; nothing when it is too large to hold or when one of
// them is kept at the bound.
std::optional<qint64> balanceTotal(const QList<Account>& accounts);

// One transaction line as registers, reports and exports see it. Scheduled occurrences
// shown in a register have negative ids.
struct Txn {
    qint64 id = 0;
    qint64 accountID = 0;
    QString accountName;
    QString date; // "yyyy-MM-dd"
    QString checkNo;
    QString payee;
    QString memo;
    QString category;
    QString tag;
    QString transferAccount; // the other account's name for a transfer, "" otherwise
    qint64 amountCents = 0;
    QString cleared; // "" not cleared, "*" cleared, "X" reconciled, "S" scheduled occurrence
    int splitCount = 0;

    bool operator==(const Txn&) const = default;

    // "Split", "[Other Account]" for a transfer, or the category.
    QString categoryDisplay() const;

    // "03/07/2024" for "2024-03-07"; any other date text unchanged.
    QString displayDate() const;
};

// One split line of a transaction.
struct SplitLine {
    qint64 id = 0;
    QString category;
    QString tag;
    QString transferAccount;
    QString memo;
    qint64 amountCents = 0;

    bool operator==(const SplitLine&) const = default;
};

// The balance figures of one account after a replacing import, for the import check page.
struct ImportCheckRow {
    qint64 accountID = 0;
    QString accountName;
    qint64 quickenCents = 0;
    qint64 importedCents = 0;
    qint64 futureCents = 0;

    bool operator==(const ImportCheckRow&) const = default;
};

} // namespace vesmor

// Plain values of QStrings and numbers may be moved in memory as they are, so that a list of
// many rows grows by reallocation instead of copying every row into fresh memory.
Q_DECLARE_TYPEINFO(vesmor::Account, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::Txn, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::SplitLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::ImportCheckRow, Q_RELOCATABLE_TYPE);
