#include "import/BankImportStart.h"

#include "core/AccountKind.h"
#include "database/Database.h"
#include "import/BankFileReader.h"
#include "import/BankImportModel.h"
#include "import/CSVMapping.h"
#include "import/CSVParser.h"
#include "import/ImportBounds.h"
#include "import/OFXParser.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace vesmor {

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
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
    statements.removeIf([](const ImportedStatement& statement) { return statement.txns.isEmpty(); });
    if (statements.isEmpty() && unreadable)
        throw UserError(
            QStringLiteral("None of the transactions in that file could be read: their dates or amounts "
                           "are not valid."));
    if (statements.isEmpty())
        throw UserError(QStringLiteral("That file has no transactions in it."));
    return statements;
}

std::optional<qint64> proposedAccount(AppStore& store, std::optional<qint64> preferred)
{
    if (!preferred)
        return std::nullopt;
    const std::optional<Account> account = store.account(*preferred);
    if (!account || AccountKinds::isValuation(account->kind))
        return std::nullopt;
    return preferred;
}

std::shared_ptr<BankImportModel> reviewOf(
    AppStore& store, const QString& path, std::optional<qint64> preferred)
{
    const QString name = QFileInfo(path).fileName();
    const QString extension = QFileInfo(path).suffix().toLower();
    BankFileReader file(path);
    if (extension == u"qfx" || extension == u"ofx" || looksLikeOfx(file.head()))
        return std::make_shared<BankImportModel>(
            store, name, ofxStatements(file, name), std::nullopt, preferred);
    if (extension != u"csv" && extension != u"txt")
        throw UserError(QStringLiteral(
            "%1 isn't a QFX, OFX or CSV file. For a QMTF or QIF file use Import QMTF or QIF File.")
                            .arg(quoted(name)));
    CsvRows rows = CSVParser::parse(file.text());
    rows.removeFirst(CSVMapping::preambleRows(rows));
    if (rows.size() < 2)
        throw UserError(QStringLiteral("That file has no transactions in it."));
    return std::make_shared<BankImportModel>(
        store, name, QList<ImportedStatement> {ImportedStatement()}, std::move(rows), preferred);
}

} // namespace

void beginBankImport(AppStore& store, std::optional<qint64> preferredAccount)
{
    if (!store.fileOpen() || store.isImporting())
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Import Bank File");
    panel.message = QStringLiteral("Choose a QFX, OFX or CSV file downloaded from your bank or card issuer.");
    panel.startFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const std::optional<QString> path = store.prompts().chooseFileToOpen(panel);
    if (!path || path->isEmpty())
        return;
    openBankFile(store, *path, preferredAccount);
}

void openBankFile(AppStore& store, const QString& path, std::optional<qint64> preferredAccount)
{
    if (!store.fileOpen() || store.isImporting())
        return;
    std::shared_ptr<BankImportModel> review;
    if (!store.attempt([&] {
            review = reviewOf(store, path, proposedAccount(store, preferredAccount));
            // A file that could never be imported is refused before the user reviews it.
            checkImportFits(*store.db(), magnitudeOf(review->statements()));
        }))
        return;
    store.setBankImport(std::move(review));
    store.updateDialogOwner();
}

} // namespace vesmor
