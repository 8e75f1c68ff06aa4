#include "MainWindowFixture.h"
#include "SampleBook.h"

#include "accounts/SpendingItemsModel.h"
#include "budget/BudgetCategoryTable.h"
#include "budget/BudgetChanges.h"
#include "budget/BudgetTableModel.h"
#include "database/Database.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "pane/AccountPane.h"
#include "register/RegisterModel.h"
#include "register/RegisterTable.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarWeeksView.h"
#include "widgets/FittedTreeView.h"
#include "widgets/Typography.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

using namespace vesmor;

namespace {

// The first window on a 1024 × 700 screen, the smallest the program is made for, with the
// sidebar at its usual width.
class FirstWindowSizeTest : public test::MainWindowFixture {};

QList<SidebarItem> everyPage(qint64 accountID)
{
    QList<SidebarItem> pages {SidebarItem::accountOf(accountID)};
    for (const SidebarItem::Page page : {SidebarItem::Page::home, SidebarItem::Page::all,
             SidebarItem::Page::budget, SidebarItem::Page::calendar, SidebarItem::Page::scheduled,
             SidebarItem::Page::importCheck, SidebarItem::Page::insights, SidebarItem::Page::customGraphs,
             SidebarItem::Page::reports, SidebarItem::Page::homeValue})
        pages << SidebarItem::of(page);
    for (const GraphKind kind : {GraphKind::accountBalance, GraphKind::netWorth, GraphKind::expenses,
             GraphKind::income, GraphKind::incomeExpenses, GraphKind::assetAllocation})
        pages << SidebarItem::graphOf(kind);
    return pages;
}

// The widgets a user would see cut off at the pane's right edge. A page inside a scroll area
// without a horizontal bar is cut the same way, however small its minimum.
QList<const QWidget*> cutAtTheRight(const QWidget* page)
{
    QList<const QWidget*> cut;
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(page)
            && widget->mapTo(page, QPoint(widget->width(), 0)).x() > page->width() + 1)
            cut << widget;
    }
    return cut;
}

void settleEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A payee of the sample book 16 letters long: names are read by about that much of them.
const QString sixteenLetters = QStringLiteral("Greenleaf Market");

int readable(const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(sixteenLetters);
}

// A name in a calendar cell is whole, or cut after a whole word: "Greenleaf…", not "Greenl…".
bool cutAtAWord(const QString& shown, const QString& name)
{
    if (shown == name)
        return true;
    if (!shown.endsWith(QStringLiteral("…")))
        return false;
    const QString kept = shown.chopped(1);
    return !kept.isEmpty() && name.startsWith(kept) && name.at(kept.size()) == QLatin1Char(' ');
}

// What the register, its editor, the budget's table and the calendar's cells give the names in
// the first window: a payee, a category and an account keep about 16 letters, and the register
// keeps 10 rows in view.
void checkNamesAreReadable(const std::string& title, QWidget* page)
{
    if (auto* table = page->findChild<RegisterTable*>()) {
        const int least = readable(table->font());
        const auto& model = static_cast<const RegisterModel&>(*table->model());
        // An account's register keeps its names readable; All Transactions, with its Account
        // column as well, shares the room between the three names rather than scroll sideways.
        const bool allAccounts = model.sectionOf(RegisterColumn::account) >= 0;
        if (!allAccounts) {
            for (const char* key : {"payee", "category"})
                EXPECT_GE(table->shownWidth(QString::fromLatin1(key)), least) << title << ", " << key;
        }
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << title << ": no sideways scrolling";
        EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize())
            << title << ": ten rows in view";
        auto* view = page->findChild<RegisterView*>();
        EXPECT_TRUE(view->newTransaction());
        settleEvents();
        if (InlineEditor* editor = view->editor()) {
            if (!allAccounts)
                EXPECT_GE(editor->payeeField()->width(), least) << title << ", the editor's payee";
            editor->cancel();
            settleEvents();
        }
    }
    if (auto* budget = page->findChild<BudgetCategoryTable*>()) {
        const QHeaderView* header = budget->table()->header();
        EXPECT_GE(header->sectionSize(BudgetTableModel::category), readable(budget->table()->font()))
            << title << ": budget names";
        const QFontMetrics caption(styledFont(budget->table()->font(), TextStyle::caption));
        EXPECT_GE(header->sectionSize(BudgetTableModel::status), caption.horizontalAdvance("Within budget") + 20)
            << title << ": budget statuses";
    }
    if (auto* weeks = page->findChild<CalendarWeeksView*>()) {
        const QRectF cell = weeks->cellRect(QDate::currentDate());
        // The room of an entry's text: the cell's and the entry's insets left out.
        const double room = cell.width() - 16;
        const QFontMetricsF metrics(CalendarCell::rowFont(weeks->font()));
        for (const QString& payee : {sixteenLetters, QStringLiteral("Corner Bistro"), QStringLiteral("Waterworks"),
                 QStringLiteral("Hardware Barn")}) {
            const CalendarCell::RowTexts texts = CalendarCell::fittedRow(metrics, payee, -12345, room);
            EXPECT_TRUE(cutAtAWord(texts.left, payee)) << title << ": " << texts.left.toStdString();
        }
    }
}

