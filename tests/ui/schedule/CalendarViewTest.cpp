/*
 * Checks the calendar from the inside out: the layout, texts and colours of a single cell, then
 * the whole page in a window, then the elements it offers to assistive technology, and last how
 * texts are fitted to a row. The page tests write rows through the fixture, open a page with
 * show(), act on it and run settle() where the page answers through queued events. Changes made
 * after opening are announced with bumpRevision(). Pages of one test share the store, which
 * carries the calendar's place, the entry to highlight and the account to return to.
 */
#include "schedule/CalendarView.h"

#include "database/Database.h"
#include "graphs/GraphFormat.h"
#include "prefs/AppSettings.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarDayList.h"
#include "schedule/CalendarSettings.h"
#include "schedule/CalendarWeeksView.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace vesmor;
using namespace vesmor::CalendarWeeks;

namespace {

// At height 110 the table works out to four slots, one of which the balance takes. Five entries
// without a balance therefore show three plus the "more" row, and four entries with a balance show
// two plus the "more" row. The "more" row uses a slot of its own, so one entry too many hides two.
TEST(CalendarCell, EntriesThatFitAndTheRestInAMoreRow)
{
    const struct {
        int count;
        double height;
        bool balance;
        int shown;
    } cases[] = {
        {4, 110, false, 4},
        {5, 110, false, 3},
        {3, 110, true, 3},
        {4, 110, true, 2},
        {1, 40, false, 1}, // one slot or less: a single entry still shows …
        {2, 40, false, 0}, // … two become a "more" row alone
        {0, 110, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarCell::shownEntries(c.count, c.height, c.balance), c.shown)
            << c.count << " entries, " << c.height << (c.balance ? " with" : " without") << " balance";
        const QList<CalendarCell::Item> items
            = CalendarCell::layout(QRectF(0, 0, 140, c.height), c.count, c.balance);
        // The layout must agree with shownEntries(): a "more" row exists exactly when some entry
        // is left out, and no row may stick out of the cell, not even at height 40.
        const bool hasMore = std::any_of(items.cbegin(), items.cend(),
            [](const CalendarCell::Item& item) { return item.kind == CalendarCell::ItemKind::more; });
        EXPECT_EQ(hasMore, c.shown < c.count);
        for (const CalendarCell::Item& item : items)
            EXPECT_TRUE(QRectF(0, 0, 140, c.height).contains(item.rect));
    }

    // The first two arguments must both hold; after that, either of the last two is enough to show
    // the balance.
    EXPECT_TRUE(CalendarCell::showsBalance(true, true, true, false));
    EXPECT_TRUE(CalendarCell::showsBalance(true, true, false, true)); // today without activity
    EXPECT_FALSE(CalendarCell::showsBalance(true, true, false, false));
    EXPECT_FALSE(CalendarCell::showsBalance(true, false, true, true)); // no balance, even today
    EXPECT_FALSE(CalendarCell::showsBalance(false, true, true, true));
}

TEST(CalendarCell, TextsAndColours)
{
    const Theme theme;
    const QPalette palette = QApplication::palette();
    // Text and colour follow different limits. 0.004 and 0.0045 both read "+0.00%", but only the
    // second is coloured as a gain, so the neutral band ends between them, below the point where
    // two decimals would round up. The sign is kept even when the digits are all zero, as in
    // "-0.00%".
    const struct {
        double change;
        const char* text;
        QColor colour;
    } changes[] = {
        {0.0, "+0.00%", ThemePaint::secondaryText(theme, palette)},
        {0.004, "+0.00%", ThemePaint::secondaryText(theme, palette)},
        {-0.004, "-0.00%", ThemePaint::secondaryText(theme, palette)},
        {0.0045, "+0.00%", ThemePaint::readableText(ThemePaint::positive(theme), palette)},
        {-0.003, "-0.00%", ThemePaint::secondaryText(theme, palette)},
        {-12.5, "-12.50%", ThemePaint::readableText(ThemePaint::negative(theme), palette)},
    };
    for (const auto& c : changes) {
        EXPECT_EQ(CalendarCell::changeText(c.change), c.text);
        EXPECT_EQ(CalendarCell::changeColor(c.change, theme, palette), c.colour) << c.change;
    }

    // Builds an entry from just the three fields these fill checks vary; the rest keep their
    // defaults.
    const auto fill = [&](CalendarEntry::Kind kind, qint64 cents, bool transfer) {
        CalendarEntry entry;
        entry.kind = kind;
        entry.amountCents = cents;
        entry.isTransfer = transfer;
        return CalendarCell::entryFill(entry, theme, palette);
    };
    const auto faded = [](QColor colour, double opacity) {
        colour.setAlphaF(float(opacity));
        return colour;
    };
    // The investment kind decides first: this entry is negative and marked as a transfer, and
    // neither changes its fill.
    EXPECT_EQ(fill(CalendarEntry::Kind::investment, -500, true), faded(ThemePaint::info(theme), 0.2));
    // A transfer has one fill whatever its sign, and a scheduled one matches one already made.
    EXPECT_EQ(
        fill(CalendarEntry::Kind::scheduled, -500, true), fill(CalendarEntry::Kind::transaction, 500, true));
    // For plain entries the sign of the cents picks the colour: a single cent below zero is
    // negative, while zero itself counts as positive. The two sides use different opacities, 0.14
    // and 0.22.
    EXPECT_EQ(fill(CalendarEntry::Kind::transaction, -1, false), faded(ThemePaint::negative(theme), 0.14));
    EXPECT_EQ(fill(CalendarEntry::Kind::transaction, 0, false), faded(ThemePaint::positive(theme), 0.22));

    const CalendarEntry rent {"s1-0", CalendarEntry::Kind::scheduled, -1048577, 1, "Checking", "2024-05-01",
        "Rent", -120000, false};
    EXPECT_EQ(CalendarCell::entryLabel(rent), "Scheduled, Rent, -$1,200.00, Checking");
    EXPECT_EQ(CalendarCell::tooltip(rent), "Rent – Checking");
    // The balance is given in cents but the change is already a percentage, so 150 becomes $1.50
    // while 1.5 stays 1.50 percent.
    EXPECT_EQ(CalendarCell::balanceLabel(150, 1.5), "Balance $1.50, +1.50 percent from the day before");
    // "Today" wins over the month name: the first of a month normally carries its short month, but
    // not when it is today. Other days show the bare number.
    EXPECT_EQ(CalendarCell::dayLabel(QDate(2024, 5, 15), true), "Today  15");
    EXPECT_EQ(CalendarCell::dayLabel(QDate(2024, 5, 1), false),
        QLocale().monthName(5, QLocale::ShortFormat) + " 1");
    EXPECT_EQ(CalendarCell::dayLabel(QDate(2024, 5, 1), true), "Today  1");
    EXPECT_EQ(CalendarCell::dayLabel(QDate(2024, 5, 9), false), "9");
    // A string that is no date, here month 13, comes back unchanged instead of as an empty title.
    EXPECT_EQ(CalendarCell::dayTitle("2024-13-40"), "2024-13-40");
}

// The page in a window, today Wednesday 2024-05-15.
class CalendarViewTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        broker = makeAccount("Broker", "investment");
    }

    void TearDown() override
    {
        // The pages are built on the fixture's store, so they must be gone before the base class
        // tears down. Members of this class would otherwise live on until after TearDown().
        pages.clear();
        StoreFixture::TearDown();
    }

    // Opens a new page and keeps it in `pages`, so the reference stays valid until TearDown(): a
    // growing vector moves the pointers, not the pages. Earlier pages live on beside it, which
    // lets a test compare a page with the one opened before. Navigation is not carried out, only
    // recorded in `opened`.
    CalendarView& show()
    {
        auto page = std::make_unique<CalendarView>(
            *store, [this](const SidebarItem& item) { opened.append(item); });
        page->resize(1000, 760);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
        pages.push_back(std::move(page));
        return *pages.back();
    }

    static void settle()
    {
        // Handling one event may queue another, as when a change leads to a reload and that to a
        // repaint, so a single pass would not be enough.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Clicks the row of the day's cell at `index` of its layout.
    void clickItem(CalendarView& page, const QDate& day, CalendarCell::ItemKind kind)
    {
        // The first row of the wanted kind is found by laying the cell out again from the page's
        // own data, then clicked at its centre. A failed assertion here leaves only this helper,
        // not the test that called it.
        CalendarWeeksView* weeks = page.weeks();
        const QRectF cell = weeks->cellRect(day);
        ASSERT_FALSE(cell.isEmpty());
        const int count = int(page.data().entries.value(DateUtil::iso(day)).size());
        // The layout is asked for with a balance, so this suits only days whose cell shows one.
        // Otherwise the rows worked out here could differ from those on the page.
        for (const CalendarCell::Item& item : CalendarCell::layout(cell, count, true)) {
            if (item.kind == kind) {
                const std::optional<CalendarWeeksView::Hit> hit = weeks->hitAt(item.rect.center());
                ASSERT_TRUE(hit);
                QTest::mouseClick(weeks->viewport(), Qt::LeftButton, {}, item.rect.center().toPoint());
                settle();
                return;
            }
        }
        FAIL() << "no such row";
    }

    // Noon on a fixed day, so "today" and the opening month do not depend on when the tests run.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    qint64 checking = 0;
    qint64 broker = 0;
    // The sidebar items the pages asked to open, oldest first.
    QList<SidebarItem> opened;
    std::vector<std::unique_ptr<CalendarView>> pages;
};

