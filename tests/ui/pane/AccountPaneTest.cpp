/*
 * Exercises the account page in two settings: alone, as a pane made by show(), and inside a whole
 * window, where paneOf() selects the account and finds the page. The tests write rows with add()
 * or plain SQL, have the store read them again, and call settle() before they look at widgets.
 * What a page remembers goes through a PageMemory, so passing the same one to a second pane stands
 * for returning to the page in the same window. A reconciliation is held by the store and not by a
 * pane, which is why setReconcile() makes the bar appear in an open pane and ending it takes the
 * bar away. Dates and the default statement day depend on the fixed clock.
 */
#include "pane/AccountPane.h"

#include "accounts/AccountTypeMenu.h"
#include "accounts/AddAccountSheet.h"
#include "accounts/ReconcilePanel.h"
#include "accounts/ReconcileView.h"
#include "accounts/RegisterChartPanel.h"
#include "accounts/SpendingDonutPanel.h"
#include "editor/CalcField.h"
#include "editor/CalculatorPad.h"
#include "editor/DateField.h"
#include "graphs/RegisterChartPrefs.h"
#include "pane/AccountPaneHeader.h"
#include "pane/PaneTabBar.h"
#include "register/RegisterModel.h"
#include "register/RegisterQueries.h"
#include "register/RegisterTable.h"
#include "register/RegisterView.h"
#include "themes/ThemePaint.h"
#include "widgets/DialogMove.h"
#include "widgets/GlyphButton.h"
#include "window/PageMemory.h"
#include "window/WindowDialogs.h"

#include "../window/MainWindowFixture.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <limits>

using namespace vesmor;

namespace {

class AccountPaneTest : public test::MainWindowFixture {
protected:
    // The panes hold a reference to the store, so they go before the base class tears down. The
    // theme is shared by the whole process: without the reset, a test that applied navy would pass
    // it on to the next one.
    void TearDown() override
    {
        panes.clear();
        ThemeStore::shared().apply(Theme::standard(), false);
        MainWindowFixture::TearDown();
    }

    // Writes the row straight into the database and returns its id. An open pane does not see it
    // until the store is reloaded; show() does that itself, so rows added before it are counted.
    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    // Builds a pane in a window of its own. No account id means the page of all accounts, and a
    // null memory means nothing is remembered. Each pane stays alive until panes is cleared, so
    // several can be open on one store at once; the returned reference ends with that clear. A
    // failed exposure is only reported, since a fatal assertion cannot be used in a function that
    // returns a value.
    AccountPane& show(std::optional<qint64> accountID, PageMemory* memory)
    {
        store->reload();
        panes.push_back(std::make_unique<AccountPane>(*store, accountID, memory));
        AccountPane& pane = *panes.back();
        pane.resize(1200, 700);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        settle();
        return pane;
    }

    // The account page a window shows.
    AccountPane& paneOf(ContentView& window, qint64 accountID)
    {
        // This pane is created by the window and belongs to it, so it is not in panes and clearing
        // that list does not touch it.
        window.setSelection(SidebarItem::accountOf(accountID));
        settle();
        auto* pane = area(window).router()->page()->findChild<AccountPane*>();
        EXPECT_NE(pane, nullptr);
        return *pane;
    }

    // Reads the mark from the database and not from the register, so it shows what was stored. The
    // tests meet three values: empty for an unmarked row, "*" for one ticked in a reconciliation
    // not yet finished, and "X" for one that a finished reconciliation has taken in.
    QString cleared(qint64 id)
    {
        return store->db()
            ->query<QString>("SELECT cleared FROM transactions WHERE id = ?", {id},
                [](const Database::Row& row) { return row.text(0); })
            .value(0);
    }

