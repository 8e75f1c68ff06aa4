#include "MainWindowFixture.h"
#include "SampleBook.h"

#include "accounts/SpendingIncomeView.h"
#include "accounts/SpendingItemsModel.h"
#include "accounts/SummaryCards.h"
#include "budget/BudgetCategoryTable.h"
#include "budget/BudgetChanges.h"
#include "budget/BudgetTableDelegate.h"
#include "budget/BudgetTableModel.h"
#include "database/Database.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "editor/SplitEditor.h"
#include "graphs/GraphFormat.h"
#include "accounts/ReconcilePanel.h"
#include "pane/AccountPane.h"
#include "register/RegisterFooter.h"
#include "register/RegisterModel.h"
#include "register/RegisterTable.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarWeeksView.h"
#include "themes/CategoryPill.h"
#include "widgets/BarButton.h"
#include "widgets/FittedTreeView.h"
#include "widgets/Typography.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionFrame>
#include <QTableView>

using namespace vesmor;

namespace {

// The first window on a 1024 × 700 screen, the smallest the program is made for, with the
// sidebar at its usual width; in the standard theme and in a dark one whose account pages show
// the summary cards and category pills.
class FirstWindowSizeTest : public test::ThemedMainWindowFixture {
protected:
    static constexpr QSize firstWindow {976, 620};
};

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

// Beside a running balance a name keeps about twelve letters of it.
int readableBesideTheBalance(const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(sixteenLetters.left(12));
}

// The width a line edit shows its text in: inside its frame and its own margins.
int textRoom(const QLineEdit* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // QLineEdit keeps 2 pixels either side of the text inside that.
    return contents.marginsRemoved(field->textMargins()).width() - 2 * 2;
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

// A day's balance in a calendar cell reads whole, or in the short form of the graphs, however
// large; the change beside it is never given up for it.
void checkBalancesAreWhole(const std::string& title, const QRectF& cell, const QFont& font)
{
    const QList<CalendarCell::Item> items = CalendarCell::layout(cell, 0, true);
    ASSERT_FALSE(items.isEmpty());
    const QRectF chip = items.last().rect;
    // A balance of nothing reads at the row's own size.
    const int ownSize = CalendarCell::fittedBalance(chip, 0, 0.0, font).totalFont.pixelSize();
    for (const qint64 cents : {qint64(-123456789), qint64(987654321), qint64(-4567), qint64(0), qint64(207000)}) {
        for (const double change : {0.0, -12.34}) {
            const CalendarCell::BalanceTexts texts = CalendarCell::fittedBalance(chip, cents, change, font);
            const std::string shown = title + ": " + texts.total.toStdString() + " " + texts.change.toStdString();
            EXPECT_TRUE(texts.total == CalendarCell::amountText(cents)
                || texts.total == GraphFormat::compact(double(cents) / 100.0))
                << shown;
            EXPECT_EQ(texts.change, CalendarCell::changeText(change)) << shown;
            EXPECT_LE(QFontMetricsF(texts.totalFont).horizontalAdvance(texts.total), texts.totalRect.width()) << shown;
            EXPECT_GE(texts.totalFont.pixelSize(), 6) << shown << ": too small to read";
            // The short form at the row's own size comes before a shrunk whole amount.
            QFont own = texts.totalFont;
            own.setPixelSize(ownSize);
            if (QFontMetricsF(own).horizontalAdvance(GraphFormat::compact(double(cents) / 100.0)) <= texts.totalRect.width()) {
                EXPECT_EQ(texts.totalFont.pixelSize(), ownSize) << shown;
            }
        }
    }
}

// What the register, its editor, the budget's table and the calendar's cells give the names in
// the first window: a payee and a category keep about 16 letters, in a row and in the editor,
// and the register keeps 10 rows in view.
void checkNamesAreReadable(const std::string& title, QWidget* page)
{
    if (auto* table = page->findChild<RegisterTable*>()) {
        const auto& model = static_cast<const RegisterModel&>(*table->model());
        const int balance = model.sectionOf(RegisterColumn::balance);
        const int least = balance >= 0 && !table->horizontalHeader()->isSectionHidden(balance)
            ? readableBesideTheBalance(table->font())
            : readable(table->font());
        for (const char* key : {"payee", "category"})
            EXPECT_GE(table->shownWidth(QString::fromLatin1(key)), least) << title << ", " << key;
        // All Transactions' accounts are told apart by the start of their names.
        if (model.sectionOf(RegisterColumn::account) >= 0) {
            EXPECT_GE(table->shownWidth(QStringLiteral("account")), readable(table->font()) / 2)
                << title << ": account names";
        }
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << title << ": no sideways scrolling";
        EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize())
            << title << ": ten rows in view";
        // A pill draws its dot and its padding beside the name, within the column, and a
        // category of the sample book still reads whole in it.
        if (ThemeStore::shared().effective().categoryPills) {
            // Twelve letters beside a running balance, fourteen without.
            const QString category = least < readable(table->font()) ? QStringLiteral("Home:Repairs")
                                                                     : QStringLiteral("Food:Groceries");
            EXPECT_EQ(CategoryPill::shownText(
                          QFontMetrics(table->font()), category, table->shownWidth(QStringLiteral("category"))),
                category)
                << title << ", category pills";
        }
        auto* view = page->findChild<RegisterView*>();
        EXPECT_TRUE(view->newTransaction());
        settleEvents();
        if (InlineEditor* editor = view->editor()) {
            EXPECT_GE(textRoom(editor->payeeField()->lineEdit()), least) << title << ", the editor's payee";
            EXPECT_GE(textRoom(editor->categoryField()->lineEdit()), least)
                << title << ", the editor's category";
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
        // Names that share their start, as a parent's and its subcategory's do, stay apart.
        const QAbstractItemModel* model = budget->table()->model();
        QStringList shown;
        for (int section = 0; section < model->rowCount(); ++section) {
            const QModelIndex parent = model->index(section, 0);
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex line = model->index(row, BudgetTableModel::category, parent);
                const auto kind = BudgetTableModel::Kind(line.data(BudgetTableModel::kindRole).toInt());
                if (kind == BudgetTableModel::Kind::row)
                    shown << BudgetTableDelegate::shownName(
                        budget->table()->font(), budget->table()->visualRect(line), line);
            }
        }
        EXPECT_GE(shown.size(), 2) << title;
        EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size())
            << title << ": budget names " << shown.join(", ").toStdString();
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
        checkBalancesAreWhole(title, cell, weeks->font());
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
        for (const int section : {int(SpendingItemsModel::payee), int(SpendingItemsModel::category)})
            EXPECT_GE(header->sectionSize(section), readable(list->font()))
                << title << ", tab " << int(tab) << ", column " << section;
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << title << ", tab " << int(tab) << ": the memo in view";
        // The legend's names give way; its shares and amounts read whole, without a scroll bar.
        auto* view = pane->findChild<SpendingIncomeView*>();
        ASSERT_NE(view, nullptr);
        for (QWidget* row : view->legendRows()) {
            const QList<QLabel*> labels = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            ASSERT_FALSE(labels.isEmpty());
            const QLabel* amount = labels.constLast();
            EXPECT_GE(amount->width(), amount->sizeHint().width())
                << title << ", tab " << int(tab) << ": " << amount->text().toStdString();
            EXPECT_LE(amount->mapTo(list->window(), QPoint(amount->width(), 0)).x(),
                row->parentWidget()->mapTo(list->window(), QPoint(row->parentWidget()->width(), 0)).x())
                << title << ", tab " << int(tab) << ": " << amount->text().toStdString();
        }
    }
    pane->setTab(PaneTab::transactions);
    settleEvents();
}

