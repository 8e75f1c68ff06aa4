#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vesmor {

class WorkProgress;

// The rows of a CSV file as read, each a list of fields in column order, exactly as written
// but for the quoting; rows may differ in length. The fields are not copied out of the file's
// text: each is a span of it (or, when quotes had to be taken out, of a side buffer), so that a
// large download takes little more memory than its text. A span is mostly kept in 4 bytes, from
// where its row starts: a file of a million rows of ten fields would otherwise hold as much
// again in spans as in text.
class CsvRows {
public:
    qsizetype size() const { return qsizetype(rowStarts_.size()) - 1; }
    bool isEmpty() const { return size() <= 0; }
    qsizetype fieldCount(qsizetype row) const;
    // The field, or "" when the row has no such column.
    QString field(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;
    // The field's UTF-8 bytes, valid as long as the rows are; empty when the row has no such
    // column.
    QByteArrayView fieldBytes(qsizetype row, qsizetype column) const;

    // Leaves out the first `count` rows (all of them when there are fewer).
    void removeFirst(qsizetype count);

    // Rows made of given fields, for callers that build them by hand.
    static CsvRows of(const QList<QStringList>& rows);

private:
    friend class CsvScanner;
    struct Span {
        quint32 offset;
        quint32 length; // the top bit set: the span lies in `unquoted_`
    };
    static constexpr quint32 inUnquoted = 0x80000000u;
    // A span of the text from its row's start; `wide` as `from` when it lies elsewhere or does not
    // fit, its span then kept in `wide_`.
    struct Field {
        quint16 from;
        quint16 length;
    };
    static constexpr quint16 wide = 0xFFFF;

    // Adds a field to the row being read, which starts at `rowStart_` in the text.
    void addField(Span span);
    // Takes the last field added back.
    void dropLastField();
    Span spanOf(size_t field, quint32 rowStart) const;
    QByteArrayView spanBytes(Span span) const;
    QString spanText(Span span) const;

    QByteArray text_;
    QByteArray unquoted_;
    std::vector<Field> fields_;
    QHash<quint32, Span> wide_; // by the field's index in fields_
    std::vector<quint32> rowStarts_ {0}; // index of each row's first field, and one past the last
    std::vector<quint32> rowOffsets_; // where each row starts in the text
    quint32 rowStart_ = 0; // of the row being read
};

namespace CSVParser {

// The largest text the reader takes; bank files are far smaller.
constexpr qsizetype maxTextSize = qsizetype(1) << 30;

// Splits a UTF-8 text (BankFileText::decode) into rows. The separator is ",", ";" or tab,
// whichever the first line holds most of (ties keep that order); when the first line holds at
// most one mark, as a line about the account above the table does, the first of the next 20
// lines that holds two or more of one candidate as another of them does chooses. Double quotes
// that open a field enclose it, with separators, line ends and doubled quotes in it; a quote
// further in a field is text. Lines that are empty or blank give no row. Works on characters
// as the user sees them: a separator or quote carrying a combining accent is text. Never
// fails; a text longer than maxTextSize gives no rows. `progress`, when given, follows the
// lines and stops the reading when asked (WorkStopped).
CsvRows parse(const QByteArray& text, WorkProgress* progress = nullptr);

} // namespace CSVParser

} // namespace vesmor
