// Random sequences of what a user does to the books, with the books' invariants checked after
// every step. A fixed seed runs in ctest; VESMOR_JOURNEY_STEPS and VESMOR_JOURNEY_SEED make a
// longer or another run:
//   VESMOR_JOURNEY_STEPS=20000 VESMOR_JOURNEY_SEED=7 ./vesmor_engine_tests --gtest_filter='BooksJourney*'

#include "accounts/AccountManagement.h"
#include "categories/CategoryManagement.h"
#include "editor/TransactionChanges.h"
#include "editor/TransactionEditing.h"
#include "import/BankImportCommit.h"
#include "import/BankImportStart.h"
#include "import/BankImportUndo.h"
#include "import/BankImportModel.h"
#include "import/ImportDriver.h"
#include "register/TransactionDrag.h"
#include "schedule/Schedule.h"

#include "core/Money.h"
#include "support/TestFiles.h"
#include "support/TxnFixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace vesmor {
namespace {

// A QIF file of two accounts without a category list: a transfer written from both sides, and a
// split whose transfer line the other account answers.
const char* const replacingQif = "!Account\nNChecking\nTBank\n^\nNSavings\nTBank\n^\n"
                                 "!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
                                 "D1/5/2024\nT2,100.00\nPAcme Payroll\nLSalary\n^\n"
                                 "D1/9/2024\nT-300.00\nPTo savings\nL[Savings]\n^\n"
                                 "D1/12/2024\nT-150.00\nPSplit\nLFood\nSFood:Groceries\n$-100.00\nS[Savings]\n$-50.00\n^\n"
                                 "!Account\nNSavings\nTBank\n^\n!Type:Bank\n"
                                 "D1/9/2024\nT300.00\nPFrom checking\nL[Checking]\n^\n"
                                 "D1/12/2024\nT50.00\nPSplit\nL[Checking]\n^\n";

// Three debits dated May 1 to 3, of -10.25, -11.25 and -12.25. The serial goes into each FITID,
// the bank's own id for a transaction, so a statement with a new serial doesn't repeat ids from an
// earlier one. Elements such as NAME have no end tag, which the SGML form of OFX allows.
QByteArray ofxStatement(int serial)
{
    QByteArray body = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                      "<CURDEF>USD<BANKACCTFROM><ACCTID>9999</BANKACCTFROM><BANKTRANLIST>";
    for (int i = 0; i < 3; ++i) {
        body += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2024050" + QByteArray::number(i + 1)
            + "<TRNAMT>-1" + QByteArray::number(i) + ".25<FITID>J" + QByteArray::number(serial) + "-"
            + QByteArray::number(i) + "<NAME>Shop " + QByteArray::number(i) + "</STMTTRN>";
    }
    return body + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// Drives the program's own editing, scheduling and import functions with random input. journey
// draws one step after another, each step makes its own random choices, and checkBooks then
// compares the whole database with the invariants. Steps don't judge the result of the call they
// make: a refusal is a valid outcome as long as the books still agree.
class BooksJourneyTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        const QByteArray seed = qgetenv("VESMOR_JOURNEY_SEED");
        // The same seed gives the same draws, so a failing run can be repeated. One more or one
        // fewer draw anywhere shifts the ones after it, and an old seed then leads to another
        // journey.
        random.seed(seed.isEmpty() ? 20261217u : seed.toUInt());
        // The first letter picks the kind: Visa Card becomes a credit card and the others checking
        // accounts. The categories below use the same device, with Salary as the income one.
        for (const char* name : {"Checking", "Savings", "Visa Card", "Home Mortgage"})
            makeAccount(QString::fromLatin1(name), name[0] == 'V' ? "creditCard" : "checking");
        for (const char* name : {"Food", "Food:Groceries", "Rent", "Salary"})
            sql(QStringLiteral("INSERT INTO categories(name, is_income) VALUES ('%1', %2)")
                    .arg(QString::fromLatin1(name))
                    .arg(name[0] == 'S' ? 1 : 0));
        // The categories went in by plain SQL, behind the store's back, so it has to read them
        // before anyCategory asks for their names.
        store->reload();
    }

    int stepCount() const
    {
        const QByteArray steps = qgetenv("VESMOR_JOURNEY_STEPS");
        return steps.isEmpty() ? 600 : steps.toInt();
    }

