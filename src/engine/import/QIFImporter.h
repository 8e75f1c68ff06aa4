#pragma once

#include "store/UserError.h"

#include <QString>

namespace vesmor {

class Database;

// Reads a QIF or QMTF export of another finance program and replaces the books with it.
namespace QIFImporter {

struct Summary {
    int accountsImported = 0;
    int categoriesImported = 0;
    int transactionsImported = 0;
    int splitLinesImported = 0;
    int recordsSkipped = 0;
    bool operator==(const Summary&) const = default;
};

class ImportError : public UserError {
public:
    enum class Kind { unreadable, notQIF, nothingFound };
    explicit ImportError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Replaces all accounts, categories and transactions of `db` (open and migrated) with those of the
// file, in one transaction: either the whole file is imported or nothing changes. Throws UserError
// (ImportError, a database error, or a file that cannot be read). May run on a worker thread with
// a connection of its own.
Summary importFile(const QString& path, Database& db);

}  // namespace QIFImporter
}  // namespace vesmor
