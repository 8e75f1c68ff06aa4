#pragma once

#include "core/Models.h"
#include "import/BankStatement.h"
#include "import/CSVMapping.h"
#include "import/CsvFile.h"
#include "import/ImportClassification.h"
#include "import/ImportDestinations.h"
#include "import/ImportSuggestions.h"
#include "import/PayeeRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
class Database;
class WorkProgress;

// What the window's thread knows that a review is built with, taken before the building starts
// so that the building itself reads nothing of the store and may run on any thread.
struct BankReviewContext {
    // The account the user was looking at, while it exists.
    std::optional<qint64> preferred;
    // The store's published accounts.
    QList<Account> accounts;
    // The column mapping remembered for `preferred` in the open data file, with the header of
    // the file it was made for.
    std::optional<SavedCSVMapping> savedMapping;
};

// The context of a review from the store: `preferred` is dropped when it no longer exists (writing
// into a deleted account could only fail).
BankReviewContext bankReviewContext(AppStore& store, std::optional<qint64> preferred);

// The review of one bank file as built, before the window takes it over (BankImportModel): for
// every statement the account that receives it, why that one, and its review rows; for a CSV file
// the file and the mapping its statement is read with.
struct BankReview {
    QString fileName;
    ImportSuggestions suggestions;
    QHash<QString, PayeeRule> rules;
    std::optional<CsvFile> csv; // nothing for an OFX file
    QList<ImportedStatement> statements;
    QList<std::optional<qint64>> destinations; // nothing while no account is chosen
    QStringList destinationNotes;
    QList<ImportRows> rows; // per statement, by day and then bank id
    CSVMapping mapping;
    int skippedRows = 0; // CSV data rows the mapping cannot read
};

// Builds the review of statements already read, or of a CSV file (`csv`, with one statement given
// for its rows), against the book on `db`. A statement goes at first to the account an
// earlier import of its bank account went to, else to the viewed account (for a file of one
// statement), else to the one its account number points to; a card statement only to a card
// account. A CSV file is read with the mapping saved for the viewed account when the file has
// the header that mapping was made for, else with the mapping its rows suggest. `progress`, when given, is followed from where it stands to its end, and stops the
// building when asked (WorkStopped).
BankReview buildBankReview(Database* db, QString fileName, QList<ImportedStatement> statements,
    std::optional<CsvFile> csv, const BankReviewContext& context, WorkProgress* progress = nullptr);

// Reads the file at `path` as OFX/QFX (by its name or its first characters) or CSV and builds its
// review on `db`. Throws UserError with the text the user reads when the file cannot be read, has
// no transactions, or holds amounts the book could not sum; WorkStopped when asked to stop.
BankReview readBankReview(
    Database& db, const QString& path, const BankReviewContext& context, WorkProgress* progress = nullptr);

// Reads the CSV file of the review again under its mapping and classifies the statement its rows
// make; nothing for an OFX file.
void applyMapping(BankReview& review, Database* db, WorkProgress* progress = nullptr);

// Classifies one statement again against its destination on `db`; its rows' edits are lost.
void classifyStatement(BankReview& review, int statement, Database* db, WorkProgress* progress = nullptr);

} // namespace vesmor
