/*
 * Tests the Budget page through its widgets: figures and alerts, changing months, templates, the
 * sheets for budget lines and income, and the drill-down to transactions. Tests write transactions
 * straight into the database, reload the store, open the page and then click and type as a user
 * would, reading results from the widgets or by SQL. The clock stands still in May 2024, on which
 * the expected texts rest. Failed writes are made with temporary triggers that abort a statement.
 * Events have to settle after each step before the page is read.
 */
#include "budget/BudgetView.h"
#include "budget/BudgetAlertsView.h"
#include "budget/BudgetCategoryTable.h"
#include "budget/BudgetChanges.h"
#include "budget/BudgetDrillListModel.h"
#include "budget/BudgetDrillSheet.h"
#include "budget/BudgetHeader.h"
#include "budget/BudgetIncomeCard.h"
#include "budget/BudgetIncomeSheet.h"
#include "budget/BudgetItemSheet.h"
#include "budget/BudgetLineDelegate.h"
#include "budget/BudgetTableModel.h"
#include "budget/BudgetTile.h"
#include "budget/BudgetTrendChart.h"
#include "budget/BudgetTypeSummaryView.h"
#include "database/BesideReading.h"
#include "database/Database.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/DateField.h"
#include "editor/InlineEditor.h"
#include "themes/ThemePaint.h"
#include "widgets/CategoryChooser.h"
#include "widgets/DialogMove.h"
#include "widgets/FittedTreeView.h"
#include "widgets/GlyphButton.h"
#include "widgets/ReadingBar.h"
#include "widgets/ValidationMessageView.h"
#include "window/ColumnLayout.h"

#include "../window/MainWindowFixture.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

using namespace vesmor;

namespace {

class BudgetViewTest : public test::MainWindowFixture {
protected:
    // As a member it is in place before SetUp() runs and before any window asks for the current
    // month, which is then May 2024.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    // The id of the one account, filled in by SetUp(); spend() puts all its rows there.
    qint64 checking = 0;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        checking = makeAccount("Checking");
        // A colon parts a category from its parent: "Food:Dining" lies under "Food", and both need
        // a row of their own.
        for (const char* name : {"Food", "Food:Dining", "Rent", "Fun"})
            sql(QStringLiteral("INSERT INTO categories(name) VALUES ('%1')").arg(QLatin1String(name)));
        // The one income category, marked by is_income; money in it counts as received and not as
        // spent.
        sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1)");
        // The rows were written behind the store's back, so it has to read them again.
        store->reload();
    }

    // The sign tells the direction: -38000 is $380.00 spent, 150000 is $1,500.00 received. The row
    // goes straight into the database, so a page that is already open sees it only after
    // store->reload().
    void spend(const QString& date, qint64 cents, const QString& category, const QString& payee = {})
    {
        test::addRow(*store->db(),
            {.account = checking, .date = date, .cents = cents, .payee = payee, .category = category});
    }

    // Adds a monthly line in the section "General", starting in January 2024 unless told
    // otherwise, so that April and May already have it. A failed ASSERT leaves only this helper,
    // and the test itself goes on.
    void budget(const QString& category, qint64 cents, const char* from = "2024-01")
    {
        ASSERT_TRUE(addBudgetItem(*store, category, "General", BudgetFreq::monthly, std::nullopt, cents,
            BudgetMonth::fromKey(QString::fromLatin1(from)).value()));
    }

    // Picks a category the way a user does: typing its name into the chooser and pressing Return.
    static void choose(BudgetItemSheet& sheet, const QString& path)
    {
        CategoryChooser* chooser = sheet.categoryChooser();
        ASSERT_NE(chooser, nullptr);
        // The chooser has to have the focus before it is typed into.
        chooser->setFocus();
        // The first letter opens the panel; the rest goes into its search field.
        QTest::keyClicks(chooser, path.left(1));
        // The panel is looked up only after events have run.
        settle();
        auto* panel = qobject_cast<CategoryChoiceList*>(chooser->panel());
        ASSERT_NE(panel, nullptr);
        // For "Food" the chooser got "F" and the search field gets "ood", so together they spell
        // the whole name.
        QTest::keyClicks(panel->search(), path.mid(1));
        QTest::keyClick(panel->search(), Qt::Key_Return);
        settle();
        // Return takes the panel's current match, which could be a longer name; this makes sure it
        // is the one asked for.
        ASSERT_EQ(chooser->selection(), path);
    }

    // Opens the window, goes to the Budget page and returns its view. Rows written before this
    // call are best followed by a reload, since the page takes its figures from the store. It uses
    // EXPECT because ASSERT can't be used in a function that returns a value.
    BudgetView& openBudget()
    {
        ContentView& window = openWindow();
        window.setSelection(SidebarItem::of(SidebarItem::Page::budget));
        settle();
        auto* view = window.findChild<BudgetView*>();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // One string for each tile in the form "title | value | detail", so a test can compare the
    // whole row of tiles at once.
    static QStringList tileTexts(const BudgetView& view)
    {
        QStringList texts;
        for (const BudgetTile* tile : view.tiles())
            texts << tile->titleLabel()->text() + " | " + tile->valueLabel()->text() + " | "
                    + tile->detailLabel()->text();
        return texts;
    }

    // Without a child this reads a top-level row, that is a section or the total; with one it
    // reads that line inside the section.
    static QString cell(const BudgetView& view, int row, int column, int child = -1)
    {
        const BudgetTableModel* model = view.categoryTable()->model();
        // Children hang from the index in column 0, so the parent is fetched there and the wanted
        // column is applied to the child below.
        QModelIndex index = model->index(row, child < 0 ? column : 0);
        if (child >= 0)
            index = model->index(child, column, index);
        return index.data().toString();
    }
};

