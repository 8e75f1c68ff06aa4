/*
 * Adds a fixed clock and transaction helpers to the started store. rowQuery and rowsWhere read
 * rows back, with row and rowsOf as shorthands, while newDraft and line build unsaved input. dump
 * and failOn belong together: take a dump, force a failure during a save, and compare with a
 * second dump.
 */
#pragma once

#include "core/DateUtil.h"
#include "database/Database.h"
#include "editor/TxnDraft.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QStringList>

namespace vesmor::test {

// A started store on a fresh file, today fixed at 2024-05-15 noon, with helpers to read the
// transaction rows back the way a register would.
class TxnFixture : public StoreFixture {
protected:
    // As a member it is constructed before SetUp runs, so the time is already fixed when the store
    // starts.
    test::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // rowsWhere reads these columns by position, so a change to the list or its order must be made
    // in both. `where` is appended as it stands and may carry an ORDER BY.
    static QString rowQuery(const QString& where)
    {
        return "SELECT t.id, t.account_id, a.name, t.date, t.check_no, t.payee, t.memo, t.category, t.tag,\n"
               "       t.transfer_account, t.amount_cents, t.cleared, t.split_count\n"
               "FROM transactions t JOIN accounts a ON a.id = t.account_id "
            + where;
    }

    QList<Txn> rowsWhere(const QString& where, const QList<DbValue>& args = {})
    {
        return store->db()->query<Txn>(rowQuery(where), args, [](const Database::Row& r) {
            Txn t;
            t.id = r.int64(0);
            t.accountID = r.int64(1);
            t.accountName = r.text(2);
            t.date = r.text(3);
            t.checkNo = r.text(4);
            t.payee = r.text(5);
            t.memo = r.text(6);
            t.category = r.text(7);
            t.tag = r.text(8);
            t.transferAccount = r.text(9);
            t.amountCents = r.int64(10);
            t.cleared = r.text(11);
            t.splitCount = int(r.int64(12));
            return t;
        });
    }

    // An unknown id gives a default-constructed Txn, not a failure.
    Txn row(qint64 id) { return rowsWhere("WHERE t.id = ?", {id}).value(0); }
    QList<Txn> rowsOf(qint64 accountID)
    {
        return rowsWhere("WHERE t.account_id = ? ORDER BY t.id", {accountID});
    }
    qint64 count(const QString& table) { return scalar("SELECT COUNT(*) FROM " + table); }

    TxnDraft newDraft(qint64 accountID, const QString& day, qint64 cents, const QString& payee = {},
        const QString& category = {})
    {
        TxnDraft draft = blankDraft(accountID);
        // The draft is dated at the start of the day, not at the clock's noon.
        draft.date = QDate::fromString(day, u"yyyy-MM-dd").startOfDay();
        draft.amountCents = cents;
        draft.payee = payee;
        draft.category = category;
        return draft;
    }

    static SplitDraft line(const QString& category, const QString& amount, const QString& transfer = {})
    {
        SplitDraft split;
        split.category = category;
        split.amountText = amount;
        split.transfer = transfer;
        return split;
    }

    // Everything a save may write, for checking that a failed one left the file as it was.
    QStringList dump()
    {
        QStringList lines;
        const auto add = [&](const QString& sql) {
            lines << store->db()->query<QString>(sql, {}, [](const Database::Row& r) {
                QStringList cells;
                // NULL is spelled out so that it differs from an empty text.
                for (int c = 0; c < r.columnCount(); ++c)
                    cells << (r.isNull(c) ? QStringLiteral("NULL") : r.text(c));
                return cells.join(u'|');
            });
        };
        add("SELECT * FROM transactions ORDER BY id");
        add("SELECT * FROM splits ORDER BY id");
        add("SELECT * FROM categories ORDER BY id");
        add("SELECT txn_id, name, size, added, hex(data) FROM attachments ORDER BY txn_id");
        return lines;
    }

    // Makes the next statement of the given kind fail inside whatever transaction runs it.
    void failOn(const QString& event, const QString& condition = QStringLiteral("1"))
    {
        // For "INSERT ON splits" this reads BEFORE INSERT ON splits. ABORT undoes the failing
        // statement but leaves the transaction open, so rolling back is up to the code under test.
        // A TEMP trigger belongs to the connection and is not stored in the file.
        sql("CREATE TEMP TRIGGER forced_failure BEFORE " + event + " FOR EACH ROW WHEN " + condition
            + " BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    }
};

} // namespace vesmor::test
