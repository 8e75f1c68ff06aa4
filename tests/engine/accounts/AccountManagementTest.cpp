/*
 * Checks reading, updating and deleting accounts against a database behind an AppStore, looking at
 * both the stored rows and the store's loaded state. A typical test creates accounts, adds rows
 * that refer to them by name or id, calls one function and compares columns read back as text.
 * Rows written with plain SQL are not in the loaded state until reload(), so tests that depend on
 * them there call it first. Failures are forced by triggers that abort a statement, to show that a
 * change happens entirely or not at all.
 */
#include "accounts/AccountManagement.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <string>
#include <vector>

using namespace vesmor;
using test::texts;

namespace {

// No message becomes an empty string, so a test can expect either outcome with one comparison.
std::string messageOf(const AppStore& store)
{
    return store.errorMessage().value_or(QString()).toStdString();
}

class AccountManagement : public test::StoreFixture {
protected:
    // A fixed day keeps the results independent of when the tests run. The transactions dated
    // 2024-05-01 lie before it.
    test::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // Reads only the first column of each row, as text, so queries join several fields into one
    // string.
    QStringList column(const QString& query)
    {
        return store->db()->query<QString>(query, {}, [](const Database::Row& row) { return row.text(0); });
    }

    // A transfer from `from` to the account named `to`, with a split line naming it as well.
    void transferTo(qint64 from, const QString& to)
    {
        const qint64 txn = makeTxn(from, "2024-05-01", -500);
        // The reference is written directly, in both forms that a rename has to find: "Visa" as
        // the transfer account and "[Visa]" as the category. Each call therefore leaves one
        // transaction and one split that name the account.
        store->db()->run("UPDATE transactions SET transfer_account = ?, category = ? WHERE id = ?",
            {to, "[" + to + "]", txn});
        store->db()->run(
            "INSERT INTO splits(txn_id, category, transfer_account, amount_cents) VALUES (?, ?, ?, -500)",
            {txn, "[" + to + "]", to});
    }