    // Today for every test: the statement sheet proposes this day, and rows dated after a
    // statement are still left out by the statement date, not by the clock.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    std::vector<std::unique_ptr<AccountPane>> panes;
};

TEST_F(AccountPaneTest, TheAllAccountsPageShowsItsTitleAloneAndNeverReconciles)
{
    makeAccount("Checking");
    PageMemory memory;
    AccountPane& pane = show(std::nullopt, &memory);
    EXPECT_EQ(pane.pageKey(), "acct-all");
    EXPECT_EQ(pane.header()->title()->text(), "All Transactions");
    EXPECT_FALSE(pane.header()->balanceBlock()->isVisible());
    EXPECT_FALSE(pane.header()->reconcileButton()->isVisible());
    EXPECT_FALSE(pane.header()->lastReconciled()->isVisible());
    // A single account has a fourth tab, its balance history; the page of all accounts does
    // without it.
    EXPECT_EQ(
        pane.tabBar()->tabs(), (QList<PaneTab> {PaneTab::transactions, PaneTab::spending, PaneTab::income}));
    EXPECT_FALSE(pane.registerView()->reconcileAvailable());
    EXPECT_EQ(pane.summaryCards(), nullptr);
}

TEST_F(AccountPaneTest, AnAccountThatIsGoneShowsTheAllAccountsHeader)
{
    const qint64 checking = makeAccount("Checking");
    AccountPane& pane = show(checking, nullptr);
    EXPECT_EQ(pane.header()->title()->text(), "Checking");
    // The account is removed while its pane is open. The pane still holds the old id, so the
    // header has to cope with an id that no longer leads to an account.
    sql(QStringLiteral("DELETE FROM accounts WHERE id = %1").arg(checking));
    store->reload();
    settle();
    EXPECT_EQ(pane.header()->title()->text(), "All Transactions");
    EXPECT_FALSE(pane.header()->reconcileButton()->isVisible());
    EXPECT_FALSE(pane.registerView()->reconcileAvailable());
}

TEST_F(AccountPaneTest, TabSearchAndDrillPathComeBackInTheSameWindowOnly)
{
    const qint64 checking = makeAccount("Checking");
    PageMemory memory;
    {
        AccountPane& pane = show(checking, &memory);
        pane.tabBar()->searchField()->setFocus();
        QTest::keyClicks(pane.tabBar()->searchField(), "rent");
        QTest::mouseClick(pane.tabBar()->button(PaneTab::spending), Qt::LeftButton);
        pane.setChartPath({"Housing", "Rent"});
        EXPECT_EQ(pane.tab(), PaneTab::spending);
        EXPECT_EQ(pane.tabBar()->searchField()->text(), "rent") << "the search stays on every tab";
        EXPECT_TRUE(pane.tabBar()->button(PaneTab::spending)->isChecked());
        EXPECT_FALSE(pane.tabBar()->button(PaneTab::transactions)->isChecked());
        // The first pane is destroyed here, so whatever the next one shows can only have come
        // through the memory. The inner block keeps the dangling reference from being used
        // afterwards.
        panes.clear();
    }
    AccountPane& again = show(checking, &memory);
    EXPECT_EQ(again.tab(), PaneTab::spending);
    EXPECT_EQ(again.search(), "rent");
    EXPECT_EQ(again.tabBar()->searchField()->text(), "rent");
    EXPECT_EQ(again.chartPath(), (QStringList {"Housing", "Rent"}));

    // A second, empty memory stands for another window: the same account then opens with its
    // default tab, no search and no chart path.
    PageMemory otherWindow;
    AccountPane& fresh = show(checking, &otherWindow);
    EXPECT_EQ(fresh.tab(), PaneTab::transactions);
    EXPECT_EQ(fresh.search(), "");
    EXPECT_TRUE(fresh.chartPath().isEmpty());
}

TEST_F(AccountPaneTest, DrillingTheChartStripNarrowsTheRegisterAndIsRemembered)
{
    const qint64 checking = makeAccount("Checking");
    // "Food:Groceries" is a child of "Food", so choosing "Food" in the chart has to bring the
    // child's rows along.
    sql("INSERT INTO categories(name) VALUES ('Food'), ('Food:Groceries'), ('Auto')");
    add({checking, "2024-05-02", -5000, "Market", {}, "Food:Groceries"});
    add({checking, "2024-05-03", -3000, "Station", {}, "Auto"});
    add({checking, "2024-05-04", -1000, "Kiosk"});
    // Chosen before the pane is built, because the test later counts the slices of the donut.
    RegisterChartPrefs::setKind("donut");
    PageMemory memory;
    AccountPane& pane = show(checking, &memory);
    RegisterChartPanel* strip = pane.chartPanel();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    // The register fills after the pane is shown, so the count is polled. It may hold more than
    // the three transactions, which is why later checks compare with this count and not with a
    // fixed number.
    QTRY_VERIFY(pane.registerView()->model().rowCount() >= 3);
    const int all = pane.registerView()->model().rowCount();

    strip->choose("Food");
    EXPECT_EQ(pane.chartPath(), QStringList {"Food"});
    EXPECT_EQ(memory.chartPaths.value(pane.pageKey()), QStringList {"Food"});
    // Food keeps the Market row, filed under Food:Groceries, and drops two: Station under Auto and
    // Kiosk with no category.
    QTRY_COMPARE(pane.registerView()->model().rowCount(), all - 2);

    strip->goBack();
    QTRY_COMPARE(pane.registerView()->model().rowCount(), all);
    // The path also has to travel the other way: here the page is told first and the strip must
    // follow, while choose() above started in the strip.
    pane.setChartPath({"Auto"});
    EXPECT_EQ(strip->path(), QStringList {"Auto"}) << "the page's path reaches the strip";
    pane.tabBar()->searchField()->setFocus();
    QTest::keyClicks(pane.tabBar()->searchField(), "kiosk");
    pane.setChartPath({});
    // With the path emptied, the search for "kiosk" leaves one transaction, so the donut has one
    // slice. Without the search all three rows would be charted.
    EXPECT_EQ(strip->donut()->slices().size(), 1) << "the page's search reaches the strip";
}

TEST_F(AccountPaneTest, TheClearButtonShowsForAnyTextAndEmptiesIt)
{
    const qint64 checking = makeAccount("Checking");
    AccountPane& pane = show(checking, nullptr);
    EXPECT_FALSE(pane.tabBar()->clearButton()->isVisible());
    pane.tabBar()->searchField()->setFocus();
    // A single space is the edge case: it would vanish if the text were trimmed before the check,
    // but the field is not empty, so the button has to show.
    QTest::keyClicks(pane.tabBar()->searchField(), " ");
    EXPECT_TRUE(pane.tabBar()->clearButton()->isVisible());
    QTest::mouseClick(pane.tabBar()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(pane.search(), "");
    EXPECT_EQ(pane.tabBar()->searchField()->text(), "");
    EXPECT_FALSE(pane.tabBar()->clearButton()->isVisible());
}

TEST_F(AccountPaneTest, CtrlFReachesTheSearchFromTheRegisterAndTheBoxShowsTheFocus)
{
    const qint64 checking = makeAccount("Checking");
    ContentView& window = openWindow();
    AccountPane& pane = paneOf(window, checking);
    QLineEdit* search = pane.tabBar()->searchField();
    // Setting the text selects nothing, so the selection found later must have been made by
    // Ctrl+F.
    search->setText("rent");
    auto* table = pane.findChild<RegisterTable*>();
    ASSERT_NE(table, nullptr);
    // The shortcut is pressed in the register's table, so it has to work while another widget has
    // the focus. The picture below is taken with the focus still there.
    table->setFocus();
    settle();
    // The parent of the field is grabbed, not the field, because the ring is drawn by the box
    // around it.
    const QImage before = search->parentWidget()->grab().toImage();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->selectedText(), "rent") << "typing replaces the last search";
    EXPECT_NE(search->parentWidget()->grab().toImage(), before) << "the box draws its focus ring";
}

// The rows are walked with the arrows; Tab and Shift+Tab leave the list, so that the footer's
// buttons and the search are reached without the mouse.
TEST_F(AccountPaneTest, TabLeavesTheRegisterListBothWays)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-04-02", .cents = -2500});
    add({.account = checking, .date = "2024-04-03", .cents = -2600});
    ContentView& window = openWindow();
    AccountPane& pane = paneOf(window, checking);
    RegisterTable* table = pane.registerView()->table();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        table->setFocus(Qt::TabFocusReason);
        // Down is pressed first, so that Tab is tried after walking the rows and not only on a
        // list that has just received the focus.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, key);
        settle();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << key;
        EXPECT_NE(QApplication::focusWidget(), table) << key;
        // The focus must land on another widget of the same window; losing it altogether or moving
        // it to another window would not do.
        EXPECT_TRUE(window.isAncestorOf(QApplication::focusWidget())) << key;
    }
}

