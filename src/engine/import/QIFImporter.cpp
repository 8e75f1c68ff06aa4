#include "import/QIFImporter.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "import/QIFReader.h"
#include "store/CategoryParents.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <utility>
#include <sqlite3.h>
#include <vector>

namespace vesmor::QIFImporter {

namespace {

QString description(ImportError::Kind kind)
{
    switch (kind) {
    case ImportError::Kind::unreadable:
        return QStringLiteral("The file could not be read as text.");
    case ImportError::Kind::notQIF:
        return QStringLiteral(
            "This does not look like a QMTF or QIF file. (A Windows .qxf file cannot be read; "
            "export a QMTF file from Quicken instead.)");
    case ImportError::Kind::nothingFound:
        return QStringLiteral("The file contains no accounts or transactions, so nothing was changed.");
    case ImportError::Kind::noAccountList:
        break;
    }
    return {};
}

// A bank's export of one register names no account: its transactions would belong nowhere.
QString withoutAccountList(qint64 transactions)
{
    return QStringLiteral(
        "The file holds %1 transaction%2 but no account list (an “!Account” record naming the account "
        "before its transactions), so nothing was changed. Export the file again with its account list, "
        "or from a program that writes one.")
        .arg(transactions)
        .arg(transactions == 1 ? QString() : QStringLiteral("s"));
}

// Everything the books hold is replaced. Bank-import pairings, bank-import records and property
// links name accounts by id; every account is deleted here and the new ones may be given the same
// ids, so those references would silently point at unrelated accounts. They go too.
const char* const emptyBooks
    = "DELETE FROM splits; DELETE FROM transactions; DELETE FROM categories;\n"
      "DELETE FROM valuations; DELETE FROM import_check; DELETE FROM reconciliations; "
      "DELETE FROM scheduled;\n"
      "DELETE FROM accounts;\n"
      "DELETE FROM import_links; DELETE FROM import_batches;\n"
      "UPDATE properties SET account_id = NULL WHERE account_id IS NOT NULL;";

// Only a plain file is read: a directory has no text, and a device or a pipe may never end.
void openForReading(QFile& file)
{
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile())
        throw UserError(QStringLiteral("“%1” is not a file that can be imported.").arg(info.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("The file “%1” could not be opened: %2.")
                            .arg(info.fileName(), file.errorString()));
}

// The indices of the two tables an import fills row by row. Growing an index one row at a time
// costs a search and an insert per row; building it once over the finished table sorts the rows
// instead, several times faster for a file of many transactions. The same statements that made
// them make them again, inside the import's transaction, so the schema ends as it began and a
// rollback restores them with everything else.
class BulkIndices {
public:
    explicit BulkIndices(Database& db)
        : db_(db)
    {
        // sql is NULL for the indices SQLite keeps for UNIQUE constraints, which cannot be dropped.
        definitions_
            = db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'\n"
                                      "AND tbl_name IN ('transactions', 'splits') AND sql IS NOT NULL\n"
                                      "ORDER BY rowid"),
                {}, [](const Database::Row& row) { return std::pair(row.text(0), row.text(1)); });
        for (const auto& [name, sql] : definitions_)
            db.exec(QStringLiteral("DROP INDEX \"%1\";")
                        .arg(QString(name).replace(u'"', QStringLiteral("\"\""))));
    }

    void rebuild()
    {
        for (const auto& [name, sql] : definitions_)
            db_.exec(sql);
    }

private:
    Database& db_;
    QList<std::pair<QString, QString>> definitions_;
};

// One run of an import inside the caller's transaction: the statements it reuses for every row,
// the accounts met so far and the counts.
class ImportRun {
public:
    explicit ImportRun(Database& db);

    void read(RecordReader& reader, TextEncoding encoding);
    bool foundNothing() const { return accounts_.empty() && summary_.transactionsImported == 0; }
    // Transaction records passed over because no account record came before them.
    qint64 transactionsWithoutAccount() const { return withoutAccount_; }
    // One import_check row per account (and a valuation for accounts valued rather than summed).
    void writeBalanceCheck();
    // The categories the rows use that the file's category list did not bring, with their
    // parents: a file without a list would otherwise leave its rows filed under names the
    // books do not know, and an income category counted as spending.
    void writeUsedCategories();
    Summary summary() const;

private:
    struct ImportedAccount {
        QString name;
        qint64 id = 0;
        // Of the first record naming the account, as stored.
        AccountKind kind = AccountKind::cash;
        // The latest balance the file states for it.
        qint64 balance = 0;
        qint64 throughToday = 0;
        qint64 afterToday = 0;
    };