// A long selection's count and total read whole in the register's footer beside its buttons,
// which stay in the bar and keep their whole names for the pointer and for assistive technology.
void checkSelectionTotalIsWhole(const std::string& title, QWidget* page)
{
    auto* view = page->findChild<RegisterView*>();
    if (!view)
        return;
    RegisterFooter* footer = view->footer();
    footer->showSelectionTotal(true, 1203, -123456789);
    settleEvents();
    const QWidget* total = footer->selectionTotal();
    const QRect totalArea(total->mapTo(footer, QPoint()), total->size());
    EXPECT_TRUE(footer->rect().contains(totalArea)) << title << ": the selection total runs past the bar";
    for (const QLabel* line : total->findChildren<QLabel*>())
        EXPECT_GE(line->width(), line->sizeHint().width()) << title << ": " << line->text().toStdString() << " is cut";
    for (const BarButton* button : footer->findChildren<BarButton*>()) {
        const QRect area(button->mapTo(footer, QPoint()), button->size());
        const std::string name = title + ", " + button->text().toStdString();
        EXPECT_TRUE(footer->rect().contains(area)) << name << " runs past the bar";
        EXPECT_FALSE(area.intersects(totalArea)) << name << " lies over the selection total";
        EXPECT_EQ(button->toolTip(), button->text()) << name;
        EXPECT_EQ(button->accessibleName(), button->text()) << name;
    }
    footer->showSelectionTotal(false, 0, 0);
    settleEvents();
}

