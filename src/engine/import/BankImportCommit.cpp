#include "import/BankImportCommit.h"

#include "core/Blanks.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "core/WorkProgress.h"
#include "import/BankFileWork.h"
#include "import/BankImportModel.h"
#include "import/ImportBounds.h"
#include "import/ImportDestinations.h"
#include "import/PayeeRules.h"
#include "store/AppStore.h"
#include "store/CategoryParents.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesmor {

namespace {

// What an import writes, taken from the review when the user commits it: the lists are shared
// with the review rather than copied, and another thread can write them while the review stays
// as it is.
struct ImportOrder {
    QString fileName;
    QString importedAt;
    QList<ImportedStatement> statements;
    QList<ImportRows> rows;
    QList<std::optional<qint64>> destinations;
};

ImportOrder orderOf(const BankImportModel& model)
{
    return {model.fileName(), DateUtil::now().toUTC().toString(Qt::ISODate), model.statements(), model.rows(),
        model.destinations()};
}

// How often the writing says how far it has come, and whether it was asked to stop.
constexpr qint64 linesBetweenReports = 4096;

// The statements of one commit, prepared once.
class BatchWriter {
public:
    BatchWriter(Database& db, const ImportOrder& order, qsizetype lines, WorkProgress* progress)
        : db_(db)
        , order_(order)
        , lines_(lines)
        , progress_(progress)
        , link_(db.prepare(
              "UPDATE transactions SET bank_id = ?, import_batch = ? WHERE id = ? AND bank_id = ''"))
        , changes_(db.prepare("SELECT changes()"))
        , category_(db.prepare("INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) "
                               "VALUES (?, '', 0, 0)"))
        , insert_(db.prepare("INSERT INTO transactions(account_id, date, check_no, payee, memo, "
                             "amount_cents, cleared, category, "
                             "bank_id, import_batch)\nVALUES (?,?,?,?,?,?,?,?,?,?)"))
    {
    }

    // Writes the rows of `rows` that the review marks as written.
    void writeStatement(const ImportedStatement& statement, qint64 account, const ImportRows& rows)
    {
        const qint64 batch = db_.run(
            "INSERT INTO import_batches(account_id, file_name, imported_at, txn_count) VALUES (?,?,?,0)",
            {account, order_.fileName, order_.importedAt});
        keysByPlace_.assign(size_t(rows.lines().textCount()), unknownKey);
        qint64 count = 0;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (!rows.isWritten(row))
                continue;
            ++count;
            if (rows.status(row).kind() == ImportStatus::Kind::match && linked(rows, row, batch))
                ++written_.matched;
            else
                insertLine(rows, row, account, batch);
            if (progress_ && ++done_ % linesBetweenReports == 0)
                progress_->reach(done_, lines_);
        }
        db_.run("UPDATE import_batches SET txn_count = ? WHERE id = ?", {count, batch});
        if (!statement.key().isEmpty())
            db_.run("INSERT OR REPLACE INTO import_links(key, account_id) VALUES (?,?)",
                {statement.key(), account});
    }

    // The payee rules the new lines taught, once per rule.
    void finish() { rules_.write(db_); }

    const BankImportWritten& written() const { return written_; }
private:
    // Only the link is written: the recorded transaction keeps its own fields.
    bool linked(const ImportRows& rows, qsizetype row, qint64 batch)
    {
        link_.bind({rows.lines().fitID(rows.line(row)), -batch, rows.status(row).recordedID()});
        link_.step();
        changes_.bind({});
        return changes_.step() && changes_.int64(0) > 0;
    }

    void insertLine(const ImportRows& rows, qsizetype row, qint64 account, qint64 batch)
    {
        const QString payee = Blanks::trimmed(rows.payee(row));
        const QString category = Blanks::trimmed(rows.category(row));
        if (!category.isEmpty() && !ensuredCategories_.contains(category)) {
            ensuredCategories_.insert(category);
            for (const QString& level : categoryAncestry(category)) {
                category_.bind({level});
                category_.step();
            }
        }
        const ImportedTxns& lines = rows.lines();
        const qsizetype line = rows.line(row);
        insert_.bind({account, lines.date(line), lines.checkNo(line), payee, lines.memo(line), lines.cents(line),
            QString(), category, DbValue::utf8Text(lines.fitIDBytes(line)), batch});
        insert_.step();
        ++written_.inserted;
        rules_.learnByKey(payeeKeyOf(lines, line), payee, category);
    }

    // The payee key of a line's bank text, worked out once per text of the statement's table.
    qsizetype payeeKeyOf(const ImportedTxns& lines, qsizetype line)
    {
        qint32& key = keysByPlace_[lines.line(line).payee];
        if (key == unknownKey)
            key = qint32(rules_.keyOf(lines.payee(line)));
        return key;
    }

    Database& db_;
    const ImportOrder& order_;
    qsizetype lines_;
    WorkProgress* progress_;
    qint64 done_ = 0;
    Database::Statement link_;
    Database::Statement changes_;
    Database::Statement category_;
    Database::Statement insert_;
    // Categories already made sure of, with their parents, by an earlier line.
    QSet<QString> ensuredCategories_;
    PayeeRuleBatch rules_;
    // The payee key number of each text of the statement being written, by its place in the
    // statement's table: a million lines share a few hundred thousand texts.
    static constexpr qint32 unknownKey = -2;
    std::vector<qint32> keysByPlace_;
    BankImportWritten written_;
};