    void handleAccount(QByteArrayView record);
    void handleCategory(QByteArrayView record);
    void handleTransaction(QByteArrayView record);
    QString text(QByteArrayView bytes) const { return decode(bytes, encoding_); }
    // Keeps the category in the order first met, income when first met on money coming in, as
    // the editor makes a category it meets first.
    void noteCategory(const QString& category, qint64 cents)
    {
        if (category.isEmpty() || noted_.contains(category))
            return;
        noted_.insert(category);
        used_.append({category, cents > 0});
    }
    // The transfer account of a line. Other programs write an opening balance, and investment
    // lines such as BuyX, as a transfer to the account itself: that is no transfer, and stored
    // as one it would make a mirror row in the same account the first time the row is saved.
    QString transferTo(QByteArrayView target, const ImportedAccount& account) const
    {
        QString transfer = text(target);
        if (transfer == account.name)
            transfer.clear();
        return transfer;
    }

    Database& db_;
    const QString today_;
    TextEncoding encoding_ = TextEncoding::utf8;
    Database::Statement insertAccount_;
    Database::Statement insertCategory_;
    Database::Statement insertTransaction_;
    Database::Statement insertSplit_;
    std::vector<ImportedAccount> accounts_;
    QHash<QString, size_t> accountByName_;
    std::optional<size_t> current_;
    qint64 withoutAccount_ = 0;
    QSet<QString> noted_;
    QList<std::pair<QString, bool>> used_;
    Summary summary_;
};

ImportRun::ImportRun(Database& db)
    : db_(db)
    , today_(DateUtil::todayISO())
    , insertAccount_(db.prepare(QStringLiteral(
          "INSERT INTO accounts(name, kind, description, credit_limit_cents) VALUES (?,?,?,?)")))
    , insertCategory_(db.prepare(QStringLiteral(
          "INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) VALUES (?,?,?,?)")))
    , insertTransaction_(db.prepare(
          QStringLiteral("INSERT INTO transactions(account_id, date, check_no, payee, memo, amount_cents,\n"
                         "                         cleared, category, tag, transfer_account, split_count)\n"
                         "VALUES (?,?,?,?,?,?,?,?,?,?,?)")))
    , insertSplit_(
          db.prepare(QStringLiteral("INSERT INTO splits(txn_id, category, tag, transfer_account, memo, "
                                    "amount_cents)\nVALUES (?,?,?,?,?,?)")))
{
}

void ImportRun::read(RecordReader& reader, TextEncoding encoding)
{
    encoding_ = encoding;
    Record record;
    while (reader.next(record)) {
        switch (record.kind) {
        case RecordKind::account:
            handleAccount(record.text);
            break;
        case RecordKind::category:
            handleCategory(record.text);
            break;
        case RecordKind::transaction:
            // Transactions before the first account record belong nowhere.
            if (current_)
                handleTransaction(record.text);
            else
                ++withoutAccount_;
            break;
        case RecordKind::none:
            break;
        }
    }
}

void ImportRun::handleAccount(QByteArrayView record)
{
    const std::optional<AccountRecord> read = readAccount(record, encoding_);
    if (!read)
        return;
    const QString& name = read->name;
    if (const auto found = accountByName_.constFind(name); found != accountByName_.cend()) {
        // A file lists an account again before its transactions, often without the balance; the
        // first record decides the stored account and only a stated balance replaces the earlier one.
        current_ = *found;
        if (read->balance)
            accounts_[*found].balance = *read->balance;
        return;
    }
    insertAccount_.bind({name, AccountKinds::rawValue(read->kind), read->description, read->creditLimit});
    insertAccount_.step();
    accounts_.push_back({name, db_.lastInsertRowId(), read->kind, read->balance.value_or(0)});
    current_ = accounts_.size() - 1;
    accountByName_.insert(name, *current_);
}

void ImportRun::handleCategory(QByteArrayView record)
{
    const std::optional<CategoryRecord> read = readCategory(record, encoding_);
    if (!read)
        return;
    insertCategory_.bind({read->name, read->description, read->isIncome ? 1 : 0, read->isTax ? 1 : 0});
    insertCategory_.step();
    ++summary_.categoriesImported;
}

