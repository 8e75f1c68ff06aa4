#include "import/CsvFile.h"

#include <utility>

namespace vesmor {

CsvFile::CsvFile(QByteArray text, qsizetype preamble, CsvRows rows)
    // The fastest packing: a third of a second for a hundred megabytes, a twentieth of their
    // reading, to a seventh of their size; the default level packs a third smaller in twice the
    // time.
    : packedText_(qCompress(text, 1))
    , preamble_(preamble)
    , firstRow_(rows.isEmpty() ? QStringList() : rows.row(0))
    , rowCount_(rows.size())
    , rows_(std::move(rows))
{
}

CsvFile::CsvFile(CsvRows rows)
    : firstRow_(rows.isEmpty() ? QStringList() : rows.row(0))
    , rowCount_(rows.size())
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