TEST_F(BudgetViewTest, AnEmptyPlanShowsEveryCardWithItsEmptyContent)
{
    BudgetView& view = openBudget();
    EXPECT_EQ(view.month().key(), "2024-05");
    // With no income there is no share to give for the surplus, and with nothing planned none for
    // the used budget: a hint and a dash take their places.
    EXPECT_EQ(tileTexts(view),
        (QStringList {"Expected Income | $0.00 | Received so far: $0.00",
            "Planned Expenses | $0.00 | Spent so far: $0.00",
            "Projected Surplus | $0.00 | Add income to see this",
            "Budget Used | — | No categories over budget"}));
    EXPECT_TRUE(view.categoryTable()->emptyState()->isVisible());
    EXPECT_EQ(view.categoryTable()->emptyText()->text(), "No categories are budgeted for May 2024.");
    EXPECT_EQ(view.alerts()->shownTexts(), QStringList {"Alerts appear here once you have a budget."});
    // The page is already on the current month, so there is nowhere to go back to.
    EXPECT_FALSE(view.header()->thisMonthButton()->isEnabled());
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(BudgetViewTest, TheMonthShowsItsFiguresTableAndAlerts)
{
    budget("Food", 40000);
    budget("Rent", 100000);
    sql("INSERT INTO budget_income(name, category, cents, freq, start_month) VALUES ('Pay', 'Salary', "
        "150000, "
        "'monthly', '2024-01')");
    // Food has used 380.00 of 400.00, which is 95%. The money went to Food:Dining, so a line also
    // counts what is spent in its subcategories.
    spend("2024-05-02", -38000, "Food:Dining");
    spend("2024-05-03", -100000, "Rent");
    // Fun has no budget line. Its 25.00 still counts in the month's spending: 380.00 + 1,000.00 +
    // 25.00 = 1,405.00.
    spend("2024-05-04", -2500, "Fun");
    spend("2024-05-05", 150000, "Salary");
    store->reload();
    BudgetView& view = openBudget();
    // The surplus is 1,500.00 - 1,400.00 = 100.00, and 100 / 1,500 = 6.7% shows as 7%. Spending of
    // 1,405 against 1,400 is 100.4% and shows as 100%, although no single category is over.
    EXPECT_EQ(tileTexts(view),
        (QStringList {"Expected Income | $1,500.00 | Received so far: $1,500.00",
            "Planned Expenses | $1,400.00 | Spent so far: $1,405.00",
            "Projected Surplus | $100.00 | 7% of expected income",
            "Budget Used | 100% | No categories over budget"}));
    // Section, two lines and the total.
    EXPECT_EQ(cell(view, 0, BudgetTableModel::category), "General");
    EXPECT_EQ(cell(view, 0, BudgetTableModel::budget), "$1,400.00");
    EXPECT_EQ(cell(view, 0, BudgetTableModel::category, 0), "Food");
    EXPECT_EQ(cell(view, 0, BudgetTableModel::used, 0), "95%");
    EXPECT_EQ(cell(view, 0, BudgetTableModel::status, 0), "Near the limit");
    // Rent has used exactly its 1,000.00: reaching the limit is still "near", and only going past
    // it would be over.
    EXPECT_EQ(cell(view, 0, BudgetTableModel::status, 1), "Near the limit");
    EXPECT_EQ(cell(view, 1, BudgetTableModel::category), "Total");
    EXPECT_EQ(cell(view, 1, BudgetTableModel::spent), "$1,405.00");
    // The total includes the spending without a budget, so it is 5.00 below zero while neither
    // line is.
    EXPECT_EQ(cell(view, 1, BudgetTableModel::remaining), "-$5.00");
    const QModelIndex section = view.categoryTable()->model()->index(0, 0);
    // Lines are children of the section in row 0, so the section's index is the parent from which
    // the first line's notes are read.
    EXPECT_EQ(
        view.categoryTable()->model()->index(0, 0, section).data(BudgetTableModel::notesRole).toStringList(),
        QStringList {"Includes all 1 subcategories"});
    EXPECT_TRUE(view.categoryTable()->unbudgetedToggle()->isVisible());
    EXPECT_EQ(
        view.categoryTable()->unbudgetedToggle()->text(), "Spending without a budget: $25.00 in 1 category");
    EXPECT_EQ(view.alerts()->shownTexts(),
        (QStringList {"0 over budget", "2 close to the limit", "0 on track",
            "Food has used 95% of its budget.", "Rent has used 100% of its budget.",
            "$25.00 was spent in categories that have no budget."}));
}

// On a big book the trend's earlier months are read beside the window: the page shows its figures
// at once with a moving bar in place of the trend's lines, and the lines follow.
TEST_F(BudgetViewTest, ABigBooksTrendIsReadBesideTheWindow)
{
    budget("Food", 40000);
    spend("2024-01-10", -1500, "Food");
    spend("2024-05-02", -3800, "Food");
    // An old row far along the ids: a book of that many rows is read beside the window.
    spend("2010-01-01", -100, "Food");
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();
    // Set up before the page opens, because the reading may be over before the page has settled.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    BudgetView& view = openBudget();
    // The month's own figures must not wait for the trend.
    EXPECT_EQ(tileTexts(view).value(1), "Planned Expenses | $400.00 | Spent so far: $38.00");
    // So small a book is mostly read by the time the page has settled.
    EXPECT_TRUE(view.trendChart()->reading() || !over.isEmpty());
    // Either outcome is right here: the bar is checked only while the reading is still going on,
    // and the final state in both cases.
    if (view.trendChart()->reading()) {
        EXPECT_TRUE(view.trendChart()->findChild<ReadingBar*>()->isVisible());
        // Returns as soon as the reading is over; the 20 seconds are only an upper limit for a
        // slow machine.
        ASSERT_TRUE(over.wait(20000));
        settle();
    }
    EXPECT_FALSE(view.trendChart()->reading());
    EXPECT_FALSE(view.trendChart()->findChild<ReadingBar*>()->isVisible());
    const QList<BudgetTrendPoint>& trend = view.trendChart()->trend();
    ASSERT_EQ(trend.size(), 6);
    // Six months ending in May 2024 run from December to May, so index 1 is January with its 15.00
    // and the last is May with 38.00.
    EXPECT_EQ(trend.at(1).actualCents, 1500);
    EXPECT_EQ(trend.last().actualCents, 3800);
}

TEST_F(BudgetViewTest, MonthNavigationAndChangesReloadThePage)
{
    budget("Food", 40000);
    BudgetView& view = openBudget();
    // Later counts are compared with this one, so it does not matter how many loads opening the
    // page took.
    const int loads = view.reloadCount();
    view.header()->previousButton()->click();
    settle();
    EXPECT_EQ(view.month().key(), "2024-04");
    EXPECT_TRUE(view.header()->thisMonthButton()->isEnabled());
    // One change of month loads the page once, not once for each part of it.
    EXPECT_EQ(view.reloadCount(), loads + 1);
    spend("2024-04-10", -1000, "Food");
    store->reload();
    settle();
    // A reload of the store adds exactly one more load, with the month left where it was.
    EXPECT_EQ(view.reloadCount(), loads + 2);
    EXPECT_EQ(view.result().budgetedSpentCents, 1000);
    // What a section header and a budget cell do is told to assistive technology too.
    const auto hint = [&view](int child, int column) {
        // Hints are read from the model on each call, because the section's text changes when it
        // is folded.
        const BudgetTableModel* model = view.categoryTable()->model();
        const QModelIndex section = model->index(0, 0);
        const QModelIndex index = child < 0 ? section : model->index(child, column, section);
        return index.data(Qt::AccessibleDescriptionRole).toString();
    };
    EXPECT_EQ(hint(-1, 0), "Hides the categories in this section");
    EXPECT_EQ(hint(0, BudgetTableModel::budget), "Opens the budget editor");
    // Folding a section changes nothing in the store and does not reload.
    view.categoryTable()->table()->chosen(view.categoryTable()->model()->index(0, 0));
    settle();
    // Folded sections are kept by name in the view, apart from the table's own state, which is
    // checked next.
    EXPECT_TRUE(view.collapsed().contains("General"));
    EXPECT_FALSE(view.categoryTable()->table()->isExpanded(view.categoryTable()->model()->index(0, 0)));
    EXPECT_EQ(hint(-1, 0), "Shows the categories in this section");
    // Still the count from before the fold.
    EXPECT_EQ(view.reloadCount(), loads + 2);
    view.header()->thisMonthButton()->click();
    settle();
    EXPECT_EQ(view.month().key(), "2024-05");
    // The fold outlasts a change of month, which loads the page again.
    EXPECT_TRUE(view.collapsed().contains("General"));
    // The menu runs from twelve months before the current month to six after it: May 2023 to
    // November 2024.
    EXPECT_EQ(BudgetHeader::menuMonths().first().key(), "2023-05");
    EXPECT_EQ(BudgetHeader::menuMonths().last().key(), "2024-11");
}

TEST_F(BudgetViewTest, CopyApplyAndSaveReportTheirOutcome)
{
    budget("Food", 40000);
    budget("Rent", 100000);
    BudgetView& view = openBudget();
    view.copyLastMonth();
    // Both lines have run unchanged since January, so April and May hold the same amounts and
    // there is nothing to copy.
    EXPECT_EQ(store->statusMessage(), "May 2024 already matches April 2024.");
    // Makes one amount of May differ from April, 450.00 in place of 400.00, so the next copy has
    // exactly one to bring back.
    setBudgetAmount(*store, view.plan().items[0].id, 45000, view.month(), false);
    settle();
    view.copyLastMonth();
    EXPECT_EQ(store->statusMessage(), "Copied 1 amount from April 2024 into May 2024.");
    settle();

    view.saveTemplate("  Lean \t");
    // Blanks and tabs around the name are cut off.
    EXPECT_EQ(store->statusMessage(), "Saved the May 2024 budget as the template “Lean”.");
    settle();
    ASSERT_EQ(view.plan().templates.size(), 1);
    // Cleared so that the check below can tell "no message" from the message of the save before. A
    // name of blanks alone saves nothing and says nothing.
    store->setStatusMessage({});
    view.saveTemplate(" \t ");
    EXPECT_EQ(store->statusMessage(), "");

    const BudgetTemplate lean = view.plan().templates[0];
    // The template was taken from this very month, so applying it here changes nothing, and the
    // message says so.
    view.applyTemplate(lean, true);
    EXPECT_EQ(store->statusMessage(), "The template “Lean” changed nothing in May 2024.");
    settle();
    view.setMonth(view.month().next());
    settle();
    view.applyTemplate(lean, true);
    // In June one category still differs from the template, so here it has something to do.
    EXPECT_EQ(store->statusMessage(), "Applied “Lean” to 1 category.");

    // A failed write reports its error and no outcome.
    settle();
    store->setStatusMessage({});
    // The trigger makes every insert into budget_overrides fail with this text, which has to come
    // back as the store's error message.
    sql("CREATE TEMP TRIGGER fail BEFORE INSERT ON budget_overrides BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    view.setMonth(view.month().next());
    settle();
    view.applyTemplate(lean, true);
    view.copyLastMonth();
    // The status was cleared before the two failing calls, so any report of success would show
    // here.
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(store->errorMessage(), "disk full");
}

TEST_F(BudgetViewTest, TheToolsMenuOffersTemplatesOnlyWhenThereAreSome)
{
    budget("Food", 40000);
    BudgetView& view = openBudget();
    // Reads the menu on each call, so the same lambda shows it before and after a template is
    // saved or deleted.
    const auto titles = [&] {
        QStringList texts;
        for (const QAction* action : view.header()->toolsMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    EXPECT_EQ(titles(), (QStringList {"Copy Last Month's Budget", "-", "Save This Month as Template…"}));
    view.saveTemplate("A&B");
    settle();
    EXPECT_EQ(titles(),
        (QStringList {"Copy Last Month's Budget", "-", "Save This Month as Template…",
            "Apply Template to This Month Only", "Apply Template From This Month On", "Delete Template"}));
    // Delete Template is the last entry and opens a submenu with one action for each template.
    QMenu* remove = view.header()->toolsMenu()->actions().last()->menu();
    ASSERT_EQ(remove->actions().size(), 1);
    // The ampersand is doubled for the menu; a single one would be taken as a mnemonic mark and
    // would not be drawn.
    EXPECT_EQ(remove->actions()[0]->text(), "A&&B");
    remove->actions()[0]->trigger();
    settle();
    // With the last template gone the three template entries go too, which leaves the two commands
    // and the separator.
    EXPECT_EQ(titles().size(), 3);
}

TEST_F(BudgetViewTest, StoppingABudgetLineAsksFirst)
{
    // Starts in March, so the line already has months behind it when it is stopped in May.
    budget("Food", 40000, "2024-03");
    BudgetView& view = openBudget();
    const BudgetItem food = view.plan().items[0];
    view.confirmRemoveItem(food);
    ASSERT_TRUE(view.pendingConfirmation());
    EXPECT_EQ(view.pendingConfirmation()->text(), "Stop budgeting “Food”?");
    EXPECT_TRUE(press(view.pendingConfirmation(), "Cancel"));
    // Cancel must leave the row alone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM budget_items"), 1);
    view.confirmRemoveItem(food);
    EXPECT_TRUE(press(view.pendingConfirmation(), "Remove From May 2024 On"));
    // The row is kept and given an end, so earlier months keep their budget. The comparison gives
    // 1 when it holds. The end month is the first one without the line, as the page for May is now
    // empty.
    EXPECT_EQ(scalar("SELECT ends_month = '2024-05' FROM budget_items"), 1);
    EXPECT_TRUE(view.categoryTable()->emptyState()->isVisible());
}

TEST_F(BudgetViewTest, AddingABudgetLineThroughTheSheet)
{
    spend("2024-04-10", -12000, "Food");
    spend("2024-03-10", -6000, "Food:Dining");
    store->reload();
    BudgetView& view = openBudget();
    view.header()->addButton()->click();
    settle();
    auto* sheet = qobject_cast<BudgetItemSheet*>(view.itemSheet()->content());
    ASSERT_NE(sheet, nullptr);
    // Saving without an amount gives a message and keeps the sheet open, so the test can go on
    // with it.
    sheet->saveButton()->click();
    EXPECT_EQ(sheet->validation()->text(), "Enter an amount of zero or more, like 450.00.");
    choose(*sheet, "Food");
    // Six months back, but the data starts in March: (120.00 + 60.00) over 2 months.
    EXPECT_EQ(sheet->amountField()->text(), "90.00");
    EXPECT_EQ(sheet->averageLabel()->text(), "Averaged $90.00 a month over the last 2 months.");
    // The average is already in the field, so there is nothing to take over until the amount is
    // changed.
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    // Puts the cursor behind the text without selecting it, so that "+5" is added to "90.00" and
    // makes 90.00+5 = 95.00.
    sheet->amountField()->end(false);
    QTest::keyClicks(sheet->amountField(), "+5");
    EXPECT_TRUE(sheet->calcHintLabel()->text().endsWith("  = 95.00"));
    EXPECT_TRUE(sheet->useButton()->isEnabled());
    sheet->saveButton()->click();
    settle();
    EXPECT_FALSE(view.itemSheet()->isPresented());
    // The line starts in the month on show, and the amount is stored in cents: 95.00 is 9500.
    EXPECT_EQ(store->db()->query<QString>(
                  "SELECT i.category || '|' || a.month || '|' || a.cents FROM budget_items i "
                  "JOIN budget_amounts a ON a.item_id = i.id",
                  {}, [](const Database::Row& r) { return r.text(0); }),
        QStringList {"Food|2024-05|9500"});
    EXPECT_EQ(cell(view, 0, BudgetTableModel::category, 0), "Food");
}

// A category with subcategories is offered with their count and takes one amount for all of
// them, typed or calculated; or one line each.
TEST_F(BudgetViewTest, AParentCategoryIsBudgetedWithOneAmountOrALineEach)
{
    for (const char* name : {"Utilities", "Utilities:Gas", "Utilities:Power", "Utilities:Water"})
        sql(QStringLiteral("INSERT INTO categories(name) VALUES ('%1')").arg(QLatin1String(name)));
    store->reload();
    BudgetView& view = openBudget();
    view.header()->addButton()->click();
    settle();
    auto* sheet = qobject_cast<BudgetItemSheet*>(view.itemSheet()->content());
    ASSERT_NE(sheet, nullptr);
    sheet->categoryChooser()->setFocus();
    // As in choose(), the first letter opens the panel and the rest goes to its search field. It
    // is written out here to look at the entries before one is picked.
    QTest::keyClick(sheet->categoryChooser(), Qt::Key_U);
    settle();
    auto* panel = qobject_cast<CategoryChoiceList*>(sheet->categoryChooser()->panel());
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->search(), "til");
    ASSERT_FALSE(panel->entries().isEmpty());
    // The parent comes first and shows how many subcategories it takes in.
    EXPECT_EQ(panel->entries().first().title, "Utilities (+3 subcategories)");
    QTest::keyClick(panel->search(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet->categoryChooser()->selection(), "Utilities");
    ASSERT_TRUE(sheet->amountField()->isVisible());
    EXPECT_TRUE(sheet->separateChoice()->isVisible());

    sheet->amountField()->setFocus();
    // A leading equals sign starts a calculation: 150 * 3 = 450.00.
    QTest::keyClicks(sheet->amountField(), "=150*3");
    EXPECT_TRUE(sheet->amountField()->isCalculating());
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    EXPECT_EQ(sheet->amountField()->text(), "450.00");
    EXPECT_TRUE(view.itemSheet()->isPresented()) << "the first Return only puts the result in place";

    // Switches from one amount for all to a line for each, which swaps the amount field for the
    // box of lines.
    sheet->separateChoice()->click();
    settle();
    ASSERT_TRUE(sheet->linesBox()->isVisible());
    EXPECT_FALSE(sheet->amountField()->isVisible());
    // The four lines (the parent's own and three subcategories) show whole, without scrolling.
    auto* linesScroll = sheet->linesBox()->findChild<QScrollArea*>();
    ASSERT_NE(linesScroll, nullptr);
    // A scroll bar with a maximum of 0 has nothing to scroll.
    EXPECT_EQ(linesScroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(linesScroll->viewport()->height(), linesScroll->widget()->sizeHint().height());
    for (const char* id : {"Utilities:Gas", "Utilities:Water"}) {
        // Only two of the four lines are ticked. The parent's own and Power stay unticked and must
        // not appear in the database below.
        sheet->lineTick(id)->click();
        sheet->lineField(id)->setFocus();
        QTest::keyClicks(sheet->lineField(id), "=60/2");
        // Leaving the field finishes its calculation as Return does: 60 / 2 becomes 30.00.
        QTest::keyClick(sheet->lineField(id), Qt::Key_Tab);
    }
    EXPECT_EQ(sheet->lineField("Utilities:Water")->text(), "30.00");
    // Adds up the ticked lines: 30.00 + 30.00.
    EXPECT_EQ(sheet->linesTotalLabel()->text(), "Total: $60.00 per month");
    sheet->saveButton()->click();
    settle();
    EXPECT_FALSE(view.itemSheet()->isPresented());
    EXPECT_EQ(store->db()->query<QString>("SELECT i.category || '|' || a.cents FROM budget_items i "
                                          "JOIN budget_amounts a ON a.item_id = i.id ORDER BY i.category",
                  {}, [](const Database::Row& r) { return r.text(0); }),
        (QStringList {"Utilities:Gas|3000", "Utilities:Water|3000"}));
}

TEST_F(BudgetViewTest, TheSheetStaysOpenWhenTheWriteFails)
{
    budget("Food", 40000);
    BudgetView& view = openBudget();
    view.presentItemSheet(BudgetItemSheetMode::edit(view.plan().items[0], 40000));
    settle();
    auto* sheet = qobject_cast<BudgetItemSheet*>(view.itemSheet()->content());
    ASSERT_NE(sheet, nullptr);
    // Aborts the write of the amount, so the save fails after the sheet has accepted the input.
    sql("CREATE TEMP TRIGGER fail BEFORE INSERT ON budget_amounts BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    // The sheet opens with the present amount, so it is selected first and the typing replaces it.
    sheet->amountField()->selectAll();
    QTest::keyClicks(sheet->amountField(), "500");
    // A plain number needs no working out, so this first Return already tries to save.
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(view.itemSheet()->isPresented());
    EXPECT_EQ(store->errorMessage(), "disk full");
    sql("DROP TRIGGER fail");
    // Saves from the same sheet without typing again: the 500.00 must have lasted through the
    // failed try.
    sheet->saveButton()->click();
    settle();
    EXPECT_FALSE(view.itemSheet()->isPresented());
    EXPECT_EQ(view.result().plannedCents, 50000);
}

TEST_F(BudgetViewTest, AnIncomeSourceIsAddedThroughItsSheetAndAFailedWriteKeepsItOpen)
{
    budget("Food", 40000);
    BudgetView& view = openBudget();
    view.incomeCard()->addButton()->click();
    settle();
    auto* sheet = qobject_cast<BudgetIncomeSheet*>(view.incomeSheet()->content());
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->nameField(), "Pension");
    // The field takes a thousands comma and the × sign: 1,200 × 2 = 2,400.00.
    QTest::keyClicks(sheet->amountField(), "1,200 × 2");
    EXPECT_TRUE(sheet->hintLabel()->text().contains("  = 2,400.00"));

    sql("CREATE TEMP TRIGGER fail BEFORE INSERT ON budget_income BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    QTest::keyClick(sheet->amountField(), Qt::Key_Return);
    settle();
    // A failed write keeps the sheet up with the name still in it, so the user can try again.
    EXPECT_TRUE(view.incomeSheet()->isPresented());
    EXPECT_EQ(store->errorMessage(), "disk full");
    EXPECT_EQ(sheet->nameField()->text(), "Pension");

    sql("DROP TRIGGER fail");
    sheet->saveButton()->click();
    settle();
    EXPECT_FALSE(view.incomeSheet()->isPresented());
    // The calculated 2,400.00 is stored as the source's amount and counts in full in the month on
    // show.
    EXPECT_EQ(view.result().expectedIncomeCents, 240000);
    EXPECT_EQ(view.incomeCard()->lines()->model()->index(0, 0).data().toString(), "Pension");
}

// Return on a line of the drill-down opens it as a double click does.
TEST_F(BudgetViewTest, ReturnOnADrillDownLineOpensItsEditor)
{
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    store->reload();
    BudgetView& view = openBudget();
    // The target names either a section in its second field or a category in its third; the other
    // one is left empty.
    view.presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QStringLiteral("Food")});
    settle();
    auto* sheet = qobject_cast<BudgetDrillSheet*>(view.drillSheet()->content());
    ASSERT_NE(sheet, nullptr);
    sheet->list()->setFocus();
    // Return acts on the current line, so one has to be current first.
    sheet->list()->setCurrentIndex(sheet->listModel()->index(0, 0));
    QTest::keyClick(sheet->list(), Qt::Key_Return);
    settle();
    EXPECT_NE(sheet->editor(), nullptr);
}

// Every stop Tab makes on the Budget page shows that it has the keyboard: no scroll area or list
// takes the focus without drawing a ring.
TEST_F(BudgetViewTest, EveryTabStopOfThePageShowsItsRing)
{
    installThemes(); // the program's style, which draws the ring
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    spend("2024-05-04", 250000, "Salary", "Employer");
    store->reload();
    BudgetView& view = openBudget();
    // Marks the window as used by keyboard. Without it a style may leave out the ring when the
    // focus is set by code.
    view.window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    // From the sidebar, whose next stop is the page's first.
    auto* sidebar = view.window()->findChild<QWidget*>(QStringLiteral("sidebarList"));
    ASSERT_NE(sidebar, nullptr);
    sidebar->setFocus(Qt::TabFocusReason);
    settle();
    QList<QWidget*> stops;
    // The walk ends when the focus leaves the page, is lost or comes round again; 60 is only a
    // limit against an endless one.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* now = QApplication::focusWidget();
        if (!now || !view.isAncestorOf(now) || stops.contains(now))
            break;
        stops << now;
    }
    // Shows that the walk got as far as the income card. A walk that ended early would leave the
    // loop below little to check.
    ASSERT_TRUE(stops.contains(view.incomeCard()->lines())) << "Tab never reached the income lines";
    for (QWidget* stop : std::as_const(stops)) {
        const std::string name
            = std::string(stop->metaObject()->className()) + " " + stop->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QScrollArea*>(stop) && !qobject_cast<QAbstractItemView*>(stop))
            << name << ": a scroll area shows no ring";
        // The focus is given back as by Tab, since the walk has moved on since this widget had it.
        stop->setFocus(Qt::TabFocusReason);
        settle();
        // The same widget is pictured with and without the focus, and the two pictures must differ
        // somewhere. Where the ring is drawn does not matter.
        const QImage focused = stop->grab().toImage();
        stop->clearFocus();
        settle();
        const QImage unfocused = stop->grab().toImage();
        EXPECT_NE(focused, unfocused) << name << " looks the same with and without the keyboard";
    }
}

// The drill-down's editor lines its fields up like the register's rows: the widths the user gave
// the all-accounts register's columns, not the defaults.
TEST_F(BudgetViewTest, TheDrillDownEditorTakesTheRegistersStoredColumnWidths)
{
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    store->reload();
    ColumnLayout columns = ColumnLayout::registerLayout(std::nullopt);
    const struct {
        const char* column;
        double width;
    } stored[] = {{"payee", 333}, {"payment", 97}, {"date", 111}};
    // Stored before the page and its drill-down are opened, so the editor finds them when it is
    // laid out. The three widths differ, so columns that were mixed up would show.
    for (const auto& each : stored)
        columns.set(QString::fromLatin1(each.column), each.width);
    BudgetView& view = openBudget();
    view.presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QStringLiteral("Food")});
    settle();
    auto* sheet = qobject_cast<BudgetDrillSheet*>(view.drillSheet()->content());
    ASSERT_NE(sheet, nullptr);
    // The signal is sent by hand in place of a real double click.
    emit sheet->list()->doubleClicked(sheet->listModel()->index(0, 0));
    settle();
    InlineEditor* editor = sheet->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->payeeField()->width(), 333);
    EXPECT_EQ(editor->paymentField()->width(), 97);
    EXPECT_EQ(editor->dateField()->width(), 111);
}