void ImportRun::handleTransaction(QByteArrayView record)
{
    const TransactionRecord t = readTransaction(record, encoding_);
    if (!t.complete()) {
        ++summary_.recordsSkipped;
        return;
    }
    ImportedAccount& account = accounts_[*current_];
    const qint64 amount = *t.amount;
    qint64& total = *t.date <= today_ ? account.throughToday : account.afterToday;
    if (qAddOverflow(total, amount, &total))
        throw UserError(
            QStringLiteral("The amounts of the account “%1” add up to more than can be stored, so "
                           "nothing was changed.")
                .arg(account.name));

    const QString category = text(t.target.category);
    noteCategory(category, amount);
    insertTransaction_.bind({account.id, *t.date, text(t.checkNumber), text(t.payee), text(t.memo), amount,
        clearedMark(t.cleared), category, text(t.target.tag), transferTo(t.target.transfer, account),
        qint64(t.splitCount)});
    insertTransaction_.step();
    const qint64 transactionID = db_.lastInsertRowId();
    SplitCursor splits(record, encoding_);
    SplitRecord split;
    while (splits.next(split)) {
        const QString lineCategory = text(split.target.category);
        noteCategory(lineCategory, split.amount);
        insertSplit_.bind({transactionID, lineCategory, text(split.target.tag),
            transferTo(split.target.transfer, account), text(split.memo), split.amount});
        insertSplit_.step();
    }
    ++summary_.transactionsImported;
    summary_.splitLinesImported += int(t.splitCount);
}

void ImportRun::writeBalanceCheck()
{
    Database::Statement valuation
        = db_.prepare(QStringLiteral("INSERT INTO valuations(account_id, date, value_cents) VALUES (?,?,?)"));
    Database::Statement check
        = db_.prepare(QStringLiteral("INSERT INTO import_check(account_id, quicken_cents, imported_cents, "
                                     "future_cents) VALUES (?,?,?,?)"));
    for (const ImportedAccount& account : accounts_) {
        if (AccountKinds::isValuation(account.kind)) {
            // Such an account's balance is its latest valuation: the stated balance becomes one.
            valuation.bind({account.id, today_, account.balance});
            valuation.step();
            check.bind({account.id, account.balance, account.balance, 0});
        } else {
            check.bind({account.id, account.balance, account.throughToday, account.afterToday});
        }
        check.step();
    }
}

void ImportRun::writeUsedCategories()
{
    for (const auto& [path, income] : std::as_const(used_)) {
        for (const QString& level : categoryAncestry(path)) {
            insertCategory_.bind({level, QString(), income ? 1 : 0, 0});
            insertCategory_.step();
            if (sqlite3_changes(db_.handle()) > 0)
                ++summary_.categoriesImported;
        }
    }
}

Summary ImportRun::summary() const
{
    Summary result = summary_;
    result.accountsImported = int(accounts_.size());
    return result;
}

} // namespace

ImportError::ImportError(Kind kind)
    : UserError(description(kind))
    , kind_(kind)
{
}

ImportError::ImportError(Kind kind, const QString& message)
    : UserError(message)
    , kind_(kind)
{
}

Summary importFile(const QString& path, Database& db)
{
    QFile file(path);
    openForReading(file);
    const TextFacts facts = inspectText(file);
    if (!facts.beginsWithHeader)
        throw ImportError(ImportError::Kind::notQIF);
    if (!file.seek(facts.textStart))
        throw UserError(QStringLiteral("The file could not be read: %1.").arg(file.errorString()));
    RecordReader reader(file, facts.encoding);

    Database::Transaction transaction(db, QStringLiteral("BEGIN IMMEDIATE;"));
    // Without the indices, emptying the old books no longer updates them row by row either.
    BulkIndices indices(db);
    db.exec(QString::fromLatin1(emptyBooks));
    // Declared after the transaction so that its statements are finalised before a rollback.
    ImportRun run(db);
    run.read(reader, facts.encoding);
    if (run.foundNothing() && run.transactionsWithoutAccount() > 0)
        throw ImportError(
            ImportError::Kind::noAccountList, withoutAccountList(run.transactionsWithoutAccount()));
    if (run.foundNothing())
        throw ImportError(ImportError::Kind::nothingFound);
    run.writeBalanceCheck();
    run.writeUsedCategories();
    indices.rebuild();
    transaction.commit();
    return run.summary();
}

} // namespace vesmor::QIFImporter