    // Gives 0 to size - 1. A size of 0 is treated as 1 and gives 0, which is no valid index into
    // an empty list, so callers that may have one check first.
    int pick(int size) { return int(random.bounded(quint32(std::max(size, 1)))); }
    bool chance(int percent) { return pick(100) < percent; }
    // From 0.01 to 500.00 and never zero, about four in five of them payments.
    qint64 cents() { return (chance(80) ? -1 : 1) * qint64(1 + pick(50000)); }

    QList<Account> accounts() const { return store->accounts(); }
    std::optional<Account> accountNamed(const QString& name) const
    {
        for (const Account& account : accounts()) {
            if (account.name == name)
                return account;
        }
        return std::nullopt;
    }
    Account anyAccount() { return accounts().at(pick(int(accounts().size()))); }
    // Mostly a listed category, at times one of five "New" names that may not exist yet.
    // checkBooks then demands that it is listed, so saving has to add it. With just five names,
    // later steps meet the same ones again.
    QString anyCategory()
    {
        const QStringList names = store->categoryNames();
        if (names.isEmpty() || chance(15))
            return QStringLiteral("New %1").arg(pick(5));
        return names.at(pick(int(names.size())));
    }
    // Stops at day 28, so the date is valid in each month. With the fixture's today at May 15,
    // some rows lie in the future, and the balance check has to leave them out.
    QString day() { return QDate(2024, 1 + pick(5), 1 + pick(28)).toString(u"yyyy-MM-dd"); }
    // Ordered by id, so that a drawn position means the same row whenever a seed is repeated.
    QList<Txn> allRows() { return rowsWhere(QStringLiteral("ORDER BY t.id")); }
    std::optional<Txn> anyRow()
    {
        const QList<Txn> rows = allRows();
        if (rows.isEmpty())
            return std::nullopt;
        return rows.at(pick(int(rows.size())));
    }

    // A plain, transfer or split draft of a random account.
    TxnDraft randomDraft()
    {
        // The account and the transfer target are drawn independently, so a draft may ask for a
        // transfer into its own account. checkBooks makes sure that no such transfer is stored.
        const Account account = anyAccount();
        TxnDraft draft = newDraft(account.id, day(), cents(), QStringLiteral("Payee %1").arg(pick(9)));
        const int kind = pick(3);
        if (kind == 0) {
            draft.category = anyCategory();
        } else if (kind == 1) {
            draft.category = QLatin1Char('[') + anyAccount().name + QLatin1Char(']');
        } else {
            // Collects the two or three line amounts as they are drawn, so that the draft's amount
            // equals their sum.
            qint64 total = 0;
            for (int i = 0, lines = 2 + pick(2); i < lines; ++i) {
                const qint64 amount = cents();
                total += amount;
                const bool transfer = chance(50);
                // A transfer line carries the account name in its own field and leaves the
                // category empty. A whole transaction writes its transfer as a category in
                // brackets instead.
                draft.splits << line(transfer ? QString() : anyCategory(), Money::formatEditable(amount),
                    transfer ? anyAccount().name : QString());
            }
            draft.amountCents = total;
        }
        return draft;
    }

    void enter() { saveTransaction(*store, randomDraft()); }

    // Changes one thing about a stored row: its date, its account, its amount, or its category. A
    // row with split lines loses them in the last case and keeps its amount. Without rows the step
    // does nothing.
    void edit()
    {
        const std::optional<Txn> row = anyRow();
        if (!row)
            return;
        TxnDraft draft = draftFor(*store, *row);
        switch (pick(4)) {
        case 0:
            draft.date = QDate::fromString(day(), u"yyyy-MM-dd").startOfDay();
            break;
        case 1:
            // The new account may be the very one that the row or one of its lines transfers to.
            draft.accountID = anyAccount().id;
            break;
        case 2:
            if (draft.splits.isEmpty()) {
                draft.amountCents = cents();
            } else {
                const qint64 amount = cents();
                // Must come before the line's text is replaced, as it needs the old amount. With
                // lines of -60.00 and -40.00 and a new first amount of -25.00, the total goes from
                // -100.00 to -65.00, which is -25.00 and -40.00 again.
                draft.amountCents += amount - splitAmountCents(draft.splits.first().amountText);
                draft.splits.first().amountText = Money::formatEditable(amount);
            }
            break;
        default:
            draft.category = chance(50) ? anyCategory() : QLatin1Char('[') + anyAccount().name + QLatin1Char(']');
            draft.splits.clear();
            break;
        }
        saveTransaction(*store, draft);
    }

