#include "import/BankImportCommit.h"

#include "core/Blanks.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "import/BankImportModel.h"
#include "import/ImportBounds.h"
#include "import/ImportDestinations.h"
#include "import/PayeeRules.h"
#include "store/AppStore.h"
#include "store/CategoryParents.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

struct Written {
    int inserted = 0;
    int matched = 0;
};

// The statements of one commit, prepared once.
class BatchWriter {
public:
    BatchWriter(Database& db, const QString& fileName, const QString& importedAt)
        : db_(db)
        , fileName_(fileName)
        , importedAt_(importedAt)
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
    void writeStatement(const ImportedStatement& statement, qint64 account, const QList<ImportRow>& rows)
    {
        const qint64 batch = db_.run(
            "INSERT INTO import_batches(account_id, file_name, imported_at, txn_count) VALUES (?,?,?,0)",
            {account, fileName_, importedAt_});
        qint64 count = 0;
        for (const ImportRow& row : rows) {
            if (!row.isWritten())
                continue;
            ++count;
            if (row.status.kind() == ImportStatus::Kind::match && linked(row, batch))
                ++written_.matched;
            else
                insertLine(row, account, batch);
        }
        db_.run("UPDATE import_batches SET txn_count = ? WHERE id = ?", {count, batch});
        if (!statement.key().isEmpty())
            db_.run("INSERT OR REPLACE INTO import_links(key, account_id) VALUES (?,?)",
                {statement.key(), account});
    }

    // The payee rules the new lines taught, once per rule.
    void finish() { rules_.write(db_); }

    const Written& written() const { return written_; }

private:
    // Only the link is written: the recorded transaction keeps its own fields.
    bool linked(const ImportRow& row, qint64 batch)
    {
        link_.bind({row.source.fitID, -batch, row.status.recordedID()});
        link_.step();
        changes_.bind({});
        return changes_.step() && changes_.int64(0) > 0;
    }

    void insertLine(const ImportRow& row, qint64 account, qint64 batch)
    {
        const QString payee = Blanks::trimmed(row.payee);
        const QString category = Blanks::trimmed(row.category);
        if (!category.isEmpty() && !ensuredCategories_.contains(category)) {
            ensuredCategories_.insert(category);
            for (const QString& level : categoryAncestry(category)) {
                category_.bind({level});
                category_.step();
            }
        }
        const ImportedTxn& line = row.source;
        insert_.bind({account, line.date, line.checkNo, payee, line.memo, line.cents, QString(), category,
            line.fitID, batch});
        insert_.step();
        ++written_.inserted;
        rules_.learn(line.payee, payee, category);
    }

    Database& db_;
    QString fileName_;
    QString importedAt_;
    Database::Statement link_;
    Database::Statement changes_;
    Database::Statement category_;
    Database::Statement insert_;
    // Categories already made sure of, with their parents, by an earlier line.
    QSet<QString> ensuredCategories_;
    PayeeRuleBatch rules_;
    Written written_;
};

// The lines the import writes and their amounts' magnitudes added up (a CSV mapping chosen in the
// review may read other amounts than the file was checked with).
struct Selection {
    qsizetype lines = 0;
    double magnitude = 0;
};

Selection selectionOf(const BankImportModel& model)
{
    Selection selection;
    for (int i = 0; i < model.rows().size(); ++i) {
        if (!model.destinations().value(i))
            continue;
        for (const ImportRow& row : model.rows()[i]) {
            if (row.isWritten()) {
                ++selection.lines;
                selection.magnitude += std::fabs(double(row.source.cents));
            }
        }
    }
    return selection;
}

QString statusText(const Written& written)
{
    QString text = QStringLiteral("Imported %1 new transaction%2")
                       .arg(written.inserted)
                       .arg(written.inserted == 1 ? QString() : QStringLiteral("s"));
    if (written.matched >= 1)
        text += QStringLiteral(" and matched %1 you had already entered").arg(written.matched);
    return text + QStringLiteral(". They are marked not cleared.");
}

} // namespace

void performBankImport(AppStore& store, BankImportModel& model)
{
    Database* db = store.db();
    if (!db)
        return;
    const QString importedAt = DateUtil::now().toUTC().toString(Qt::ISODate);
    Written written;
    try {
        Database::Transaction transaction(*db);
        const Selection selection = selectionOf(model);
        checkImportFits(*db, selection.magnitude);
        stopFollowingBulkImport(*db, selection.lines);
        BatchWriter writer(*db, model.fileName(), importedAt);
        for (int i = 0; i < model.statements().size() && i < model.rows().size(); ++i) {
            const std::optional<qint64> account = model.destinations().value(i);
            const QList<ImportRow>& rows = model.rows()[i];
            if (account && std::any_of(rows.cbegin(), rows.cend(), [](const ImportRow& row) {
                    return row.isWritten();
                }))
                writer.writeStatement(model.statements()[i], *account, rows);
        }
        writer.finish();
        transaction.commit();
        written = writer.written();
    } catch (const UserError& error) {
        store.setErrorMessage(QStringLiteral("The import was not saved. ") + error.message());
        return;
    }
    const std::optional<qint64> firstAccount = model.destinations().value(0);
    if (model.isCSV() && firstAccount)
        saveCSVMapping(model.mapping(), *firstAccount);
    // The review goes with the model; nothing of it is used after this.
    store.setBankImport(nullptr);
    store.updateDialogOwner();
    store.reload();
    store.setStatusMessage(statusText(written));
}

} // namespace vesmor