    // Lists all transactions first and then all splits, so n calls of transferTo give 2n entries.
    // In SQL a NULL on either side would make the joined text NULL, so an entry of a single space
    // means both fields are empty strings.
    QStringList references()
    {
        return column("SELECT transfer_account || ' ' || category FROM transactions ORDER BY id")
            + column("SELECT transfer_account || ' ' || category FROM splits ORDER BY id");
    }
};

TEST_F(AccountManagement, DetailsAreWrittenAndReadBack)
{
    const qint64 id = makeAccount("Visa", "creditCard");
    // A limit that was never set reads as 0.
    EXPECT_EQ(accountDetails(*store, id).limitCents, 0);

    const AccountDetails details {"Travel card", 250000, "Line one\nLine two", true, true};
    ASSERT_TRUE(updateAccount(*store, id, "Visa", AccountKind::creditCard, details));
    const AccountDetails read = accountDetails(*store, id);
    EXPECT_EQ(read.description, "Travel card");
    EXPECT_EQ(read.limitCents, 250000);
    EXPECT_EQ(read.notes, "Line one\nLine two");
    EXPECT_TRUE(read.hideInLists);
    EXPECT_TRUE(read.hideInReports);
    EXPECT_TRUE(store->account(id)->hideInLists) << "the store was reloaded";

    // No limit is stored as NULL and read back as 0.
    ASSERT_TRUE(updateAccount(*store, id, "Visa", AccountKind::creditCard, AccountDetails {}));
    // The test has a single account, so a count of 1 means that its limit was cleared.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts WHERE credit_limit_cents IS NULL"), 1);
    EXPECT_EQ(accountDetails(*store, id).limitCents, 0);
    // An unknown id gives empty details, not an error.
    EXPECT_EQ(accountDetails(*store, id + 100).description, "");
}

TEST_F(AccountManagement, RenamingRewritesTransfersAndBracketedCategoriesExactly)
{
    const qint64 visa = makeAccount("Visa");
    const qint64 checking = makeAccount("Checking");
    transferTo(checking, "Visa");
    // Differs from the account's name only in case. It must survive the rename untouched, which
    // shows that references are matched exactly.
    transferTo(checking, "visa");
    transferTo(visa, "Checking");
    // Account 1 is the first one created, here Visa. The series has to be rewritten because of its
    // category, whichever account it is filed under.
    sql("INSERT INTO scheduled(account_id, start_date, category) VALUES (1, '2024-01-01', '[Visa]')");
    store->reload();

    ASSERT_TRUE(updateAccount(*store, visa, "Visa Card", AccountKind::checking, {}));
    // Three transactions, then their three splits in the same order. Only the first of each three
    // named Visa exactly.
    EXPECT_EQ(texts(references()),
        texts({"Visa Card [Visa Card]", "visa [visa]", "Checking [Checking]", "Visa Card [Visa Card]",
            "visa [visa]", "Checking [Checking]"}));
    EXPECT_EQ(column("SELECT category FROM scheduled"), QStringList {"[Visa Card]"})
        << "a series entered later sends its money to the renamed account";
    EXPECT_EQ(store->account(visa)->name, "Visa Card");
}

// The cases share one store and run in order, each starting from the name the last one left. The
// change from "visa" to "Visa" must not be refused as a name already in use, although only the
// case differs.
TEST_F(AccountManagement, NamesAreTrimmedAndACaseChangeIsARealRename)
{
    const qint64 visa = makeAccount("visa");
    const qint64 other = makeAccount("Épargne");
    transferTo(other, "visa");
    store->reload();

    const struct {
        qint64 id;
        QString typed;
        bool ok;
        std::string error;
        // The name of the first account after the case, even where the case edits another id.
        QString stored;
    } cases[] = {
        {visa, "  \t ", false, "The account needs a name.", "visa"}, {visa, "  visa  ", true, "", "visa"},
        {visa, "Visa", true, "", "Visa"},
        {visa, "Épargne", false, "Another account already uses that name.", "Visa"},
        {other, "Épargne Logement", true, "", "Visa"},
        {visa + 100, "Ghost", false, "", "Visa"}, // not in the loaded list: no message
    };
    for (const auto& c : cases) {
        // Without this, an error from the previous case would still be there for a case that
        // expects none.
        store->setErrorMessage(std::nullopt);
        EXPECT_EQ(
            updateAccount(*store, c.id, c.typed, AccountKind::savings, {"x", 0, "", false, false}), c.ok)
            << c.typed.toStdString();
        EXPECT_EQ(messageOf(*store), c.error) << c.typed.toStdString();
        EXPECT_EQ(
            column("SELECT name FROM accounts WHERE id = " + QString::number(visa)), QStringList {c.stored})
            << c.typed.toStdString();
    }
    // The transfer was written with "visa"; the change of case alone rewrote the transaction and
    // its split.
    EXPECT_EQ(texts(references()), texts({"Visa [Visa]", "Visa [Visa]"}));
}

TEST_F(AccountManagement, ARefusedRenameKeepsKindAndDetailsToo)
{
    const qint64 visa = makeAccount("Visa", "creditCard");
    makeAccount("Amex");
    EXPECT_FALSE(updateAccount(*store, visa, "Amex", AccountKind::loan, {"changed", 5, "n", true, true}));
    EXPECT_EQ(messageOf(*store), "Another account already uses that name.");
    // The kind is followed by an empty description, no limit, empty notes and a 0 for the hide
    // flag, hence "creditCard0". Had the refused values been written, it would read
    // "loanchanged5n1".
    EXPECT_EQ(column("SELECT kind || description || COALESCE(credit_limit_cents, '') || notes || hide_lists"
                     " FROM accounts WHERE id = "
                  + QString::number(visa)),
        QStringList {"creditCard0"});
}

TEST_F(AccountManagement, AFailingReferenceRewriteRollsBackTheWholeUpdate)
{
    const qint64 visa = makeAccount("Visa");
    transferTo(makeAccount("Checking"), "Visa");
    // Fails only when the split is rewritten. ABORT undoes just the statement that raised it, so
    // changes to other tables made before it disappear only if the whole update is rolled back.
    sql("CREATE TRIGGER broken BEFORE UPDATE ON splits BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    const int revision = store->revision();
    EXPECT_FALSE(updateAccount(*store, visa, "Visa Card", AccountKind::savings, {"d", 0, "", false, false}));
    EXPECT_EQ(messageOf(*store), "disk on fire");
    // Name, kind and an empty description run together: "Visa" and "checking".
    EXPECT_EQ(column("SELECT name || kind || description FROM accounts WHERE id = " + QString::number(visa)),
        QStringList {"Visachecking"});
    EXPECT_EQ(texts(references()), texts({"Visa [Visa]", "Visa [Visa]"}));
    // An unchanged revision shows that the failed update was not passed off as a change of the
    // data.
    EXPECT_EQ(store->revision(), revision);
}

// The account has both a transaction of 1000 and a valuation of 7000, and its kind decides which
// one counts. Switching back must give 1000 again, so neither source may be lost on the way.
TEST_F(AccountManagement, ChangingTheKindChangesWhereTheBalanceComesFrom)
{
    const qint64 id = makeAccount("Savings");
    makeTxn(id, "2024-05-01", 1000);
    sql("INSERT INTO valuations(account_id, date, value_cents) VALUES (" + QString::number(id)
        + ", '2024-04-01', 7000)");
    store->reload();
    EXPECT_EQ(store->account(id)->balanceCents, 1000);
    ASSERT_TRUE(updateAccount(*store, id, "Savings", AccountKind::investment, {}));
    EXPECT_EQ(store->account(id)->balanceCents, 7000);
    ASSERT_TRUE(updateAccount(*store, id, "Savings", AccountKind::checking, {}));
    EXPECT_EQ(store->account(id)->balanceCents, 1000);
}

TEST_F(AccountManagement, DeletingRemovesEverythingFiledUnderTheAccountAndNoIdIsInherited)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    transferTo(card, "Checking");
    transferTo(checking, "Card");
    const QString id = QString::number(card);
    // Gives the card a row in each table that refers to accounts. The link 'bank|9999' and the
    // property 'Home' belong to account 1, Checking, and must outlive the card.
    sql("INSERT INTO valuations(account_id, date, value_cents) VALUES (" + id
        + ", '2024-01-01', 1);"
          "INSERT INTO reconciliations(account_id, statement_date, ending_cents, finished_at) VALUES ("
        + id
        + ", '2024-01-31', 0, '2024-02-01');"
          "INSERT INTO import_check(account_id, quicken_cents, imported_cents) VALUES ("
        + id
        + ", 0, 0);"
          "INSERT INTO scheduled(account_id, start_date) VALUES ("
        + id
        + ", '2024-01-01');"
          "INSERT INTO attachments(txn_id, name, data) SELECT id, 'r.pdf', x'00' FROM transactions WHERE "
          "account_id = "
        + id
        + ";"
          "INSERT INTO import_batches(account_id, file_name, imported_at) VALUES ("
        + id
        + ", 'card.ofx', '2024-01-01');"
          "INSERT INTO import_links(key, account_id) VALUES ('bank|1234', "
        + id
        + "), ('bank|9999', 1);"
          "INSERT INTO properties(name, account_id) VALUES ('Cabin', "
        + id + "), ('Home', 1);");
    store->reload();
    // The reconciliation in progress is for the account about to go, so the delete has to end it.
    store->setReconcile(ReconcileSession {card, "2024-05-31", -1000});

    deleteAccount(*store, card);
    EXPECT_EQ(messageOf(*store), "");
    // Before the delete there were two transactions and two splits, one of each per account. The
    // card's own go, the other account's stay.
    const struct {
        const char* query;
        qint64 rows;
    } left[] = {
        {"SELECT COUNT(*) FROM transactions", 1}, // the other account's transfer
        {"SELECT COUNT(*) FROM splits", 1},
        {"SELECT COUNT(*) FROM valuations", 0},
        {"SELECT COUNT(*) FROM reconciliations", 0},
        {"SELECT COUNT(*) FROM import_check", 0},
        {"SELECT COUNT(*) FROM scheduled", 0},
        {"SELECT COUNT(*) FROM attachments", 0},
        {"SELECT COUNT(*) FROM import_batches", 0},
    };
    for (const auto& l : left)
        EXPECT_EQ(scalar(l.query), l.rows) << l.query;
    // One transaction and one split are left, each with both fields emptied and only the joining
    // space between them.
    EXPECT_EQ(texts(references()), texts({" ", " "}))
        << "other accounts keep the money of their transfers, which name no account that is gone";
    // A link goes with its account, whereas a property stays and merely loses its reference to it.
    EXPECT_EQ(column("SELECT key FROM import_links"), QStringList {"bank|9999"});
    EXPECT_EQ(column("SELECT name || ':' || COALESCE(account_id, 'none') FROM properties ORDER BY id"),
        (QStringList {"Cabin:none", "Home:1"}));
    EXPECT_FALSE(store->reconcile());
    EXPECT_FALSE(store->account(card));

    // SQLite hands the freed id to the next account; it starts with nothing of the old one.
    const qint64 next = makeAccount("New Card");
    // The checks below mean something only if the id really is used again. The card had the
    // highest id, so deleting it frees that id for the next account.
    ASSERT_EQ(next, card);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links WHERE account_id = " + id), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM properties WHERE account_id = " + id), 0);
}