// The crumb row names the level shown once: at a section's own level that is its one crumb.
TEST_F(BudgetViewTest, TheDrillDownsCrumbsNameTheSectionOnce)
{
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    spend("2024-05-09", -2500, "Food:Dining", "Bistro");
    store->reload();
    BudgetView& view = openBudget();
    view.presentDrill(BudgetDrillTarget {QUuid::createUuid(), QStringLiteral("General"), std::nullopt});
    settle();
    auto* sheet = qobject_cast<BudgetDrillSheet*>(view.drillSheet()->content());
    ASSERT_NE(sheet, nullptr);
    const auto crumbTexts = [sheet] {
        QStringList texts;
        // The crumbs have no accessor of their own, so they are found as neighbours of the count
        // label in its row.
        const QWidget* row = sheet->countLabel()->parentWidget();
        for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo() asks whether the label would show within the row, whatever the state
            // of the windows around it. The count is no crumb and is left out.
            if (label->isVisibleTo(row) && label != sheet->countLabel() && !label->text().isEmpty())
                texts << label->text();
        }
        // Crumbs may be labels or buttons, so both are collected. Labels come first in the list,
        // whatever their order on screen.
        for (const QPushButton* button : row->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (button->isVisibleTo(row) && !button->text().isEmpty())
                texts << button->text();
        }
        return texts;
    };
    EXPECT_EQ(crumbTexts(), QStringList {"General"});
}