TEST_F(AccountPaneTest, AnEmptyValuationAccountOpensOnItsBalanceHistoryUntilAnotherTabIsPicked)
{
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    const qint64 ira = makeAccount("IRA", "ira");
    // One transaction is what sets the IRA apart from the brokerage account: it is enough to make
    // the page open on the register.
    add({.account = ira, .date = "2024-01-02", .cents = 100});
    PageMemory memory;
    {
        AccountPane& pane = show(brokerage, &memory);
        EXPECT_EQ(pane.tab(), PaneTab::balances);
        EXPECT_TRUE(pane.tabBar()->button(PaneTab::balances)->isChecked());
        EXPECT_TRUE(pane.header()->reconcileButton()->isVisible()) << "every account can be reconciled";
        // The click is a choice, and the memory keeps it: the next pane opens on the register
        // although the account is still empty.
        QTest::mouseClick(pane.tabBar()->button(PaneTab::transactions), Qt::LeftButton);
        panes.clear();
    }
    EXPECT_EQ(show(brokerage, &memory).tab(), PaneTab::transactions);
    // The same memory serves both accounts, but it is kept by page, so the pick made for the
    // brokerage account has no say here.
    EXPECT_EQ(show(ira, &memory).tab(), PaneTab::transactions);
    EXPECT_EQ(show(ira, &memory).tabBar()->tabs().size(), 4);
}

TEST_F(AccountPaneTest, HeaderFiguresFollowTheKindAndTheLastStatement)
{
    const qint64 card = makeAccount("Visa", "creditCard");
    const qint64 mortgage = makeAccount("Home Loan", "mortgage");
    const qint64 checking = makeAccount("Checking");
    // Remaining credit is the limit plus the negative balance: 500000 - 120000 = 380000 cents,
    // shown as 3,800.00.
    sql(QStringLiteral("UPDATE accounts SET credit_limit_cents = 500000 WHERE id = %1").arg(card));
    add({.account = card, .date = "2024-01-02", .cents = -120000});
    add({.account = mortgage, .date = "2024-01-02", .cents = -25000000});
    // Two entries share the statement date 2024-04-30. The one finished last, on May 2 with
    // 107500, is the one the header must name, so the order needs the finishing time as well as
    // the date.
    sql(QStringLiteral(
        "INSERT INTO reconciliations(account_id, statement_date, ending_cents, finished_at) VALUES "
        "(%1, '2024-03-31', 100000, '2024-04-02'), (%1, '2024-04-30', 105000, '2024-05-01'), "
        "(%1, '2024-04-30', 107500, '2024-05-02')")
            .arg(checking));

    AccountPane& visa = show(card, nullptr);
    EXPECT_TRUE(visa.header()->remainingBlock()->isVisible());
    EXPECT_EQ(visa.header()->remainingTitle()->text(), "Remaining Credit");
    EXPECT_EQ(visa.header()->remainingAmount()->text(), "3,800.00");
    EXPECT_FALSE(visa.header()->lastReconciled()->isVisible()) << "never reconciled";

    AccountPane& loan = show(mortgage, nullptr);
    EXPECT_EQ(loan.header()->remainingTitle()->text(), "Remaining Balance");
    // The loan is stored as -25000000 cents but shown without its sign, since the title already
    // says that it is what remains to be paid.
    EXPECT_EQ(loan.header()->remainingAmount()->text(), "250,000.00");

    AccountPane& everyday = show(checking, nullptr);
    EXPECT_FALSE(everyday.header()->remainingBlock()->isVisible());
    EXPECT_EQ(everyday.header()->lastReconciled()->text(),
        "Last reconciled: statement of 04/30/2024, balance 1,075.00");
    // The account has no transactions, so its balance is 0.00; the stored statements do not count
    // towards it.
    EXPECT_EQ(everyday.header()->balance()->text(), "0.00");
}

