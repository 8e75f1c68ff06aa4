#include "import/QIFImporter.h"

#include "store/Database.h"

namespace vesmor::QIFImporter {

namespace {
QString description(ImportError::Kind kind)
{
    switch (kind) {
    case ImportError::Kind::unreadable:
        return QStringLiteral("The file could not be read as text.");
    case ImportError::Kind::notQIF:
        return QStringLiteral("This does not look like a QMTF or QIF file. (A Windows .qxf file cannot be read; "
                              "export a QMTF file from Quicken instead.)");
    case ImportError::Kind::nothingFound:
        return QStringLiteral("The file contains no accounts or transactions, so nothing was changed.");
    }
    return {};
}
}  // namespace

ImportError::ImportError(Kind kind) : UserError(description(kind)), kind_(kind) {}

Summary importFile(const QString&, Database&)
{
    // The reader is being written; until then every file reads as nothing to import.
    throw ImportError(ImportError::Kind::nothingFound);
}

}  // namespace vesmor::QIFImporter
