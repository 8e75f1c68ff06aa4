// The QIF reader on its own: records, fields, amounts, dates and split lines of any bytes, read
// in small pieces so that records and characters are cut at every place.
#include "FuzzSupport.h"

#include "core/UserError.h"
#include "import/QIFReader.h"

#include <QBuffer>

using namespace vesmor;
using namespace vesmor::QIFImporter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = fuzz::input(data, size);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        const TextFacts facts = inspectText(device);
        device.seek(facts.textStart);
        RecordReader reader(device, facts.encoding, 7);
        Record record;
        while (reader.next(record)) {
            switch (record.kind) {
            case RecordKind::account:
                readAccount(record.text, facts.encoding);
                break;
            case RecordKind::category:
                readCategory(record.text, facts.encoding);
                break;
            case RecordKind::transaction: {
                const TransactionRecord transaction = readTransaction(record.text, facts.encoding);
                SplitCursor splits(record.text, facts.encoding);
                SplitRecord split;
                qsizetype count = 0;
                while (splits.next(split))
                    ++count;
                // The count the importer stores must be the lines it stores.
                if (count != transaction.splitCount)
                    __builtin_trap();
                break;
            }
            case RecordKind::none:
                break;
            }
        }
    } catch (const UserError&) {
    }
    return 0;
}