// The lines the import writes and their amounts' magnitudes added up (a CSV mapping chosen in the
// review may read other amounts than the file was checked with).
struct Selection {
    qsizetype lines = 0;
    double magnitude = 0;
};

Selection selectionOf(const ImportOrder& order)
{
    Selection selection;
    for (int i = 0; i < order.rows.size(); ++i) {
        if (!order.destinations.value(i))
            continue;
        const ImportRows& rows = order.rows[i];
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows.isWritten(row)) {
                ++selection.lines;
                selection.magnitude += std::fabs(double(rows.cents(row)));
            }
        }
    }
    return selection;
}

QString statusText(const BankImportWritten& written)
{
    QString text = QStringLiteral("Imported %1 new transaction%2")
                       .arg(written.inserted)
                       .arg(written.inserted == 1 ? QString() : QStringLiteral("s"));
    if (written.matched >= 1)
        text += QStringLiteral(" and matched %1 you had already entered").arg(written.matched);
    return text + QStringLiteral(". They are marked not cleared.");
}

// Writes the order, whose selection is `selection`, in one transaction on `db`; throws UserError
// (nothing written) or, once asked to stop through `progress`, WorkStopped (nothing written
// either).
BankImportWritten writeImport(
    Database& db, const ImportOrder& order, const Selection& selection, WorkProgress* progress)
{
    Database::Transaction transaction(db);
    checkImportFits(db, selection.magnitude);
    BatchWriter writer(db, order, selection.lines, progress);
    for (int i = 0; i < order.statements.size() && i < order.rows.size(); ++i) {
        const std::optional<qint64> account = order.destinations.value(i);
        const ImportRows& rows = order.rows[i];
        bool anyWritten = false;
        for (qsizetype row = 0; row < rows.size() && !anyWritten; ++row)
            anyWritten = rows.isWritten(row);
        if (account && anyWritten)
            writer.writeStatement(order.statements[i], *account, rows);
    }
    writer.finish();
    if (progress)
        progress->check();
    transaction.commit();
    return writer.written();
}

void reportNotSaved(AppStore& store, const QString& why)
{
    store.setErrorMessage(QStringLiteral("The import was not saved. ") + why);
}

// Once the import is in the book: the mapping is remembered, the review closes, the store reads
// the book again (as written beside the window, when `beside` is the outcome of that) and the
// status says how many lines came in.
void finishImport(AppStore& store, const BankImportModel& model, const BankImportWritten& written,
    const BankFileWork::Outcome* beside)
{
    const std::optional<qint64> firstAccount = model.destinations().value(0);
    if (model.isCSV() && firstAccount)
        saveCSVMapping(SavedCSVMapping::of(model.mapping(), model.csvFirstRow()), store.dataPath(), *firstAccount);
    // The review goes with the model; nothing of it is used after this.
    store.setBankImport(nullptr);
    store.updateDialogOwner();
    if (beside)
        readBookWrittenBeside(store, *beside);
    else
        store.reload();
    store.setStatusMessage(statusText(written));
}

// Lines past the bulk bound take seconds to write, so they are written on a connection of their
// own beside the window, which shows how far the writing has come and can stop it, leaving the
// review as it was. The change logs of the store's connection cannot follow that writing; they
// would not follow a bulk import anyway, and everything is read again whole once it is in.
void writeBesideTheWindow(AppStore& store, const BankImportModel& model, ImportOrder order, Selection selection)
{
    startBankFileWork(store, BankFileWork::Step::writing, model.fileName(),
        [order = std::move(order), selection](Database& book, WorkProgress& progress) {
            BankFileWork::Outcome outcome;
            outcome.written = writeImport(book, order, selection, &progress);
            outcome.committed = true;
            return outcome;
        },
        [&store, review = model.id()](BankFileWork::Outcome outcome) {
            if (!outcome.committed) {
                if (!outcome.error.isEmpty())
                    reportNotSaved(store, outcome.error);
                return;
            }
            const std::shared_ptr<BankImportModel> model = store.bankImport();
            if (model && model->id() == review) {
                finishImport(store, *model, *outcome.written, &outcome);
                return;
            }
            readBookWrittenBeside(store, outcome);
        });
}

} // namespace

void performBankImport(AppStore& store, BankImportModel& model)
{
    Database* db = store.db();
    if (!db || store.isImporting())
        return;
    ImportOrder order = orderOf(model);
    const Selection selection = selectionOf(order);
    if (isBulkImport(selection.lines)) {
        writeBesideTheWindow(store, model, std::move(order), selection);
        return;
    }
    BankImportWritten written;
    try {
        written = writeImport(*db, order, selection, nullptr);
    } catch (const UserError& error) {
        reportNotSaved(store, error.message());
        return;
    }
    finishImport(store, model, written, nullptr);
}

} // namespace vesmor