    // Copy and Paste into another register, which saves the copy there as a new row.
    void paste()
    {
        const std::optional<Txn> row = anyRow();
        if (!row)
            return;
        TxnDraft draft = draftFor(*store, *row);
        // Without an id the draft is saved as a new row and not as a change to the copied one. The
        // cleared mark belongs to the original, so it goes too.
        draft.id.reset();
        draft.cleared.clear();
        // Pasting where a line transfers is the case that once stored a line into its own account.
        if (!draft.splits.isEmpty() && !draft.splits.first().transfer.isEmpty() && chance(60)) {
            // If no account has that name, the draft stays in the account it was copied from.
            if (const auto target = accountNamed(draft.splits.first().transfer))
                draft.accountID = target->id;
        } else {
            draft.accountID = anyAccount().id;
        }
        saveTransaction(*store, draft);
    }

    // One to three ids, drawn with repeats, so a list may name a row twice or hold both sides of
    // one transfer. It is empty when there are no rows. The steps that use it must leave the books
    // right in these cases too.
    QList<qint64> someRowIDs()
    {
        QList<qint64> ids;
        const QList<Txn> rows = allRows();
        for (int i = 0, n = 1 + pick(3); i < n && !rows.isEmpty(); ++i)
            ids << rows.at(pick(int(rows.size()))).id;
        return ids;
    }

    // Moving and dropping take the same input but go through different functions. The target may
    // be the account that a row is already in.
    void move() { moveTransactions(*store, someRowIDs(), anyAccount().id); }
    void drag() { dropTransactions(*store, someRowIDs(), anyAccount().id); }
    void remove() { deleteTransactions(*store, someRowIDs()); }
    // Reads the rows afresh by id, since duplicateTransactions takes whole rows and not ids.
    void duplicate()
    {
        QList<Txn> rows;
        for (const qint64 id : someRowIDs())
            rows << row(id);
        duplicateTransactions(*store, rows);
    }

    // The counter makes the new name unique, so the rename doesn't fail over a name in use. Kind
    // and details are handed back as they are. Transfers name accounts by their text, so
    // checkBooks finds any that still carry the old name.
    void renameAccount()
    {
        const Account account = anyAccount();
        updateAccount(*store, account.id, QStringLiteral("Account %1").arg(++names), account.kind,
            accountDetails(*store, account.id));
    }

    // Adds an account when fewer than three are left, so this step doesn't bring the number below
    // two and transfers still have somewhere to go.
    void removeAccount()
    {
        if (accounts().size() < 3)
            makeAccount(QStringLiteral("Account %1").arg(++names));
        else
            deleteAccount(*store, anyAccount().id);
    }

    void renameCategory()
    {
        const QList<CategoryRow> rows = categoryRows(*store);
        if (rows.isEmpty())
            return;
        // Everything but the name is passed on as it was read, so the step tests the rename alone.
        const CategoryRow row = rows.at(pick(int(rows.size())));
        updateCategory(*store, row, QStringLiteral("Renamed %1").arg(++names), row.description, row.isIncome,
            row.isTax, row.taxForm);
    }

    void removeCategory()
    {
        const QList<CategoryRow> rows = categoryRows(*store);
        if (rows.isEmpty())
            return;
        // The manager offers only listed categories to take the deleted one's transactions.
        const QStringList names = store->categoryNames();
        // No target means that no other category takes over the transactions. The target and the
        // deleted category are drawn separately, so they can be the same one.
        const std::optional<QString> target
            = chance(50) ? std::optional(names.at(pick(int(names.size())))) : std::nullopt;
        deleteCategory(*store, rows.at(pick(int(rows.size()))).name, target);
    }

    // Adds a series when there is none, and otherwise in about four of ten cases. In the rest it
    // enters the next occurrence of a random series, so the number of series and their done counts
    // grow together.
    void scheduleOrEnter()
    {
        const QList<ScheduledItem> series = schedules(*store);
        if (series.isEmpty() || chance(40)) {
            ScheduleRule rule;
            rule.start = QDate(2024, 1, 1 + pick(28));
            addSchedule(*store, randomDraft(), rule);
            return;
        }
        const ScheduledItem item = series.at(pick(int(series.size())));
        // The reference is built from the done count and next date just read, since payOccurrence
        // turns down one that is out of date.
        if (const std::optional<QDate> next = nextOccurrence(item))
            payOccurrence(*store, {item.id, item.doneCount, *next});
    }

