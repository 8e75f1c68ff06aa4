/*
 * Checks what saving a draft writes to the data file and to the store's lists. A test usually
 * makes a draft, new or from a stored row, changes it, saves it and reads the rows back. A
 * transfer is kept as two rows, one in each account, and many tests follow the second row, the
 * partner, as the first is edited, redirected or ended. Others cover split lines, categories,
 * attachments and saves that are refused or fail, where a dump of the file before and after must
 * be equal.
 */
#include "editor/TransactionEditing.h"

#include "editor/TransactionChanges.h"

#include "support/TxnFixture.h"

#include <QFile>

using namespace vesmor;

namespace {

// Three accounts give a transfer a source, a target and a second target to be moved to.
class SaveTransaction : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
        card = makeAccount("Card", "creditCard");
    }

    // A stored transfer from Checking to Savings; returns the Checking row's id.
    qint64 storedTransfer(qint64 cents = -5000)
    {
        TxnDraft draft = newDraft(checking, "2024-05-01", cents, "Move money", "[Savings]");
        draft.memo = "monthly";
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_TRUE(saveTransaction(*store, draft));
        // The lowest id is the Checking row, because it is written before its partner. That holds
        // while no older transactions are in the file, so a test calling this twice has to empty
        // the table in between.
        return scalar("SELECT MIN(id) FROM transactions");
    }

    // Reads the row anew at each call, so the draft starts from what the file holds now.
    TxnDraft stored(qint64 id) { return draftFor(*store, row(id)); }

    qint64 checking = 0;
    qint64 savings = 0;
    qint64 card = 0;
};

TEST_F(SaveTransaction, NewTransferWritesTheRowAndAnUnclearedPartner)
{
    // The blanks outside the brackets are trimmed, so this names the account Savings.
    TxnDraft draft = newDraft(checking, "2024-05-01", -5000, "Move money", " [Savings] ");
    draft.memo = "monthly";
    draft.checkNo = "1001";
    draft.tag = "home";
    draft.cleared = "*";
    ASSERT_TRUE(saveTransaction(*store, draft));

    const QList<Txn> own = rowsOf(checking);
    const QList<Txn> other = rowsOf(savings);
    ASSERT_EQ(own.size(), 1);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(own[0].transferAccount, "Savings");
    // A transfer is kept in its own column and the bracketed category is not stored beside it.
    EXPECT_EQ(own[0].category, "");
    EXPECT_EQ(own[0].cleared, "*");
    EXPECT_EQ(other[0].date, "2024-05-01");
    EXPECT_EQ(other[0].amountCents, 5000);
    EXPECT_EQ(other[0].transferAccount, "Checking");
    EXPECT_EQ(other[0].payee, "Move money");
    EXPECT_EQ(other[0].memo, "monthly");
    // Date, payee and memo are shared by both sides. Cleared mark, check number, tag and category
    // belong to the side they were entered on.
    EXPECT_EQ(other[0].cleared, "");
    EXPECT_EQ(other[0].checkNo, "");
    EXPECT_EQ(other[0].tag, "");
    EXPECT_EQ(other[0].category, "");
}

// Money sent to an account that does not exist (one renamed or deleted since a series or a copy
// named it) would leave the books; a blank inside the brackets names another account.
TEST_F(SaveTransaction, ATransferToAnAccountThatDoesNotExistIsRefusedAndWritesNothing)
{
    for (const QString category : {"[Nowhere]", "[ Savings ]"}) {
        SCOPED_TRACE(category.toStdString());
        // Cleared in each round, so that a message left by the round before cannot satisfy the
        // check below.
        store->setErrorMessage(std::nullopt);
        EXPECT_FALSE(saveTransaction(*store, newDraft(checking, "2024-05-01", -100, "x", category)));
        EXPECT_EQ(count("transactions"), 0);
        EXPECT_TRUE(store->errorMessage().value_or(QString()).startsWith("There is no account named “"));
    }
    TxnDraft split = newDraft(checking, "2024-05-01", -300, "x");
    // The first line is valid and names a new category. The refusal of the second must also
    // prevent that category from being written.
    split.splits << line("Food", "-1.00") << line({}, "-2.00", "Nowhere");
    EXPECT_FALSE(saveTransaction(*store, split));
    // Counts cannot be negative, so a sum of zero shows that each of the three tables is empty.
    EXPECT_EQ(count("transactions") + count("splits") + count("categories"), 0);
}