TEST_F(AccountPaneTest, APlainHeaderOffersReconcileAloneAndAColouredOneBothActions)
{
    const qint64 card = makeAccount("Visa", "creditCard");
    add({.account = card, .date = "2024-01-02", .cents = -120000});
    // The plain theme is applied before the pane is built; the coloured one further down is
    // applied while it is open, so the header has to change in place.
    ThemeStore::shared().apply(Theme::standard(), false);
    AccountPane& pane = show(card, nullptr);
    EXPECT_FALSE(pane.header()->addButton()->isVisible());
    EXPECT_EQ(pane.header()->reconcileButton()->text(), QStringLiteral("Reconcile\u2026"));
    const QColor plainInk = pane.header()->balance()->palette().color(QPalette::WindowText);
    // The expected colour is worked out with the same function and against the header's own
    // palette, so the check holds when the theme's red has to be adjusted to be readable.
    EXPECT_EQ(plainInk,
        ThemePaint::readableText(ThemePaint::negative(Theme::standard()), pane.header()->palette()));

    ThemeStore::shared().apply(Theme::navy(), false);
    settle();
    EXPECT_TRUE(pane.header()->addButton()->isVisible());
    EXPECT_TRUE(pane.header()->reconcileButton()->isVisible());
    // On the band a light red that reads there, where the old fixed pink measured 3:1.
    const QColor bannerInk = pane.header()->balance()->palette().color(QPalette::WindowText);
    // Here the background is the coloured band, not the palette's window colour, so the contrast
    // is measured against the theme's header colour. That value is optional, and navy has one.
    EXPECT_GE(ThemePaint::contrast(bannerInk, ThemePaint::color(*Theme::navy().headerColor)),
        ThemePaint::bodyTextContrast)
        << bannerInk.name().toStdString();
    EXPECT_GT(bannerInk.red(), bannerInk.green()) << "still a red";
}

TEST_F(AccountPaneTest, AddTransactionOpensTheRegisterAndThenANewTransaction)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-05-01", .cents = -100});
    // The Add button is hidden in a plain header, so the test needs a theme with a coloured one to
    // click it.
    ThemeStore::shared().apply(Theme::navy(), false);
    AccountPane& pane = show(checking, nullptr);
    // Starts on another tab, to show that the button switches to the register before it asks for a
    // new transaction.
    pane.setTab(PaneTab::spending);
    QTest::mouseClick(pane.header()->addButton(), Qt::LeftButton);
    EXPECT_EQ(pane.tab(), PaneTab::transactions);
    EXPECT_FALSE(pane.registerView()->editTarget().has_value()) << "the request waits for the register";
    // The request is carried out a moment after the tab changes, so the test waits 300 ms before
    // it looks for an editor. A longer delay in the page would need a longer wait here.
    QTest::qWait(300);
    settle();
    EXPECT_TRUE(pane.registerView()->editTarget().has_value());

    // With an editor open a second request changes nothing.
    const InlineEditor* open = pane.registerView()->editor();
    ASSERT_NE(open, nullptr);
    pane.addTransaction();
    QTest::qWait(300);
    settle();
    // Comparing the pointers shows that the open editor is the same one and was not closed and
    // replaced, which would lose what had been typed.
    EXPECT_EQ(pane.registerView()->editor(), open);
}

TEST_F(AccountPaneTest, TheReconcileBarBelongsToTheAccountBeingReconciled)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    // All three panes work on one store and are open together, so each has to compare the
    // session's account with its own before it shows the bar.
    AccountPane& mine = show(checking, nullptr);
    AccountPane& other = show(savings, nullptr);
    AccountPane& all = show(std::nullopt, nullptr);
    // A session is the account id, the statement date and the ending balance in cents. The store
    // holds one at a time, so setting the second below ends the first without a separate step.
    store->setReconcile(ReconcileSession {checking, "2024-04-30", 0});
    settle();
    EXPECT_NE(mine.reconcilePanel(), nullptr);
    EXPECT_EQ(other.reconcilePanel(), nullptr);
    EXPECT_EQ(all.reconcilePanel(), nullptr);
    store->setReconcile(ReconcileSession {savings, "2024-04-30", 0});
    settle();
    EXPECT_EQ(mine.reconcilePanel(), nullptr) << "another account's reconciliation replaces it";
    EXPECT_NE(other.reconcilePanel(), nullptr);
}