TEST_F(CalendarViewTest, OpensOnThisMonthAndAnEntryOpensItsAccount)
{
    const qint64 pay = makeTxn(checking, "2024-05-08", 250000, "Payroll");
    // Two valuations of the broker account: 10.00 on the 1st and 15.00 on the 9th. The second
    // makes an entry of its own on the 9th, a change in value with no transaction behind it.
    store->db()->run("INSERT INTO valuations(account_id, date, value_cents) VALUES (?, '2024-05-01', 1000), "
                     "(?, '2024-05-09', 1500)",
        {broker, broker});
    CalendarView& page = show();

    EXPECT_EQ(page.title()->text(), "<b>" + QLocale().monthName(5) + "</b> 2024");
    EXPECT_EQ(page.weeks()->topWeek(), weekID(QDate(2024, 5, 1)));
    // The window starts well before the visible month: with May on show, its first week is the one
    // holding January 1st.
    EXPECT_EQ(page.window().firstWeek, weekID(QDate(2024, 1, 1)));
    // The payroll of 250000 cents plus the 1000 the broker account has been worth since the 1st.
    EXPECT_EQ(page.data().balances.value("2024-05-08"), 251000);
    EXPECT_FALSE(page.filteredLabel()->isVisible());

    clickItem(page, QDate(2024, 5, 8), CalendarCell::ItemKind::entry);
    ASSERT_EQ(opened, QList<SidebarItem> {SidebarItem::accountOf(checking)});
    ASSERT_TRUE(store->highlightRequest());
    EXPECT_EQ(store->highlightRequest()->txnID, pay);
    EXPECT_EQ(store->calendarReturnAccount(), checking);

    // Cleared so that the next click can show that a value change requests no highlight: it has no
    // transaction to point at. The return account is set in both cases.
    store->setHighlightRequest(std::nullopt);
    clickItem(page, QDate(2024, 5, 9), CalendarCell::ItemKind::entry); // a value change
    EXPECT_EQ(opened.last(), SidebarItem::accountOf(broker));
    EXPECT_FALSE(store->highlightRequest());
    EXPECT_EQ(store->calendarReturnAccount(), broker);
}

