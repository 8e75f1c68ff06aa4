/*
 * Checks that names stored as text keep pointing at the right account or category. Schedules,
 * transfers, reports, graphs and budget templates refer to these by name, so a rename or deletion
 * has to reach each place that holds the old one. The tests set up such references, change the
 * name through the same functions the program uses, and then look at the raw tables or the loaded
 * settings. Money is the final check: after the change, each account's sum must still be what the
 * entries say. The last test covers names that arrive by import with no list of categories to
 * define them.
 */
#include "accounts/AccountManagement.h"
#include "categories/CategoryManagement.h"
#include "editor/TransactionEditing.h"
#include "graphs/CustomGraph.h"
#include "import/ImportDriver.h"
#include "prefs/AppSettings.h"
#include "register/TransactionDrag.h"
#include "reports/SavedReports.h"
#include "schedule/CalendarSettings.h"
#include "schedule/Schedule.h"

#include "support/ScratchSettings.h"
#include "support/TestFiles.h"
#include "support/TxnFixture.h"

#include <QSignalSpy>

namespace vesmor {
namespace {

class StoredNamesTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        // The drafts below spell out these names as transfer targets, either as "[Visa Card]" in
        // the category or as the account of a split line.
        checking = makeAccount("Checking");
        mortgage = makeAccount("Home Mortgage", "mortgage");
        visa = makeAccount("Visa Card", "creditCard");
    }

    // Sums the rows in the file whatever their date, so it doesn't depend on today or on the
    // store's cached balance. COALESCE is needed because SUM over no rows gives NULL.
    qint64 balance(qint64 account)
    {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(amount_cents), 0) FROM transactions WHERE account_id = %1")
                          .arg(account));
    }

    static ScheduleRule monthly()
    {
        ScheduleRule rule;
        rule.start = QDate(2024, 5, 1);
        return rule;
    }

    // A loan payment split between the mortgage and its interest, and a card payment.
    void scheduleThePayments()
    {
        ScheduleRule rule;
        rule.start = QDate(2024, 5, 1);
        // The lines add up to the total: -85000 to the mortgage and -40000 for interest make
        // -125000. A line that transfers has an empty category and names the account instead.
        TxnDraft loan = newDraft(checking, "2024-05-01", -125000, "Bank");
        loan.splits << line({}, "-850.00", "Home Mortgage") << line("Mortgage Interest", "-400.00");
        ASSERT_TRUE(addSchedule(*store, loan, rule));
        ASSERT_TRUE(addSchedule(*store, newDraft(checking, "2024-05-01", -12000, "Card", "[Visa Card]"), rule));
    }

    // Pays one occurrence of each schedule, the next one due. Results are not checked here, so
    // callers look at the balances and the store's error. Each schedule must have an occurrence
    // left, as the optional is read without a test.
    void enterEverySchedule()
    {
        for (const ScheduledItem& item : schedules(*store))
            payOccurrence(*store, {item.id, item.doneCount, *nextOccurrence(item)});
    }

    // Goes through updateAccount, which carries the new name to whatever refers to the old one,
    // and hands back the current kind and details so that nothing else changes.
    bool rename(qint64 account, const QString& name)
    {
        return updateAccount(*store, account, name, store->account(account)->kind, accountDetails(*store, account));
    }

    test::ScratchSettings settings;
    qint64 checking = 0;
    qint64 mortgage = 0;
    qint64 visa = 0;
};