TEST_F(BudgetViewTest, DrillDownLinesAreEditedInPlaceAndAFailedSaveKeepsTheEditor)
{
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    spend("2024-05-09", -2500, "Food:Dining", "Bistro");
    store->reload();
    BudgetView& view = openBudget();
    view.presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QStringLiteral("Food")});
    settle();
    auto* sheet = qobject_cast<BudgetDrillSheet*>(view.drillSheet()->content());
    ASSERT_NE(sheet, nullptr);
    BudgetDrillListModel* model = sheet->listModel();
    ASSERT_EQ(model->rowCount(), 2);
    // The newest comes first: Bistro of 9 May is row 0 and Deli of 3 May row 1. Bistro is there
    // because Food takes in Food:Dining.
    EXPECT_EQ(model->index(1, BudgetDrillListModel::payee).data().toString(), "Deli");

    // The selection stays with its transaction when the lines are read again.
    sheet->list()->setCurrentIndex(model->index(1, 0));
    emit sheet->list()->clicked(model->index(1, 0));
    // The transaction's id, which stays the same when its row number changes.
    const qint64 deli = *sheet->selectedTxn();
    // Dated later than both others, so it becomes the first line and pushes Deli from row 1 to row
    // 2.
    spend("2024-05-20", -900, "Food", "Bakery");
    store->reload();
    settle();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(sheet->selectedTxn(), deli);
    // The list's own current row has to move along with the kept id; otherwise the keyboard would
    // act on another transaction.
    EXPECT_EQ(sheet->list()->currentIndex().row(), model->firstLineOf(deli).row());

    const QModelIndex deliLine = model->firstLineOf(deli);
    emit sheet->list()->doubleClicked(deliLine);
    settle();
    InlineEditor* editor = sheet->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The line under the editor gives no text, so nothing of it shows behind the editor's fields.
    EXPECT_EQ(model->index(deliLine.row(), BudgetDrillListModel::payee).data().toString(), "");
    editor->paymentField()->selectAll();
    QTest::keyClicks(editor->paymentField(), "18.00");

    // Makes every update of a transaction fail until the trigger is dropped below.
    sql("CREATE TEMP TRIGGER fail BEFORE UPDATE ON transactions BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    editor->save();
    settle();
    // It has to be the very same editor, since a new one would have lost the 18.00 just typed.
    EXPECT_EQ(sheet->editor(), editor);
    EXPECT_EQ(store->errorMessage(), "disk full");

    // A double click elsewhere asks the open editor to save; it never opens a second one.
    sql("DROP TRIGGER fail");
    // Aims at the Bakery line, so the click lies outside the line being edited.
    emit sheet->list()->doubleClicked(model->index(0, 0));
    landCommits();
    settle();
    EXPECT_EQ(sheet->editor(), nullptr);
    // The payment typed as 18.00 is stored as money going out, -1800 cents.
    EXPECT_EQ(store->db()->query<qint64>("SELECT amount_cents FROM transactions WHERE id = ?", {deli},
                  [](const Database::Row& r) { return r.int64(0); }),
        QList<qint64> {-1800});
    // The row is looked up again by id, because the lines were read anew after the save.
    EXPECT_EQ(model->index(model->firstLineOf(deli).row(), BudgetDrillListModel::amount).data().toString(),
        "-18.00");
    EXPECT_EQ(sheet->lineActions(model->index(0, 0)).size(), 2);
}