TEST_F(SaveTransaction, EditingATransferKeepsThePartnerInStepAndItsOwnStatus)
{
    const qint64 id = storedTransfer();
    const qint64 partner = rowsOf(savings)[0].id;
    // Set directly in the file, because these two values belong to the partner and have to outlive
    // an edit made from the other side.
    sql(QStringLiteral("UPDATE transactions SET cleared = 'X', check_no = '7' WHERE id = %1").arg(partner));

    TxnDraft draft = stored(id);
    draft.amountCents = -7500;
    draft.date = QDate(2024, 5, 3).startOfDay();
    draft.payee = "New payee";
    draft.memo = "new memo";
    ASSERT_TRUE(saveTransaction(*store, draft));

    const Txn after = row(partner);
    EXPECT_EQ(after.amountCents, 7500);
    EXPECT_EQ(after.date, "2024-05-03");
    EXPECT_EQ(after.payee, "New payee");
    EXPECT_EQ(after.memo, "new memo");
    EXPECT_EQ(after.cleared, "X");
    EXPECT_EQ(after.checkNo, "7");
    EXPECT_EQ(count("transactions"), 2);
}

TEST_F(SaveTransaction, RetargetingATransferMovesThePartner)
{
    const qint64 id = storedTransfer();
    TxnDraft draft = stored(id);
    // Redirecting inserts a new partner in Card and deletes the one in Savings. The new row
    // therefore starts uncleared.
    draft.category = "[Card]";
    ASSERT_TRUE(saveTransaction(*store, draft));

    EXPECT_TRUE(rowsOf(savings).isEmpty());
    const QList<Txn> moved = rowsOf(card);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0].amountCents, 5000);
    EXPECT_EQ(moved[0].transferAccount, "Checking");
    EXPECT_EQ(moved[0].cleared, "");
}

TEST_F(SaveTransaction, EndingATransferDeletesThePartner)
{
    for (bool toSplit : {false, true}) {
        SCOPED_TRACE(toSplit ? "into a split" : "into a category");
        // Each round needs a transfer of its own, since the save ends it.
        const qint64 id = storedTransfer();
        TxnDraft draft = stored(id);
        if (toSplit) {
            draft.splits = {line("Food", "-20"), line("Fun", "-30")};
        } else {
            draft.category = "Food";
        }
        ASSERT_TRUE(saveTransaction(*store, draft));
        EXPECT_TRUE(rowsOf(savings).isEmpty());
        EXPECT_EQ(row(id).transferAccount, "");
        // For a split the row itself has no category; the categories are on its lines.
        EXPECT_EQ(row(id).category, toSplit ? "" : "Food");
        // Leaves the table empty, so that storedTransfer finds its own row by the lowest id next
        // time.
        sql("DELETE FROM transactions");
    }
}

TEST_F(SaveTransaction, TheLowerOfTwoMatchingRowsIsThePartner)
{
    const qint64 id = storedTransfer();
    const qint64 first = rowsOf(savings)[0].id;
    // A twin of the partner with the same account, date, amount and transfer account but a higher
    // id. An edit has to follow one of them and leave the other as it is.
    const qint64 second = store->db()->run(
        "INSERT INTO transactions(account_id, date, amount_cents, transfer_account) VALUES (?, ?, ?, ?)",
        {savings, "2024-05-01", 5000, "Checking"});
    TxnDraft draft = stored(id);
    draft.amountCents = -6000;
    ASSERT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(row(first).amountCents, 6000);
    EXPECT_EQ(row(second).amountCents, 5000);
}

TEST_F(SaveTransaction, EditingThePartnerChangesTheFirstRow)
{
    const qint64 id = storedTransfer();
    TxnDraft partner = stored(rowsOf(savings)[0].id);
    EXPECT_EQ(partner.category, "[Checking]");
    // The pairing works from both sides: 9900 arriving in Savings makes the Checking row -9900,
    // and no third row appears.
    partner.amountCents = 9900;
    ASSERT_TRUE(saveTransaction(*store, partner));
    EXPECT_EQ(row(id).amountCents, -9900);
    EXPECT_EQ(count("transactions"), 2);
}