TEST_F(AccountManagement, DeletingAnotherAccountKeepsTheReconciliation)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card");
    const ReconcileSession session {checking, "2024-05-31", 1000};
    store->setReconcile(session);
    // The session belongs to the other account, so it must come through unchanged.
    deleteAccount(*store, card);
    EXPECT_EQ(store->reconcile(), session);
}

TEST_F(AccountManagement, AFailingDeleteKeepsEverything)
{
    const qint64 card = makeAccount("Card");
    makeTxn(card, "2024-05-01", -100);
    // The trigger stops the removal of the account row itself. Rows in other tables deleted before
    // that point have to come back, which the counts below verify.
    sql("INSERT INTO import_links(key, account_id) VALUES ('bank|1234', " + QString::number(card)
        + ");"
          "CREATE TRIGGER broken BEFORE DELETE ON accounts BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    const ReconcileSession session {card, "2024-05-31", 0};
    store->setReconcile(session);
    const int revision = store->revision();
    deleteAccount(*store, card);
    EXPECT_EQ(messageOf(*store), "disk on fire");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links"), 1);
    // The session is for this very account and still stands, so it may be ended only once the
    // delete has succeeded.
    EXPECT_EQ(store->reconcile(), session);
    EXPECT_EQ(store->revision(), revision);
}

// The id was valid in the database that is then taken out of the store. Each function has to give
// up quietly: empty details, false, and no error message.
TEST_F(AccountManagement, WithoutAFileNothingHappens)
{
    const qint64 id = makeAccount("Checking");
    // The local variable holds the database, so the store goes on without one.
    auto database = store->takeDatabase();
    store->setDatabase(nullptr);
    EXPECT_EQ(accountDetails(*store, id).description, "");
    EXPECT_FALSE(updateAccount(*store, id, "Other", AccountKind::cash, {}));
    deleteAccount(*store, id);
    EXPECT_EQ(messageOf(*store), "");
}

} // namespace
