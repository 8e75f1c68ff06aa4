#pragma once

#include "import/QIFImporter.h"

#include <QString>

#include <functional>

namespace vesmor {

class AppStore;
class Database;

// Reads a file into a database that is open and migrated; runs on a worker thread.
using Importer = std::function<QIFImporter::Summary(const QString& path, Database& db)>;

// Replaces all data of the open file with a QIF or QMTF file: a safety copy first, then the
// importer on a worker thread with a connection of its own, then, back on the main thread, the
// summary and a reload, or the error with the data unchanged. Returns at once; `isImporting`
// stays raised until the outcome is reported. Does nothing while an import runs or no file is
// open.
void importFile(AppStore& store, const QString& path, Importer importer = QIFImporter::importFile);

// "Imported … transactions in … accounts, …" as the status line reports it.
QString importSummaryText(const QIFImporter::Summary& summary);

} // namespace vesmor