// The Spending and Income tabs list their items with the amount and the account in view.
void checkBreakdownShowsItsAmountAndAccount(const std::string& title, QWidget* page)
{
    auto* pane = page->findChild<AccountPane*>();
    if (!pane)
        return;
    for (const PaneTab tab : {PaneTab::spending, PaneTab::income}) {
        pane->setTab(tab);
        settleEvents();
        auto* list = pane->findChild<QTableView*>(QStringLiteral("spendingList"));
        if (!list || !list->isVisible())
            continue;
        QHeaderView* header = list->horizontalHeader();
        for (const int section : {int(SpendingItemsModel::amount), int(SpendingItemsModel::account)})
            EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section), list->viewport()->width())
                << title << ", tab " << int(tab) << ", column " << section;
        EXPECT_GE(header->sectionSize(SpendingItemsModel::payee), readable(list->font())) << title << ", tab " << int(tab);
    }
    pane->setTab(PaneTab::transactions);
    settleEvents();
}

TEST_F(FirstWindowSizeTest, EveryPageFitsBesideTheSidebarAndRegistersShowTheirMoney)
{
    test::writeSampleBook(*store->db());
    const BudgetMonth month = BudgetMonth::fromKey(QDate::currentDate().toString("yyyy-MM")).value();
    for (const auto& [category, cents] : {std::pair {"Food:Groceries", 60000}, std::pair {"Utilities:Electric", 12000},
             std::pair {"Leisure:Subscriptions", 1599}})
        ASSERT_TRUE(addBudgetItem(*store, QString::fromLatin1(category), QStringLiteral("General"),
            BudgetFreq::monthly, std::nullopt, cents, month));
    store->reload();
    ContentView& window = openWindow();
    window.resize(976, 620);
    settle();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    for (const SidebarItem& item : everyPage(checking->id)) {
        window.setSelection(item);
        settle();
        QWidget* page = area(window).router()->page();
        const std::string title = shownTitle(window).toStdString();
        EXPECT_LE(page->minimumSizeHint().width(), page->width()) << title << ": nothing runs off the pane";
        for (const QWidget* cut : cutAtTheRight(page))
            ADD_FAILURE() << title << ": " << cut->metaObject()->className() << " "
                          << cut->objectName().toStdString() << " runs past the pane's edge";
        checkNamesAreReadable(title, page);
        checkBreakdownShowsItsAmountAndAccount(title, page);
        auto* table = page->findChild<RegisterTable*>();
        if (!table)
            continue;
        const auto& model = static_cast<const RegisterModel&>(*table->model());
        for (const RegisterColumn column :
            {RegisterColumn::payment, RegisterColumn::clr, RegisterColumn::deposit, RegisterColumn::balance,
                RegisterColumn::account}) {
            const int section = model.sectionOf(column);
            QHeaderView* header = table->horizontalHeader();
            // A running balance given up on a narrow pane is not drawn at all.
            if (section < 0 || (column == RegisterColumn::balance && header->isSectionHidden(section)))
                continue;
            EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
                table->viewport()->width())
                << title << ", column " << int(column);
        }
    }
}

} // namespace
