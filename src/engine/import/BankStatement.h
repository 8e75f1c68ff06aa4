#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace vesmor {

// One transaction as the bank reports it. Every transaction read gets a new id, so reading the
// same file twice gives different values.
struct ImportedTxn {
    QUuid id;
    QString fitID; // the bank's own identifier; "" when the file gives none
    QString date; // the posting day, "yyyy-MM-dd"; never empty in a transaction a reader returns
    qint64 cents = 0; // money leaving the account is negative
    QString payee; // the memo when the bank gives no name
    QString memo;
    QString checkNo;

    bool operator==(const ImportedTxn&) const = default;
};

size_t qHash(const ImportedTxn& txn, size_t seed = 0) noexcept;

// The transactions of one bank account in one file.
struct ImportedStatement {
    QString bankID; // "" for credit-card statements and CSV files
    QString acctID; // "" for CSV files
    QString acctType; // as the file gives it; carried, not interpreted
    bool isCreditCard = false;
    QList<ImportedTxn> txns; // in file order
    // Lines of the statement left out because their date or amount could not be read; an
    // unreadable amount is never taken for 0.00.
    int unreadable = 0;
    // The file ended, or the next statement began, before this statement's end: lines of it,
    // or statements after it, may be missing.
    bool cut = false;

    // Identifies the bank account across imports: "" without an account number, else the bank
    // id and the account number joined by "|".
    QString key() const;
    // "Account ending 1234", or "Account" without an account number.
    QString label() const;
};

// The "yyyy-MM-dd" texts of the days of a statement. Its lines share a few hundred days between
// them, and the lines of one day share one text of it too.
class DayTexts {
public:
    QString text(const QDate& day);

private:
    QHash<qint64, QString> texts_; // by Julian day
};

} // namespace vesmor

// Both are made of implicitly shared Qt values, so a growing list may move them as bytes.
Q_DECLARE_TYPEINFO(vesmor::ImportedTxn, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::ImportedStatement, Q_RELOCATABLE_TYPE);