TEST_F(SaveTransaction, SplitLinesAreReadAndCategoriesCreatedWithTheirParents)
{
    // Given an unusual kind and a description, so that a save which recreated or updated the
    // category would show.
    sql("INSERT INTO categories(name, description, is_income) VALUES ('Food', 'kept', 1)");
    TxnDraft draft = newDraft(checking, "2024-05-01", -1500, "Shop", "Ignored");
    // Saving does not refuse amounts it cannot read, it stores them as 0; EditorRules::finish
    // refuses such lines earlier. Nor does it compare the lines with the total: these come to
    // 15.00 - 2.50 = 12.50 against -15.00. Parentheses mean a negative amount.
    draft.splits = {
        line("Home:Repairs", "=12+3"),
        line("Food", "abc"),
        line("Typed", "=1/0", " Savings "),
        line(" Fun ", "=10000000*10000000"),
        line("", "(2.50)"),
    };
    // Tags are trimmed, while the memo keeps its blanks.
    draft.splits[0].tag = " a, b ";
    draft.splits[0].memo = " as typed ";
    ASSERT_TRUE(saveTransaction(*store, draft));

    const Txn saved = rowsOf(checking)[0];
    EXPECT_EQ(saved.splitCount, 5);
    EXPECT_EQ(saved.category, "");
    EXPECT_EQ(saved.transferAccount, "");
    const QList<SplitLine> lines = splitLines(*store, saved.id);
    ASSERT_EQ(lines.size(), 5);
    // The id is given by the database, so it is taken from the line itself and the comparison
    // covers the other fields.
    EXPECT_EQ(lines[0], (SplitLine {lines[0].id, "Home:Repairs", "a, b", "", " as typed ", 1500}));
    EXPECT_EQ(lines[1].amountCents, 0);
    EXPECT_EQ(lines[2].category, "") << "a line that transfers has no category";
    EXPECT_EQ(lines[2].transferAccount, "Savings");
    EXPECT_EQ(lines[2].amountCents, 0);
    EXPECT_EQ(lines[3].category, "Fun");
    EXPECT_EQ(lines[3].amountCents, 0);
    EXPECT_EQ(lines[4].amountCents, -250);
    EXPECT_EQ(rowsOf(savings).size(), 0) << "split lines that transfer get no partner";

    // Home appears as the parent of Home:Repairs. Ignored and Typed are missing, because a split
    // drops the transaction's category and a transfer line drops its own.
    EXPECT_EQ(store->db()->query<QString>("SELECT name FROM categories ORDER BY name", {},
                  [](const Database::Row& r) { return r.text(0); }),
        (QStringList {"Food", "Fun", "Home", "Home:Repairs"}));
    EXPECT_EQ(scalar("SELECT is_income FROM categories WHERE name = 'Food'"), 1);
}

TEST_F(SaveTransaction, EditingASplitRewritesItsLines)
{
    TxnDraft draft = newDraft(checking, "2024-05-01", -500);
    draft.splits = {line("A", "-2"), line("B", "-3")};
    ASSERT_TRUE(saveTransaction(*store, draft));
    TxnDraft again = stored(rowsOf(checking)[0].id);
    ASSERT_EQ(again.splits.size(), 2);
    // The texts of a reopened split come from the stored cents, so "-3" returns as "-3.00".
    EXPECT_EQ(again.splits[1].amountText, "-3.00");
    // After the save one line is left in the whole table, so the old ones were replaced and not
    // added to.
    again.splits.removeFirst();
    ASSERT_TRUE(saveTransaction(*store, again));
    EXPECT_EQ(count("splits"), 1);
    EXPECT_EQ(row(*again.id).splitCount, 1);
}

class SaveAttachment : public SaveTransaction {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file closes when it goes out of scope here, so its bytes are on disk before the path
        // is used.
        return file.fileName();
    }
    QString attached(qint64 id)
    {
        // One text holds name, size, date added and content, so a single comparison covers the
        // whole row. A transaction without an attachment gives an empty text.
        return store->db()
            ->query<QString>("SELECT name || '|' || size || '|' || added || '|' || data FROM attachments "
                             "WHERE txn_id = ?",
                {id}, [](const Database::Row& r) { return r.text(0); })
            .value(0);
    }
};

