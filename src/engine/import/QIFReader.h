#pragma once

#include "core/AccountKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

// The reading half of the QIF/QMTF importer: from the file's bytes to records and their fields.
// The file is read in pieces and its bytes are read as they are, without a decoded copy of the
// whole text: an export of many years of books is large, and every field but the few that are
// stored stays undecoded.
namespace vesmor::QIFImporter {

// How the bytes of a file read as text: UTF-8 when they are valid UTF-8, else ISO Latin 1
// (which every byte sequence is).
enum class TextEncoding { utf8, latin1 };

QString decode(QByteArrayView bytes, TextEncoding encoding);

// What the whole file is, found by reading it once from the start.
struct TextFacts {
    TextEncoding encoding = TextEncoding::utf8;
    // Bytes of a UTF-8 byte-order mark in front of the text (editors on other systems write
    // one); the text begins after them.
    qint64 textStart = 0;
    bool beginsWithHeader = false; // the text's first character is "!"
};
// Throws UserError when the device fails while reading.
TextFacts inspectText(QIODevice& device);

enum class RecordKind { none, account, category, transaction };

// What the records under a header line are; the header is compared lower-cased.
RecordKind recordKindOf(QByteArrayView header, TextEncoding encoding);

// One record: the field lines gathered before a "^" line, as one span of bytes, with the kind
// chosen by the header in force when the "^" arrived.
struct Record {
    RecordKind kind = RecordKind::none;
    QByteArrayView text;
};

// Cuts the text read from a device into records, reading it in pieces of `chunkSize` bytes.
// Only records of a kind are handed out; the end of the text ends a record as "^" does.
class RecordReader {
public:
    RecordReader(QIODevice& device, TextEncoding encoding, qsizetype chunkSize = 1 << 20);

    // The next record, valid until the next call; false at the end of the text. Throws
    // UserError when the device fails.
    bool next(Record& record);

private:
    void readMore();
    // The field lines gathered after the last "^" as a record, once, at the end of the text.
    bool takeUnclosedRecord(Record& record);

    QIODevice& device_;
    const TextEncoding encoding_;
    const qsizetype chunkSize_;
    QByteArray buffer_;
    qsizetype size_ = 0; // bytes of buffer_ holding text
    qsizetype recordStart_ = 0; // first byte of the record being gathered
    qsizetype position_ = 0; // start of the next line
    qsizetype scanned_ = 0; // the line starting at position_ has no break before this
    bool atEnd_ = false;
    bool gathered_ = false; // field lines wait for their "^"
    RecordKind kind_ = RecordKind::none;
};

// Steps through the non-empty lines of a span of text. A line ends at a line feed, vertical
// tab, form feed, carriage return, next line, line separator or paragraph separator.
class LineCursor {
public:
    LineCursor(QByteArrayView text, TextEncoding encoding)
        : text_(text)
        , encoding_(encoding)
    {
    }
    bool next(QByteArrayView& line);

private:
    QByteArrayView text_;
    TextEncoding encoding_;
    qsizetype position_ = 0;
};

// The category, transfer account and tag of an L or S value. The bytes that delimit them are
// ASCII, which never occurs inside a longer UTF-8 sequence, so the pieces are whole text.
struct LineTarget {
    QByteArrayView category;
    QByteArrayView tag;
    QByteArrayView transfer;
};
LineTarget lineTarget(QByteArrayView value);

// Cents of an amount value ("=" removed, then a plain amount or an expression); nothing when it
// does not read.
std::optional<qint64> parseAmount(QByteArrayView value, TextEncoding encoding);

// parseDate of a value's bytes: only ASCII characters can be part of a date.
std::optional<QString> parseDate(QByteArrayView value);

// The data file's cleared mark for the mark another program wrote: "*" or "c" cleared, "X" or
// "R" reconciled (either letter case), anything else not cleared.
QString clearedMark(QByteArrayView value);

// The text as the data file keeps it: up to its first NUL character.
QByteArrayView storedText(QByteArrayView text);

struct AccountRecord {
    QString name;
    QString description;
    AccountKind kind = AccountKind::cash;
    // Set only when the record has a B line that reads as an amount.
    std::optional<qint64> balance;
    std::optional<qint64> creditLimit;
};
// Nothing for a record without a name.
std::optional<AccountRecord> readAccount(QByteArrayView record, TextEncoding encoding);

struct CategoryRecord {
    QString name;
    QString description;
    bool isIncome = false;
    bool isTax = false;
};
std::optional<CategoryRecord> readCategory(QByteArrayView record, TextEncoding encoding);

struct SplitRecord {
    LineTarget target;
    QByteArrayView memo;
    qint64 amount = 0;
};

// The split lines of a transaction record, in order: an S line opens one (closing the one still
// open), E sets its memo, $ its amount (0 when unreadable) and closes it; E and $ with none open
// are passed over, and one still open at the end of the record counts. They are read one by one
// rather than gathered, so that no record, however many lines it has, needs memory for them all.
class SplitCursor {
public:
    SplitCursor(QByteArrayView record, TextEncoding encoding)
        : lines_(record, encoding)
        , encoding_(encoding)
    {
    }
    bool next(SplitRecord& split);

private:
    LineCursor lines_;
    TextEncoding encoding_;
    std::optional<SplitRecord> open_;
};

struct TransactionRecord {
    std::optional<QString> date;
    std::optional<qint64> amount;
    QByteArrayView payee;
    QByteArrayView memo;
    QByteArrayView cleared;
    QByteArrayView checkNumber;
    LineTarget target;
    // The number of split lines a SplitCursor over the record gives.
    qsizetype splitCount = 0;

    bool complete() const { return date && amount; }
};
TransactionRecord readTransaction(QByteArrayView record, TextEncoding encoding);

} // namespace vesmor::QIFImporter
