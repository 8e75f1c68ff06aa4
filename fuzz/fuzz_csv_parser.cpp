// The CSV reader on its own: any bytes, decoded as a bank file is, split into rows, with the
// rows above a table left out as the import leaves them. Every row the reader gives has a field,
// and every field lies inside the text it keeps.
#include "FuzzSupport.h"

#include "import/BankFileText.h"
#include "import/CSVMapping.h"
#include "import/CSVParser.h"

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = BankFileText::decode(fuzz::input(data, size));
    CsvRows rows = CSVParser::parse(text);
    qsizetype bytes = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qsizetype fields = rows.fieldCount(row);
        if (fields < 1 || rows.row(row).size() != fields)
            __builtin_trap();
        for (qsizetype column = 0; column < fields; ++column)
            bytes += rows.fieldBytes(row, column).size();
    }
    // Quotes are taken out, never added: the fields hold no more than the text.
    if (bytes > text.size())
        __builtin_trap();

    const qsizetype before = rows.size();
    const qsizetype preamble = CSVMapping::preambleRows(rows);
    if (preamble < 0 || preamble >= 20 || (before > 0 && preamble >= before))
        __builtin_trap();
    rows.removeFirst(preamble);
    if (rows.size() != before - preamble)
        __builtin_trap();
    return 0;
}