// Finish, or Add Adjustment & Finish, pressed from the keyboard leaves the focus in the
// register, where the work goes on, not on whatever follows the bar in the window.
TEST_F(AccountPaneTest, FinishByKeyboardGivesTheFocusBackToTheRegister)
{
    // The cleared row adds up to 15000. A statement of 15000 leaves no difference and offers
    // Finish; one of 16000 leaves 1000 and offers the adjustment, so the two rounds cover both
    // buttons.
    for (const qint64 statementCents : {15000, 16000}) {
        panes.clear();
        // The second round starts from a clean state: no panes and no session. The account's name
        // carries the amount, so the two accounts differ.
        store->setReconcile(std::nullopt);
        const qint64 checking = makeAccount(QStringLiteral("Checking %1").arg(statementCents));
        add({.account = checking, .date = "2024-04-02", .cents = 15000, .cleared = "*"});
        AccountPane& pane = show(checking, nullptr);
        // Keyboard focus is tracked in the active window, so focusWidget() would tell nothing
        // about this pane until its window is active.
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
        store->setReconcile(ReconcileSession {checking, "2024-04-30", statementCents});
        settle();
        ReconcilePanel* bar = pane.reconcilePanel();
        ASSERT_NE(bar, nullptr);
        QPushButton* button = statementCents == 15000 ? bar->finishButton() : bar->adjustButton();
        ASSERT_TRUE(button->isVisible()) << statementCents;
        button->setFocus(Qt::TabFocusReason);
        // Space presses a focused button, as a user without a mouse would. The button goes away
        // with the bar, so the pane itself has to hand the focus on.
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        EXPECT_FALSE(store->reconcile().has_value()) << statementCents;
        EXPECT_EQ(QApplication::focusWidget(), pane.registerView()->table()) << statementCents;
    }
}

// Finish and the adjustment take turns in one place: Stop for Now beside them does not move
// under the pointer when the Difference reaches 0.
TEST_F(AccountPaneTest, TheReconcileBarsButtonsStayPutWhenTheDifferenceReachesZero)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-04-02", .cents = 15000, .cleared = "*"});
    AccountPane& pane = show(checking, nullptr);
    // The cleared row gives 15000 against 16000, a difference of 10.00, so the adjustment button
    // is the one on show.
    store->setReconcile(ReconcileSession {checking, "2024-04-30", 16000});
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->adjustButton()->isVisible());
    const QRect stop = bar->stopButton()->geometry();
    const QRect adjust = bar->adjustButton()->geometry();

    // A further cleared deposit of 1000 brings the sum to 16000 and the difference to 0 while the
    // bar stays open.
    add({.account = checking, .date = "2024-04-03", .cents = 1000, .cleared = "*"});
    store->reload();
    settle();
    ASSERT_TRUE(bar->finishButton()->isVisible());
    EXPECT_EQ(bar->stopButton()->geometry(), stop);
    // Finish has to take exactly the rectangle that the adjustment button had, although its text
    // is much shorter; otherwise its neighbour would move.
    EXPECT_EQ(bar->finishButton()->geometry(), adjust);
}

// In the first window on a small screen and in a wide one, the bar's title reads whole, no
// figure lies over its label and the Difference is inside the bar.
TEST_F(AccountPaneTest, TheReconcileBarReadsWholeInANarrowAndAWidePane)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-04-02", .cents = -25000});
    AccountPane& pane = show(checking, nullptr);
    store->setReconcile(ReconcileSession {checking, "2024-04-30", -25000});
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    // 620: the pane beside the sidebar in the first window on a 1024 × 700 screen.
    for (const int width : {620, 800, 1200}) {
        pane.resize(width, 700);
        settle();
        QLabel* heading = bar->heading();
        // Measures how tall the title becomes when wrapped at the heading's present width. The
        // 1000 is only room to grow into, so the result is the height the text needs, and a
        // heading lower than that would cut it off.
        const QRect title = heading->fontMetrics().boundingRect(
            QRect(0, 0, heading->width(), 1000), Qt::TextWordWrap, heading->text());
        EXPECT_LE(title.height(), heading->height()) << width << ": the title reads whole";
        // The bar has six lines, each a label with its figure; both must have at least the width
        // they ask for.
        for (int line = 0; line < 6; ++line) {
            QLabel* label = bar->lineLabel(line);
            QLabel* figure = bar->lineFigure(line);
            // The boxes are mapped into the bar's coordinates before they are compared, because
            // geometry() is relative to a widget's own parent and labels and figures need not
            // share one.
            const QRect labelBox(label->mapTo(bar, QPoint(0, 0)), label->size());
            const QRect figureBox(figure->mapTo(bar, QPoint(0, 0)), figure->size());
            EXPECT_GE(label->width(), label->sizeHint().width()) << width << ": " << label->text().toStdString();
            EXPECT_GE(figure->width(), figure->sizeHint().width()) << width << ": " << label->text().toStdString();
            EXPECT_FALSE(labelBox.intersects(figureBox)) << width << ": " << label->text().toStdString();
            EXPECT_LE(figureBox.right(), bar->width()) << width << ": " << label->text().toStdString();
        }
        EXPECT_TRUE(bar->difference()->isVisible());
    }
}

