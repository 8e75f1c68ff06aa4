#include "editor/TransactionEditing.h"

#include "core/Blanks.h"

#include "categories/CategoryManagement.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "editor/SplitTransfers.h"
#include "editor/TransferPartner.h"
#include "store/AppStore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

namespace vesmor {

namespace {

struct PreparedLine {
    QString category;
    QString tag;
    QString transfer;
    QString memo;
    qint64 cents = 0;
};

struct ReadFile {
    QString name;
    QByteArray bytes;
};

QList<PreparedLine> prepareLines(const QList<SplitDraft>& splits)
{
    QList<PreparedLine> lines;
    lines.reserve(splits.size());
    for (const SplitDraft& split : splits) {
        PreparedLine line;
        line.transfer = Blanks::trimmed(split.transfer);
        // A line that transfers has no category, whatever was typed before the transfer was chosen.
        line.category = line.transfer.isEmpty() ? Blanks::trimmed(split.category) : QString();
        line.tag = Blanks::trimmed(split.tag);
        line.memo = split.memo;
        line.cents = splitAmountCents(split.amountText);
        lines << line;
    }
    return lines;
}

// The day text of a draft, checked so that only real days reach the file: rows are ordered,
// balanced and found again by this text.
std::optional<QString> dayText(const QDateTime& date)
{
    const QString day = DateUtil::iso(date);
    if (day.size() != 10 || !QDate::fromString(day, u"yyyy-MM-dd").isValid())
        return std::nullopt;
    return day;
}

std::optional<ReadFile> readAttachment(const QString& path)
{
    QFile file(path);
    // Only an ordinary file: a pipe or a device would be read until it ends, perhaps never.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ReadFile read {QFileInfo(path).fileName(), file.readAll()};
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return read;
}

std::optional<QString> firstText(Database& db, const QString& sql, const QList<DbValue>& args)
{
    const QStringList rows
        = db.query<QString>(sql, args, [](const Database::Row& row) { return row.text(0); });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<qint64> firstID(Database& db, const QString& sql, const QList<DbValue>& args)
{
    const QList<qint64> rows
        = db.query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// A transfer to an account that does not exist (renamed or deleted since a series or a copied
// row named it) would take money out of this account and put it nowhere.
void requireTransferAccounts(Database& db, const QString& transfer, const QList<PreparedLine>& lines)
{
    QStringList named;
    if (!transfer.isEmpty())
        named << transfer;
    for (const PreparedLine& line : lines) {
        if (!line.transfer.isEmpty())
            named << line.transfer;
    }
    for (const QString& name : named) {
        if (!firstID(db, "SELECT id FROM accounts WHERE name = ?", {name})) {
            throw UserError(QStringLiteral("There is no account named “%1” to transfer to, so nothing "
                                           "was saved. Choose another account for the transfer.")
                                .arg(name));
        }
    }
}

// A category first named here is made with the sign of its amount: one named on a deposit (or a
// split line that brings money in) is an income category, one named on a payment an expense
// category, and so are the parents made with it. A category that exists already is left as the
// user has it.
void ensureCategories(
    Database& db, const QString& category, qint64 amountCents, const QList<PreparedLine>& lines)
{
    QList<std::pair<QString, bool>> paths;
    if (!category.isEmpty())
        paths.append({category, amountCents > 0});
    for (const PreparedLine& line : lines) {
        if (!line.category.isEmpty())
            paths.append({line.category, line.cents > 0});
    }
    if (paths.isEmpty())
        return;
    Database::Statement ensure = db.prepare(
        "INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) VALUES (?, '', ?, 0)");
    for (const auto& [path, income] : paths) {
        for (const QString& level : categoryAncestry(path)) {
            ensure.bind({level, qint64(income ? 1 : 0)});
            ensure.step();
        }
    }
}

// The row as it was before this save, with what answers it in other accounts found by the old
// values: the partner of a plain transfer, the counterparts of its split lines, or, when the row
// is itself the counterpart of a split line, that line and its transaction's counterparts.
struct OldState {
    QString transfer;
    std::optional<qint64> partner;
    QList<SplitCounterpart> counterparts;
    std::optional<SplitOwner> owner;
    QList<SplitCounterpart> ownerCounterparts;
};

OldState readOldState(Database& db, qint64 id)
{
    const QList<TransferSide> rows
        = db.query<TransferSide>("SELECT t.date, t.amount_cents, t.transfer_account, a.name\n"
                                 "FROM transactions t JOIN accounts a ON a.id = t.account_id WHERE t.id = ?",
            {id}, [id](const Database::Row& row) {
                return TransferSide {id, row.text(2), row.text(0), row.int64(1), row.text(3)};
            });
    OldState old;
    if (rows.isEmpty())
        return old;
    old.counterparts = findSplitCounterparts(db, id);
    if (rows.first().transferAccount.isEmpty())
        return old;
    old.transfer = rows.first().transferAccount;
    old.owner = findSplitOwner(db, id);
    if (old.owner)
        old.ownerCounterparts = findSplitCounterparts(db, old.owner->txnID);
    else
        old.partner = findTransferPartner(db, rows.first());
    return old;
}

qint64 writeRow(Database& db, const TxnDraft& draft, const QString& day, const CategoryText& target,
    qsizetype lineCount, OldState& old)
{
    if (!draft.id) {
        return db.run(
            "INSERT INTO transactions(account_id, date, check_no, payee, memo, amount_cents, cleared,\n"
            "                         category, tag, transfer_account, split_count)\n"
            "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            {draft.accountID, day, draft.checkNo, draft.payee, draft.memo, draft.amountCents, draft.cleared,
                target.category, draft.tag, target.transfer, lineCount});
    }
    const qint64 id = *draft.id;
    old = readOldState(db, id);
    db.run("UPDATE transactions SET date=?, check_no=?, payee=?, memo=?, amount_cents=?, cleared=?,\n"
           "    category=?, tag=?, transfer_account=?, split_count=? WHERE id=?",
        {day, draft.checkNo, draft.payee, draft.memo, draft.amountCents, draft.cleared, target.category,
            draft.tag, target.transfer, lineCount, id});
    // The row may have gone since the draft was made (another window deleted it). Going on would
    // report success and could leave a partner that belongs to nothing.
    if (sqlite3_changes(db.handle()) == 0)
        throw UserError(
            QStringLiteral("This transaction was deleted meanwhile, so your changes weren't saved."));
    db.run("DELETE FROM splits WHERE txn_id = ?", {id});
    return id;
}

void writeLines(Database& db, qint64 id, const QList<PreparedLine>& lines)
{
    if (lines.isEmpty())
        return;
    Database::Statement insert = db.prepare("INSERT INTO splits(txn_id, category, tag, transfer_account, "
                                            "memo, amount_cents) VALUES (?,?,?,?,?,?)");
    for (const PreparedLine& line : lines) {
        insert.bind({id, line.category, line.tag, line.transfer, line.memo, line.cents});
        insert.step();
    }
}

void writeAttachment(Database& db, qint64 id, const TxnDraft& draft, const std::optional<ReadFile>& file)
{
    if (draft.removeAttachment || file)
        db.run("DELETE FROM attachments WHERE txn_id = ?", {id});
    if (file) {
        db.run("INSERT INTO attachments(txn_id, name, size, added, data) VALUES (?,?,?,?,?)",
            {id, file->name, qint64(file->bytes.size()), DateUtil::todayISO(), file->bytes});
    } else if (!draft.removeAttachment && draft.attachmentFromSchedule) {
        db.run("INSERT OR REPLACE INTO attachments(txn_id, name, size, added, data)\n"
               "SELECT ?, name, size, added, data FROM schedule_attachments WHERE schedule_id = ?",
            {id, *draft.attachmentFromSchedule});
    }
}

void makePartner(
    Database& db, const QString& transfer, const QString& day, const TxnDraft& draft, const QString& ownName)
{
    const std::optional<qint64> account = firstID(db, "SELECT id FROM accounts WHERE name = ?", {transfer});
    if (!account)
        return;
    db.run(
        "INSERT INTO transactions(account_id, date, payee, memo, amount_cents, cleared, transfer_account)\n"
        "VALUES (?,?,?,?,?,'',?)",
        {*account, day, draft.payee, draft.memo, -draft.amountCents, ownName});
}

void writePartner(Database& db, const TxnDraft& draft, const QString& day, const QString& transfer,
    const QString& ownName, const OldState& old)
{
    if (transfer.isEmpty()) {
        if (old.partner)
            db.run("DELETE FROM transactions WHERE id = ?", {*old.partner});
        return;
    }
    if (old.partner && transfer == old.transfer) {
        db.run("UPDATE transactions SET date=?, payee=?, memo=?, amount_cents=? WHERE id=?",
            {day, draft.payee, draft.memo, -draft.amountCents, *old.partner});
        return;
    }
    if (old.partner)
        db.run("DELETE FROM transactions WHERE id = ?", {*old.partner});
    makePartner(db, transfer, day, draft, ownName);
}

} // namespace

qint64 writeTransaction(Database& db, const TxnDraft& draft)
{
    const std::optional<QString> day = dayText(draft.date);
    if (!day)
        throw UserError(QStringLiteral("The transaction's date isn't a valid day, so it wasn't saved."));
    CategoryText target = splitCategoryText(draft.category);
    QList<PreparedLine> lines = prepareLines(draft.splits);
    if (!lines.isEmpty())
        target = CategoryText {};
    const QString ownName
        = firstText(db, "SELECT name FROM accounts WHERE id = ?", {draft.accountID}).value_or(QString());
    // A transfer to the row's own account is no transfer: it is kept as a plain row, never given
    // a mirror row in the same account. A split line pasted or moved into the account it
    // transferred to becomes a plain line the same way, as it could have no counterpart.
    if (target.transfer == ownName)
        target.transfer.clear();
    for (PreparedLine& line : lines) {
        if (line.transfer == ownName)
            line.transfer.clear();
    }
    requireTransferAccounts(db, target.transfer, lines);
    // A partner carries the negated amount, and the smallest 64-bit amount has no negation.
    if (!target.transfer.isEmpty() && draft.amountCents == std::numeric_limits<qint64>::min())
        throw UserError(QStringLiteral("The amount is too large for a transfer, so it wasn't saved."));

    std::optional<ReadFile> file;
    if (draft.attachment) {
        file = readAttachment(*draft.attachment);
        if (!file) {
            throw UserError(QStringLiteral("Vesmor couldn't read “%1”, so it wasn't attached.")
                                .arg(QFileInfo(*draft.attachment).fileName()));
        }
    }

    ensureCategories(db, target.category, draft.amountCents, lines);
    OldState old;
    const qint64 id = writeRow(db, draft, *day, target, lines.size(), old);
    writeLines(db, id, lines);
    writeAttachment(db, id, draft, file);
    if (old.owner && lines.isEmpty() && target.transfer == old.transfer) {
        // Edited in its own register, the counterpart of a split line carries the change back
        // to that line; it has no plain partner to make.
        followEditedCounterpart(db, *old.owner, old.ownerCounterparts, id, *day, draft.amountCents);
    } else {
        if (old.owner)
            dropSplitLine(db, *old.owner);
        writePartner(db, draft, *day, target.transfer, ownName, old);
    }
    if (!lines.isEmpty() || !old.counterparts.isEmpty())
        writeSplitCounterparts(db, id, draft.payee, draft.memo, old.counterparts);
    return id;
}

void ensureDraftCategories(Database& db, const TxnDraft& draft)
{
    const QList<PreparedLine> lines = prepareLines(draft.splits);
    const CategoryText target = lines.isEmpty() ? splitCategoryText(draft.category) : CategoryText {};
    ensureCategories(db, target.category, draft.amountCents, lines);
}

bool saveTransaction(AppStore& store, const TxnDraft& draft, bool reloadAfter)
{
    Database* db = store.db();
    if (!db)
        return false;
    const bool saved = store.attempt([&] {
        Database::Transaction transaction(*db);
        writeTransaction(*db, draft);
        transaction.commit();
    });
    if (saved && reloadAfter)
        store.reload();
    return saved;
}

bool saveTransactionBeside(AppStore& store, const TxnDraft& draft, std::function<void(bool stored)> landed)
{
    Database* db = store.db();
    if (!db)
        return false;
    return store.attempt([&] {
        Database::Transaction transaction(*db);
        writeTransaction(*db, draft);
        transaction.commitBeside(store.commitLanding([&store, landed = std::move(landed)](bool stored) {
            if (stored)
                store.reload();
            landed(stored);
        }));
    });
}

} // namespace vesmor