// By keys alone: Return after choosing a category adds the line, as the sheet's default button.
TEST_F(BudgetViewTest, ReturnAfterChoosingACategoryAddsTheLine)
{
    spend("2024-04-10", -12000, "Food");
    store->reload();
    BudgetView& view = openBudget();
    view.header()->addButton()->click();
    settle();
    auto* sheet = qobject_cast<BudgetItemSheet*>(view.itemSheet()->content());
    ASSERT_NE(sheet, nullptr);
    choose(*sheet, "Food");
    // April is the only month with spending, so the average is 120.00 over one month, and it fills
    // the amount without any typing.
    ASSERT_EQ(sheet->amountField()->text(), "120.00");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Sent to whatever has the focus after the choice. Sending it to a fixed widget would not show
    // that the keyboard alone is enough.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(view.itemSheet()->isPresented());
    EXPECT_EQ(cell(view, 0, BudgetTableModel::category, 0), "Food");
}

// Escape in a line being edited in the drill-down ends the edit and keeps the sheet; the next
// Escape closes the sheet.
TEST_F(BudgetViewTest, EscapeInTheDrillDownsEditorEndsTheEditFirst)
{
    budget("Food", 40000);
    spend("2024-05-03", -1500, "Food", "Deli");
    store->reload();
    BudgetView& view = openBudget();
    view.presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QStringLiteral("Food")});
    settle();
    auto* sheet = qobject_cast<BudgetDrillSheet*>(view.drillSheet()->content());
    ASSERT_NE(sheet, nullptr);
    emit sheet->list()->doubleClicked(sheet->listModel()->index(0, 0));
    settle();
    InlineEditor* editor = sheet->editor();
    ASSERT_NE(editor, nullptr);
    // Escape has to start inside the editor, since the two presses differ only in where the focus
    // is.
    editor->payeeField()->setFocus();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(sheet->editor(), nullptr);
    ASSERT_TRUE(view.drillSheet()->isPresented()) << "the sheet stays";
    // The editor that had the focus is gone, so the focus may be nowhere; the sheet then gets the
    // key itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view.drillSheet()->isPresented());
}

} // namespace