TEST_F(CalendarViewTest, TheMoreRowListsTheWholeDay)
{
    // Amounts from -1.00 to -6.00, so the order of the list can be told from the payee's number.
    for (int i = 1; i <= 6; ++i)
        makeTxn(checking, "2024-05-21", -100 * i, QStringLiteral("Shop %1").arg(i));
    CalendarView& page = show();

    clickItem(page, QDate(2024, 5, 21), CalendarCell::ItemKind::more);
    CalendarDayList* list = page.dayList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->day(), "2024-05-21");
    EXPECT_EQ(list->list()->model()->rowCount(), 6);
    EXPECT_EQ(list->list()->model()->index(0, 0).data().toString(), "Shop 6"); // largest first

    // Largest first, the rows are Shop 6, Shop 5, Shop 4, so index 2 must lead to Shop 4.
    const QModelIndex third = list->list()->model()->index(2, 0);
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualRect(third).center());
    settle();
    EXPECT_FALSE(page.dayList()); // closed and gone before the account opened
    EXPECT_EQ(opened, QList<SidebarItem> {SidebarItem::accountOf(checking)});
    EXPECT_EQ(store->highlightRequest()->txnID, scalar("SELECT id FROM transactions WHERE payee = 'Shop 4'"));
}

TEST_F(CalendarViewTest, ThePageComesBackWhereItWasLeftUnlessAskedToFocus)
{
    CalendarView& first = show();
    // Two months on from May. The first page is only hidden afterwards, not destroyed, so the next
    // one has to find the place through what they share.
    first.shift(2);
    EXPECT_EQ(first.window().month, QDate(2024, 7, 1));
    first.hide();

    CalendarView& second = show();
    EXPECT_EQ(second.window().month, QDate(2024, 7, 1));
    EXPECT_EQ(second.weeks()->topWeek(), weekID(QDate(2024, 7, 1)));
    second.hide();

    // A requested focus overrides the remembered place and holds for one opening: the page takes
    // the date, highlights it and clears both the request and the return account.
    store->calendarFocus = QDate(2024, 10, 17);
    store->setCalendarReturnAccount(checking);
    CalendarView& focused = show();
    EXPECT_EQ(focused.weeks()->topWeek(), weekID(QDate(2024, 10, 17)));
    EXPECT_EQ(focused.highlightISO(), "2024-10-17");
    EXPECT_FALSE(store->calendarFocus);
    EXPECT_FALSE(store->calendarReturnAccount());

    focused.goToToday();
    EXPECT_EQ(focused.weeks()->topWeek(), weekID(QDate(2024, 5, 15)));
    EXPECT_EQ(focused.window().month, QDate(2024, 5, 1));
}