// Checking pays 125000 + 12000 = 137000. Of that, 85000 reaches the mortgage and 12000 the card;
// the other 40000 is interest and leaves the book. A schedule that still held an old name would be
// refused and leave these sums short.
TEST_F(StoredNamesTest, SchedulesEnteredAfterAnAccountRenameMoveTheMoneyToTheRenamedAccounts)
{
    ASSERT_NO_FATAL_FAILURE(scheduleThePayments());
    ASSERT_TRUE(rename(mortgage, "Home Loan"));
    ASSERT_TRUE(rename(visa, "Visa Gold"));

    enterEverySchedule();

    EXPECT_EQ(balance(checking), -137000);
    EXPECT_EQ(balance(mortgage), 85000);
    EXPECT_EQ(balance(visa), 12000);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

TEST_F(StoredNamesTest, AScheduleNamingAnAccountThatIsGoneIsRefusedAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(scheduleThePayments());
    // A file written before renames reached the series still names the old account.
    sql("UPDATE accounts SET name = 'Visa Gold' WHERE name = 'Visa Card'");
    store->reload();
    const QStringList before = dump();
    // The card payment was added second, so it is the last one.
    const ScheduledItem card = schedules(*store).last();

    EXPECT_FALSE(payOccurrence(*store, {card.id, card.doneCount, *nextOccurrence(card)}));

    // The dump taken before the payment must match in full: a refusal may not leave half a
    // transfer behind.
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(store->errorMessage().value_or(QString()).contains(QStringLiteral("no account named “Visa Card”")))
        << store->errorMessage().value_or(QString()).toStdString();
    // The count stays at 0, so the occurrence is still due and can be paid once the name is put
    // right.
    EXPECT_EQ(schedule(*store, card.id)->doneCount, 0);
}

TEST_F(StoredNamesTest, RenamesReachSavedReportsCustomGraphsTheCalendarAndBudgetTemplates)
{
    // "Foodstuff" starts with the same letters as "Food" but is not below it, so the rename must
    // leave it as it is.
    sql("INSERT INTO categories(name) VALUES ('Food'), ('Food:Groceries'), ('Foodstuff'), ('Rent')");
    store->reload();
    makeTxn(checking, "2024-05-02", -5000, "Grocer", "Food:Groceries");
    ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
    config.title = QStringLiteral("Food");
    config.categories = {QStringLiteral("Food:Groceries"), QStringLiteral("[Visa Card]"), QStringLiteral("Foodstuff")};
    ASSERT_TRUE(saveReport(*store, config));
    CustomGraph graph = CustomGraph::create();
    graph.config.categories = {QStringLiteral("Food")};
    CustomGraphStore::write({graph});
    CalendarSettings::saveConfig(config);
    sql("INSERT INTO budget_templates(name, json) VALUES ('Lean', '{\"Food:Groceries\":30000,\"Rent\":90000}')");
    TxnDraft series = newDraft(checking, "2024-05-01", -9000, "Market");
    series.splits << line("Food:Groceries", "-60.00") << line("Rent", "-30.00");
    ASSERT_TRUE(addSchedule(*store, series, monthly()));

    const QList<CategoryRow> rows = categoryRows(*store);
    const CategoryRow food = *std::find_if(rows.begin(), rows.end(), [](const CategoryRow& row) { return row.name == "Food"; });
    // Only the top level is renamed, yet "Food:Groceries" must become "Meals:Groceries"
    // everywhere, because subcategories carry their parent's name in their own.
    ASSERT_TRUE(updateCategory(*store, food, "Meals", {}, false, false, {}));
    ASSERT_TRUE(rename(visa, "Visa Gold"));

    const QStringList expected {"Meals:Groceries", "[Visa Gold]", "Foodstuff"};
    EXPECT_EQ(savedReports(*store).value(0).categories, expected);
    EXPECT_EQ(CalendarSettings::config().categories, expected);
    EXPECT_EQ(CustomGraphStore::load().value(0).config.categories, QStringList {"Meals"});
    // The quotes in the pattern make it match the whole key together with its amount, so the
    // budgeted 30000 must have moved along with the name.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM budget_templates WHERE json LIKE '%\"Meals:Groceries\":30000%'"), 1);
    EXPECT_EQ(decodeSplits(schedules(*store).value(0).splitsJSON).value(0).category, "Meals:Groceries");
}

TEST_F(StoredNamesTest, DeletingAnAccountLeavesTheTransfersOfOthersUncategorizedWithTheirMoney)
{
    const qint64 savings = makeAccount("Savings");
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-02", -20000, "Pay card", "[Visa Card]")));
    TxnDraft split = newDraft(checking, "2024-05-03", -7000, "Mixed");
    split.splits << line({}, "-50.00", "Visa Card") << line("Food", "-20.00");
    ASSERT_TRUE(saveTransaction(*store, split));
    ASSERT_TRUE(saveTransaction(*store, newDraft(savings, "2024-05-04", -1000, "Other", "[Checking]")));
    ASSERT_TRUE(addSchedule(*store, newDraft(checking, "2024-05-01", -12000, "Card", "[Visa Card]"), monthly()));
    // At this point it is -20000 - 7000 + 1000 = -26000. Deleting the card must not change that.
    const qint64 checkingBefore = balance(checking);

    // One is the whole "Pay card" transaction, the other the single split line in "Mixed".
    EXPECT_EQ(transfersFromOtherAccounts(*store, visa), 2);
    deleteAccount(*store, visa);

    EXPECT_EQ(balance(checking), checkingBefore);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE transfer_account = 'Visa Card' OR category = '[Visa Card]'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits WHERE transfer_account = 'Visa Card'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled WHERE category = '[Visa Card]'"), 0);
    // The transfer from Savings has nothing to do with the deleted account and keeps its target.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE transfer_account = 'Checking'"), 1);
    // The line that went to the card stays as a plain line. Removing it would leave splits of
    // -20.00 under a total of -70.00.
    EXPECT_EQ(scalar("SELECT split_count FROM transactions WHERE payee = 'Mixed'"), 2);
}

// A line can't transfer to the account it is in, so the name is cleared on saving. If it stayed,
// the later move to Visa would turn it into a real transfer and credit Savings with another 6000.
TEST_F(StoredNamesTest, ASplitLineSavedIntoTheAccountItTransfersToBecomesAPlainLine)
{
    const qint64 savings = makeAccount("Savings");
    TxnDraft split = newDraft(checking, "2024-05-03", -9000, "Move money");
    split.splits << line({}, "-60.00", "Savings") << line("Food", "-30.00");
    ASSERT_TRUE(saveTransaction(*store, split));
    // Pasted into Savings: the line that went to Savings now names its own account.
    TxnDraft pasted = split;
    pasted.accountID = savings;
    ASSERT_TRUE(saveTransaction(*store, pasted));
    // Savings also holds the other side of the first transfer; asking for two splits picks out the
    // pasted row.
    const qint64 pastedID = scalar(QStringLiteral("SELECT MAX(id) FROM transactions WHERE account_id = %1 AND split_count = 2").arg(savings));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM splits WHERE txn_id = %1 AND transfer_account <> ''").arg(pastedID)), 0);

    moveTransactions(*store, {pastedID}, visa);

    // Savings keeps just the 6000 from the first transaction, as the pasted -9000 has moved to
    // Visa.
    EXPECT_EQ(balance(savings), 6000);
    EXPECT_EQ(balance(visa), -9000);
    EXPECT_EQ(balance(checking), -9000);
}

TEST_F(StoredNamesTest, AReplacingQifWithoutACategoryListMakesTheCategoriesItsRowsUse)
{
    // The rows give the sign that decides income: Salary is 2100.00 and the Bonus split 10.00,
    // while the Food lines are negative. "Food" itself is in no row and is made as the parent of
    // the other two.
    test::writeFile(path("books.qif"),
        "!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
        "D1/5/2024\nT2,100.00\nPAcme Payroll\nLSalary\n^\n"
        "D1/6/2024\nT-80.00\nPGrocer\nLFood:Groceries\n^\n"
        "D1/7/2024\nT-90.00\nPMixed\nSBonus\n$10.00\nSFood:Dining\n$-100.00\n^\n");
    importFile(*store, path("books.qif"));
    // The import goes on after importFile returns. Waiting on the spy runs the event loop, and the
    // flag is checked again after each signal.
    QSignalSpy spy(store.get(), &AppStore::isImportingChanged);
    while (store->isImporting())
        ASSERT_TRUE(spy.wait(10000));

    const QList<CategoryRow> rows = categoryRows(*store);
    QStringList listed;
    for (const CategoryRow& row : rows)
        listed << row.name + (row.isIncome ? " (income)" : "");
    EXPECT_EQ(listed, (QStringList {"Bonus (income)", "Food", "Food:Dining", "Food:Groceries", "Salary (income)"}));
    EXPECT_TRUE(store->statusMessage().contains("5 categories")) << store->statusMessage().toStdString();
}

} // namespace
} // namespace vesmor