void checkPage(const std::string& title, QWidget* page)
{
    EXPECT_LE(page->minimumSizeHint().width(), page->width()) << title << ": nothing runs off the pane";
    for (const QWidget* cut : cutAtTheRight(page))
        ADD_FAILURE() << title << ": " << cut->metaObject()->className() << " "
                      << cut->objectName().toStdString() << " runs past the pane's edge";
    checkNamesAreReadable(title, page);
    checkBreakdownShowsItsAmountAndAccount(title, page);
    checkSelectionTotalIsWhole(title, page);
    auto* table = page->findChild<RegisterTable*>();
    if (!table)
        return;
    const auto& model = static_cast<const RegisterModel&>(*table->model());
    for (const RegisterColumn column : {RegisterColumn::payment, RegisterColumn::clr, RegisterColumn::deposit,
             RegisterColumn::balance, RegisterColumn::account}) {
        const int section = model.sectionOf(column);
        QHeaderView* header = table->horizontalHeader();
        if (section < 0)
            continue;
        // A column given up on a narrow pane is not drawn at all; an account's running balance
        // is in view on the first window.
        if (header->isSectionHidden(section)) {
            EXPECT_NE(column, RegisterColumn::balance) << title << ": no running balance";
            continue;
        }
        EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
            table->viewport()->width())
            << title << ", column " << int(column);
    }
}

TEST_F(FirstWindowSizeTest, EveryPageFitsBesideTheSidebarAndRegistersShowTheirMoney)
{
    test::writeSampleBook(*store->db());
    const BudgetMonth month = BudgetMonth::fromKey(QDate::currentDate().toString("yyyy-MM")).value();
    for (const auto& [category, cents] : {std::pair {"Food:Groceries", 60000}, std::pair {"Utilities:Electric", 12000},
             std::pair {"Leisure:Subscriptions", 1599}, std::pair {"Childcare:Activities", 20000},
             std::pair {"Childcare:Activities:Music Lessons", 8000}})
        ASSERT_TRUE(addBudgetItem(*store, QString::fromLatin1(category), QStringLiteral("General"),
            BudgetFreq::monthly, std::nullopt, cents, month));
    store->reload();
    ContentView& window = openWindow();
    window.resize(firstWindow);
    settle();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    for (const Theme* theme : {&Theme::standard(), &Theme::graphiteDark()}) {
        ThemeStore::shared().apply(*theme, false);
        for (const SidebarItem& item : everyPage(checking->id)) {
            window.setSelection(item);
            settle();
            checkPage(theme->name.toStdString() + ", " + shownTitle(window).toStdString(),
                area(window).router()->page());
        }
    }
}

// The summary cards stand aside on the first window so that ten rows are in view, and come back
// on a taller one.
TEST_F(FirstWindowSizeTest, TheSummaryCardsGiveWayToTenRowsAndComeBackOnATallWindow)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ThemeStore::shared().apply(Theme::graphiteDark(), false);
    ContentView& window = openWindow();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    window.setSelection(SidebarItem::accountOf(checking->id));
    settle();
    auto* pane = area(window).router()->page()->findChild<AccountPane*>();
    ASSERT_TRUE(pane && pane->summaryCards());
    const RegisterTable* table = pane->registerView()->table();
    // The first window on a 1440 × 900 screen, then on a 1024 × 700 one, then the larger again.
    for (const auto& [size, cards] : {std::pair {QSize(1392, 820), true}, std::pair {firstWindow, false},
             std::pair {QSize(1392, 820), true}}) {
        window.resize(size);
        settle();
        EXPECT_EQ(pane->summaryCards()->isVisible(), cards) << size.width() << "x" << size.height();
        EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize())
            << size.width() << "x" << size.height();
    }
}

