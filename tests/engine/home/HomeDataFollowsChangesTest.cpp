/*
 * Checks that the Home page's figures, insights, budget and calendar dots stay right when they
 * build on what earlier readings kept. The fixture fills a small ledger around 15 May 2024, and
 * the test then applies a long chain of changes to it. After each change it reads once in the
 * ordinary way and once inside a transaction, where nothing kept is used, and expects equal
 * results. The steps share one ledger and find rows by their amounts, so their order and the
 * amounts matter.
 */
#include "accounts/AccountManagement.h"
#include "categories/CategoryManagement.h"
#include "database/Database.h"
#include "editor/TransactionEditing.h"
#include "home/HomeLoad.h"
#include "home/Insights.h"
#include "home/MiniCalendar.h"
#include "register/RegisterQueries.h"
#include "schedule/CalendarWeeks.h"
#include "store/AppStore.h"

#include "support/FollowedChanges.h"
#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

#include <functional>
#include <vector>

using namespace vesmor;

namespace {

// The Home page reads its figures again after every change of the store, and what it reads keeps
// the months, lines and findings of the reading before. Whatever the change, what it gives must
// be what a reading of the file gives. Today is 2024-05-15 (TxnFixture).
class HomeDataFollowsChangesTest : public test::TxnFixture {
protected:
    qint64 checking = 0;
    qint64 savings = 0;
    qint64 card = 0;

    void SetUp() override
    {
        // The base's SetUp has to come first, since the lines below already work on the store.
        TxnFixture::SetUp();
        // Clearing the categories leaves just the five below, so Salary is the only income
        // category at the start.
        sql("DELETE FROM categories");
        for (const auto& [name, income] : std::initializer_list<std::pair<const char*, int>> {
                 {"Food", 0}, {"Home", 0}, {"Home:Repairs", 0}, {"Gym", 0}, {"Salary", 1}}) {
            store->db()->run("INSERT INTO categories(name, is_income) VALUES (?, ?)", {name, income});
        }
        checking = makeAccount("Checking");
        savings = makeAccount("Savings", "savings");
        card = makeAccount("Visa", "creditCard");
        // Each amount here is used once, because the steps later pick their row by amount; a
        // second row with the same amount would be changed along with it. The dates lie on both
        // sides of the limits that matter: before and on the first day of the twelve months,
        // around the turn of the year, and in the current month.
        for (const auto& [account, date, cents, payee, category] :
            std::initializer_list<std::tuple<qint64, const char*, qint64, const char*, const char*>> {
                {checking, "2023-04-20", 90000, "Employer", "Salary"}, // before the twelve months
                {checking, "2023-05-15", 100000, "Employer", "Salary"}, // their first day
                {checking, "2023-06-10", -2500, "Market", "Food"},
                {checking, "2023-11-20", -7000, "Builder", "Home:Repairs"},
                {savings, "2023-12-31", 50000, "Employer", "Salary"},
                {checking, "2024-01-01", -1200, "Market", "Food"},
                {savings, "2024-04-30", -300, "Plumber", "Home"}, {checking, "2024-05-02", -450, "Cafe", ""},
                {checking, "2024-05-03", 125, "Refund", ""},
                {checking, "2024-05-14", 250000, "Employer", "Salary"}}) {
            test::addRow(*store->db(),
                {.account = account, .date = date, .cents = cents, .payee = payee, .category = category});
        }
        // A payment made every month, for the insights to find.
        for (int month = 1; month <= 5; ++month) {
            test::addRow(*store->db(),
                {.account = card,
                    .date = QStringLiteral("2024-%1-05").arg(month, 2, 10, QLatin1Char('0')),
                    .cents = -2999,
                    .payee = "Gym",
                    .category = "Gym"});
        }
        // The two rows are the sides of one transfer, each naming the other account, with opposite
        // amounts.
        test::addRow(
            *store->db(), {.account = card, .date = "2024-03-08", .cents = 40000, .transfer = "Checking"});
        test::addRow(
            *store->db(), {.account = checking, .date = "2024-03-08", .cents = -40000, .transfer = "Visa"});
        // The insert returns the new item's id, which ties the May budget of 500.00 to the Food
        // item.
        const qint64 item = store->db()->run("INSERT INTO budget_items(category) VALUES ('Food')");
        store->db()->run(
            "INSERT INTO budget_amounts(item_id, month, cents) VALUES (?, '2024-05', 50000)", {item});
        // The rows above were written straight to the database, so the store has to reload to take
        // them in.
        store->reload();
    }