    void bankImport()
    {
        // Undoes the last import in about half of the cases where there is one, so imports pile up
        // at times and are taken back after other steps have changed their rows.
        if (lastBankImport(*store) && chance(50)) {
            undoLastBankImport(*store);
            waitForBankFile();
            return;
        }
        const QString file = path(QStringLiteral("statement-%1.ofx").arg(++names));
        test::writeFile(file, ofxStatement(names));
        openBankFile(*store, file, anyAccount().id);
        // The model is asked for only after the wait, when the file has been read. Without a model
        // there is nothing to import and the step ends.
        waitForBankFile();
        if (const std::shared_ptr<BankImportModel> model = store->bankImport()) {
            performBankImport(*store, *model);
            waitForBankFile();
        }
    }

    // Puts the two accounts of the QIF file in place of the books so far, so later steps go on
    // from a small, known state.
    void replaceWithQif()
    {
        const QString file = path(QStringLiteral("replace.qif"));
        test::writeFile(file, replacingQif);
        importFile(*store, file);
        QSignalSpy spy(store.get(), &AppStore::isImportingChanged);
        // The condition is tested again after each wait of at most 50 ms, so an import that ended
        // before the spy was listening doesn't hang the loop. Waiting also runs the event loop.
        while (store->isImporting())
            spy.wait(50);
    }