// At every window size the check number's column shows its whole title or is not there: a
// header reading "Ch…" names nothing.
TEST_F(FirstWindowSizeTest, TheCheckNumbersTitleIsWholeOrTheColumnIsGivenUp)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    window.setSelection(SidebarItem::accountOf(checking->id));
    settle();
    auto* pane = area(window).router()->page()->findChild<AccountPane*>();
    ASSERT_NE(pane, nullptr);
    const RegisterTable* table = pane->registerView()->table();
    const auto& model = static_cast<const RegisterModel&>(*table->model());
    QHeaderView* header = table->horizontalHeader();
    QFont titleFont = header->font();
    titleFont.setWeight(QFont::DemiBold);
    const int title = QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("Check #"));
    for (const QSize size : {firstWindow, QSize(1024, 700), QSize(1232, 760), QSize(1280, 800), QSize(1392, 820)}) {
        window.resize(size);
        settle();
        const int section = model.sectionOf(RegisterColumn::check);
        ASSERT_GE(section, 0);
        if (!header->isSectionHidden(section)) {
            EXPECT_GT(header->sectionSize(section) - RegisterColumns::spacing, title) << size.width();
        }
    }
}

// An account's register keeps its running balance in view on a 1024 × 700 screen, in the first
// window and maximised there, where its names get their sixteen letters back.
TEST_F(FirstWindowSizeTest, TheRunningBalanceStaysInViewOnASmallScreen)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    window.setSelection(SidebarItem::accountOf(checking->id));
    settle();
    auto* pane = area(window).router()->page()->findChild<AccountPane*>();
    ASSERT_NE(pane, nullptr);
    const RegisterTable* table = pane->registerView()->table();
    const auto& model = static_cast<const RegisterModel&>(*table->model());
    QHeaderView* header = table->horizontalHeader();
    const QSize maximised(1024, 650);
    for (const QSize size : {firstWindow, maximised}) {
        window.resize(size);
        settle();
        const std::string title = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const int balance = model.sectionOf(RegisterColumn::balance);
        ASSERT_GE(balance, 0) << title;
        ASSERT_FALSE(header->isSectionHidden(balance)) << title;
        EXPECT_LE(header->sectionViewportPosition(balance) + header->sectionSize(balance), table->viewport()->width())
            << title;
        const int least = size == maximised ? readable(table->font()) : readableBesideTheBalance(table->font());
        for (const char* key : {"payee", "category"})
            EXPECT_GE(table->shownWidth(QString::fromLatin1(key)), least) << title << ", " << key;
    }
}