TEST_F(SaveAttachment, AChosenFileIsStoredAndReplacesTheOldOne)
{
    TxnDraft draft = newDraft(checking, "2024-05-01", -100);
    draft.attachment = writeFile("receipt.pdf", "first");
    ASSERT_TRUE(saveTransaction(*store, draft));
    const qint64 id = rowsOf(checking)[0].id;
    // The date added is the day of saving, 2024-05-15, not the transaction's own date.
    EXPECT_EQ(attached(id), "receipt.pdf|5|2024-05-15|first");
    EXPECT_TRUE(store->attachedTxnIDs().contains(id));

    TxnDraft edit = stored(id);
    // A reopened draft does not name the stored file. An unset attachment means no change, which
    // is why removal needs a flag of its own.
    EXPECT_FALSE(edit.attachment);
    // With both set, the new file is stored: removing applies to the old one.
    edit.removeAttachment = true;
    edit.attachment = writeFile("new.png", "second!");
    ASSERT_TRUE(saveTransaction(*store, edit));
    EXPECT_EQ(attached(id), "new.png|7|2024-05-15|second!");

    TxnDraft untouched = stored(id);
    untouched.payee = "only the payee";
    ASSERT_TRUE(saveTransaction(*store, untouched));
    EXPECT_EQ(attached(id), "new.png|7|2024-05-15|second!");

    TxnDraft remove = stored(id);
    remove.removeAttachment = true;
    ASSERT_TRUE(saveTransaction(*store, remove));
    EXPECT_EQ(count("attachments"), 0);
}

TEST_F(SaveAttachment, AScheduleAttachmentIsCopiedOnlyWhenNothingElseWasChosen)
{
    sql("INSERT INTO scheduled(id, account_id, start_date) VALUES (3, 1, '2024-01-01');"
        "INSERT INTO schedule_attachments(schedule_id, name, size, added, data) "
        "VALUES (3, 'lease.pdf', 5, '2024-01-01', 'lease')");
    TxnDraft draft = newDraft(checking, "2024-05-01", -100);
    draft.attachmentFromSchedule = 3;
    ASSERT_TRUE(saveTransaction(*store, draft));
    const qint64 first = rowsOf(checking).last().id;
    // The copy keeps the schedule's date added, unlike a file chosen by the user, which gets
    // today's.
    EXPECT_EQ(attached(first), "lease.pdf|5|2024-01-01|lease");

    // The draft has no id, so each save makes another row and the last one is looked at. Removal
    // also stops the copy from the schedule.
    draft.removeAttachment = true;
    ASSERT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(attached(rowsOf(checking).last().id), "");

    draft.removeAttachment = false;
    draft.attachment = writeFile("own.txt", "own");
    ASSERT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(attached(rowsOf(checking).last().id), "own.txt|3|2024-05-15|own");

    // Without this the chosen file would still come first and the missing series would not be
    // tested.
    draft.attachment.reset();
    draft.attachmentFromSchedule = 99; // a series without attachment copies nothing
    ASSERT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(attached(rowsOf(checking).last().id), "");
}

TEST_F(SaveAttachment, AnUnreadableFileSavesNothing)
{
    const qint64 id = storedTransfer();
    // The whole file as text, taken after the transfer is stored, shows a change in whatever table
    // it happens.
    const QStringList before = dump();
    TxnDraft draft = stored(id);
    draft.payee = "changed";
    // The folder does not exist, so the file cannot be opened. The message gives the file's name
    // without its path.
    draft.attachment = path("missing/scan.pdf");
    EXPECT_FALSE(saveTransaction(*store, draft));
    EXPECT_EQ(store->errorMessage().value_or(""), "Vesmor couldn't read “scan.pdf”, so it wasn't attached.");
    EXPECT_EQ(dump(), before);

    // The path exists this time, so a check for existence alone would not be enough.
    draft.attachment = folder.path(); // a folder is not a file to attach
    EXPECT_FALSE(saveTransaction(*store, draft));
    EXPECT_EQ(dump(), before);
}