// The whole way through a statement, in a window: the header's button, the statement sheet,
// ticks in the bar, and Finish; then again with an adjustment.
TEST_F(AccountPaneTest, AStatementIsReconciledWithAndWithoutAnAdjustment)
{
    const qint64 checking = makeAccount("Checking");
    // Already marked X, this row belongs to an earlier statement. It makes up the opening balance
    // of 1,000.00 and is not offered for ticking.
    add({.account = checking, .date = "2024-03-01", .cents = 100000, .cleared = "X"});
    const qint64 pay1 = add({.account = checking, .date = "2024-04-02", .cents = 15000});
    const qint64 pay2 = add({.account = checking, .date = "2024-04-03", .cents = 5000});
    const qint64 out1 = add({.account = checking, .date = "2024-04-04", .cents = -5000});
    const qint64 out2 = add({.account = checking, .date = "2024-04-05", .cents = -5000});
    const qint64 out3 = add({.account = checking, .date = "2024-04-06", .cents = -5000});
    // Dated after the statement of April 30, this row must stay out of the first round; it is the
    // one left to reconcile in the second.
    const qint64 later = add({.account = checking, .date = "2024-05-06", .cents = -7000});
    store->reload();
    ContentView& window = openWindow();
    AccountPane& pane = paneOf(window, checking);

    QTest::mouseClick(pane.header()->reconcileButton(), Qt::LeftButton);
    settle();
    auto* sheet = qobject_cast<ReconcileView*>(pane.reconcileSheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->openingBalance()->text(), "1,000.00");
    EXPECT_EQ(sheet->dateField()->date().date(), QDate(2024, 5, 15)) << "never reconciled: today";
    EXPECT_EQ(sheet->lastStatement(), nullptr);
    // The sheet proposes today, so the date is moved back before OK is pressed; the rows offered
    // in the bar depend on it.
    sheet->dateField()->setDate(QDate(2024, 4, 30).startOfDay());
    sheet->endingField()->setFocus();
    QTest::keyClicks(sheet->endingField(), "1,050.00");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->reconcile(), (ReconcileSession {checking, "2024-04-30", 105000}));
    EXPECT_FALSE(pane.reconcileSheet()->isPresented());

    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    // Two deposits and three payments. The row marked X and the one of May 6 are not among them.
    EXPECT_EQ(bar->rows().size(), 5) << "only rows through the statement date";
    EXPECT_EQ(bar->figure("Cleared deposits (0)"), "0.00");
    EXPECT_EQ(bar->figure("Cleared balance"), "1,000.00");
    QTest::mouseClick(bar->markAllButton(), Qt::LeftButton);
    settle();
    // 15000 + 5000 makes 200.00 in deposits, and three times -5000 makes -150.00. With the opening
    // 1,000.00 that is 1,050.00, exactly the statement, so the difference is 0.
    EXPECT_EQ(bar->figure("Cleared deposits (2)"), "200.00");
    EXPECT_EQ(bar->figure("Cleared payments (3)"), "-150.00");
    EXPECT_EQ(bar->figure("Difference"), "0.00");
    EXPECT_TRUE(bar->finishButton()->isVisible());
    EXPECT_FALSE(bar->adjustButton()->isVisible());
    EXPECT_EQ(cleared(later), "") << "Mark All stops at the statement date";

    QTest::mouseClick(bar->finishButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->reconcile().has_value());
    EXPECT_EQ(pane.reconcilePanel(), nullptr);
    EXPECT_EQ(store->statusMessage(), "Checking reconciled to the statement ending 04/30/2024.");
    // Finishing turns each ticked row into a reconciled one; only then does it count towards the
    // next opening balance.
    for (qint64 id : {pay1, pay2, out1, out2, out3})
        EXPECT_EQ(cleared(id), "X");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM reconciliations WHERE account_id = " + QString::number(checking)
                  + " AND statement_date = '2024-04-30' AND ending_cents = 105000"),
        1);
    EXPECT_EQ(pane.header()->lastReconciled()->text(),
        "Last reconciled: statement of 04/30/2024, balance 1,050.00");

    // The next statement is one month on, and is off by 10.00.
    QTest::mouseClick(pane.header()->reconcileButton(), Qt::LeftButton);
    settle();
    // The sheet is fetched again, as the bar is below: the bar of the first round is gone, and its
    // old pointer must not be used.
    sheet = qobject_cast<ReconcileView*>(pane.reconcileSheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->dateField()->date().date(), QDate(2024, 5, 15)) << "2024-05-31 lies after today";
    ASSERT_NE(sheet->lastStatement(), nullptr);
    EXPECT_EQ(
        sheet->lastStatement()->text(), "Last reconciled statement: 04/30/2024, ending balance 1,050.00.");
    // The leading "=" makes the field calculate: 1000 - 10 gives 990.00, so the ending balance is
    // 99000 cents.
    QTest::keyClicks(sheet->endingField(), "=1000-10");
    QTest::keyClick(sheet->endingField(), Qt::Key_Return); // puts the result in place
    QTest::keyClick(sheet->endingField(), Qt::Key_Return); // OK
    settle();
    bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->markAllButton(), Qt::LeftButton);
    settle();
    // Reconciled so far are 105000, and the row of May 6 takes off 7000, which gives 98000. The
    // statement says 99000, so 1000 cents are missing.
    EXPECT_EQ(bar->figure("Difference"), "10.00");
    // As the button shows it: "&&" draws one "&", and no letter turns into an access key.
    EXPECT_EQ(bar->adjustButton()->text().replace("&&", "&"), "Add Adjustment (10.00) & Finish");
    EXPECT_TRUE(QKeySequence::mnemonic(bar->adjustButton()->text()).isEmpty());
    QTest::mouseClick(bar->adjustButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->reconcile().has_value());
    EXPECT_EQ(cleared(later), "X");
    // The adjustment is booked as a reconciled transaction of 1000, so 98000 + 1000 reaches the
    // statement's 99000. Without its mark the next opening balance would be off by 10.00.
    EXPECT_EQ(reconciledBalance(*store, checking), 99000);
    EXPECT_EQ(scalar("SELECT amount_cents FROM transactions WHERE payee = 'Reconcile adjustment'"), 1000);
}