// The reconcile bar takes its place under the register on the first window by leaving out its
// help (kept as its title's tooltip) and tightening, its figures whole beside the pane's edge; on
// the first window of a 1440 × 900 screen it shows in full beside ten rows.
TEST_F(FirstWindowSizeTest, TheReconcileBarTightensOnAShortWindowAndShowsItsHelpOnATallOne)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    window.resize(firstWindow);
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    window.setSelection(SidebarItem::accountOf(checking->id));
    settle();
    const ReconcileSession session {checking->id, QDate::currentDate().toString(Qt::ISODate), 0};
    for (const Theme* theme : {&Theme::standard(), &Theme::graphiteDark()}) {
        ThemeStore::shared().apply(*theme, false);
        store->setReconcile(session);
        settle();
        QWidget* page = area(window).router()->page();
        auto* pane = page->findChild<AccountPane*>();
        ASSERT_TRUE(pane && pane->reconcilePanel());
        const std::string title = theme->name.toStdString() + ", reconciling";
        const ReconcilePanel* panel = pane->reconcilePanel();
        EXPECT_TRUE(panel->isCompact()) << title;
        EXPECT_FALSE(panel->helpLabel()->isVisible()) << title;
        EXPECT_EQ(panel->heading()->toolTip(), panel->helpLabel()->text()) << title;
        for (const QLabel* shown : {panel->heading(), panel->difference(), panel->lineLabel(5)}) {
            EXPECT_TRUE(shown->isVisible()) << title << ": " << shown->text().toStdString();
            EXPECT_GE(shown->width(), shown->minimumSizeHint().width()) << title << ": " << shown->text().toStdString();
        }
        for (const QWidget* cut : cutAtTheRight(page))
            ADD_FAILURE() << title << ": " << cut->metaObject()->className() << " "
                          << cut->objectName().toStdString() << " runs past the pane's edge";
        // The register's own command bar stands aside for the reconcile bar, so that the rows
        // being ticked keep most of the pane.
        const RegisterView* view = pane->registerView();
        EXPECT_FALSE(view->footer()->isVisible()) << title;
        EXPECT_GE(view->table()->viewport()->height(), 9 * view->table()->verticalHeader()->defaultSectionSize())
            << title;
        // The Clr boxes being ticked are in view beside the money, however narrow the register
        // (the bar's figures stand in for the running balance meanwhile).
        const RegisterTable* table = view->table();
        const auto& model = static_cast<const RegisterModel&>(*table->model());
        const QHeaderView* header = table->horizontalHeader();
        for (const RegisterColumn column : {RegisterColumn::clr, RegisterColumn::deposit}) {
            const int section = model.sectionOf(column);
            ASSERT_GE(section, 0) << title;
            EXPECT_FALSE(header->isSectionHidden(section)) << title << ", column " << int(column);
            EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
                table->viewport()->width())
                << title << ", column " << int(column);
        }
        store->setReconcile(std::nullopt);
        settle();
        EXPECT_TRUE(view->footer()->isVisible()) << title << ", after reconciling";
        EXPECT_TRUE(header->isSectionHidden(model.sectionOf(RegisterColumn::clr)))
            << title << ": the cleared mark gives way again after reconciling";
    }
    window.resize(1392, 820);
    store->setReconcile(session);
    settle();
    auto* pane = area(window).router()->page()->findChild<AccountPane*>();
    ASSERT_TRUE(pane && pane->reconcilePanel());
    EXPECT_FALSE(pane->reconcilePanel()->isCompact());
    EXPECT_TRUE(pane->reconcilePanel()->helpLabel()->isVisible());
    EXPECT_TRUE(pane->registerView()->footer()->isVisible());
    const RegisterTable* table = pane->registerView()->table();
    EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize());
}

} // namespace

namespace {

// A split on the first window gives way in its notes, tags and transfer columns, so that every
// line's category, amount and the total are in view without scrolling sideways.
TEST_F(FirstWindowSizeTest, ASplitFitsTheRegisterWithoutScrollingSideways)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    window.resize(firstWindow);
    settle();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    window.setSelection(SidebarItem::accountOf(checking->id));
    settle();
    auto* view = area(window).router()->page()->findChild<RegisterView*>();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 200 && view->loading(); ++i)
        QTest::qWait(10);
    int row = 0;
    while (row < view->model().rowCount() && view->model().txn(row).id < 0)
        ++row;
    ASSERT_LT(row, view->model().rowCount());
    view->openRow(view->model().txn(row), true);
    settle();
    auto* split = view->findChild<SplitEditor*>();
    ASSERT_NE(split, nullptr);
    if (split->lines().isEmpty()) {
        for (QPushButton* start : split->findChildren<QPushButton*>()) {
            if (start->text() == QLatin1String("Split this transaction"))
                start->click();
        }
    }
    QTest::qWait(100);
    settle();
    ASSERT_FALSE(split->lines().isEmpty());
    auto* area = qobject_cast<QScrollArea*>(split->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (CalcField* amount : split->findChildren<CalcField*>()) {
        const QRect shown(amount->mapTo(area->viewport(), QPoint()), amount->size());
        EXPECT_LE(shown.right(), area->viewport()->width()) << "an amount past the edge";
    }
}

} // namespace
