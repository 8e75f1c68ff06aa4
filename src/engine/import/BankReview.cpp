#include "import/BankReview.h"

#include "core/AccountKind.h"
#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "import/BankFileReader.h"
#include "import/ImportBounds.h"
#include "import/ImportDestinations.h"
#include "import/OFXParser.h"
#include "store/AppStore.h"

#include <QFileInfo>

#include <algorithm>

namespace vesmor {

namespace {

// The share of what is left of the progress that turning a CSV file's rows into transactions
// takes; classifying them takes the rest.
constexpr int csvMappingPercent = 15;
// The share that reading a CSV file's text into rows again takes when the mapping changes.
constexpr int csvReadingPercent = 10;

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

void beginPart(WorkProgress* progress, int until)
{
    if (progress)
        progress->beginPart(until);
}

// The part that takes the given share of what is left of the progress.
void beginShare(WorkProgress* progress, qint64 share, qint64 of)
{
    if (!progress)
        return;
    const int from = progress->permille();
    progress->beginPart(of > 0 ? from + int((1000 - from) * std::clamp<qint64>(share, 0, of) / of) : 1000);
}

struct Destination {
    std::optional<qint64> account;
    QString note;
};

std::optional<Account> accountOf(const QList<Account>& accounts, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    const auto found = std::find_if(
        accounts.cbegin(), accounts.cend(), [id](const Account& account) { return account.id == *id; });
    return found == accounts.cend() ? std::nullopt : std::optional<Account>(*found);
}

// The card kinds are the ones with a credit limit.
bool isCard(const QList<Account>& accounts, std::optional<qint64> account)
{
    const std::optional<Account> found = accountOf(accounts, account);
    return found && AccountKinds::hasCreditLimit(found->kind);
}

// A card statement's lines in a checking register would look like deposits and cheques of
// the wrong account: without a better clue it goes to the first card account of the book.
std::optional<qint64> firstCard(const QList<Account>& accounts)
{
    for (const Account& account : accounts) {
        if (AccountKinds::hasCreditLimit(account.kind))
            return account.id;
    }
    return std::nullopt;
}

// The account a statement goes to at first: the one an earlier import of its bank account
// went to, else the one the user was looking at (for a file of one statement), else the one
// its account number points to. A card statement goes only to a card account.
Destination firstDestination(Database* db, const QList<Account>& accounts, const ImportedStatement& statement,
    std::optional<qint64> viewed, bool onlyStatement)
{
    if (const std::optional<qint64> linked = importLink(db, accounts, statement.key()))
        return {linked, QStringLiteral("Remembered from your last import of this account.")};
    const bool card = statement.isCreditCard;
    if (viewed && onlyStatement && (!card || isCard(accounts, viewed)))
        return {viewed, QStringLiteral("The account you were viewing. Check that it is right.")};
    if (const std::optional<qint64> guessed = guessAccount(db, statement.acctID);
        guessed && (!card || isCard(accounts, guessed)))
        return {
            guessed, QStringLiteral("Guessed from the account number in the file. Check that it is right.")};
    if (const std::optional<qint64> account = card ? firstCard(accounts) : std::nullopt)
        return {account, QStringLiteral("A credit card statement. Check that this is the right card.")};
    return {};
}

// The first characters of the text, enough to tell an OFX file by its header.
bool looksLikeOfx(const QByteArray& text)
{
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < 4000; ++end) {
        // A character begins at every byte that does not continue one.
        if ((static_cast<uchar>(text[end]) & 0xC0) != 0x80)
            ++characters;
    }
    while (end < text.size() && (static_cast<uchar>(text[end]) & 0xC0) == 0x80)
        ++end;
    const QByteArray head = text.first(end).toUpper();
    return head.contains("OFXHEADER") || head.contains("<OFX>");
}

// Text has no control characters but tabs, line ends and now and then a NUL (some exports pad
// fields with them); the bytes of a picture, an archive or a spreadsheet read as text have one
// in every ten or so.
bool looksLikeText(const QByteArray& utf8)
{
    qsizetype controls = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<uchar>(c);
        if (byte != 0 && byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            ++controls;
    }
    return controls * 100 <= utf8.size();
}

QList<ImportedStatement> ofxStatements(BankFileReader& file, const QString& name)
{
    QList<ImportedStatement> statements;
    try {
        statements = OFXParser::read(file);
    } catch (const OFXParser::ParseError& error) {
        throw UserError(QStringLiteral("Could not read %1. %2").arg(quoted(name), error.message()));
    }
    const bool unreadable = std::any_of(statements.cbegin(), statements.cend(),
        [](const ImportedStatement& statement) { return statement.unreadable > 0; });
    // A statement cut before its first whole line goes, but the user must still hear that the
    // file was cut: lines of it are missing.
    const bool cut = std::any_of(
        statements.cbegin(), statements.cend(), [](const ImportedStatement& statement) { return statement.cut; });
    statements.removeIf([](const ImportedStatement& statement) { return statement.txns.isEmpty(); });
    if (cut && !statements.isEmpty())
        statements.last().cut = true;
    if (statements.isEmpty() && unreadable)
        throw UserError(
            QStringLiteral("None of the transactions in that file could be read: their dates or amounts "
                           "are not valid."));
    if (statements.isEmpty() && cut)
        throw UserError(QStringLiteral(
            "That file ends before its first transaction; it was cut off while it was saved or downloaded. "
            "Download it again."));
    const QByteArrayView investment("<INVSTMTRS>");
    if (statements.isEmpty() && file.mayHold(investment) && file.head().toUpper().contains(investment))
        throw UserError(QStringLiteral("That file holds an investment statement. Vesmor reads the transactions "
                                       "of bank and credit card statements; investment statements are not read."));
    if (statements.isEmpty())
        throw UserError(QStringLiteral("That file has no transactions in it."));
    return statements;
}

// Reads the statement of a CSV file's rows under the review's mapping and classifies it. The rows
// are let go of before the classification, which needs only the statement.
void readUnderMapping(BankReview& review, CsvRows rows, Database* db, WorkProgress* progress)
{
    beginShare(progress, csvMappingPercent, 100);
    CSVMapping::Reading reading = review.mapping.transactions(rows, progress);
    rows = CsvRows();
    beginPart(progress, 1000);
    review.skippedRows = reading.skipped;
    ImportedStatement statement = review.statements.value(0);
    statement.txns = std::move(reading.txns);
    review.statements = {std::move(statement)};
    if (review.destinations.isEmpty()) {
        review.destinations.append(std::nullopt);
        review.destinationNotes.append(QString());
    }
    // The rows of the lines read before are of no use any more: they go before the new ones are made.
    if (review.rows.isEmpty())
        review.rows.append(ImportRows());
    else
        review.rows[0] = ImportRows();
    classifyStatement(review, 0, db, progress);
}

} // namespace