TEST_F(CalendarViewTest, ScrollingNamesTheMonthAndLoadsMoreWeeks)
{
    CalendarView& page = show();
    const int last = page.window().lastWeek;
    page.weeks()->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(page.weeks(), Qt::Key_PageDown);
    settle();
    const int top = page.weeks()->topWeek();
    // Each Page Down moves four weeks, so four of them make 16. The month, the week kept in the
    // store and the loaded range all have to follow.
    EXPECT_EQ(top, weekID(QDate(2024, 5, 1)) + 16);
    EXPECT_EQ(page.window().month, monthOfWeek(top));
    EXPECT_EQ(store->calendarWeek, top);
    // The loaded range grows by 26 weeks at its end, and the page and its week view must agree on
    // the new end.
    EXPECT_EQ(page.window().lastWeek, last + 26);
    EXPECT_EQ(page.weeks()->lastWeek(), last + 26);
    EXPECT_EQ(page.weeks()->topWeek(), top); // growing keeps the view still
    // The very last day of the grown range has a balance, so the data was loaded for the new weeks
    // and not just the rows added.
    EXPECT_TRUE(page.data().balances.contains(DateUtil::iso(weekStart(last + 26).addDays(6))));
}

TEST_F(CalendarViewTest, SettingsAndFilterReloadThePage)
{
    makeTxn(checking, "2024-05-08", -4000, "Grocer", "Food");
    makeTxn(checking, "2024-05-09", -2000, "Cinema", "Fun");
    CalendarView& page = show();
    // Entries are grouped by day, so this counts days with entries, not the entries themselves.
    EXPECT_EQ(page.data().entries.size(), 2);

    QMenu* menu = page.optionsButton()->menu();
    // The action is picked by position; checking its text first stops the test if the menu's order
    // changes.
    QAction* balances = menu->actions().value(1);
    ASSERT_EQ(balances->text(), "Show Balances");
    balances->trigger();
    settle();
    EXPECT_FALSE(CalendarSettings::showBalances());
    EXPECT_TRUE(page.data().balances.isEmpty());

    ReportConfig config = ReportConfig::forType(ReportType::thisMonth);
    config.categories = {"Food"};
    // Saving is all the test does: the page has to notice the new settings by itself. With only
    // "Food" let through, the day of the cinema visit drops out.
    CalendarSettings::saveConfig(config);
    settle();
    EXPECT_EQ(page.data().entries.keys(), QStringList {"2024-05-08"});
    EXPECT_TRUE(page.filteredLabel()->isVisible());

    // Stands in for a click on the link by sending the label's own signal.
    Q_EMIT page.clearFilters()->linkActivated("clear");
    settle();
    EXPECT_FALSE(page.filteredLabel()->isVisible());
    EXPECT_FALSE(CalendarSettings::isFiltered(CalendarSettings::config()));
    EXPECT_EQ(page.data().entries.size(), 2);

    const int before = page.data().entries.size();
    // A day that had no entry yet, since the count is of days: on the 8th or 9th the new row would
    // leave it at 2.
    makeTxn(checking, "2024-05-10", -100, "Kiosk");
    store->bumpRevision();
    settle();
    EXPECT_EQ(page.data().entries.size(), before + 1); // a committed change reloads
}

