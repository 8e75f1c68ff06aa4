#include "accounts/AccountManagement.h"

#include "core/Blanks.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"
#include "store/StoredNames.h"

namespace vesmor {

namespace {

qint64 flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

AccountDetails accountDetails(AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return db
            ->query<AccountDetails>(
                "SELECT COALESCE(description, ''), COALESCE(credit_limit_cents, 0), COALESCE(notes, ''),\n"
                "       hide_lists, hide_reports FROM accounts WHERE id = ?",
                {id},
                [](const Database::Row& row) {
                    return AccountDetails {
                        row.text(0), row.int64(1), row.text(2), row.int64(3) != 0, row.int64(4) != 0};
                })
            .value(0);
    } catch (const UserError&) {
        return {};
    }
}

bool updateAccount(
    AppStore& store, qint64 id, const QString& name, AccountKind kind, const AccountDetails& details)
{
    Database* db = store.db();
    if (!db)
        return false;
    const std::optional<Account> account = store.account(id);
    if (!account)
        return false;
    const QString newName = Blanks::trimmed(name);
    if (newName.isEmpty()) {
        store.setErrorMessage(QStringLiteral("The account needs a name."));
        return false;
    }
    try {
        Database::Transaction tx(*db);
        db->run("UPDATE accounts SET name = ?, kind = ?, description = ?, credit_limit_cents = ?,\n"
                "       notes = ?, hide_lists = ?, hide_reports = ? WHERE id = ?",
            {newName, AccountKinds::rawValue(kind), details.description,
                details.limitCents == 0 ? DbValue() : DbValue(details.limitCents), details.notes,
                flag(details.hideInLists), flag(details.hideInReports), id});
        if (newName != account->name)
            StoredNames::renameAccount(*db, account->name, newName);
        tx.commit();
    } catch (const UserError& error) {
        store.setErrorMessage(error.message().contains(QLatin1String("UNIQUE"))
                ? QStringLiteral("Another account already uses that name.")
                : error.message());
        return false;
    }
    if (newName != account->name)
        StoredNames::renameAccountInPreferences(account->name, newName);
    store.reload();
    return true;
}

void deleteAccount(AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return;
    const std::optional<Account> account = store.account(id);
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        db->run(
            "DELETE FROM splits WHERE txn_id IN (SELECT id FROM transactions WHERE account_id = ?)", {id});
        db->run("DELETE FROM transactions WHERE account_id = ?", {id});
        db->run("DELETE FROM valuations WHERE account_id = ?", {id});
        db->run("DELETE FROM reconciliations WHERE account_id = ?", {id});
        db->run("DELETE FROM import_check WHERE account_id = ?", {id});
        db->run("DELETE FROM scheduled WHERE account_id = ?", {id});
        // These name the account by id without a cascading key. SQLite hands the highest id out
        // again once its row is gone, so a later account would inherit the remembered bank
        // statement, the undo records of imports or the property link of this one.
        db->run("DELETE FROM import_batches WHERE account_id = ?", {id});
        db->run("DELETE FROM import_links WHERE account_id = ?", {id});
        db->run("UPDATE properties SET account_id = NULL WHERE account_id = ?", {id});
        // Transfers from other accounts keep their money and stop naming an account that is gone:
        // their balances stay as they were, and no save or series recreates a partner nowhere.
        if (account)
            StoredNames::dropAccount(*db, account->name);
        db->run("DELETE FROM accounts WHERE id = ?", {id});
        tx.commit();
    });
    if (!done)
        return;
    // A reconciliation in progress would otherwise go on for an account that is gone, or for
    // the next account given the same id.
    if (store.reconcile() && store.reconcile()->accountID == id)
        store.setReconcile(std::nullopt);
    store.reload();
}

qint64 transfersFromOtherAccounts(AppStore& store, qint64 id)
{
    Database* db = store.db();
    const std::optional<Account> account = store.account(id);
    if (!db || !account)
        return 0;
    try {
        return StoredNames::transfersNaming(*db, id, account->name);
    } catch (const UserError&) {
        return 0;
    }
}

} // namespace vesmor
