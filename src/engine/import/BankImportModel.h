#pragma once

#include "import/BankReview.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// The review of one bank file between reading it and writing its transactions, as the window
// shows and edits it: for every statement the account that receives it and its review rows, and
// for a CSV file the column mapping, under which the file's rows are read again whenever it
// changes. Everything lives in memory; nothing is written until the import is committed.
class BankImportModel : public QObject {
    Q_OBJECT
public:
    // Takes over a review built by readBankReview or buildBankReview.
    BankImportModel(AppStore& store, BankReview review);
    // Builds the review on the store's connection. `csvRows` are the rows of a CSV file (header
    // included), nothing for an OFX file, whose statements are given. `preferred` is the account
    // the user was looking at: it receives the statement of a single-statement file that no
    // earlier import links to an account.
    BankImportModel(AppStore& store, QString fileName, QList<ImportedStatement> statements,
        std::optional<CsvRows> csvRows, std::optional<qint64> preferred);
    // What the review holds is freed beside the window.
    ~BankImportModel() override;

    const QUuid& id() const { return id_; }
    const QString& fileName() const { return review_.fileName; }
    bool isCSV() const { return review_.csv.has_value(); }
    // The first row of a CSV file, the header when it has one; empty for an OFX file.
    QStringList csvFirstRow() const { return review_.csv ? review_.csv->firstRow() : QStringList(); }
    const ImportSuggestions& suggestions() const { return review_.suggestions; }
    const QHash<QString, PayeeRule>& rules() const { return review_.rules; }

    const QList<ImportedStatement>& statements() const { return review_.statements; }
    // The statement shown in the review.
    int current() const { return current_; }
    void setCurrent(int index);
    // Per statement the receiving account, nothing while none is chosen, and how it was chosen.
    const QList<std::optional<qint64>>& destinations() const { return review_.destinations; }
    const QStringList& destinationNotes() const { return review_.destinationNotes; }
    // Per statement its rows, by day and then bank id.
    const QList<ImportRows>& rows() const { return review_.rows; }
    const CSVMapping& mapping() const { return review_.mapping; }
    // A different mapping reads the file again. A file of a bulk import's size takes seconds to
    // read and classify: that is done beside the window, as for a newly chosen account (see
    // setDestination), and the mapping, the lines and the rows change together at its end.
    void setMapping(const CSVMapping& mapping);
    // The mapping the review shows as chosen: the one the file is being read with beside the
    // window, else its mapping.
    const CSVMapping& shownMapping() const;
    // CSV data rows the mapping cannot read.
    int skippedRows() const { return review_.skippedRows; }
    // Lines of the statement that could not be read: CSV rows, or OFX lines left out.
    int unreadableLines(int statement) const;
    // The file ended early (a download cut off): lines after the ones read may be missing.
    bool isCut() const;

    // Reads the CSV rows again under the mapping and classifies the result; nothing for OFX.
    void applyMapping();
    // Classifies the statement again against its destination; the rows' edits are lost.
    void rebuild(int statement);
    // The user's choice of the receiving account, which clears the note and reclassifies. A
    // statement of a bulk import's size takes seconds to classify: it is classified beside the
    // window (the store's bankFileWork, which shows its progress and may be cancelled), and the
    // account and the rows change together once that is over. Until then the statement keeps its
    // account and rows, the import cannot be committed, and a newer choice supersedes this one;
    // a cancelled classification leaves the statement as it was.
    void setDestination(int statement, std::optional<qint64> accountID);
    // Whether a statement is being classified beside the window for a newly chosen account or
    // mapping.
    bool isClassifying() const { return classifying_.has_value(); }
    // The account a statement shows as chosen: the one its rows are being classified for, else
    // its destination.
    std::optional<qint64> shownDestination(int statement) const;

    struct HeaderTitle {
        int index = 0;
        QString title;
        bool operator==(const HeaderTitle&) const = default;
    };
    // The columns a CSV mapping can choose: one per field of the first row, titled by the
    // field when the first row is a header and not blank, else "Column " and its number.
    QList<HeaderTitle> headerTitles() const;

    // The rows of the shown statement.
    const ImportRows& currentRows() const;
    struct Counts {
        int fresh = 0; // new
        int matched = 0;
        int skipped = 0; // possible and duplicate
        bool operator==(const Counts&) const = default;
    };
    Counts counts(int statement) const;
    // The rows the import would write: selected, not duplicates, of statements with an account.
    int selectedCount() const;
    // Selects or deselects every row of the shown statement but its duplicates.
    void setAll(bool include);

    // Edits of one row of a statement; a duplicate's selection does not change.
    void setInclude(int statement, int row, bool include);
    void setPayee(int statement, int row, const QString& payee);
    void setCategory(int statement, int row, const QString& category);

Q_SIGNALS:
    // Any change of the review.
    void changed();
    // The rows of a statement were replaced (classified again, or the statement switched).
    void rowsReplaced(int statement);
    // One row of a statement was edited.
    void rowChanged(int statement, int row);

private:
    // The statement being classified beside the window, the account and the mapping chosen for
    // it (nothing: the file is not read again), and which of the classifications started it is.
    struct Classifying {
        int statement = 0;
        std::optional<qint64> accountID;
        std::optional<CSVMapping> mapping;
        quint64 round = 0;
    };

    // The rows of the statement when it has that row; nothing else.
    ImportRows* rowsWith(int statement, int row);
    // Whether choosing an account or columns for the statement classifies it beside the window:
    // for a statement, or a CSV file, of a bulk import's size. Work on another bank file, which
    // is not this review's to stop, leaves it to the window's thread.
    bool classifiesBeside(int statement) const;
    // Classifies the statement for the account beside the window, after reading the file again
    // under `mapping` when one is given.
    void classifyBeside(int statement, std::optional<qint64> accountID, std::optional<CSVMapping> mapping);
    // The end of the classification beside the window: the rows, and the CSV rows the mapping
    // could not read, or nothing when it failed or was stopped.
    void classified(quint64 round, std::optional<ImportRows> rows, int skippedRows, bool failed);
    // The rows of a statement classified beside the window, with the statement's lines when the
    // file was read again under another mapping.
    void takeClassified(const Classifying& chosen, ImportRows rows, int skippedRows);
    // The account of a classification beside the window, once it is over.
    void takeChosenDestination(const Classifying& chosen);
    // Stops the classification beside the window, whose end then comes to nothing: the rows it
    // would give are of a statement or a choice replaced meanwhile.
    void dropClassifying();
    // A classification whose work the store let go of without its end (a file that closes
    // stops it) is over: the statement keeps what it had.
    void forgetLostClassification();
    void takeDestination(int statement, std::optional<qint64> accountID);

    AppStore& store_;
    QUuid id_ = QUuid::createUuid();
    BankReview review_;
    int current_ = 0;
    std::optional<Classifying> classifying_;
    quint64 rounds_ = 0;
    // The work of the classification started last, which may still be stopping.
    QUuid classifyingWork_;
};

} // namespace vesmor
