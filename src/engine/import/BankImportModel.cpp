#include "import/BankImportModel.h"

#include "core/AccountKind.h"
#include "core/Blanks.h"
#include "import/ImportDestinations.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

struct Destination {
    std::optional<qint64> account;
    QString note;
};

// The card kinds are the ones with a credit limit.
bool isCard(AppStore& store, std::optional<qint64> account)
{
    const std::optional<Account> found = account ? store.account(*account) : std::nullopt;
    return found && AccountKinds::hasCreditLimit(found->kind);
}

// A card statement's lines in a checking register would look like deposits and cheques of
// the wrong account: without a better clue it goes to the first card account of the book.
std::optional<qint64> firstCard(AppStore& store)
{
    for (const Account& account : store.accounts()) {
        if (AccountKinds::hasCreditLimit(account.kind))
            return account.id;
    }
    return std::nullopt;
}

// The account a statement goes to at first: the one an earlier import of its bank account
// went to, else the one the user was looking at (for a file of one statement), else the one
// its account number points to. A card statement goes only to a card account.
Destination firstDestination(
    AppStore& store, const ImportedStatement& statement, std::optional<qint64> viewed, bool onlyStatement)
{
    if (const std::optional<qint64> linked = importLink(store, statement.key()))
        return {linked, QStringLiteral("Remembered from your last import of this account.")};
    const bool card = statement.isCreditCard;
    if (viewed && onlyStatement && (!card || isCard(store, viewed)))
        return {viewed, QStringLiteral("The account you were viewing. Check that it is right.")};
    if (const std::optional<qint64> guessed = guessAccount(store, statement.acctID);
        guessed && (!card || isCard(store, guessed)))
        return {
            guessed, QStringLiteral("Guessed from the account number in the file. Check that it is right.")};
    if (const std::optional<qint64> account = card ? firstCard(store) : std::nullopt)
        return {account, QStringLiteral("A credit card statement. Check that this is the right card.")};
    return {};
}

} // namespace

BankImportModel::BankImportModel(AppStore& store, QString fileName, QList<ImportedStatement> statements,
    std::optional<CsvRows> csvRows, std::optional<qint64> preferred)
    : store_(store)
    , fileName_(std::move(fileName))
    , suggestions_(importSuggestions(store))
    , rules_(payeeRules(store))
    , csvRows_(std::move(csvRows))
    , statements_(std::move(statements))
{
    // An account remembered from an earlier look may have been deleted since; writing into it
    // could only fail.
    if (preferred && !store_.account(*preferred))
        preferred.reset();
    for (const ImportedStatement& statement : statements_) {
        const Destination destination
            = firstDestination(store_, statement, preferred, statements_.size() == 1);
        destinations_.append(destination.account);
        destinationNotes_.append(destination.note);
    }
    if (csvRows_) {
        mapping_ = CSVMapping::guess(*csvRows_);
        if (preferred) {
            if (const std::optional<CSVMapping> saved = savedCSVMapping(*preferred))
                mapping_ = *saved;
        }
        applyMapping();
        return;
    }
    for (qsizetype i = 0; i < statements_.size(); ++i)
        rows_.append(QList<ImportRow>());
    for (int i = 0; i < statements_.size(); ++i)
        rebuild(i);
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
    if (mapping == mapping_)
        return;
    mapping_ = mapping;
    applyMapping();
}

int BankImportModel::unreadableLines(int statement) const
{
    if (isCSV())
        return skippedRows_;
    return statement >= 0 && statement < statements_.size() ? statements_[statement].unreadable : 0;
}

bool BankImportModel::isCut() const
{
    return std::any_of(statements_.cbegin(), statements_.cend(),
        [](const ImportedStatement& statement) { return statement.cut; });
}

void BankImportModel::applyMapping()
{
    if (!csvRows_)
        return;
    CSVMapping::Reading reading = mapping_.transactions(*csvRows_);
    skippedRows_ = reading.skipped;
    ImportedStatement statement = statements_.value(0);
    statement.txns = std::move(reading.txns);
    statements_ = {std::move(statement)};
    if (destinations_.isEmpty()) {
        destinations_.append(std::nullopt);
        destinationNotes_.append(QString());
    }
    if (rows_.isEmpty())
        rows_.append(QList<ImportRow>());
    rebuild(0);
}

void BankImportModel::rebuild(int statement)
{
    if (statement < 0 || statement >= statements_.size())
        return;
    while (rows_.size() <= statement)
        rows_.append(QList<ImportRow>());
    rows_[statement] = classifyImport(
        store_, statements_[statement], destinations_.value(statement), suggestions_, rules_);
    Q_EMIT rowsReplaced(statement);
    Q_EMIT changed();
}

void BankImportModel::setDestination(int statement, std::optional<qint64> accountID)
{
    if (statement < 0 || statement >= destinations_.size())
        return;
    destinations_[statement] = accountID;
    destinationNotes_[statement] = QString();
    rebuild(statement);
}

QList<BankImportModel::HeaderTitle> BankImportModel::headerTitles() const
{
    QList<HeaderTitle> titles;
    if (!csvRows_ || csvRows_->isEmpty())
        return titles;
    const QStringList first = csvRows_->row(0);
    for (int column = 0; column < first.size(); ++column) {
        QString title = mapping_.hasHeader ? Blanks::trimmed(first[column]) : QString();
        if (title.isEmpty())
            title = QStringLiteral("Column ") + QString::number(column + 1);
        titles.append({column, title});
    }
    return titles;
}

const QList<ImportRow>& BankImportModel::currentRows() const
{
    static const QList<ImportRow> none;
    return current_ >= 0 && current_ < rows_.size() ? rows_[current_] : none;
}

BankImportModel::Counts BankImportModel::counts(int statement) const
{
    Counts counts;
    if (statement < 0 || statement >= rows_.size())
        return counts;
    for (const ImportRow& row : rows_[statement]) {
        switch (row.status.kind()) {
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
    for (int statement = 0; statement < rows_.size(); ++statement) {
        if (!destinations_.value(statement))
            continue;
        count += int(std::count_if(rows_[statement].cbegin(), rows_[statement].cend(),
            [](const ImportRow& row) { return row.isWritten(); }));
    }
    return count;
}

void BankImportModel::setAll(bool include)
{
    if (current_ < 0 || current_ >= rows_.size())
        return;
    for (ImportRow& row : rows_[current_]) {
        if (row.status.kind() != ImportStatus::Kind::duplicate)
            row.include = include;
    }
    Q_EMIT rowsReplaced(current_);
    Q_EMIT changed();
}

ImportRow* BankImportModel::rowAt(int statement, int row)
{
    if (statement < 0 || statement >= rows_.size() || row < 0 || row >= rows_[statement].size())
        return nullptr;
    return &rows_[statement][row];
}

void BankImportModel::setInclude(int statement, int row, bool include)
{
    ImportRow* edited = rowAt(statement, row);
    if (!edited || edited->status.kind() == ImportStatus::Kind::duplicate || edited->include == include)
        return;
    edited->include = include;
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

void BankImportModel::setPayee(int statement, int row, const QString& payee)
{
    ImportRow* edited = rowAt(statement, row);
    if (!edited || edited->payee == payee)
        return;
    edited->payee = payee;
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

void BankImportModel::setCategory(int statement, int row, const QString& category)
{
    ImportRow* edited = rowAt(statement, row);
    if (!edited || edited->category == category)
        return;
    edited->category = category;
    Q_EMIT rowChanged(statement, row);
    Q_EMIT changed();
}

} // namespace vesmor
