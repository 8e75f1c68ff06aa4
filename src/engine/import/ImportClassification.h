#pragma once

#include "core/PositionIterator.h"
#include "import/BankStatement.h"
#include "import/PayeeRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QSharedData>
#include <QSharedDataPointer>

#include <optional>
#include <vector>

namespace vesmor {

class AppStore;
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

// The rows of the review of one statement. A download may hold a million lines, so the rows are
// not kept as ImportRow values: each keeps the place of its line among the statement's lines
// (shared with the statement, not copied), of its proposal in a table of the proposals its
// rows share (one per distinct proposal), of its status in a table of statuses, and whether it
// is selected. A row read (at(), [], the iterators) is made from those; the accessors give one
// field of a row without making the rest. An edit gives the edited row a proposal of its own, so
// that the rows it shared its texts with stay as they were. Copies share the rows until one of
// them changes, as Qt's lists do.
class ImportRows : public PositionRange<ImportRows, ImportRow> {
public:
    ImportRows();
    // Rows of the lines of `lines`, none yet.
    explicit ImportRows(ImportedTxns lines);

    qsizetype size() const { return qsizetype(d_->rows.size()); }
    ImportRow at(qsizetype row) const;
    operator QList<ImportRow>() const { return toList(); }

    // The lines the rows are of, and the place of a row's line among them.
    const ImportedTxns& lines() const { return d_->lines; }
    qsizetype line(qsizetype row) const { return qsizetype(d_->rows[size_t(row)].line); }
    qint64 cents(qsizetype row) const { return d_->lines.cents(line(row)); }
    const QString& payee(qsizetype row) const { return proposal(row).payee; }
    const QString& category(qsizetype row) const { return proposal(row).category; }
    const SuggestionHint& hint(qsizetype row) const { return proposal(row).hint; }
    const ImportStatus& status(qsizetype row) const
    {
        return d_->statuses[d_->rows[size_t(row)].status & ~includedBit];
    }
    bool include(qsizetype row) const { return d_->rows[size_t(row)].status & includedBit; }
    bool isWritten(qsizetype row) const
    {
        return include(row) && status(row).kind() != ImportStatus::Kind::duplicate;
    }
    QString statusText(qsizetype row) const;

    // The review's edits of one row.
    void setInclude(qsizetype row, bool include);
    void setPayee(qsizetype row, const QString& payee);
    void setCategory(qsizetype row, const QString& category);

    // Building: a proposal for rows to share, and a row of a line with one of them, new and
    // selected until its status is set.
    qsizetype addProposal(const PayeeProposal& proposal);
    void reserve(qsizetype rows);
    void append(qsizetype line, qsizetype proposal);
    void setStatus(qsizetype row, const ImportStatus& status, bool include);

private:
    static constexpr quint32 includedBit = 0x80000000u;
    // 12 bytes a row.
    struct Row {
        quint32 line = 0;
        quint32 proposal = 0;
        quint32 status = 0; // the place in `statuses`, with includedBit
    };
    const PayeeProposal& proposal(qsizetype row) const { return d_->proposals[d_->rows[size_t(row)].proposal]; }
    // A proposal for the row alone, made from the one it has, to be edited.
    PayeeProposal& ownProposal(qsizetype row);

    struct Data : QSharedData {
        ImportedTxns lines;
        std::vector<Row> rows;
        QList<PayeeProposal> proposals;
        // 0 new, 1 duplicate, then one per match or possible.
        QList<ImportStatus> statuses {ImportStatus::newEntry(), ImportStatus::duplicate()};
    };
    QSharedDataPointer<Data> d_;
};

// The review rows of a statement for a destination account, ordered by day and then bank id
// (lines of the same day and bank id in file order):
// each line with its proposed payee and category, and whether it was imported before, matches
// a recorded transaction within 7 days (an agreeing check number first, then the nearest), may
// already be entered (a cleared one of that day and amount), or is new. Without a destination
// every line is new. Reads the account's transactions once on `db` (none without one); reports no
// error, treating what cannot be read as not recorded. `progress`, when given, follows the lines
// and stops the work when asked (WorkStopped).
ImportRows classifyImport(Database* db, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules, WorkProgress* progress = nullptr);
ImportRows classifyImport(AppStore& store, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules);

} // namespace vesmor
