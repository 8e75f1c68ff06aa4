// The whole QIF import into a data file: whatever the bytes, it either commits or leaves the
// file as it was, and never crashes, hangs or runs away with memory.
#include "FuzzSupport.h"

#include "database/Database.h"
#include "import/QIFImporter.h"

#include <memory>

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<Database> db = [] {
        auto database = std::make_unique<Database>(fuzz::scratchFolder() + QStringLiteral("/books.vsm"));
        database->migrate();
        database->exec(QStringLiteral("PRAGMA synchronous = OFF;"));
        return database;
    }();
    const QString file = fuzz::scratchFile(QStringLiteral("input.qif"), fuzz::input(data, size));
    try {
        QIFImporter::importFile(file, *db);
    } catch (const UserError&) {
    }
    return 0;
}
