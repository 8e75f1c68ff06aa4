#pragma once

#include "import/BankStatement.h"
#include "import/PayeeRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;
class Database;
class WorkProgress;
class Database;
class WorkProgress;

// What a bank line is to the books of its destination account.
class ImportStatus {
public:
    enum class Kind {
        match, // linked on import to a recorded transaction the user typed in
        possible, // a cleared recorded transaction may already be this line
        newEntry, // no counterpart: inserted as a new transaction
        duplicate, // the line's bank id is stored in the account already
    };

    static ImportStatus match(qint64 recordedID, const QString& description)
    {
        return ImportStatus(Kind::match, recordedID, description);
    }
    static ImportStatus possible(const QString& description)
    {
        return ImportStatus(Kind::possible, 0, description);
    }
    static ImportStatus newEntry() { return ImportStatus(Kind::newEntry); }
    static ImportStatus duplicate() { return ImportStatus(Kind::duplicate); }

    ImportStatus() = default;

    Kind kind() const { return kind_; }
    // The recorded transaction a match links to; 0 for the other kinds.
    qint64 recordedID() const { return recordedID_; }
    // “Payee” on yyyy-MM-dd, of the recorded transaction a match or possible names.
    const QString& description() const { return description_; }

    bool operator==(const ImportStatus&) const = default;

private:
    explicit ImportStatus(Kind kind, qint64 recordedID = 0, QString description = {})
        : kind_(kind)
        , recordedID_(recordedID)
        , description_(std::move(description))
    {
    }
    Kind kind_ = Kind::newEntry;
    qint64 recordedID_ = 0;
    QString description_;
};

// One line of the review: the bank line and what the import proposes for it.
struct ImportRow {
    QUuid id;
    ImportedTxn source;
    QString payee; // editable in the review
    QString category; // editable in the review
    ImportStatus status;
    bool include = true; // written by the import (duplicates never are)
    SuggestionHint hint;

    // "Matches “Payee” on 01/05/2024", "May already be entered: …", "New", "Already imported".
    QString statusText() const;
    // Whether the import writes the row: selected and not a duplicate.
    bool isWritten() const { return include && status.kind() != ImportStatus::Kind::duplicate; }
};

// The review rows of a statement for a destination account, ordered by day and then bank id:
// each line with its proposed payee and category, and whether it was imported before, matches
// a recorded transaction within 7 days (an agreeing check number first, then the nearest), may
// already be entered (a cleared one of that day and amount), or is new. Without a destination
// every line is new. Reads the account's transactions once on `db` (none without one); reports no
// error, treating what cannot be read as not recorded. `progress`, when given, follows the lines
// and stops the work when asked (WorkStopped).
QList<ImportRow> classifyImport(Database* db, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules, WorkProgress* progress = nullptr);
QList<ImportRow> classifyImport(AppStore& store, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules);

} // namespace vesmor