// Cleared payments that add up past what amounts hold read as too large, and no adjustment of
// a wrapped-round difference can be booked.
TEST_F(AccountPaneTest, ClearedSumsPastTheBoundReadTooLargeAndBookNoAdjustment)
{
    // A little over half the largest value: each amount fits by itself, but two of them pass the
    // maximum by 19.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 10;
    const qint64 checking = makeAccount("Checking");
    // The deposit comes first, so that the balance, -huge, adds up in every order it is read.
    add({.account = checking, .date = "2024-04-01", .cents = huge});
    add({.account = checking, .date = "2024-04-02", .cents = -huge, .cleared = "*"});
    add({.account = checking, .date = "2024-04-03", .cents = -huge, .cleared = "*"});
    store->reload();
    AccountPane& pane = show(checking, nullptr);
    store->setReconcile(ReconcileSession {checking, "2024-04-30", 0});
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->figure("Cleared payments (2)"), "Too large");
    EXPECT_EQ(bar->figure("Cleared balance"), "Too large");
    EXPECT_EQ(bar->figure("Difference"), "Too large");
    EXPECT_FALSE(bar->adjustButton()->isEnabled());
    // A click on a disabled button does nothing in Qt. The test makes it anyway, to show that the
    // session stays open and that no adjustment reaches the table.
    bar->adjustButton()->click();
    settle();
    EXPECT_TRUE(store->reconcile().has_value());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'Reconcile adjustment'"), 0);
}