    // Expects the amount to belong to a single transaction at the time of the call.
    qint64 idOf(qint64 cents)
    {
        return scalar(QStringLiteral("SELECT id FROM transactions WHERE amount_cents = %1").arg(cents));
    }

    // What one reading gave, in a form that compares with == part by part. The insights are
    // flattened to text, which also makes a mismatch readable in the test's output.
    struct Reading {
        std::optional<HomeStats> stats;
        QStringList insights; // each finding's id, transactions, account and text
        std::optional<BudgetResult> budget;
        QHash<QString, DayDots> dots;
    };

    Reading read()
    {
        const HomeData home = loadHome(*store);
        CalendarWindow window;
        // The dots are asked for over the weeks shown for the current month, not just the month's
        // own days.
        window.setup(CalendarWeeks::firstOfMonth(DateUtil::today()));
        Reading reading {
            home.stats, {}, home.budget, loadMiniCalendar(*store, window.firstWeek, window.lastWeek).dots};
        for (const Insight& insight : insights(*store)) {
            QStringList ids;
            for (qint64 id : insight.txnIDs)
                ids.append(QString::number(id));
            // Joining the fields in a fixed order makes the comparison cover which transactions
            // and which account a finding names, as well as the order of the findings.
            reading.insights.append(
                QStringList {insight.id, ids.join(u','), insight.accountName, insight.detail}.join(u' '));
        }
        return reading;
    }

    // Inside a transaction nothing read is kept nor taken from what is kept.
    Reading readAfresh()
    {
        // The transaction needs a name to live until the function returns; an unnamed one would
        // end on this line, and the reading would then use what is kept.
        Database::Transaction untouched(*store->db());
        return read();
    }