// The element of a day's cell among the grid's, null when the day is not in view.
QAccessibleInterface* cellOf(QAccessibleInterface* grid, const QDate& day)
{
    // Days are matched by their full title, year included, so two cells cannot be taken for one
    // another.
    const QString name = CalendarCell::dayTitle(DateUtil::iso(day));
    for (int index = 0; index < grid->childCount(); ++index) {
        if (grid->child(index)->text(QAccessible::Name) == name)
            return grid->child(index);
    }
    return nullptr;
}

TEST_F(CalendarViewTest, AssistiveTechnologySeesTheDaysInViewAndTheirRows)
{
    // The day before payday needs a balance for the percentage to come out: from 1,000.00 to
    // 3,500.00 is a rise of 250 percent.
    makeTxn(checking, "2024-05-07", 100000, "Deposit");
    const qint64 pay = makeTxn(checking, "2024-05-08", 250000, "Payroll");
    for (int i = 1; i <= 6; ++i)
        makeTxn(checking, "2024-05-21", -100 * i, QStringLiteral("Shop %1").arg(i));
    CalendarView& page = show();
    // At a height of 110 a cell has four slots. Six entries then give two rows, a "more" row and
    // the balance, and the checks below count on exactly that.
    page.resize(1000, 500); // rows at their least height, so that a cell's rows are known
    settle();
    CalendarWeeksView* weeks = page.weeks();
    ASSERT_EQ(weeks->rowHeight(), 110);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(weeks);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->text(QAccessible::Name), "Calendar weeks");

    // Week by week from the top row, every day in view, named by its full date.
    const QDate top = weekStart(weeks->topWeek());
    const QRectF inView = weeks->viewport()->rect();
    ASSERT_GT(grid->childCount(), 0);
    for (int index = 0; index < grid->childCount(); ++index) {
        QAccessibleInterface* cell = grid->child(index);
        // Children run day by day without gaps, so a child's index is its distance in days from
        // the start of the top week.
        const QDate day = top.addDays(index);
        EXPECT_EQ(cell->text(QAccessible::Name), QLocale().toString(day, QLocale::LongFormat));
        EXPECT_EQ(cell->role(), QAccessible::Grouping);
        EXPECT_FALSE(cell->actionInterface()) << "the cell itself takes no click";
        EXPECT_EQ(cell->parent(), grid);
        EXPECT_EQ(grid->indexOfChild(cell), index);
        EXPECT_TRUE(inView.intersects(weeks->cellRect(day))) << day.toString().toStdString();
    }
    EXPECT_EQ(grid->childCount() % 7, 0);
    // The first day past the last child must lie outside the viewport. Together with the whole
    // weeks above, this shows that no visible day is left out.
    EXPECT_FALSE(inView.intersects(weeks->cellRect(top.addDays(grid->childCount()))));

    // An entry is a button that opens its account as a click does; the balance is text.
    QAccessibleInterface* payday = cellOf(grid, QDate(2024, 5, 8));
    ASSERT_TRUE(payday);
    ASSERT_EQ(payday->childCount(), 2);
    QAccessibleInterface* entry = payday->child(0);
    EXPECT_EQ(entry->text(QAccessible::Name), "Payroll, $2,500.00, Checking");
    EXPECT_EQ(entry->role(), QAccessible::Button);
    EXPECT_EQ(entry->parent(), payday);
    EXPECT_EQ(payday->indexOfChild(entry), 0);
    QAccessibleInterface* balance = payday->child(1);
    EXPECT_EQ(balance->text(QAccessible::Name), "Balance $3,500.00, +250.00 percent from the day before");
    EXPECT_EQ(balance->role(), QAccessible::StaticText);
    EXPECT_FALSE(balance->actionInterface());

    // The rows are on screen where they are painted.
    const QPoint entryCentre = entry->rect().center();
    // Elements give their place in screen coordinates while hitAt() takes those of the viewport,
    // hence the mapping.
    const std::optional<CalendarWeeksView::Hit> hit
        = weeks->hitAt(weeks->viewport()->mapFromGlobal(entryCentre));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->day, QDate(2024, 5, 8));
    EXPECT_EQ(hit->item.kind, CalendarCell::ItemKind::entry);
    // childAt() goes down one level at a time: the grid answers with the cell, and the cell with
    // the entry.
    EXPECT_EQ(grid->childAt(entryCentre.x(), entryCentre.y()), payday);
    EXPECT_EQ(payday->childAt(entryCentre.x(), entryCentre.y()), entry);

    ASSERT_TRUE(entry->actionInterface());
    EXPECT_EQ(
        entry->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(opened, QList<SidebarItem> {SidebarItem::accountOf(checking)});
    ASSERT_TRUE(store->highlightRequest());
    EXPECT_EQ(store->highlightRequest()->txnID, pay);

    // Two entries, then a "more" row for the other four, which opens the day's list.
    QAccessibleInterface* busy = cellOf(grid, QDate(2024, 5, 21));
    ASSERT_TRUE(busy);
    ASSERT_EQ(busy->childCount(), 4);
    EXPECT_EQ(busy->child(0)->text(QAccessible::Name), "Shop 6, -$6.00, Checking");
    EXPECT_EQ(busy->child(3)->role(), QAccessible::StaticText);
    QAccessibleInterface* more = busy->child(2);
    // Shops 6 and 5 have rows of their own; the others add up to 4 + 3 + 2 + 1 = 10.00.
    EXPECT_EQ(more->text(QAccessible::Name), "4 more transactions, total -$10.00");
    EXPECT_EQ(more->text(QAccessible::Description), "Shows all transactions for this day");
    EXPECT_EQ(more->role(), QAccessible::Button);
    // The spy has to be in place before the press, or the signal would be missed.
    QSignalSpy moreClicked(weeks, &CalendarWeeksView::moreClicked);
    ASSERT_TRUE(more->actionInterface());
    more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(moreClicked.size(), 1);
    EXPECT_EQ(moreClicked[0][0].toString(), "2024-05-21");
    // The signal carries the row's place on the screen, the same rectangle the element reports.
    EXPECT_EQ(moreClicked[0][1].toRect(), more->rect());
    settle();
    ASSERT_TRUE(page.dayList());
    EXPECT_EQ(page.dayList()->title()->text(), busy->text(QAccessible::Name));
}