    // The books' invariants; a failure names the step that broke them.
    void checkBooks(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        Database& db = *store->db();
        // Balances are the sums of the rows up to today.
        for (const Account& account : accounts()) {
            // Adds up the rows in SQL and compares the sum with the balance the store holds, so a
            // balance that wasn't refreshed after a step shows up here. COALESCE turns the missing
            // sum of an account without rows into 0.
            EXPECT_EQ(account.balanceCents,
                scalar(QStringLiteral("SELECT COALESCE(SUM(amount_cents), 0) FROM transactions WHERE account_id = %1 "
                                      "AND date <= '%2'")
                        .arg(account.id)
                        .arg(DateUtil::todayISO())))
                << account.name.toStdString();
        }
        // Nothing names an account or a category that does not exist, nor transfers into its own
        // account.
        EXPECT_EQ(0,
            scalar("SELECT COUNT(*) FROM transactions t WHERE t.transfer_account <> '' AND (t.transfer_account "
                   "NOT IN (SELECT name FROM accounts) OR t.transfer_account = (SELECT name FROM accounts "
                   "WHERE id = t.account_id))"));
        // A split line has no account of its own, so it is its transaction's account that the line
        // must not transfer to.
        EXPECT_EQ(0,
            scalar("SELECT COUNT(*) FROM splits s JOIN transactions t ON t.id = s.txn_id WHERE "
                   "s.transfer_account <> '' AND (s.transfer_account NOT IN (SELECT name FROM accounts) OR "
                   "s.transfer_account = (SELECT name FROM accounts WHERE id = t.account_id))"));
        // A category that starts with a bracket is a transfer and not a category name, so it is
        // left out here. For scheduled series the next check looks at the name inside.
        for (const char* table : {"transactions", "splits", "scheduled"}) {
            EXPECT_EQ(0,
                scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE category <> '' AND category NOT LIKE '[%' "
                                      "AND category NOT IN (SELECT name FROM categories)")
                        .arg(QString::fromLatin1(table))))
                << table;
        }
        // The substr call takes the brackets off: "[Savings]" has 9 characters, and 7 of them from
        // the second on give the account's name.
        EXPECT_EQ(0,
            scalar("SELECT COUNT(*) FROM scheduled WHERE account_id NOT IN (SELECT id FROM accounts) OR "
                   "(category LIKE '[%]' AND substr(category, 2, length(category) - 2) NOT IN (SELECT name FROM "
                   "accounts))"));
        // The split lines of a series are stored as JSON in one column, so they are decoded and
        // checked here and not in SQL.
        for (const ScheduledItem& item : schedules(*store)) {
            for (const SplitDraft& split : decodeSplits(item.splitsJSON)) {
                EXPECT_TRUE(split.transfer.isEmpty() || accountNamed(split.transfer)) << split.transfer.toStdString();
                EXPECT_TRUE(split.category.isEmpty() || store->categoryNames().contains(split.category))
                    << split.category.toStdString();
            }
        }
        // Every transfer between two accounts has its other side: the money one account sends
        // the other arrives there, and each plain transfer row is answered by a plain row or a
        // split line on the other side.
        const QString flows = QStringLiteral(
            "SELECT a.id, b.id,\n"
            " (SELECT COALESCE(SUM(amount_cents), 0) FROM transactions WHERE account_id = a.id AND split_count = 0 "
            "AND transfer_account = b.name)\n"
            " + (SELECT COALESCE(SUM(s.amount_cents), 0) FROM splits s JOIN transactions t ON t.id = s.txn_id "
            "WHERE t.account_id = a.id AND s.transfer_account = b.name),\n"
            " (SELECT COUNT(*) FROM transactions WHERE account_id = a.id AND split_count = 0 AND "
            "transfer_account = b.name),\n"
            " (SELECT COUNT(*) FROM splits s JOIN transactions t ON t.id = s.txn_id WHERE t.account_id = a.id AND "
            "s.transfer_account = b.name)\n"
            "FROM accounts a, accounts b WHERE a.id <> b.id");
        // What one account sends another: the sum in cents, the number of plain transfer rows, and
        // the number of split lines that transfer there. The query below fills the fields by
        // position, so their order must match its columns.
        struct Flow {
            qint64 from, to, cents, plain, lines;
        };
        QHash<std::pair<qint64, qint64>, Flow> byPair;
        for (const Flow& flow : db.query<Flow>(flows, {}, [](const Database::Row& r) {
                 return Flow {r.int64(0), r.int64(1), r.int64(2), r.int64(3), r.int64(4)};
             }))
            byPair.insert({flow.from, flow.to}, flow);
        for (const Flow& there : byPair) {
            // The query pairs every account with every other in both directions, so the way back
            // is present too.
            const Flow back = byPair.value({there.to, there.from});
            EXPECT_EQ(there.cents, -back.cents) << there.from << " → " << there.to;
            // Split lines are answered by plain rows, and the plain rows left over must answer
            // each other. With the QIF file above, Checking has 1 plain row and 1 line towards
            // Savings, and Savings has 2 plain rows and no line back: 1 - 0 equals 2 - 1.
            EXPECT_EQ(there.plain - back.lines, back.plain - there.lines) << there.from << " ↔ " << there.to;
            // Equal differences could both be negative, which would mean more lines than rows to
            // answer them.
            EXPECT_GE(there.plain - back.lines, 0) << there.from << " → " << there.to;
        }
        // A split's lines add up to its amount.
        EXPECT_EQ(0,
            scalar("SELECT COUNT(*) FROM transactions t WHERE t.split_count > 0 AND t.amount_cents <> (SELECT "
                   "COALESCE(SUM(amount_cents), 0) FROM splits WHERE txn_id = t.id)"));
    }

    void journey()
    {
        using Step = std::pair<const char*, void (BooksJourneyTest::*)()>;
        // A step listed twice is drawn twice as often: entering and scheduling come up 2 times in
        // 15, the others once.
        const Step steps[] = {{"enter", &BooksJourneyTest::enter}, {"enter", &BooksJourneyTest::enter},
            {"edit", &BooksJourneyTest::edit}, {"paste", &BooksJourneyTest::paste},
            {"move", &BooksJourneyTest::move}, {"drag", &BooksJourneyTest::drag},
            {"delete", &BooksJourneyTest::remove}, {"duplicate", &BooksJourneyTest::duplicate},
            {"rename account", &BooksJourneyTest::renameAccount},
            {"delete account", &BooksJourneyTest::removeAccount},
            {"rename category", &BooksJourneyTest::renameCategory},
            {"delete category", &BooksJourneyTest::removeCategory},
            {"schedule", &BooksJourneyTest::scheduleOrEnter}, {"schedule", &BooksJourneyTest::scheduleOrEnter},
            {"bank import", &BooksJourneyTest::bankImport}};
        QStringList done;
        for (int i = 0, total = stepCount(); i < total; ++i) {
            // About one step in 200 replaces the books, so the default run of 600 has around
            // three. More would leave little time for a long history to build up in between.
            const bool replace = pick(200) == 0;
            const Step& step = steps[pick(int(std::size(steps)))];
            replace ? replaceWithQif() : (this->*step.second)();
            done << QString::fromLatin1(replace ? "replace with QIF" : step.first);
            // Keeps the last 12 step names, enough for the failure message to show what led up to
            // the broken state.
            if (done.size() > 12)
                done.removeFirst();
            checkBooks(QStringLiteral("step %1, the last ones: %2").arg(i).arg(done.join(QStringLiteral(", "))));
            // Stops at the first failure, since later steps would work on books that are already
            // wrong and bury the step that broke them.
            if (HasFailure())
                return;
        }
    }

    QRandomGenerator random;
    // Counts up through the whole journey and is shared by new account names, renamed categories
    // and statement files, so a number isn't used twice. Two functions above have a local list of
    // the same name, which hides it there.
    int names = 0;
};

TEST_F(BooksJourneyTest, EveryTransferKeepsItsOtherSideThroughRandomUserActions)
{
    journey();
}

} // namespace
} // namespace vesmor