    // These are EXPECT checks, so one stale part does not hide the others, and each message names
    // the change that came before.
    static void expectSame(const Reading& followed, const Reading& fresh, const char* after)
    {
        EXPECT_EQ(followed.stats, fresh.stats) << "figures after " << after;
        EXPECT_EQ(followed.insights, fresh.insights) << "insights after " << after;
        EXPECT_EQ(followed.budget, fresh.budget) << "budget after " << after;
        EXPECT_EQ(followed.dots, fresh.dots) << "calendar after " << after;
    }
};

TEST_F(HomeDataFollowsChangesTest, WhatIsKeptFromTheReadingBeforeFollowsEveryChange)
{
    // Steps run in this order and build on each other: the first edit turns -450 into -650, and
    // the next finds that row by -650 and makes it 650. Moving, removing or renumbering a step can
    // leave a later one with no row to change. The first step changes nothing, so it compares a
    // plain second reading.
    const test::FollowedChange transactionsAndCategories[] = {
        {"nothing", [] {}},
        {"a recent amount edited",
            [&] { sql("UPDATE transactions SET amount_cents = -650 WHERE amount_cents = -450"); }},
        {"a recent expense turned into income",
            [&] { sql("UPDATE transactions SET amount_cents = 650 WHERE amount_cents = -650"); }},
        {"a row dated next month",
            [&] {
                // The row is dated after today and outside the current month.
                test::addRow(*store->db(),
                    {.account = checking, .date = "2024-06-03", .cents = -80, .category = "Food"});
            }},
        {"an old amount edited",
            [&] { sql("UPDATE transactions SET amount_cents = -2600 WHERE amount_cents = -2500"); }},
        {"a row moved to an earlier month",
            [&] { sql("UPDATE transactions SET date = '2023-08-01' WHERE amount_cents = -1200"); }},
        {"a row moved into the year from before the twelve months",
            [&] { sql("UPDATE transactions SET date = '2024-02-01' WHERE amount_cents = 90000"); }},
        {"a row's category changed in place",
            [&] { sql("UPDATE transactions SET category = 'Salary' WHERE amount_cents = -300"); }},
        {"an uncategorized row given a category",
            [&] { sql("UPDATE transactions SET category = 'Food' WHERE amount_cents = 125"); }},
        {"a row added in an old month",
            [&] {
                // The split step further down finds this row by its -900, so the amount must stay
                // unique until then.
                test::addRow(*store->db(),
                    {.account = savings,
                        .date = "2023-07-02",
                        .cents = -900,
                        .payee = "Market",
                        .category = "Food"});
            }},
        {"a row added through the editor",
            [&] { saveTransaction(*store, newDraft(checking, "2024-05-10", -1999, "Gym", "Gym")); }},
        {"a row deleted", [&] { sql("DELETE FROM transactions WHERE amount_cents = -2600"); }},
        {"an old row split into lines",
            [&] {
                // The id is looked up when the step runs, as the row does not exist until an
                // earlier step adds it.
                const qint64 id = idOf(-900);
                // The count is set by hand to match the two lines added next, whose -400 and -500
                // add up to the row's -900.
                sql(QStringLiteral("UPDATE transactions SET split_count = 2 WHERE id = %1").arg(id));
                test::addSplit(*store->db(), {.txn = id, .cents = -400, .category = "Home"});
                test::addSplit(*store->db(), {.txn = id, .cents = -500, .category = "Food"});
            }},
        {"a split line changed",
            [&] { sql("UPDATE splits SET category = 'Salary' WHERE amount_cents = -400"); }},
        {"a payment to the card made larger",
            [&] { sql("UPDATE transactions SET amount_cents = 45000 WHERE amount_cents = 40000"); }},
        {"a row made a transfer",
            [&] {
                // The category is emptied along with naming the other account. The amount stays
                // -7000, by which the commit from another connection finds this row later.
                sql("UPDATE transactions SET transfer_account = 'Savings', category = '' WHERE amount_cents "
                    "= -7000");
            }},
        {"a category renamed",
            [&] {
                updateCategory(
                    *store, {.name = "Home", .isIncome = false}, "House", QString(), false, false, QString());
            }},
        {"a category made income", [&] { sql("UPDATE categories SET is_income = 1 WHERE name = 'Food'"); }},
        {"an account added with a row",
            [&] {
                // The new account's id is known only inside this step, so its row is added here
                // too.
                const std::optional<qint64> cash = addAccount(*store, "Cash", AccountKind::cash, 0);
                // Stops this step before the empty optional is dereferenced; it returns from the
                // lambda, not from the whole test.
                ASSERT_TRUE(cash);
                test::addRow(
                    *store->db(), {.account = *cash, .date = "2024-04-02", .cents = -75, .category = "Food"});
            }},
    };
    // Kept apart from the first list so that the writes to the card's account can run between the
    // two. Savings is hidden before it is removed, as the removal leaves nothing to hide.
    const test::FollowedChange accountsAndOutside[] = {
        {"an account hidden from reports",
            [&] { sql("UPDATE accounts SET hide_reports = 1 WHERE name = 'Savings'"); }},
        {"an account removed", [&] { deleteAccount(*store, savings); }},
        test::anotherConnectionsCommit(
            *store, "UPDATE transactions SET amount_cents = -7100 WHERE amount_cents = -7000"),
        test::rolledBackAfterAReading(*store,
            {.account = checking, .date = "2024-03-03", .cents = -999, .category = "Food"}, [&] { read(); }),
    };
    // The card's monthly payment is an insight that names the card; as a loan its lines are no
    // spending the budget counts.
    const std::vector<test::FollowedChange> steps = test::inOrder({transactionsAndCategories,
        test::accountWrites(*store, card, QStringLiteral("Visa Gold"), AccountKind::loanAuto),
        accountsAndOutside});
    // The first function given takes a plain reading, and the second compares after a change, with
    // the change's name for the messages.
    test::followEachChange(
        *store, steps, [&] { read(); },
        [&](const char* after) {
            // The ordinary reading is stored in a variable first because C++ does not fix the
            // order in which arguments are evaluated; written as two calls inside expectSame, the
            // fresh reading could run before it.
            const Reading followed = read();
            expectSame(followed, readAfresh(), after);
        });
}

} // namespace