TEST_F(CalendarViewTest, TheDaysAssistiveTechnologySeesFollowScrollingAndChanges)
{
    for (int i = 1; i <= 6; ++i)
        makeTxn(checking, "2024-05-21", -100 * i, QStringLiteral("Shop %1").arg(i));
    const qint64 cafe = makeTxn(checking, "2024-05-22", -350, "Cafe");
    CalendarView& page = show();
    page.resize(1000, 500);
    settle();
    CalendarWeeksView* weeks = page.weeks();
    ASSERT_EQ(weeks->rowHeight(), 110);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(weeks);
    ASSERT_TRUE(grid);
    const int top = weeks->topWeek();
    // Kept as an id and not as a pointer, since the element is expected to go when its day scrolls
    // out. Looking up the id of a removed element gives null, while a pointer to it could no
    // longer be used.
    const QAccessible::Id leaving = QAccessible::uniqueId(grid->child(0));
    QAccessibleInterface* busy = cellOf(grid, QDate(2024, 5, 21));
    ASSERT_TRUE(busy);
    QAccessibleInterface* more = busy->child(2);
    const QRect moreBefore = more->rect();
    QAccessibleInterface* cafeCell = cellOf(grid, QDate(2024, 5, 22));
    ASSERT_TRUE(cafeCell);
    ASSERT_EQ(cafeCell->childCount(), 2);
    const QAccessible::Id cafeRow = QAccessible::uniqueId(cafeCell->child(0));

    weeks->setFocus();
    // One Down key scrolls by a single week, so the top row leaves and the others move up by one.
    QTest::keyClick(weeks, Qt::Key_Down);
    settle();
    ASSERT_EQ(weeks->topWeek(), top + 1);
    EXPECT_EQ(
        grid->child(0)->text(QAccessible::Name), CalendarCell::dayTitle(DateUtil::iso(weekStart(top + 1))));
    EXPECT_FALSE(cellOf(grid, weekStart(top)));
    EXPECT_FALSE(QAccessible::accessibleInterface(leaving)) << "the element of a day out of view is gone";
    // A day still in view keeps its elements, which move with it.
    EXPECT_EQ(cellOf(grid, QDate(2024, 5, 21)), busy);
    // May 21st is a Tuesday, the third day of a week that starts on Sunday, hence the 2. With the
    // week of May 1st on top before the key, its row is now the third: 7 * 2 + 2 = 16.
    EXPECT_EQ(grid->indexOfChild(busy), 7 * (weekID(QDate(2024, 5, 21)) - top - 1) + 2);
    EXPECT_EQ(busy->child(2), more);
    // The same element as before, one row height further up.
    EXPECT_EQ(more->rect(), moreBefore.translated(0, -110));

    // A committed change: the "more" row counts the new entry, and the row of a deleted one is gone.
    makeTxn(checking, "2024-05-21", -50, "Kiosk");
    store->db()->run("DELETE FROM transactions WHERE id = ?", {cafe});
    store->bumpRevision();
    settle();
    EXPECT_EQ(more->text(QAccessible::Name), "5 more transactions, total -$10.50");
    EXPECT_FALSE(QAccessible::accessibleInterface(cafeRow));
    // The cell is looked up again after the reload. With its only entry deleted the day has no
    // activity and is not today, so the balance row goes too and nothing is left.
    cafeCell = cellOf(grid, QDate(2024, 5, 22));
    ASSERT_TRUE(cafeCell);
    EXPECT_EQ(cafeCell->childCount(), 0);
}

