#pragma once

#include "import/BankReview.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace vesmor {

class AppStore;
class Database;
class WorkProgress;
struct WholeBookReading;

// What a bank import wrote: new transactions, and lines linked to ones the user had entered.
struct BankImportWritten {
    int inserted = 0;
    int matched = 0;
};

// Long work on a bank file beside the window: a worker thread reads, parses and classifies the
// file into a review, writes a reviewed import or takes the last one back, on a connection of its
// own to the book, while the window shows how far it has come and may stop it. The store
// publishes it while it runs (AppStore::bankFileWork).
class BankFileWork : public QObject {
    Q_OBJECT
public:
    enum class Step {
        // a bank file into its review, or a statement of the review classified again for
        // another account or read again under other columns (see Again); the connection only reads
        reading,
        writing, // a reviewed import; a stop rolls it back
        undoing, // the last import taken back; a stop rolls that back
    };
    // What a reading of a review already open does again, for the progress shown.
    enum class Again {
        nothing, // the reading of a bank file
        account, // a statement classified for another account
        columns, // a CSV file read under other columns
    };

    // What the work ended with: the review, what was written, or the text of why there is
    // neither; nothing when it was stopped before it committed anything.
    struct Outcome {
        std::optional<BankReview> review;
        // The rows of a statement of a review classified again, and, when a CSV file was read
        // again for them, its rows the mapping could not read.
        std::optional<ImportRows> rows;
        int skippedRows = 0;
        std::optional<BankImportWritten> written;
        bool committed = false; // a change is in the book, whatever else the work ended with
        QString error;
        // After a commit: what the store's reload reads of every transaction, read on the work's
        // connection right after it (nothing when that failed), and how many changes the store's
        // connection had made when the work began (see AppStore::takeOverWholeReading).
        std::shared_ptr<const WholeBookReading> bookAfter;
        qint64 storeChangesBefore = -1;
    };
    // Runs on the worker thread with its connection and the progress it reports and is stopped
    // through. Errors it throws become the outcome's error.
    using Work = std::function<Outcome(Database& book, WorkProgress& progress)>;

    // Starts `work` on the book at `databasePath`. `fileName` is the bank file's name, for the
    // progress shown. Once the work has ended, `ended` runs with the work's id on the thread of
    // `receiver`, which must outlive the work (its owner, the store); it runs even when the work
    // has been destroyed meanwhile.
    // `again` tells a reading of a review already open from the reading of a bank file, for the
    // progress shown.
    BankFileWork(Step step, const QString& fileName, const QString& databasePath, Work work,
        QObject* receiver, std::function<void(const QUuid& id)> ended, Again again = Again::nothing);
    // Stops the work and waits for its thread, so that nothing of it outlives this object.
    ~BankFileWork() override;

    BankFileWork(const BankFileWork&) = delete;
    BankFileWork& operator=(const BankFileWork&) = delete;

    const QUuid& id() const { return id_; }
    Step step() const { return step_; }
    const QString& fileName() const { return fileName_; }
    Again again() const { return again_; }
    // Thousandths of the work done.
    int permille() const;
    // Asks the work to stop: it ends soon after, with nothing to show and nothing to say.
    void stop();
    bool isStopping() const;
    // What the work ended with, once `ended` has run; taken once.
    Outcome takeOutcome();

Q_SIGNALS:
    // Checked a few times a second while the work runs.
    void progressChanged(int permille);

private:
    struct Shared;

    QUuid id_ = QUuid::createUuid();
    Step step_;
    QString fileName_;
    Again again_ = Again::nothing;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThread> worker_;
    QTimer poll_;
    int shown_ = 0;
};

// Starts `work` beside the window on the store's book and publishes it while it runs, the store
// importing meanwhile. `fileName` names the bank file in the progress shown. Once the work has
// ended and the store has let it go, `ended` runs on the window's thread with what it ended with;
// not when the store let it go before its end.
void startBankFileWork(AppStore& store, BankFileWork::Step step, const QString& fileName,
    BankFileWork::Work work, std::function<void(BankFileWork::Outcome)> ended,
    BankFileWork::Again again = BankFileWork::Again::nothing);

// After work beside the window committed a change of many rows: the store reads the book again
// on a connection sized for what the book has grown to, starting from what the work read of it
// when it can, else from nothing.
void readBookWrittenBeside(AppStore& store, const BankFileWork::Outcome& outcome);

// Reads the bank file at `path` into a review against the book, as the window's connection would.
BankFileWork::Work readingBankFile(const QString& path, BankReviewContext context);

// Classifies the statement of a review against the account (none: against no account), as
// classifyImport on the window's connection would; the outcome's rows are the statement's.
BankFileWork::Work classifyingStatement(ImportedStatement statement, std::optional<qint64> accountID,
    ImportSuggestions suggestions, QHash<QString, PayeeRule> rules);

// Reads the CSV file of a review again under `mapping` and classifies the statement its rows make
// against the account, as applyMapping on the window's connection would; the outcome's rows are
// the statement's, their lines its lines.
BankFileWork::Work readingUnderMapping(CsvFile csv, CSVMapping mapping, std::optional<qint64> accountID,
    ImportSuggestions suggestions, QHash<QString, PayeeRule> rules);

} // namespace vesmor
