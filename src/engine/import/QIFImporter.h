#pragma once

#include "core/AccountKind.h"
#include "core/UserError.h"

#include <QString>
#include <QStringView>

#include <optional>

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
    // noAccountList: transactions, but no account record to put them in (the export of one
    // register that most banks offer); its text says how many.
    enum class Kind { unreadable, notQIF, nothingFound, noAccountList };
    explicit ImportError(Kind kind);
    ImportError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Replaces all accounts, categories and transactions of `db` (open and migrated) with those of the
// file, in one transaction: either the whole file is imported or nothing changes. Throws UserError
// (ImportError, a database error, or a file that cannot be read). May run on a worker thread with
// a connection of its own: it touches nothing but the file and `db`.
Summary importFile(const QString& path, Database& db);

// The day string "yyyy-MM-dd" of a QIF date ("1/15/24", "1/15'04", "12/31/2024"), or nothing when
// the text is no date between 1900 and 2200.
std::optional<QString> parseDate(QStringView text);

// The kind of account for the type line of an account record ("Bank", "CCard", "Invst" ...); a
// bank account's kind follows its name.
AccountKind accountKind(QStringView qifType, QStringView name);

} // namespace QIFImporter
} // namespace vesmor