// The weekday names over the columns are painted for the eye alone: no element carries them.
TEST_F(CalendarViewTest, TheWeekdayHeaderIsNoElement)
{
    CalendarView& page = show();
    QStringList names;
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* element) {
        names.append(element->text(QAccessible::Name));
        // The grid's own name is collected but not its days, whose elements other tests cover.
        if (element->object() == page.weeks())
            return;
        for (int index = 0; index < element->childCount(); ++index)
            collect(element->child(index));
    };
    collect(QAccessible::queryAccessibleInterface(&page));
    // Qt counts weekdays from 1 for Monday to 7 for Sunday.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        EXPECT_FALSE(names.contains(QLocale().dayName(weekday, QLocale::ShortFormat)));
        EXPECT_FALSE(names.contains(QLocale().dayName(weekday, QLocale::LongFormat)));
    }
}

TEST_F(CalendarViewTest, AFailedReadIsShownNotHidden)
{
    // Without this table the valuations cannot be read. The page must say so and leave the
    // balances empty, not show figures from half the data.
    sql("DROP TABLE valuations;");
    CalendarView& page = show();
    EXPECT_TRUE(page.failureNote()->isVisible());
    EXPECT_TRUE(page.data().balances.isEmpty());
}

// On a big book the weeks are read beside the window: the page shows the moving bar and what it
// showed until they are in, then what a reading at once gives, and again after a change.
TEST_F(CalendarViewTest, ABigBooksWeeksAreReadBesideTheWindow)
{
    makeTxn(checking, "2024-05-08", 250000, "Payroll");
    // A row far along the ids: a book of that many rows is read beside the window.
    makeTxn(checking, "2010-01-01", -100, "Long ago");
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();
    CalendarView& page = show();
    // The same range and settings as the page, read in one go for comparison. It is a lambda so
    // that each call uses the page's window and the store as they are at that moment.
    const auto whole = [&] {
        return calendarData(*store, CalendarSettings::config(), weekStart(page.window().firstWeek),
            weekStart(page.window().lastWeek).addDays(6), CalendarSettings::showTransactions(),
            CalendarSettings::showBalances(), CalendarSettings::showInvestments());
    };
    QTRY_VERIFY_WITH_TIMEOUT(!page.reading(), 20000);
    EXPECT_EQ(page.data(), whole());
    // 250000 less the 100 spent in 2010: the old row counts in the balance although its day lies
    // outside the window.
    EXPECT_EQ(page.data().balances.value("2024-05-08"), 249900);

    makeTxn(checking, "2024-05-09", -400, "Lunch");
    store->bumpRevision();
    // Called directly, with no settle() in between, so that the state while reading can be checked
    // before any event brings the result in.
    page.loadIfChanged();
    EXPECT_TRUE(page.reading());
    EXPECT_EQ(page.data().balances.value("2024-05-09"), 249900); // the last state meanwhile
    QTRY_VERIFY_WITH_TIMEOUT(!page.reading(), 20000);
    EXPECT_EQ(page.data(), whole());
    // The old 249900 less the 400 for lunch.
    EXPECT_EQ(page.data().balances.value("2024-05-09"), 249500);
}

} // namespace

