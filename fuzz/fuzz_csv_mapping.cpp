// The CSV column mapping over any rows: the guess from a header, the detection of the date
// pattern, and the reading of dates, amounts and debit/credit sides under the guessed mapping
// and under one the input chooses. Every data row is either a transaction with a real day or
// counted unreadable, and a mapping survives its JSON form.
#include "FuzzSupport.h"

#include "core/Blanks.h"
#include "import/BankFileText.h"
#include "import/CSVMapping.h"
#include "import/CSVParser.h"
#include "import/DatePattern.h"

#include <QDate>

#include <algorithm>

using namespace vesmor;

namespace {

void check(const CSVMapping& mapping, const CsvRows& rows)
{
    const CSVMapping::Reading reading = mapping.transactions(rows);
    const qsizetype dataRows = std::max<qsizetype>(0, rows.size() - (mapping.hasHeader ? 1 : 0));
    if (reading.txns.size() + reading.skipped != dataRows)
        __builtin_trap();
    for (const ImportedTxn& txn : reading.txns) {
        if (!QDate::fromString(txn.date, QStringLiteral("yyyy-MM-dd")).isValid() || !txn.fitID.startsWith(u"csv-"))
            __builtin_trap();
    }
    if (CSVMapping::fromJson(mapping.toJson()) != mapping)
        __builtin_trap();
}

// A mapping the input's first bytes choose: columns 0 to 6 or none, a pattern of the list.
CSVMapping chosen(const QByteArray& bytes)
{
    const auto at = [&](int i) { return i < bytes.size() ? static_cast<uchar>(bytes[i]) : 0; };
    const auto column = [&](int i) { return int(at(i) % 8) - 1; };
    CSVMapping mapping;
    mapping.hasHeader = at(0) & 1;
    mapping.flipSign = at(0) & 2;
    mapping.dateCol = column(1);
    mapping.payeeCol = column(2);
    mapping.memoCol = column(3);
    mapping.amountCol = column(4);
    mapping.debitCol = column(5);
    mapping.creditCol = column(6);
    mapping.checkCol = column(7);
    mapping.debitCreditCol = column(8);
    const QStringList& formats = CSVMapping::dateFormats();
    mapping.dateFormat = formats.at(at(9) % formats.size());
    return mapping;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::input(data, size);
    CsvRows rows = CSVParser::parse(BankFileText::decode(bytes));
    rows.removeFirst(CSVMapping::preambleRows(rows));

    const CSVMapping guessed = CSVMapping::guess(rows);
    if (guessed.dateCol >= 0 && !CSVMapping::dateFormats().contains(guessed.dateFormat))
        __builtin_trap();
    check(guessed, rows);
    check(chosen(bytes), rows);

    // A detected pattern reads at least one of the samples it was detected from, and no other
    // offered pattern reads more of them.
    QStringList dates;
    for (qsizetype row = 0; row < std::min<qsizetype>(rows.size(), 60); ++row)
        dates.append(Blanks::trimmed(rows.field(row, 0)));
    dates.removeAll(QString());
    const auto readBy = [&](const QString& format) {
        const DatePattern pattern(format);
        return std::count_if(
            dates.cbegin(), dates.cend(), [&](const QString& date) { return pattern.read(date).has_value(); });
    };
    if (const std::optional<QString> format = CSVMapping::detectDateFormat(dates)) {
        const auto count = readBy(*format);
        if (count == 0)
            __builtin_trap();
        for (const QString& other : CSVMapping::dateFormats()) {
            if (readBy(other) > count)
                __builtin_trap();
        }
    } else {
        for (const QString& other : CSVMapping::dateFormats()) {
            if (readBy(other) > 0)
                __builtin_trap();
        }
    }
    return 0;
}
