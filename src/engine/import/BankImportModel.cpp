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
        QMetaObject::invokeMethod(this, &BankImportModel::forgetLostClassification, Qt::QueuedConnection);
    });
}

BankImportModel::BankImportModel(AppStore& store, QString fileName, QList<ImportedStatement> statements,
    std::optional<CsvRows> csvRows, std::optional<qint64> preferred)
    : BankImportModel(store,
        buildBankReview(store.db(), std::move(fileName), std::move(statements), std::move(csvRows),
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
    current_ = index;
    Q_EMIT rowsReplaced(current_);
    Q_EMIT changed();
}

void BankImportModel::setMapping(const CSVMapping& mapping)
{
    if (mapping == review_.mapping)
        return;
    review_.mapping = mapping;
    applyMapping();
}

int BankImportModel::unreadableLines(int statement) const
{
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
    if (!review_.csvRows)
        return;
    dropClassifying();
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
        classifyBeside(statement, accountID);
        return;
    }
    takeDestination(statement, accountID);
    rebuild(statement);
}

std::optional<qint64> BankImportModel::shownDestination(int statement) const
{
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
    if (!store_.db() || statement >= review_.statements.size()
        || !isBulkImport(review_.statements[statement].txns.size()))
        return false;
    const std::shared_ptr<BankFileWork>& work = store_.bankFileWork();
    return !work || work->id() == classifyingWork_;
}

void BankImportModel::classifyBeside(int statement, std::optional<qint64> accountID)
{
    // Starting the new work lets the one it supersedes go, whose end then comes to nothing.
    const quint64 round = ++rounds_;
    classifying_ = Classifying {statement, accountID, round};
    QPointer<BankImportModel> self(this);
    startBankFileWork(
        store_, BankFileWork::Step::reading, review_.fileName,
        classifyingStatement(review_.statements[statement], accountID, review_.suggestions, review_.rules),
        [self, round](BankFileWork::Outcome outcome) {
            if (self)
                self->classified(round, std::move(outcome.rows), !outcome.error.isEmpty());
        },
        true);
    if (store_.bankFileWork())
        classifyingWork_ = store_.bankFileWork()->id();
    Q_EMIT changed();
}

void BankImportModel::classified(quint64 round, std::optional<ImportRows> rows, bool failed)
{
    if (!classifying_ || classifying_->round != round)
        return;
    const Classifying chosen = *std::exchange(classifying_, std::nullopt);
    if (rows) {
        takeDestination(chosen.statement, chosen.accountID);
        while (review_.rows.size() <= chosen.statement)
            review_.rows.append(ImportRows());
        review_.rows[chosen.statement] = std::move(*rows);
        Q_EMIT rowsReplaced(chosen.statement);
        Q_EMIT changed();
    } else if (failed) {
        // The work could not read the book (its own connection failed to open): the window's
        // connection classifies the statement as it would have anyway.
        takeDestination(chosen.statement, chosen.accountID);
        rebuild(chosen.statement);
    } else {
        // Cancelled: the statement keeps the account and rows it had.
        Q_EMIT changed();
    }
}

void BankImportModel::dropClassifying()
{
    if (!classifying_)
        return;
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
    if (!classifying_ || (work && work->id() == classifyingWork_))
        return;
    classifying_.reset();
    Q_EMIT changed();
}

QList<BankImportModel::HeaderTitle> BankImportModel::headerTitles() const
{
    QList<HeaderTitle> titles;
    if (!review_.csvRows || review_.csvRows->isEmpty())
        return titles;
    const QStringList first = review_.csvRows->row(0);
    for (int column = 0; column < first.size(); ++column) {
        QString title = review_.mapping.hasHeader ? Blanks::trimmed(first[column]) : QString();
        if (title.isEmpty())
            title = QStringLiteral("Column ") + QString::number(column + 1);
        titles.append({column, title});
    }
    return titles;
}

const ImportRows& BankImportModel::currentRows() const
{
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
    Q_EMIT rowsReplaced(current_);
    Q_EMIT changed();
}

ImportRows* BankImportModel::rowsWith(int statement, int row)
{
    if (statement < 0 || statement >= review_.rows.size() || row < 0 || row >= review_.rows[statement].size())
        return nullptr;
    return &review_.rows[statement];
}

void BankImportModel::setInclude(int statement, int row, bool include)
{
    ImportRows* rows = rowsWith(statement, row);
    if (!rows || rows->status(row).kind() == ImportStatus::Kind::duplicate || rows->include(row) == include)
        return;
    rows->setInclude(row, include);
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

void BankImportModel::setPayee(int statement, int row, const QString& payee)
{
    ImportRows* rows = rowsWith(statement, row);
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