TEST_F(SaveTransaction, ReloadOnlyWhenAsked)
{
    const int revision = store->revision();
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", -100, "Grocer"), false));
    EXPECT_EQ(store->revision(), revision);
    // The row is in the file already, but the store's lists are stale until something reloads
    // them. A caller that passes false has to see to that.
    EXPECT_FALSE(store->payeeNames().contains("Grocer"));
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", -100, "Baker"), true));
    EXPECT_GT(store->revision(), revision);
    EXPECT_TRUE(store->payeeNames().contains("Baker"));
}

TEST_F(SaveTransaction, WithoutAFileNothingIsSavedOrSaid)
{
    // With no file open the save returns false and leaves no message, unlike the other refusals
    // here.
    store->setDatabase(nullptr);
    EXPECT_FALSE(saveTransaction(*store, newDraft(checking, "2024-05-01", -100)));
    EXPECT_FALSE(store->errorMessage());
}

// The row was deleted (in another window, say) while its draft was being edited: the save must
// fail, not report success and leave a partner that belongs to nothing.
TEST_F(SaveTransaction, SavingADraftWhoseRowWasDeletedFails)
{
    const qint64 id = storedTransfer();
    TxnDraft draft = stored(id);
    // Both rows of the transfer go, while the draft still carries the id of the first.
    sql("DELETE FROM transactions");
    const int revision = store->revision();
    draft.payee = "edited";
    draft.splits = {};
    EXPECT_FALSE(saveTransaction(*store, draft));
    EXPECT_EQ(store->errorMessage().value_or(""),
        "This transaction was deleted meanwhile, so your changes weren't saved.");
    // Neither the edited row nor a partner is inserted anew, and the unchanged revision shows that
    // no reload took place.
    EXPECT_EQ(count("transactions"), 0);
    EXPECT_EQ(store->revision(), revision);
}

// A statement failing part-way, after categories and the row were written, takes everything
// back: the file is as it was before the save.
TEST_F(SaveTransaction, AForcedFailurePartWayLeavesTheFileAsItWas)
{
    const qint64 id = storedTransfer();
    struct Case {
        const char* name;
        QString event;
        QString condition;
    };
    // Each entry stops the save at a different statement. The condition on Checking matches the
    // partner alone, because the edited row names Card. Deleting a transaction happens here when
    // the old Savings partner is removed.
    const Case cases[] = {
        {"second split line", "INSERT ON splits", "NEW.category = 'New:Two'"},
        {"new partner", "INSERT ON transactions", "NEW.transfer_account = 'Checking'"},
        {"old partner removed", "DELETE ON transactions", "1"},
        {"attachment", "INSERT ON attachments", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes after the transfer is stored, since the trigger would otherwise stop the test's
        // own preparation in some cases.
        failOn(c.event, c.condition);
        const QStringList before = dump();
        const int revision = store->revision();

        TxnDraft draft = stored(id);
        draft.payee = "changed";
        // Moving the transfer to Card makes the save both insert a new partner and delete the old
        // one, which two of the cases rely on.
        draft.category = "[Card]";
        draft.attachment = path("scan.pdf");
        QFile file(*draft.attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
        file.close();
        if (QString(c.name) == "second split line") {
            // The first line succeeds, so its category and the line itself must be taken back when
            // the second fails.
            draft.splits = {line("New:One", "-10"), line("New:Two", "-40")};
        }
        EXPECT_FALSE(saveTransaction(*store, draft));
        EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(store->revision(), revision);
        // Dropped in each round, so that the next case fails at its own statement and not at this
        // one.
        sql("DROP TRIGGER temp.forced_failure");
    }
    // Nothing is left open: the next save goes through.
    TxnDraft draft = stored(id);
    // The same change that failed above now succeeds, which it could not if a transaction were
    // still open or a trigger still in place.
    draft.category = "[Card]";
    EXPECT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(rowsOf(card).size(), 1);
}

// Unusual input is stored as typed or refused with a message, never half-written.
TEST_F(SaveTransaction, UnusualTextsAreStoredAsTyped)
{
    const QString longPayee(100 * 1024, u'p');
    struct Case {
        QString category;
        QString storedCategory;
        QString storedTransfer;
        QStringList categories;
    };
    // A name made of colons stays on the row but creates no category. A single bracket is an
    // ordinary name, and an empty pair gives neither category nor transfer. Blanks around the
    // inner colon stay on the row, while the categories created are trimmed level by level.
    const Case cases[] = {
        {":::", ":::", "", {}},
        {"[", "[", "", {"["}},
        {"[]", "", "", {}},
        {" Auto : Fuel ", "Auto : Fuel", "", {"Auto", "Auto:Fuel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", -100, longPayee, c.category)));
        const Txn saved = rowsOf(checking).last();
        EXPECT_EQ(saved.payee, longPayee);
        EXPECT_EQ(saved.category, c.storedCategory);
        EXPECT_EQ(saved.transferAccount, c.storedTransfer);
        EXPECT_EQ(store->db()->query<QString>("SELECT name FROM categories ORDER BY name", {},
                      [](const Database::Row& r) { return r.text(0); }),
            c.categories);
        EXPECT_EQ(rowsOf(savings).size(), 0) << "a blank inside the brackets names another account";
        // The list of categories is compared as a whole, so those of one case must be gone before
        // the next.
        sql("DELETE FROM transactions; DELETE FROM categories");
    }
}

TEST_F(SaveTransaction, ADateThatIsNoDayIsRefused)
{
    const qint64 id = storedTransfer();
    const QStringList before = dump();
    // One value is no date at all. The other is a day Qt accepts, but its year has five digits.
    for (const QDateTime& date : {QDateTime(), QDateTime(QDate(20000, 1, 1), QTime(0, 0))}) {
        TxnDraft draft = stored(id);
        draft.date = date;
        EXPECT_FALSE(saveTransaction(*store, draft));
        EXPECT_EQ(store->errorMessage().value_or(""),
            "The transaction's date isn't a valid day, so it wasn't saved.");
        // Without an id the same draft is a new transaction, so the check covers inserting as well
        // as editing.
        draft.id.reset();
        EXPECT_FALSE(saveTransaction(*store, draft));
    }
    EXPECT_EQ(dump(), before);
}

} // namespace

