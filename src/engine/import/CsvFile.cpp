#include "import/CsvFile.h"

#include <utility>

namespace vesmor {

CsvFile::CsvFile(QByteArray text, qsizetype preamble, CsvRows rows)
    // The fastest packing: it costs a tenth of the reading, and packs bank exports nearly as
    // small as the slowest.
    : packedText_(qCompress(text, 1))
    , preamble_(preamble)
    , firstRow_(rows.isEmpty() ? QStringList() : rows.row(0))
    , rows_(std::move(rows))
{
}

CsvFile::CsvFile(CsvRows rows)
    : firstRow_(rows.isEmpty() ? QStringList() : rows.row(0))
    , rows_(std::move(rows))
    , keepsRows_(true)
{
}

CsvRows CsvFile::takeRows(WorkProgress* progress)
{
    if (keepsRows_)
        return rows_.value_or(CsvRows());
    if (rows_)
        return *std::exchange(rows_, std::nullopt);
    CsvRows rows = CSVParser::parse(qUncompress(packedText_), progress);
    rows.removeFirst(preamble_);
    return rows;
}

} // namespace vesmor
