#pragma once

#include "import/BankStatement.h"
#include "import/CSVParser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class WorkProgress;

// Which column of a CSV file holds what. Columns count from 0; -1 means the field is not taken
// from the file, and a column a row does not have reads as an empty field.
struct CSVMapping {
    bool hasHeader = true; // the first row holds column titles, not data
    int dateCol = -1;
    int payeeCol = -1;
    int memoCol = -1;
    int amountCol = -1; // a signed amount; when set, the two columns below are not read
    int debitCol = -1; // money going out
    int creditCol = -1; // money coming in
    int checkCol = -1;
    QString dateFormat = QStringLiteral("MM/dd/yyyy");
    bool flipSign = false; // negate every amount
    // A column whose values say whether the amount's magnitude is money out ("debit", "dr",
    // "d") or in ("credit", "cr", "c"), in any letter case, for files that write amounts
    // unsigned; read with the amount column only, a row with another value is unreadable.
    int debitCreditCol = -1;

    bool operator==(const CSVMapping&) const = default;

    // The date patterns tried when guessing, in order; the review offers the same.
    static const QStringList& dateFormats();

    // The mapping a file's rows suggest. The first row is a header when it holds no date or
    // amount and either names columns in words banks use (in English, French, German,
    // Hungarian or Spanish, in any letter case, with or without accents) or stands above a row
    // that holds one. Columns are found by those words first; a date, amount or payee column
    // the header does not name is found by its cells (see guessByCells in the source). A
    // debit/credit column is guessed where its title says so and its values are all such
    // words. The date pattern is the one that reads most of the date column's first cells.
    static CSVMapping guess(const CsvRows& rows);
    // How many rows above the table a file starts with: lines about the account and the
    // period, of one or two fields each, before a header row of three or more fields of which
    // two or more hold header words and none an amount. 0 when no such header follows them
    // within the first 20 rows.
    static qsizetype preambleRows(const CsvRows& rows);
    // The pattern of dateFormats() under which most of the first 60 non-blank texts read as a
    // day, the first of them on a tie; nothing when none reads any. A footer or a repeated
    // header among the texts does not lose the pattern of the rest.
    static std::optional<QString> detectDateFormat(const QStringList& texts);

    struct Reading {
        ImportedTxns txns; // in row order
        int skipped = 0; // data rows whose date or amount cannot be read
    };
    // The transactions of a whole file's rows, header included. Each gets the identifier
    // "csv-" and a hash of its day, amount, payee and memo and of how many identical rows came
    // before it, so that reading the same file again gives the same identifiers. `progress`,
    // when given, follows the rows and stops the reading when asked (WorkStopped).
    Reading transactions(const CsvRows& rows, WorkProgress* progress = nullptr) const;

    // The JSON object with the field names as keys.
    QByteArray toJson() const;
    // Nothing unless every key but "debitCreditCol" is there with a value of its type; that
    // one, unknown to mappings saved before it, is -1 when missing.
    static std::optional<CSVMapping> fromJson(const QByteArray& json);
};

} // namespace vesmor
