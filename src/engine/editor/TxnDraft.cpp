/*
 * Turns stored transactions into editable drafts and reads the category and amount texts of a
 * draft back into values. For an existing row, the row is first read again from the database, then
 * its fields are copied and its split lines loaded by a second query. The database is reached
 * through the store on each call and nothing is kept between calls. Database errors stop here:
 * callers get the row they passed in or an empty list instead of an exception.
 */
#include "editor/TxnDraft.h"

#include "core/Blanks.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

TxnDraft blankDraft(qint64 accountID)
{
    // The id stays empty, which marks the draft as not stored yet.
    TxnDraft draft;
    draft.accountID = accountID;
    draft.date = DateUtil::now();
    return draft;
}

std::optional<QDateTime> startOfDay(const QString& dayText)
{
    // The format must match and the day must exist: "2024-02-30" gives nothing.
    const QDate day = QDate::fromString(dayText, u"yyyy-MM-dd");
    if (!day.isValid())
        return std::nullopt;
    // The first moment of the day in local time, which is not midnight where a clock change skips
    // that hour.
    return day.startOfDay();
}

namespace {

// The row as the file holds it now; the row given when it cannot be read or is gone.
Txn storedRow(AppStore& store, const Txn& shown)
{
    Database* db = store.db();
    if (shown.id < 1 || !db)
        return shown;
    try {
        return db
            ->query<Txn>(
                "SELECT date, check_no, payee, memo, category, tag, transfer_account, amount_cents,\n"
                "       cleared, split_count, account_id\n"
                "FROM transactions WHERE id = ?",
                {shown.id},
                [&shown](const Database::Row& stored) {
                    // Starting from a copy keeps the values of fields the query does not select,
                    // such as the id.
                    Txn row = shown;
                    row.date = stored.text(0);
                    row.checkNo = stored.text(1);
                    row.payee = stored.text(2);
                    row.memo = stored.text(3);
                    row.category = stored.text(4);
                    row.tag = stored.text(5);
                    row.transferAccount = stored.text(6);
                    row.amountCents = stored.int64(7);
                    row.cleared = stored.text(8);
                    row.splitCount = int(stored.int64(9));
                    row.accountID = stored.int64(10);
                    return row;
                })
            .value(0, shown);
    } catch (const Database::Error&) {
        return shown;
    }
}

} // namespace

TxnDraft draftFor(AppStore& store, const Txn& shown)
{
    // A list shows a row as it was at its last load, which can be a moment behind the file: a Clr
    // tick still landing, a change from another window. A draft of that would write it back.
    const Txn row = storedRow(store, shown);
    TxnDraft draft;
    draft.id = row.id;
    draft.accountID = row.accountID;
    draft.date = startOfDay(row.date).value_or(DateUtil::now());
    draft.checkNo = row.checkNo;
    draft.payee = row.payee;
    draft.memo = row.memo;
    draft.tag = row.tag;
    draft.amountCents = row.amountCents;
    draft.cleared = row.cleared;
    // A transfer takes precedence over a stored category: account "Savings" becomes "[Savings]",
    // the form splitCategoryText takes apart again.
    draft.category = row.transferAccount.isEmpty() ? row.category : u'[' + row.transferAccount + u']';

    Database* db = store.db();
    // The count comes from the row just read, so a split made since the list was loaded is seen.
    if (row.splitCount <= 0 || !db)
        return draft;
    try {
        draft.splits = db->query<SplitDraft>("SELECT category, tag, transfer_account, memo, amount_cents\n"
                                             "FROM splits WHERE txn_id = ? ORDER BY id",
            {row.id}, [](const Database::Row& line) {
                SplitDraft split;
                split.category = line.text(0);
                split.tag = line.text(1);
                // Unlike the draft's own category text, a line keeps the bare account name in a
                // field of its own.
                split.transfer = line.text(2);
                split.memo = line.text(3);
                split.amountText = Money::formatEditable(line.int64(4));
                return split;
            });
    } catch (const Database::Error&) {
        // A partial list would save as a different transaction; no lines at all is recognisable.
        draft.splits.clear();
    }
    return draft;
}

QList<SplitLine> splitLines(AppStore& store, qint64 txnID)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        // These ids are the stored rows' own, unlike the fresh ones of SplitDraft.
        return db->query<SplitLine>("SELECT id, category, tag, transfer_account, memo, amount_cents\n"
                                    "FROM splits WHERE txn_id = ? ORDER BY id",
            {txnID}, [](const Database::Row& line) {
                return SplitLine {
                    line.int64(0), line.text(1), line.text(2), line.text(3), line.text(4), line.int64(5)};
            });
    } catch (const Database::Error&) {
        return {};
    }
}

CategoryText splitCategoryText(const QString& text)
{
    const QString trimmed = Blanks::trimmed(text);
    // "[Savings]" has 9 characters, so the 7 after the first are the name. "[]" leaves both texts
    // empty, and "[Savings]/rent" stays a category because it does not end in a bracket.
    if (trimmed.size() > 1 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return {QString(), trimmed.mid(1, trimmed.size() - 2)};
    return {trimmed, QString()};
}

qint64 splitAmountCents(const QString& text)
{
    // The caller cannot tell unreadable text from a typed zero.
    return Money::parse(text).value_or(0);
}

} // namespace vesmor