BankReviewContext bankReviewContext(AppStore& store, std::optional<qint64> preferred)
{
    BankReviewContext context;
    context.accounts = store.accounts();
    if (preferred && store.account(*preferred)) {
        context.preferred = preferred;
        context.savedMapping = savedCSVMapping(store.dataPath(), *preferred);
    }
    return context;
}

BankReview buildBankReview(Database* db, QString fileName, QList<ImportedStatement> statements,
    std::optional<CsvFile> csv, const BankReviewContext& context, WorkProgress* progress)
{
    BankReview review;
    review.fileName = std::move(fileName);
    review.suggestions = importSuggestions(db);
    review.rules = payeeRules(db);
    review.csv = std::move(csv);
    review.statements = std::move(statements);
    for (const ImportedStatement& statement : review.statements) {
        const Destination destination = firstDestination(
            db, context.accounts, statement, context.preferred, review.statements.size() == 1);
        review.destinations.append(destination.account);
        review.destinationNotes.append(destination.note);
    }
    if (review.csv) {
        CsvRows rows = review.csv->takeRows();
        const bool remembered = context.savedMapping && context.savedMapping->fits(review.csv->firstRow());
        review.mapping = remembered ? context.savedMapping->mapping : CSVMapping::guess(rows);
        readUnderMapping(review, std::move(rows), db, progress);
        return review;
    }
    qint64 left = 0;
    for (const ImportedStatement& statement : review.statements)
        left += statement.txns.size();
    for (qsizetype i = 0; i < review.statements.size(); ++i)
        review.rows.append(ImportRows());
    for (int i = 0; i < review.statements.size(); ++i) {
        const qint64 lines = review.statements[i].txns.size();
        beginShare(progress, lines, left);
        classifyStatement(review, i, db, progress);
        left -= lines;
    }
    return review;
}

BankReview readBankReview(
    Database& db, const QString& path, const BankReviewContext& context, WorkProgress* progress)
{
    // The parts of the progress follow the time each step takes with a large file: reading and
    // cutting up the text are quick beside classifying its lines.
    const QString name = QFileInfo(path).fileName();
    const QString extension = QFileInfo(path).suffix().toLower();
    beginPart(progress, 10);
    BankFileReader file(path, progress);
    BankReview review;
    if (extension == u"qfx" || extension == u"ofx" || looksLikeOfx(file.head())) {
        beginPart(progress, 50);
        QList<ImportedStatement> statements = ofxStatements(file, name);
        review = buildBankReview(&db, name, std::move(statements), std::nullopt, context, progress);
    } else {
        if (extension != u"csv" && extension != u"txt")
            throw UserError(QStringLiteral(
                "%1 isn't a QFX, OFX or CSV file. For a QMTF or QIF file use Import QMTF or QIF File.")
                                .arg(quoted(name)));
        beginPart(progress, 20);
        const QByteArray text = file.text();
        if (!looksLikeText(text))
            throw UserError(QStringLiteral("%1 isn't a CSV file: it does not hold text. Choose the CSV file your "
                                           "bank exported.")
                                .arg(quoted(name)));
        beginPart(progress, 80);
        CsvRows rows = CSVParser::parse(text, progress);
        const qsizetype preamble = CSVMapping::preambleRows(rows);
        rows.removeFirst(preamble);
        if (rows.size() < 2)
            throw UserError(QStringLiteral("That file has no transactions in it."));
        review = buildBankReview(&db, name, QList<ImportedStatement> {ImportedStatement()},
            CsvFile(text, preamble, std::move(rows)), context, progress);
    }
    // A file that could never be imported is refused before the user reviews it.
    checkImportFits(db, magnitudeOf(review.statements));
    return review;
}

void applyMapping(BankReview& review, Database* db, WorkProgress* progress)
{
    if (!review.csv)
        return;
    beginShare(progress, csvReadingPercent, 100);
    readUnderMapping(review, review.csv->takeRows(progress), db, progress);
}

void classifyStatement(BankReview& review, int statement, Database* db, WorkProgress* progress)
{
    if (statement < 0 || statement >= review.statements.size())
        return;
    while (review.rows.size() <= statement)
        review.rows.append(ImportRows());
    review.rows[statement] = classifyImport(db, review.statements[statement],
        review.destinations.value(statement), review.suggestions, review.rules, progress);
}

} // namespace vesmor