// Opening balances that other programs wrote as a transfer to the account itself, as older
// imports stored them: the row is a plain row. Saving it (even a memo) once added a mirror row
// in the same account, and the balance fell by the opening amount.
TEST_F(SaveTransaction, ARowThatNamesItsOwnAccountIsAPlainRowAndNeverGetsAMirror)
{
    // Inserted directly, because saveTransaction would drop the account's own name and not produce
    // such a row.
    const auto selfTransfer = [&](const QString& payee, qint64 cents) {
        return store->db()->run("INSERT INTO transactions(account_id, date, payee, amount_cents, "
                                "transfer_account) VALUES (?, '2024-01-01', ?, ?, 'Checking')",
            {checking, payee, cents});
    };
    const qint64 opening = selfTransfer("Opening Balance", 100000);
    // Another row of the same day with the negated amount: never to be taken for a partner.
    const qint64 lookalike = selfTransfer("Refund", -100000);
    // The rows were written past the store, so it has to read them before its balance can be
    // relied on.
    store->reload();

    // Both rows name Checking with the same day and opposite amounts, just as two sides of a
    // transfer would. Deleting one must not take the other along.
    deleteTransactions(*store, {lookalike});
    EXPECT_EQ(count("transactions"), 1);
    EXPECT_EQ(row(opening).id, opening);

    TxnDraft draft = stored(opening);
    draft.memo = "carried over";
    ASSERT_TRUE(saveTransaction(*store, draft));
    EXPECT_EQ(count("transactions"), 1);
    EXPECT_EQ(row(opening).memo, "carried over");
    EXPECT_EQ(row(opening).amountCents, 100000);
    // A mirror row of -100000 would bring the balance to 0, so this catches one even if the count
    // were overlooked.
    EXPECT_EQ(store->account(checking)->balanceCents, 100000);

    // Typed anew, a transfer to the row's own account is stored as a plain row.
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", 2500, "Self", "[Checking]")));
    EXPECT_EQ(count("transactions"), 2);
    // The account's own name is dropped on saving, and the count of two shows that no partner was
    // added.
    EXPECT_EQ(rowsOf(checking).last().transferAccount, "");
}