namespace {

// A payee too long for its cell is cut after a whole word, never inside one that could show.
TEST(CalendarCellTextTest, LongPayeesAreCutAfterAWholeWord)
{
    QFont font = QApplication::font();
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    // Half a pixel more than the text needs, measured with the same font, so the cases do not
    // depend on which font the system provides.
    const auto room = [&](const QString& shown) { return metrics.horizontalAdvance(shown) + 0.5; };
    // The room in the second and third cases would hold part of the next word, as in "Opening
    // Bal…". The cut still goes back to the end of the word before it.
    const struct {
        QString text;
        QString shown;
        double room;
    } cases[] = {
        {"Opening Balance", "Opening Balance", room("Opening Balance")},
        {"Opening Balance", "Opening…", room("Opening Bal…")},
        {"City Water and Power", "City Water…", room("City Water an…")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarCell::wholeWordsElided(metrics, c.text, c.room), c.shown) << c.text.toStdString();
    // With no word end to go back to, the only word is cut inside, and the result still has to fit
    // the room.
    const QString cut = CalendarCell::wholeWordsElided(metrics, "Supercalifragilistic", room("Super…"));
    EXPECT_TRUE(cut.endsWith("…")) << "one long word is cut where it must be";
    EXPECT_LE(metrics.horizontalAdvance(cut), room("Super…"));
}

// A scheduled entry draws its clock before the payee unless the clock's room would cut the
// payee's first word that the row shows whole without it.
TEST(CalendarCellTextTest, TheClockGivesWayToThePayeesFirstWord)
{
    QFont font = QApplication::font();
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    const QString payee = QStringLiteral("Sunnybrook Property Management");
    // Measured with the ellipsis, since the word is followed by more of the name that does not
    // fit.
    const double firstWord = metrics.horizontalAdvance(QStringLiteral("Sunnybrook…"));
    // Room for the word and the clock, for the word alone, and for not even the word.
    EXPECT_TRUE(CalendarCell::showsClock(metrics, payee, -185000, firstWord + 20));
    EXPECT_FALSE(CalendarCell::showsClock(metrics, payee, -185000, firstWord + 4));
    // Too narrow for the first word even without the clock, so leaving the clock out would save
    // nothing and it is drawn.
    EXPECT_TRUE(CalendarCell::showsClock(metrics, payee, -185000, firstWord - 20));
    EXPECT_TRUE(CalendarCell::showsClock(metrics, QStringLiteral("Rent"), -185000, 200));
}

// A cell's row keeps the payee readable before the amount: the whole payee beside the whole
// amount, else beside its short form, else its whole leading words, else the payee alone.
TEST(CalendarCellTextTest, ThePayeeKeepsItsWordsBeforeTheAmountKeepsItsCents)
{
    QFont font = QApplication::font();
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString full = CalendarCell::amountText(-123456);
    // amountText() takes cents and compact() takes whole units, so both describe the same amount.
    const QString compact = GraphFormat::compact(-1234.56);
    // Each room is built from the texts it should just hold, with 2 between payee and amount and 1
    // to spare. As the room shrinks, the amount first loses its full form, then the payee its last
    // words, and in the end the amount goes altogether.
    const struct {
        QString payee;
        double room;
        QString left;
        QString amount;
    } cases[] = {
        {"Insurance", width("Insurance") + 2 + width(full) + 1, "Insurance", full},
        {"Insurance", width("Insurance") + 2 + width(compact) + 1, "Insurance", compact},
        {"State Farm Insurance", width("State Farm…") + 2 + width(compact) + 1, "State Farm…", compact},
        {"Insurance", width("Insurance") + 1, "Insurance", ""},
    };
    for (const auto& c : cases) {
        const CalendarCell::RowTexts texts = CalendarCell::fittedRow(metrics, c.payee, -123456, c.room);
        EXPECT_EQ(texts.left, c.left) << c.payee.toStdString() << " in " << c.room;
        EXPECT_EQ(texts.amount, c.amount) << c.payee.toStdString() << " in " << c.room;
    }

    // The row of the entries that do not fit: its count whole, beside the total or alone.
    const struct {
        double room;
        QString left;
        QString amount;
    } more[] = {
        {width("2 more") + 2 + width(full) + 1, "2 more", full},
        {width("2 more") + 2 + width(compact) + 1, "2 more", compact},
        {width("2 more") + 1, "2 more", ""},
        // Room for "2…" beside the short total: the count stays whole, alone.
        {std::max(width("2…") + 2 + width(compact) + 1, width("2 more") + 1), "2 more", ""},
    };
    for (const auto& c : more) {
        const CalendarCell::RowTexts texts = CalendarCell::fittedMore(metrics, 2, -123456, c.room);
        EXPECT_EQ(texts.left, c.left) << c.room;
        EXPECT_EQ(texts.amount, c.amount) << c.room;
    }
}

} // namespace
