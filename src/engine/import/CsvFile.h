#pragma once

#include "import/CSVParser.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace vesmor {

class WorkProgress;

// A CSV file under review. Its rows are read under a mapping once when the review is built and
// again each time the user changes the mapping; in between, only the file's text is kept, from
// which the rows read the same every time: the rows' spans of a large download weigh nearly half
// its text again. The text is kept compressed: a bank export packs to a seventh of its size, and
// unpacking a hundred megabytes takes half a second beside a reading that takes several.
class CsvFile {
public:
    CsvFile() = default;
    // Rows read from `text` by CSVParser::parse, with the first `preamble` of them (the lines above
    // the table) left out.
    CsvFile(QByteArray text, qsizetype preamble, CsvRows rows);
    // Rows made by hand, with no text to read them from again: they are kept as they are.
    explicit CsvFile(CsvRows rows);

    // The first row, the header when the file has one; empty without rows.
    const QStringList& firstRow() const { return firstRow_; }
    // How many rows the file has, the header included: what a reading under any mapping goes
    // through, however few of them that mapping reads.
    qsizetype rowCount() const { return rowCount_; }
    // The rows: the first time those the file was read with, which the file then lets go of;
    // afterwards read from the text again. `progress`, when given, follows that reading and
    // stops it when asked (WorkStopped).
    CsvRows takeRows(WorkProgress* progress = nullptr);

private:
    QByteArray packedText_; // qCompress
    qsizetype preamble_ = 0;
    QStringList firstRow_;
    qsizetype rowCount_ = 0;
    std::optional<CsvRows> rows_;
    bool keepsRows_ = false; // rows made by hand
};

} // namespace vesmor
