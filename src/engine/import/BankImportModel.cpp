/*
 * Keeps one bank file's review in memory and its statements, destinations, mapping and rows in
 * step while the user edits them. Small files are classified at once on the store's connection,
 * while bulk ones go out through classifyBeside and come back through classified, which takes over
 * account, mapping and rows together. Until then classifying_ holds the pending choice and its
 * round number, and classifyingWork_ tells this review's work from another's in the store. The
 * lists in review_ share the statement index. A replaced or edited row is signalled before the
 * general changed.
 */
#include "import/BankImportModel.h"

#include "core/Blanks.h"
#include "core/FreeBeside.h"
#include "import/BankFileWork.h"
#include "import/ImportBounds.h"
#include "store/AppStore.h"

#include <QPointer>

#include <algorithm>

namespace vesmor {

BankImportModel::BankImportModel(AppStore& store, BankReview review)
    : store_(store)
    , review_(std::move(review))
{
    // Looked at once the change is through: a work that ends lets go of the store first and
    // hands its rows over right after.
    connect(&store_, &AppStore::bankFileWorkChanged, this, [this] {
        // Called directly, the check would find the work gone and the choice still pending, and
        // would drop it before classified could take the rows.
        QMetaObject::invokeMethod(this, &BankImportModel::forgetLostClassification, Qt::QueuedConnection);
    });
}

BankImportModel::BankImportModel(AppStore& store, QString fileName, QList<ImportedStatement> statements,
    std::optional<CsvRows> csvRows, std::optional<qint64> preferred)
    : BankImportModel(store,
        buildBankReview(store.db(), std::move(fileName), std::move(statements),
            csvRows ? std::optional<CsvFile>(CsvFile(std::move(*csvRows))) : std::nullopt,
            bankReviewContext(store, preferred)))
{
}

BankImportModel::~BankImportModel()
{
    // A million-line review takes about a second to free, just as its sheet closes.
    freeBeside(std::move(review_));
}

void BankImportModel::setCurrent(int index)
{
    if (index == current_)
        return;
    // The index is taken unchecked; currentRows and setAll test the range themselves, so one
    // outside it shows no rows.
    current_ = index;
    Q_EMIT rowsReplaced(current_);
    Q_EMIT changed();
}

void BankImportModel::setMapping(const CSVMapping& mapping)
{
    // Compared with the mapping shown, not the one in use: choosing the pending mapping again does
    // not restart its reading, while going back to the old one does count as a change.
    if (mapping == shownMapping() || !review_.csv)
        return;
    if (classifiesBeside(0)) {
        // The shown account goes along, so an account whose classification is still running is not
        // lost when the columns change too.
        classifyBeside(0, shownDestination(0), mapping);
        return;
    }
    review_.mapping = mapping;
    applyMapping();
}

const CSVMapping& BankImportModel::shownMapping() const
{
    // The reference points into classifying_ or review_ and must not be kept across a call that
    // replaces either.
    return classifying_ && classifying_->mapping ? *classifying_->mapping : review_.mapping;
}

int BankImportModel::unreadableLines(int statement) const
{
    // For a CSV file the count is of the whole file, whatever statement is asked for.
    if (isCSV())
        return review_.skippedRows;
    return statement >= 0 && statement < review_.statements.size() ? review_.statements[statement].unreadable
                                                                   : 0;
}

bool BankImportModel::isCut() const
{
    return std::any_of(review_.statements.cbegin(), review_.statements.cend(),
        [](const ImportedStatement& statement) { return statement.cut; });
}

void BankImportModel::applyMapping()
{
    if (!review_.csv)
        return;
    // Dropped before the rows are built, so that an outcome arriving later cannot overwrite them.
    dropClassifying();
    // The qualifier is needed: the member of the same name hides the free function.
    vesmor::applyMapping(review_, store_.db());
    Q_EMIT rowsReplaced(0);
    Q_EMIT changed();
}

void BankImportModel::rebuild(int statement)
{
    if (statement < 0 || statement >= review_.statements.size())
        return;
    dropClassifying();
    classifyStatement(review_, statement, store_.db());
    Q_EMIT rowsReplaced(statement);
    Q_EMIT changed();
}

void BankImportModel::setDestination(int statement, std::optional<qint64> accountID)
{
    if (statement < 0 || statement >= review_.destinations.size())
        return;
    if (classifiesBeside(statement)) {
        // A mapping still being read goes on with the new account.
        classifyBeside(statement, accountID, classifying_ ? classifying_->mapping : std::nullopt);
        return;
    }
    // The account goes in first, because rebuild classifies against the one held in review_.
    takeDestination(statement, accountID);
    rebuild(statement);
}

std::optional<qint64> BankImportModel::shownDestination(int statement) const
{
    // A pending choice of no account is returned as nothing too; it does not fall back to the
    // destination in use.
    if (classifying_ && classifying_->statement == statement)
        return classifying_->accountID;
    return review_.destinations.value(statement);
}

void BankImportModel::takeDestination(int statement, std::optional<qint64> accountID)
{
    review_.destinations[statement] = accountID;
    review_.destinationNotes[statement] = QString();
}

bool BankImportModel::classifiesBeside(int statement) const
{
    // setMapping passes 0 without looking whether there is such a statement, so the upper bound is
    // tested here. A negative index must be ruled out by the caller.
    if (!store_.db() || statement >= review_.statements.size())
        return false;
    // A CSV file is read again whole under a mapping, however few of its rows the one in use reads.
    const qsizetype lines = review_.csv ? review_.csv->rowCount() : review_.statements[statement].txns.size();
    if (!isBulkImport(lines))
        return false;
    const std::shared_ptr<BankFileWork>& work = store_.bankFileWork();
    // This review's own work may be superseded, even while it is still stopping.
    return !work || work->id() == classifyingWork_;
}

void BankImportModel::classifyBeside(
    int statement, std::optional<qint64> accountID, std::optional<CSVMapping> mapping)
{
    // Starting the new work lets the one it supersedes go, whose end then comes to nothing.
    const quint64 round = ++rounds_;
    const bool readsColumns = mapping && review_.csv;
    BankFileWork::Work work = readsColumns
        ? readingUnderMapping(*review_.csv, *mapping, accountID, review_.suggestions, review_.rules)
        : classifyingStatement(review_.statements[statement], accountID, review_.suggestions, review_.rules);
    // The mapping may be moved away only now, since the work above was built from it.
    classifying_ = Classifying {statement, accountID, std::move(mapping), round};
    // The review can be closed while the work runs; the pointer is then null and the outcome is
    // discarded.
    QPointer<BankImportModel> self(this);
    startBankFileWork(
        store_, BankFileWork::Step::reading, review_.fileName, std::move(work),
        [self, round](BankFileWork::Outcome outcome) {
            if (self)
                self->classified(round, std::move(outcome.rows), outcome.skippedRows, !outcome.error.isEmpty());
        },
        readsColumns ? BankFileWork::Again::columns : BankFileWork::Again::account);
    // This id is how later calls recognise the work in the store as this review's own.
    if (store_.bankFileWork())
        classifyingWork_ = store_.bankFileWork()->id();
    Q_EMIT changed();
}

void BankImportModel::classified(quint64 round, std::optional<ImportRows> rows, int skippedRows, bool failed)
{
    // If account A starts round 1 and account B round 2 before A is done, A's outcome arrives with
    // 1 against a pending 2 and is ignored.
    if (!classifying_ || classifying_->round != round)
        return;
    // Taken out first, so that dropClassifying, reached through applyMapping or rebuild below,
    // finds nothing to stop.
    const Classifying chosen = *std::exchange(classifying_, std::nullopt);
    if (rows) {
        takeClassified(chosen, std::move(*rows), skippedRows);
    } else if (failed) {
        // The work could not read the book (its own connection failed to open): the window's
        // connection classifies the statement as it would have anyway.
        takeChosenDestination(chosen);
        // Both ways send their own signals, as takeClassified does; only the cancelled branch has
        // to emit here.
        if (chosen.mapping) {
            review_.mapping = *chosen.mapping;
            applyMapping();
        } else {
            rebuild(chosen.statement);
        }
    } else {
        // Cancelled: the statement keeps the account, mapping and rows it had.
        Q_EMIT changed();
    }
}

void BankImportModel::takeClassified(const Classifying& chosen, ImportRows rows, int skippedRows)
{
    takeChosenDestination(chosen);
    // Pads with empty rows up to the index: with one entry and statement 2, two are appended,
    // making three.
    while (review_.rows.size() <= chosen.statement)
        review_.rows.append(ImportRows());
    // What is replaced may be a million lines, which take a while to free.
    ImportRows replaced = std::exchange(review_.rows[chosen.statement], std::move(rows));
    ImportedTxns replacedLines;
    if (chosen.mapping) {
        review_.mapping = *chosen.mapping;
        review_.skippedRows = skippedRows;
        // The lines are taken from the new rows, already in place, so that statement and rows
        // describe the same reading. With only a new account the lines stay as they are.
        replacedLines = std::exchange(
            review_.statements[chosen.statement].txns, review_.rows[chosen.statement].lines());
    }
    freeBeside(std::move(replaced), std::move(replacedLines));
    Q_EMIT rowsReplaced(chosen.statement);
    Q_EMIT changed();
}

void BankImportModel::takeChosenDestination(const Classifying& chosen)
{
    // Another mapping alone leaves the account, and the note on why it was chosen, as they were.
    if (!chosen.mapping || chosen.accountID != review_.destinations.value(chosen.statement))
        takeDestination(chosen.statement, chosen.accountID);
}

void BankImportModel::dropClassifying()
{
    if (!classifying_)
        return;
    // Cleared even when the work is already stopping: classified ignores an outcome that finds no
    // pending choice.
    classifying_.reset();
    const std::shared_ptr<BankFileWork>& work = store_.bankFileWork();
    if (work && work->id() == classifyingWork_ && !work->isStopping()) {
        work->stop();
        // The progress it shows steps back at once, as after Cancel.
        store_.announceChange();
    }
}

void BankImportModel::forgetLostClassification()
{
    const std::shared_ptr<BankFileWork>& work = store_.bankFileWork();
    // While the store still holds the work, its end is yet to come and the choice stays pending.
    if (!classifying_ || (work && work->id() == classifyingWork_))
        return;
    classifying_.reset();
    Q_EMIT changed();
}

QList<BankImportModel::HeaderTitle> BankImportModel::headerTitles() const
{
    QList<HeaderTitle> titles;
    if (!review_.csv)
        return titles;
    const QStringList& first = review_.csv->firstRow();
    for (int column = 0; column < first.size(); ++column) {
        // Under a header row of "Date", a blank and "Amount" the titles are "Date", "Column 2" and
        // "Amount"; without a header they are "Column 1" to "Column 3". The index kept beside each
        // title counts from 0.
        QString title = shownMapping().hasHeader ? Blanks::trimmed(first[column]) : QString();
        if (title.isEmpty())
            title = QStringLiteral("Column ") + QString::number(column + 1);
        titles.append({column, title});
    }
    return titles;
}

const ImportRows& BankImportModel::currentRows() const
{
    // Static because a reference is returned, which must outlive the call.
    static const ImportRows none;
    return current_ >= 0 && current_ < review_.rows.size() ? review_.rows[current_] : none;
}

BankImportModel::Counts BankImportModel::counts(int statement) const
{
    Counts counts;
    if (statement < 0 || statement >= review_.rows.size())
        return counts;
    const ImportRows& rows = review_.rows[statement];
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // Goes by status alone, not by selection: three new rows, one match and two possible ones
        // give 3, 1 and 2, whichever are ticked.
        switch (rows.status(row).kind()) {
        case ImportStatus::Kind::newEntry:
            ++counts.fresh;
            break;
        case ImportStatus::Kind::match:
            ++counts.matched;
            break;
        case ImportStatus::Kind::possible:
        case ImportStatus::Kind::duplicate:
            ++counts.skipped;
            break;
        }
    }
    return counts;
}

