#include "store/AppStore.h"

#include "categories/CategoryManagement.h"
#include "store/AccountKind.h"
#include "store/Database.h"
#include "store/DateUtil.h"

namespace vesmor {

namespace {

QString accountsQuery()
{
    return QStringLiteral("SELECT a.id, a.name, a.kind,\n"
                          "  CASE WHEN a.kind IN (%1)\n"
                          "    THEN COALESCE((SELECT v.value_cents FROM valuations v WHERE v.account_id = "
                          "a.id AND v.date <= ?\n"
                          "                   ORDER BY v.date DESC, v.id DESC LIMIT 1), 0)\n"
                          "    ELSE COALESCE((SELECT SUM(t.amount_cents) FROM transactions t\n"
                          "                   WHERE t.account_id = a.id AND t.date <= ?), 0)\n"
                          "  END,\n"
                          "  (SELECT COUNT(*) FROM transactions t WHERE t.account_id = a.id),\n"
                          "  a.hide_lists\n"
                          "FROM accounts a ORDER BY a.name COLLATE NOCASE")
        .arg(AccountKinds::valuationSQLList());
}

QStringList readTexts(Database& db, const QString& sql)
{
    return db.query<QString>(sql, {}, [](const Database::Row& row) { return row.text(0); });
}

QSet<qint64> readIds(Database& db, const QString& sql)
{
    QSet<qint64> ids;
    for (qint64 id : db.query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); }))
        ids.insert(id);
    return ids;
}

} // namespace

void AppStore::reload()
{
    Database* database = db();
    if (!database)
        return;
    const QString today = DateUtil::todayISO();
    try {
        setAccounts(database->query<Account>(accountsQuery(), {today, today}, [](const Database::Row& row) {
            return Account {row.int64(0), row.text(1),
                AccountKinds::fromRaw(row.text(2)).value_or(AccountKind::cash), row.int64(3),
                int(row.int64(4)), row.int64(5) != 0};
        }));
        setImportChecks(database->query<ImportCheckRow>(
            "SELECT c.account_id, a.name, c.quicken_cents, c.imported_cents, c.future_cents\n"
            "FROM import_check c JOIN accounts a ON a.id = c.account_id\n"
            "ORDER BY a.name COLLATE NOCASE",
            {}, [](const Database::Row& row) {
                return ImportCheckRow {row.int64(0), row.text(1), row.int64(2), row.int64(3), row.int64(4)};
            }));
        repairCategoryParents(*database);
        setCategoryNames(readTexts(*database, "SELECT name FROM categories ORDER BY name COLLATE NOCASE"));
        const QStringList income = readTexts(*database, "SELECT name FROM categories WHERE is_income = 1");
        setIncomeCategories(QSet<QString>(income.begin(), income.end()));
        setRecentCategories(readTexts(*database,
            "SELECT category FROM transactions WHERE category <> ''\n"
            "GROUP BY category ORDER BY MAX(date) DESC, MAX(id) DESC LIMIT 4"));
        setPayeeNames(readTexts(*database,
            "SELECT payee FROM transactions WHERE payee <> ''\n"
            "GROUP BY payee ORDER BY MAX(date) DESC, MAX(id) DESC LIMIT 2000"));
        setAttachedTxnIDs(readIds(*database, "SELECT txn_id FROM attachments"));
        setAttachedScheduleIDs(readIds(*database, "SELECT schedule_id FROM schedule_attachments"));
    } catch (const UserError& error) {
        setErrorMessage(error.message());
        return;
    }
    bumpRevision();
}

} // namespace vesmor