namespace {

// Where the window is small, the sheet keeps every control and line of text at the height it
// needs, one under the other, and scrolls what does not fit instead of squeezing it.
TEST_F(BudgetViewTest, TheItemSheetSqueezesNothingInASmallWindow)
{
    // With Food:Dining from SetUp() this makes five subcategories, enough lines to make the sheet
    // tall.
    for (const char* name : {"Food:Groceries", "Food:Coffee", "Food:Takeout", "Food:Snacks"})
        sql(QStringLiteral("INSERT INTO categories(name) VALUES ('%1')").arg(QLatin1String(name)));
    spend("2024-04-10", -12000, "Food");
    spend("2024-03-10", -6000, "Food:Dining");
    store->reload();
    BudgetView& view = openBudget();
    // Made small before the sheet opens, so the sheet has to fit itself to this size from the
    // start.
    view.window()->resize(976, 620);
    settle();
    view.header()->addButton()->click();
    settle();
    auto* sheet = qobject_cast<BudgetItemSheet*>(view.itemSheet()->content());
    ASSERT_NE(sheet, nullptr);
    choose(*sheet, "Food");
    // Found by its text; the click opens the list of lines, which makes the sheet need the most
    // room.
    for (QRadioButton* separate : sheet->findChildren<QRadioButton*>()) {
        if (separate->text() == QLatin1String("Budget each one separately"))
            separate->click();
    }
    settle();
    for (QWidget* widget : sheet->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(sheet)
            || !(qobject_cast<QLabel*>(widget) || qobject_cast<QComboBox*>(widget)
                || qobject_cast<QRadioButton*>(widget)))
            continue;
        // The height of wrapped text depends on the width it got, so it is worked out for that
        // width. The other widgets give a fixed least height.
        const int needed = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                       : widget->minimumSizeHint().height();
        EXPECT_GE(widget->height(), needed)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    const QList<QAbstractButton*> choices = sheet->findChildren<QAbstractButton*>();
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(sheet) || !label->text().startsWith(QLatin1String("Total:")))
            continue;
        // The labels and buttons have different parents, so both rectangles are brought into the
        // sheet's coordinates before they are compared.
        const QRect total(label->mapTo(sheet, QPoint()), label->size());
        for (QAbstractButton* choice : choices) {
            const QRect drawn(choice->mapTo(sheet, QPoint()), choice->size());
            // A hidden button keeps its last geometry and could seem to overlap, so only visible
            // ones count.
            EXPECT_FALSE(choice->isVisibleTo(sheet) && total.intersects(drawn))
                << label->text().toStdString() << " over " << choice->text().toStdString();
        }
    }
}

