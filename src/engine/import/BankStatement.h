#pragma once

#include "core/PositionIterator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <initializer_list>
#include <vector>

namespace vesmor {

// One transaction as the bank reports it.
struct ImportedTxn {
    QString fitID; // the bank's own identifier; "" when the file gives none
    QString date; // the posting day, "yyyy-MM-dd"; never empty in a transaction a reader returns
    qint64 cents = 0; // money leaving the account is negative
    QString payee; // the memo when the bank gives no name
    QString memo;
    QString checkNo;

    bool operator==(const ImportedTxn&) const = default;
};

size_t qHash(const ImportedTxn& txn, size_t seed = 0) noexcept;

// The transactions of a statement, in the order they were added. A download may hold a million
// of them, so they are not kept as ImportedTxn values, which take some 150 bytes each besides
// their texts: each line keeps its amount and the places of its texts in a table of the
// statement's texts, where the days, payees, memos and check numbers that lines share are kept
// once, and the bank ids are kept as UTF-8 one after the other. A line read (at(), [], the
// iterators) is made from those. Copies share the lines until one of them changes, as Qt's
// lists do.
class ImportedTxns : public PositionRange<ImportedTxns, ImportedTxn> {
public:
    // What is kept of one line: its amount and its texts' places in the table (text()).
    struct Line {
        qint64 cents = 0;
        quint32 date = 0;
        quint32 payee = 0;
        quint32 memo = 0;
        quint32 checkNo = 0;
    };

    ImportedTxns();
    ImportedTxns(const QList<ImportedTxn>& txns);
    ImportedTxns(std::initializer_list<ImportedTxn> txns);

    qsizetype size() const { return qsizetype(d_->lines.size()); }
    ImportedTxn at(qsizetype i) const;
    operator QList<ImportedTxn>() const { return toList(); }

    // One field of a line, without making the others.
    qint64 cents(qsizetype i) const { return d_->lines[size_t(i)].cents; }
    const QString& date(qsizetype i) const { return text(d_->lines[size_t(i)].date); }
    const QString& payee(qsizetype i) const { return text(d_->lines[size_t(i)].payee); }
    const QString& memo(qsizetype i) const { return text(d_->lines[size_t(i)].memo); }
    const QString& checkNo(qsizetype i) const { return text(d_->lines[size_t(i)].checkNo); }
    QString fitID(qsizetype i) const;
    // Compares the bank ids of two lines as their texts compare (<0, 0, >0).
    int compareFitIDs(qsizetype a, qsizetype b) const;
    // The bank id of a line as kept, in UTF-8; while every bank id is ASCII, its bytes compare
    // as the texts do.
    QByteArrayView fitIDBytes(qsizetype i) const;
    bool fitIDsAscii() const { return d_->fitIDsAscii; }
    const Line& line(qsizetype i) const { return d_->lines[size_t(i)]; }

    // The table of texts: place 0 is the empty text.
    const QString& text(quint32 place) const { return d_->texts[place]; }
    qsizetype textCount() const { return d_->texts.size(); }
    // Adds the text to the table and gives its place; 0 for an empty text. An equal text added
    // before is not looked for: a reader shares its repeated texts itself.
    quint32 addText(const QString& text);

    void reserve(qsizetype lines);
    // Adds a line whose texts are in the table already, with its bank id as UTF-8 bytes.
    void append(const Line& line, QByteArrayView fitIDUtf8);
    void append(const Line& line, const QString& fitID);
    // Adds a line given whole; its texts share the table with equal texts added this way before
    // (up to repeatedTextsRemembered of them).
    void append(const ImportedTxn& txn);
    ImportedTxns& operator<<(const ImportedTxn& txn)
    {
        append(txn);
        return *this;
    }

    friend bool operator==(const ImportedTxns& a, const ImportedTxns& b);

private:
    quint32 sharedPlace(const QString& text);

    struct Data : QSharedData {
        std::vector<Line> lines;
        // Where each line's bank id ends in fitIDs; it begins where the one before ends.
        std::vector<quint32> fitIDEnds;
        QByteArray fitIDs; // UTF-8
        bool fitIDsAscii = true;
        QList<QString> texts {QString()};
        // The places of texts added with whole lines, by their text.
        QHash<QString, quint32> places;
    };
    QSharedDataPointer<Data> d_;
};

// The transactions of one bank account in one file.
struct ImportedStatement {
    QString bankID; // "" for credit-card statements and CSV files
    QString acctID; // "" for CSV files
    QString acctType; // as the file gives it; carried, not interpreted
    bool isCreditCard = false;
    ImportedTxns txns; // in file order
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

// The "yyyy-MM-dd" texts of the days of a statement, in the statement's table of texts. Its
// lines share a few hundred days between them, and the lines of one day share one text of it.
class DayTexts {
public:
    // The place of the day's text in the table of `txns`, which is always the same statement's.
    quint32 place(const QDate& day, ImportedTxns& txns);

private:
    QHash<qint64, quint32> places_; // by Julian day
};

} // namespace vesmor

// Both are made of implicitly shared Qt values, so a growing list may move them as bytes.
Q_DECLARE_TYPEINFO(vesmor::ImportedTxn, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::ImportedTxns, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vesmor::ImportedStatement, Q_RELOCATABLE_TYPE);