int BankImportModel::selectedCount() const
{
    int count = 0;
    for (int statement = 0; statement < review_.rows.size(); ++statement) {
        // Tests whether an account is chosen, not its number; an index beyond the list counts as
        // none.
        if (!review_.destinations.value(statement))
            continue;
        const ImportRows& rows = review_.rows[statement];
        for (qsizetype row = 0; row < rows.size(); ++row)
            count += rows.isWritten(row) ? 1 : 0;
    }
    return count;
}

void BankImportModel::setAll(bool include)
{
    if (current_ < 0 || current_ >= review_.rows.size())
        return;
    ImportRows& rows = review_.rows[current_];
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.status(row).kind() != ImportStatus::Kind::duplicate)
            rows.setInclude(row, include);
    }
    // One signal for the whole statement stands in for a rowChanged per row.
    Q_EMIT rowsReplaced(current_);
    Q_EMIT changed();
}

ImportRows* BankImportModel::rowsWith(int statement, int row)
{
    // The order matters: the row is compared with the statement's size only once the statement
    // index is known to be valid.
    if (statement < 0 || statement >= review_.rows.size() || row < 0 || row >= review_.rows[statement].size())
        return nullptr;
    return &review_.rows[statement];
}

void BankImportModel::setInclude(int statement, int row, bool include)
{
    ImportRows* rows = rowsWith(statement, row);
    // Setting the value a row already has emits nothing.
    if (!rows || rows->status(row).kind() == ImportStatus::Kind::duplicate || rows->include(row) == include)
        return;
    rows->setInclude(row, include);
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

void BankImportModel::setPayee(int statement, int row, const QString& payee)
{
    ImportRows* rows = rowsWith(statement, row);
    // Unlike the selection, the payee of a duplicate can be edited, and so can its category.
    if (!rows || rows->payee(row) == payee)
        return;
    rows->setPayee(row, payee);
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

void BankImportModel::setCategory(int statement, int row, const QString& category)
{
    ImportRows* rows = rowsWith(statement, row);
    if (!rows || rows->category(row) == category)
        return;
    rows->setCategory(row, category);
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

} // namespace vesmor