// A selected line of the budget's small tables draws both its lines in the selection's own text
// colour: the secondary grey and the green and red tones were chosen for the window's ground.
TEST(BudgetLineDelegateTest, ASelectedLineReadsOnTheSelection)
{
    // Declared before the view, so it is destroyed after the view that uses it.
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Other Income:Refunds")));
    model.item(0, 0)->setData(QStringLiteral("Not in your plan"), BudgetLineDelegate::captionRole);
    model.setItem(0, 1, new QStandardItem(QStringLiteral("$5,191.47")));
    // A green of the item's own, which has to give way to the selection's text colour while the
    // line is selected.
    model.item(0, 1)->setForeground(QColor(QStringLiteral("#4cd07d")));
    QTreeView view;
    view.setModel(&model);
    // setItemDelegate() does not take ownership; the view owns the delegate as its parent.
    view.setItemDelegate(new BudgetLineDelegate(&view));
    view.setRootIsDecorated(false);
    QPalette palette = view.palette();
    // Both groups get the same colours, so the result is the same whether or not the window is
    // active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(QStringLiteral("#30323b")));
        palette.setColor(group, QPalette::Text, QColor(QStringLiteral("#ebebf0")));
        palette.setColor(group, QPalette::Highlight, QColor(QStringLiteral("#6f8cff")));
        palette.setColor(group, QPalette::HighlightedText, QColor(QStringLiteral("#141416")));
    }
    view.setPalette(palette);
    view.resize(420, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.setCurrentIndex(model.index(0, 0));
    QCoreApplication::processEvents();
    // Pictures the viewport, because visualRect() gives its cells in the viewport's coordinates.
    const QImage picture = view.viewport()->grab().toImage();
    const QColor ground(QStringLiteral("#6f8cff"));
    for (const int column : {0, 1}) {
        const QRect cell = view.visualRect(model.index(0, column));
        // The caption's line in the first cell, the amount in the second.
        const QRect area
            = column == 0 ? cell.adjusted(4, cell.height() / 2, -4, -2) : cell.adjusted(4, 2, -4, -2);
        // 1 is the contrast of a colour with itself. The edges of letters blend into the ground,
        // so only the strongest pixel tells the colour of the ink.
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, ThemePaint::contrast(picture.pixelColor(x, y), ground));
        }
        // The selection's text colour has to be what was drawn: with ink too close to the ground,
        // no pixel in the cell reaches this contrast.
        EXPECT_GE(best, ThemePaint::bodyTextContrast) << "column " << column;
    }
}

} // namespace
