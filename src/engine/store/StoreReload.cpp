/*
 * Reads the book from the database and hands it to the store's setters, then remembers which state
 * of the database those balances came from. reload() does both in a single pass, ending with a
 * stamp of the day and two change counters and, on success, a new revision. balancesDay() later
 * compares that stamp with the current counters to tell whether the balances still match the
 * database.
 */
#include "store/AppStore.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/CategoryParents.h"
#include "store/StoreCaches.h"

namespace vesmor {

namespace {

QStringList readTexts(Database& db, const QString& sql)
{
    return db.query<QString>(sql, {}, [](const Database::Row& row) { return row.text(0); });
}

// Ids that occur in several rows collapse into one, so a transaction with two attachments is
// listed once.
QSet<qint64> readIds(Database& db, const QString& sql)
{
    QSet<qint64> ids;
    for (qint64 id : db.query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); }))
        ids.insert(id);
    return ids;
}

// Said when the book is read and whenever the accounts it names change, not at every edit.
QString tooLargeMessage(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QStringLiteral("“") + name + QStringLiteral("”");
    // Both values go in through one arg() call, which replaces them in a single pass; with chained
    // calls, an account name containing "%2" would be taken for a placeholder.
    return QStringLiteral("The transactions of %1 add up to more than Vesmor can keep, so %2 shown as the "
                          "largest amount it can. Undo the import that brought them in, or change or delete "
                          "the largest of them.")
        .arg(quoted.join(QStringLiteral(", ")),
            names.size() == 1 ? QStringLiteral("its balance is") : QStringLiteral("their balances are"));
}

} // namespace

// The balances and the recent-category and payee lists read the whole transactions table; the
// caches answer them from what changed since the last reload (StoreCaches.h).
void AppStore::reload()
{
    Database* database = db();
    if (!database)
        return;
    // Read once, so the balances and the stamp name the same day even if midnight passes during
    // the reload.
    const QString today = DateUtil::todayISO();
    // A copy, because accounts() below renews the list this is compared with at the end.
    const QStringList toldTooLarge = caches_->tooLarge();
    caches_->begin(*database, today);
    try {
        QList<Account> accounts = caches_->accounts(*database, today);
        for (Account& account : accounts)
            account.balanceCapped = caches_->tooLarge().contains(account.name);
        setAccounts(std::move(accounts));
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
        setRecentCategories(caches_->recentCategories(*database));
        setPayeeNames(caches_->payeeNames(*database));
        setAttachedTxnIDs(readIds(*database, "SELECT txn_id FROM attachments"));
        setAttachedScheduleIDs(readIds(*database, "SELECT schedule_id FROM schedule_attachments"));
        // Taken after repairCategoryParents(), so that changes made by the reload itself don't
        // void the stamp.
        const Database::ChangeMark mark = database->changeMark();
        balancesStamp_ = BalancesStamp {today, mark.ownChanges, mark.othersCommits};
        // Going from one named account to two speaks up; the same list again, or an empty one,
        // stays silent.
        if (!caches_->tooLarge().isEmpty() && caches_->tooLarge() != toldTooLarge)
            setErrorMessage(tooLargeMessage(caches_->tooLarge()));
    } catch (const UserError& error) {
        // Setters that already ran keep their new values, while the revision stays as it was.
        setErrorMessage(error.message());
        return;
    }
    bumpRevision();
}

// Gives the day the balances were counted for, which may be before today; comparing it is left to
// the caller.
std::optional<QString> AppStore::balancesDay()
{
    Database* database = db();
    if (!database || !balancesStamp_)
        return std::nullopt;
    try {
        const Database::ChangeMark mark = database->changeMark();
        if (mark.ownChanges != balancesStamp_->ownChanges
            || mark.othersCommits != balancesStamp_->othersCommits)
            return std::nullopt;
    } catch (const UserError&) {
        // Counters that cannot be read prove nothing, so the balances count as unknown.
        return std::nullopt;
    }
    return balancesStamp_->day;
}

} // namespace vesmor