// What a card owes is asked for, stored and reconciled as one amount: a card added as owing
// 250.00 reconciles against a statement of 250.00 with nothing left over.
TEST_F(AccountPaneTest, ACardAddedAsOwingReconcilesAgainstTheAmountOwed)
{
    ContentView& window = openWindow();
    // The account is added through the window's own sheet and not with makeAccount(), since the
    // turn from an amount owed to a stored sign happens on that way.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("addAccountButton")), Qt::LeftButton);
    settle();
    auto* adding = qobject_cast<AddAccountSheet*>(area(window).dialogs()->addAccountSheet()->content());
    ASSERT_NE(adding, nullptr);
    QTest::keyClicks(adding->nameField(), "Visa");
    // Choosing the type changes what the balance field asks for, so it comes before the amount is
    // typed.
    adding->typeMenu()->actionFor(AccountKind::creditCard)->trigger();
    EXPECT_EQ(adding->balanceTitle()->text(), "Opening balance (amount you owe)");
    QTest::keyClicks(adding->balanceField(), "250");
    QTest::keyClick(adding->balanceField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(store->accounts().size(), 1);
    const Account card = store->accounts().first();
    // 250 was typed without a sign. For a card it is money owed, so it is stored as -25000 cents.
    EXPECT_EQ(card.balanceCents, -25000) << "owed money lowers net worth";

    AccountPane& pane = paneOf(window, card.id);
    QTest::mouseClick(pane.header()->reconcileButton(), Qt::LeftButton);
    settle();
    auto* sheet = qobject_cast<ReconcileView*>(pane.reconcileSheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->endingField()->placeholderText(), "Statement ending balance (amount you owe)");
    EXPECT_EQ(sheet->openingBalance()->text(), "-250.00");
    // The ending balance is typed as owed as well, without a minus, and has to be turned in the
    // same way as the opening one. If only one of them were, the difference would be 500.00.
    QTest::keyClicks(sheet->endingField(), "250.00");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    // Nothing has been ticked yet. The opening balance already counts as reconciled, so it matches
    // the statement by itself.
    EXPECT_EQ(bar->figure("Difference"), "0.00");
    ASSERT_TRUE(bar->finishButton()->isVisible());
    EXPECT_FALSE(bar->adjustButton()->isVisible());
    QTest::mouseClick(bar->finishButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->reconcile().has_value());
    // The one transaction is the opening balance; a second would mean that an adjustment had been
    // booked.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE account_id = " + QString::number(card.id)), 1)
        << "no adjustment";
    EXPECT_EQ(scalar("SELECT ending_cents FROM reconciliations WHERE account_id = " + QString::number(card.id)),
        -25000);
}

TEST_F(AccountPaneTest, StopForNowKeepsTheMarksAndKeepReconcilingChangesNothing)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 row = add({.account = checking, .date = "2024-04-02", .cents = 15000});
    AccountPane& pane = show(checking, nullptr);
    store->setReconcile(ReconcileSession {checking, "2024-04-30", 15000});
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    // Marks the rows through the bar itself, so the store has a "*" on each that must survive the
    // stop.
    bar->setAll(true);
    settle();

    // The bar names the statement's day as the register writes days.
    QStringList headings;
    for (const QLabel* label : bar->findChildren<QLabel*>()) {
        if (label->text().startsWith("Reconciling to"))
            headings << label->text();
    }
    EXPECT_EQ(headings, QStringList {"Reconciling to the statement ending 04/30/2024"});

    QTest::mouseClick(bar->stopButton(), Qt::LeftButton);
    ASSERT_NE(bar->stopConfirmation(), nullptr);
    EXPECT_EQ(bar->stopConfirmation()->text(), "Stop reconciling for now?");
    // The title bar repeats the question whole: the box is kept as wide as the bold title.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // This is the object name Qt gives to the label that holds a message box's text.
    const auto* question = bar->stopConfirmation()->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(question, nullptr);
    EXPECT_GE(
        question->minimumWidth(), QFontMetrics(titleFont).horizontalAdvance("Stop reconciling for now?"));
    // This answer only closes the question: the session goes on, so the test can press Stop a
    // second time.
    press(bar->stopConfirmation(), "Keep Reconciling");
    EXPECT_TRUE(store->reconcile().has_value());

    // The box takes the keyboard: Return answers it with its default, Stop for Now.
    QTest::mouseClick(bar->stopButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(bar->stopConfirmation(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), bar->stopConfirmation());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), bar->stopConfirmation());
    // The key goes to whichever widget has the focus and not to a button picked by the test, so it
    // also proves that the focus lies inside the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(store->reconcile().has_value());
    EXPECT_EQ(pane.reconcilePanel(), nullptr);
    // Stopping leaves the tick as "*": it is neither taken back nor turned into an X, which only
    // finishing does.
    EXPECT_EQ(cleared(row), "*");
    // The keyboard goes back to the register, not on to the next button in the window.
    EXPECT_EQ(pane.focusWidget(), pane.registerView()->table());

    // Reconcile again picks up where it was left: the statement is not asked for again.
    ReconcileView resumed(*store, *store->account(checking));
    EXPECT_EQ(resumed.dateField()->date().date(), QDate(2024, 4, 30));
    EXPECT_EQ(resumed.endingField()->text(), "150.00");
    ASSERT_TRUE(resumed.startReconciling());
    EXPECT_EQ(store->reconcile(), (ReconcileSession {checking, "2024-04-30", 15000}));
    // Starting again empties the paused statement, so the next time the sheet opens it begins
    // afresh.
    EXPECT_FALSE(store->pausedReconcile) << "a statement once resumed is not offered again";
}

TEST_F(AccountPaneTest, TheCalculatorKeepsItsExpressionAndClearsTheLastResult)
{
    const qint64 checking = makeAccount("Checking");
    AccountPane& pane = show(checking, nullptr);
    store->setReconcile(ReconcileSession {checking, "2024-04-30", 0});
    settle();
    ReconcilePanel* bar = pane.reconcilePanel();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->calculatorButton(), Qt::LeftButton);
    ASSERT_NE(bar->calculatorPad(), nullptr);
    for (const char* key : {"1", "2", "+", "3"})
        bar->calculatorPad()->press(key);
    // The equals key ends the entry: 12 + 3 goes to the result label as 15.00 and the popup
    // closes.
    bar->calculatorPad()->press("=");
    settle();
    EXPECT_FALSE(bar->calculatorPopup()->isVisible());
    EXPECT_EQ(bar->resultLabel()->text(), "Result: 15.00");
    // Opening the pad again clears the result label at once, but the pad still holds "12+3", so
    // the calculation can be carried on or corrected.
    QTest::mouseClick(bar->calculatorButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->resultLabel()->text().isEmpty());
    EXPECT_EQ(bar->calculatorPad()->expression(), "12+3");
    // The second click left the popup open, so it is closed before the test ends.
    bar->calculatorPopup()->hide();
}

} // namespace
