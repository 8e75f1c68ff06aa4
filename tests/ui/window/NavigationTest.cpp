/*
 * Drives live main windows by selection, mouse and keyboard, then checks the page, toolbar and
 * sidebar against what the store and the settings hold. A test sets up accounts or return targets
 * in the store, changes the selection, and calls settle() before it looks at widgets that are
 * built or laid out later. The static helpers reach through area() into the router, the toolbar
 * and the split handle, so the tests compare plain lists of return targets. Several windows opened
 * in one test show which state is shared between them, such as the sidebar width. The toolbar
 * pictures are tested at the end without any window.
 */
#include "MainWindowFixture.h"

#include "prefs/AppSettings.h"
#include "register/RegisterQueries.h"
#include "sidebar/SidebarColumn.h"
#include "support/DiskFlushes.h"
#include "widgets/BarButton.h"
#include "widgets/BarIcons.h"
#include "widgets/SplitHandle.h"
#include "window/AccountPage.h"
#include "window/MainToolbar.h"
#include "window/WindowDialogs.h"

#include <QPushButton>
#include <QToolButton>

using namespace vesmor;

namespace {

using Page = SidebarItem::Page;

class NavigationTest : public test::MainWindowFixture {
protected:
    // toX is an x position in the window's content area, while QTest takes points in the strip's
    // own coordinates, so the target has to be mapped. The closing settle() lets the new width
    // reach the layout before the caller measures it.
    static void dragHandle(ContentView& window, int toX)
    {
        QWidget* strip = area(window).handle()->strip();
        const QPoint from = strip->rect().center();
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, from);
        // Mapped before the move, while the strip still stands where it was pressed. A target to
        // the left of it becomes negative: with the strip's left edge at 330, a toX of 150 gives
        // -180.
        const QPoint target = strip->mapFrom(&area(window), QPoint(toX, from.y()));
        QTest::mouseMove(strip, target);
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, target);
        settle();
    }

    static MainToolbar& toolbar(const ContentView& window) { return *area(window).toolbar(); }
    // Null when the page in view is not an account page; barsShown() relies on that to return an
    // empty list instead of failing.
    static AccountPage* accountPage(const ContentView& window)
    {
        return qobject_cast<AccountPage*>(area(window).router()->page());
    }
    // The result follows the order of ReturnTargets::all(), and the tests compare whole lists, so
    // home has to come before calendar in what they expect.
    static QList<ReturnTarget> barsShown(const ContentView& window)
    {
        QList<ReturnTarget> shown;
        AccountPage* page = accountPage(window);
        for (ReturnTarget target : ReturnTargets::all()) {
            // isVisibleTo() asks whether the bar would show once its page does, so the answer does
            // not depend on the window itself being on screen.
            if (page && page->backBar(target)->isVisibleTo(page))
                shown << target;
        }
        return shown;
    }
    // Unlike barsShown() this asks the toolbar and needs no account page, so it can be called with
    // any page in view.
    static QList<ReturnTarget> buttonsShown(const ContentView& window)
    {
        QList<ReturnTarget> shown;
        for (ReturnTarget target : ReturnTargets::all()) {
            if (toolbar(window).isBackShown(target))
                shown << target;
        }
        return shown;
    }
};

// A page chosen while a change is still being written follows once the change is in, with the
// latest choice; until then the window shows the page it had and never waits for the disk (the
// change would fail if it did: the other program holds the file for longer than it may wait).
TEST_F(NavigationTest, APageChosenWhileAChangeIsBeingWrittenFollowsOnceItIsIn)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    const qint64 row = makeTxn(checking, QStringLiteral("2025-03-01"), -100, QStringLiteral("Grocer"));
    ContentView& window = openWindow();
    window.setSelection(SidebarItem::accountOf(checking));
    settle();
    PageRouter* router = area(window).router();
    QWidget* before = router->page();

    // Taken before the change starts, so that its commit finds the file held. The pointer has to
    // stay alive until the reset() below.
    std::shared_ptr<void> otherProgram = holdReadLock(3000);
    toggleClearedBeside(*store, row);
    // Two choices are made while the change is pending. Budget is overtaken by Home and must not
    // turn up in its place when the change lands.
    window.setSelection(SidebarItem::of(Page::budget));
    settle();
    window.setSelection(SidebarItem::of(Page::home));
    QTest::qWait(300);
    // Comparing pointers shows that the very same page widget is still in view, not a rebuilt
    // copy. Its key is null because account pages have none; a key of "page-home" here would
    // belong to the choice that still waits.
    EXPECT_EQ(router->page(), before);
    EXPECT_EQ(router->pageScrollKey(), std::nullopt) << "the key of the page in view";
    // The checks above mean something only if the write is really still under way at this point.
    EXPECT_TRUE(store->committingBeside());

    otherProgram.reset();
    landCommits();
    settle();
    EXPECT_EQ(shownTitle(window), "Home");
    EXPECT_EQ(router->pageScrollKey(), QStringLiteral("page-home"));
    EXPECT_FALSE(store->errorMessage()) << store->errorMessage().value_or(QString()).toStdString();
    // The toggle itself must have reached the file, not only the page change that waited for it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions WHERE cleared = '*'")), 1);
}

// The width is kept within 200 to 700: dragging to 150 stores 200, dragging to 900 stores 700, and
// 420 is stored as it is. The windows take it from one setting, so a drag in one also resizes the
// other.
TEST_F(NavigationTest, TheHandleKeepsTheSidebarWithinLimitsForEveryWindow)
{
    ContentView& window = openWindow();
    ContentView& other = openWindow();
    EXPECT_EQ(area(window).sidebar()->width(), 340);

    dragHandle(window, 150);
    EXPECT_EQ(AppSettings::value(SplitHandle::widthKey).toDouble(), 200.0);
    EXPECT_EQ(area(window).sidebar()->width(), 200);
    EXPECT_EQ(area(other).sidebar()->width(), 200);

    dragHandle(window, 900);
    EXPECT_EQ(AppSettings::value(SplitHandle::widthKey).toDouble(), 700.0);
    EXPECT_EQ(area(other).sidebar()->width(), 700);

    dragHandle(window, 420);
    EXPECT_EQ(area(window).sidebar()->width(), 420);
    // The strip follows the line it stands on.
    EXPECT_EQ(area(window).handle()->strip()->geometry().center().x(), area(window).handle()->x());

    // A new window (as after a restart) takes the stored width; a damaged value the default.
    windows.clear();
    // The earlier windows are gone, so the 420 can only come from the settings.
    ContentView& later = openWindow();
    EXPECT_EQ(area(later).sidebar()->width(), 420);
    // Written while the window is open, which also shows that it follows the setting live. Text
    // that is no number counts as no width at all, hence 340 and not one of the limits.
    AppSettings::setValue(SplitHandle::widthKey, QStringLiteral("wide"));
    settle();
    EXPECT_EQ(area(later).sidebar()->width(), 340);
}

// Every click in the sidebar remembers the page; on a busy disk a flush of that on the window's
// thread froze every click for most of a second.
TEST_F(NavigationTest, ChoosingPagesNeverWaitsForTheDiskOnTheWindowsThread)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    ContentView& window = openWindow();
    // Settings left over from opening the window are written out first, so that the counter below
    // starts with nothing pending.
    AppSettings::flush();
    const test::DiskFlushes flushes;
    const SidebarItem pages[] = {SidebarItem::of(Page::all), SidebarItem::accountOf(checking),
        SidebarItem::of(Page::budget), SidebarItem::of(Page::calendar), SidebarItem::of(Page::scheduled),
        SidebarItem::of(Page::insights), SidebarItem::graphOf(GraphKind::netWorth),
        SidebarItem::of(Page::customGraphs), SidebarItem::of(Page::home)};
    for (const SidebarItem& page : pages) {
        window.setSelection(page);
        settle();
    }
    // Checked before the explicit flush below, so this covers the clicks alone.
    EXPECT_EQ(flushes.onThisThread(), 0);

    // The choices still reach the file, written beside the window.
    AppSettings::flush();
    // A count above zero shows that the choices were written and that the counter does see
    // flushes; without it the zero for this thread could pass with nothing written at all. The
    // second check covers the explicit flush as well: it too leaves the disk work to another
    // thread.
    EXPECT_GT(flushes.onAnyThread(), 0);
    EXPECT_EQ(flushes.onThisThread(), 0);
}

// One window goes through the pages in turn, so each case also tests leaving the page before it.
// The later steps check when a page widget is kept and when it is replaced.
TEST_F(NavigationTest, PagesFollowTheSelectionAndKeepTheirScrollKeys)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    const qint64 savings = makeAccount(QStringLiteral("Savings"), QStringLiteral("savings"));
    ContentView& window = openWindow();
    PageRouter* router = area(window).router();

    // A null selection has to show Home, with Home's key. A null key means that the router names
    // no scroll key for that page.
    struct Case {
        std::optional<SidebarItem> selection;
        const char* title;
        std::optional<QString> key;
    };
    // Each graph has a key of its own with its title in it, so Net Worth and Income do not share a
    // scroll position.
    const Case cases[] = {
        {std::nullopt, "Home", QStringLiteral("page-home")},
        {SidebarItem::of(Page::home), "Home", QStringLiteral("page-home")},
        {SidebarItem::of(Page::all), "All Transactions", std::nullopt},
        {SidebarItem::accountOf(checking), "Checking", std::nullopt},
        {SidebarItem::of(Page::budget), "Budget", QStringLiteral("page-budget")},
        {SidebarItem::of(Page::calendar), "Calendar", std::nullopt},
        {SidebarItem::of(Page::scheduled), "Scheduled Transactions", QStringLiteral("page-scheduled")},
        {SidebarItem::of(Page::insights), "Insights", QStringLiteral("page-insights")},
        {SidebarItem::graphOf(GraphKind::netWorth), "Net Worth", QStringLiteral("page-graph(Net Worth)")},
        {SidebarItem::graphOf(GraphKind::income), "Income", QStringLiteral("page-graph(Income)")},
        {SidebarItem::of(Page::customGraphs), "Custom Graphs", QStringLiteral("page-customGraphs")},
        {SidebarItem::of(Page::homeValue), "Properties", QStringLiteral("page-homeValue")},
    };
    for (const Case& c : cases) {
        window.setSelection(c.selection);
        settle();
        EXPECT_EQ(shownTitle(window), QString::fromUtf8(c.title)) << c.title;
        EXPECT_EQ(router->pageScrollKey(), c.key) << c.title;
    }
    // These pages are told apart by the object name of their widget, which shows that the router
    // built the right view and not only the right title.
    window.setSelection(SidebarItem::of(Page::scheduled));
    settle();
    EXPECT_EQ(router->page()->objectName(), QStringLiteral("scheduledView"));
    window.setSelection(SidebarItem::of(Page::importCheck));
    settle();
    EXPECT_EQ(router->page()->objectName(), QStringLiteral("importCheckView"));
    EXPECT_EQ(router->pageScrollKey(), QStringLiteral("page-importCheck"));
    window.setSelection(SidebarItem::of(Page::reports));
    settle();
    EXPECT_EQ(router->page()->objectName(), QStringLiteral("reportsPage"));
    EXPECT_EQ(router->pageScrollKey(), QStringLiteral("page-reports"));

    // The same account again keeps its page; another account builds a new one.
    window.setSelection(SidebarItem::accountOf(checking));
    settle();
    // Kept to compare addresses: selecting the account that is already open must not rebuild its
    // page, which would lose whatever state the widget holds.
    QWidget* page = router->page();
    window.setSelection(SidebarItem::accountOf(checking));
    settle();
    EXPECT_EQ(router->page(), page);
    window.setSelection(SidebarItem::accountOf(savings));
    settle();
    EXPECT_NE(router->page(), page);
    EXPECT_EQ(shownTitle(window), QStringLiteral("Savings"));
    // Each window remembers the last choice for the next window.
    ContentView& next = openWindow();
    // Read without settle(): the new window has its selection as soon as it is opened.
    EXPECT_EQ(next.selection(), SidebarItem::accountOf(savings));
}

// The store holds the return targets, and a change of selection is what drops those that no longer
// apply. Each step therefore sets the target first and selects the account afterwards.
TEST_F(NavigationTest, BackControlsLeadToThePageThatOpenedTheAccount)
{
    const qint64 a = makeAccount(QStringLiteral("Alpha"));
    const qint64 b = makeAccount(QStringLiteral("Beta"));
    ContentView& window = openWindow();

    // From home: a toolbar button and a bar; Ctrl+[ goes back, and both are gone.
    store->setHomeReturnAccount(a);
    window.setSelection(SidebarItem::accountOf(a));
    settle();
    EXPECT_EQ(buttonsShown(window), QList<ReturnTarget>({ReturnTarget::home}));
    EXPECT_EQ(barsShown(window), QList<ReturnTarget>({ReturnTarget::home}));
    EXPECT_EQ(toolbar(window).backButton(ReturnTarget::home)->text(), QStringLiteral("Back to Home"));
    QTest::keyClick(&window, Qt::Key_BracketLeft, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window.selection(), SidebarItem::of(Page::home));
    EXPECT_FALSE(store->homeReturnAccount());
    // Going back used up the target, so the same account opened again is an ordinary page without
    // back controls.
    window.setSelection(SidebarItem::accountOf(a));
    settle();
    EXPECT_TRUE(buttonsShown(window).isEmpty());
    EXPECT_TRUE(barsShown(window).isEmpty());

    // The calendar's target survives other pages; the home one does not.
    store->setCalendarReturnAccount(a);
    window.setSelection(SidebarItem::of(Page::budget));
    // Set only after the move to Budget, which would have dropped it. The calendar target was set
    // before that move and has to outlive it.
    store->setHomeReturnAccount(a);
    window.setSelection(SidebarItem::accountOf(a));
    settle();
    EXPECT_EQ(buttonsShown(window), QList<ReturnTarget>({ReturnTarget::home, ReturnTarget::calendar}));
    EXPECT_EQ(barsShown(window), QList<ReturnTarget>({ReturnTarget::home, ReturnTarget::calendar}));
    // Ctrl+[ takes the first.
    EXPECT_TRUE(toolbar(window).goBack());
    EXPECT_EQ(window.selection(), SidebarItem::of(Page::home));
    window.setSelection(SidebarItem::accountOf(b));
    // Neither the way back to Home nor opening Beta touches this target; it keeps naming Alpha.
    EXPECT_EQ(store->calendarReturnAccount(), a);

    // The insights target survives its own account, nothing else; the Insights page takes it
    // back to the insight it names.
    store->setInsightsReturn(InsightsReturn {a, QStringLiteral("dup-1")});
    window.setSelection(SidebarItem::accountOf(a));
    // No settle() is needed here: setSelection() updates the store's targets before it returns,
    // and only the widgets follow later.
    EXPECT_TRUE(store->insightsReturn());
    window.setSelection(SidebarItem::of(Page::reports));
    EXPECT_FALSE(store->insightsReturn());
    // The move to Reports dropped the target, so it is set anew to test the arrival on Insights by
    // itself.
    store->setInsightsReturn(InsightsReturn {a, QStringLiteral("dup-1")});
    window.setSelection(SidebarItem::of(Page::insights));
    EXPECT_FALSE(store->insightsReturn());

    // The scheduled one survives only its account; its bar button goes back.
    store->setScheduledReturnAccount(b);
    window.setSelection(SidebarItem::accountOf(b));
    settle();
    // Only the scheduled bar is expected: the calendar target set earlier named Alpha, and this is
    // Beta's page.
    EXPECT_EQ(barsShown(window), QList<ReturnTarget>({ReturnTarget::scheduled}));
    QPushButton* bar = accountPage(window)->backBar(ReturnTarget::scheduled)->findChild<QPushButton*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), QStringLiteral("Back to Scheduled"));
    QTest::mouseClick(bar, Qt::LeftButton);
    settle();
    EXPECT_EQ(window.selection(), SidebarItem::of(Page::scheduled));
    EXPECT_FALSE(store->scheduledReturnAccount());
    // With no target left, goBack() reports false and has nowhere to lead.
    EXPECT_FALSE(toolbar(window).goBack());
}

// Compares a window whose store has no file open with one from the fixture, then switches the
// import flag and a sheet on and off. Each state is also undone, to show that the buttons come
// back.
TEST_F(NavigationTest, ToolbarButtonsFollowTheFileAndTheImport)
{
    // Declared before its window so that it is destroyed after it. This window does not come from
    // openWindow(), so the test has to show it and wait for it.
    AppStore idle;
    ContentView window(idle);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MainToolbar& bar = toolbar(window);
    EXPECT_FALSE(bar.categoriesButton()->isEnabled());
    EXPECT_FALSE(bar.tagsButton()->isEnabled());
    EXPECT_FALSE(bar.downloadButton()->isEnabled());
    // Hiding zero balances does not need an open file, unlike the three buttons above.
    EXPECT_TRUE(bar.hideZeroButton()->isEnabled());

    ContentView& open = openWindow();
    EXPECT_TRUE(toolbar(open).categoriesButton()->isEnabled());
    EXPECT_TRUE(toolbar(open).downloadButton()->isEnabled());
    // The button follows the flag at once, so there is no settle() between the change and the
    // check.
    store->setIsImporting(true);
    EXPECT_FALSE(toolbar(open).downloadButton()->isEnabled());
    store->setIsImporting(false);
    EXPECT_TRUE(toolbar(open).downloadButton()->isEnabled());

    // While a sheet is up, the toolbar takes no clicks.
    area(open).dialogs()->setShowAddAccount(true);
    settle();
    EXPECT_FALSE(toolbar(open).isEnabled());
    area(open).dialogs()->setShowAddAccount(false);
    settle();
    EXPECT_TRUE(toolbar(open).isEnabled());
}

// For each icon this checks the size, a transparent corner, and that its name leads back to the
// same case.
TEST(BarIconsTest, PicturesAreDrawnOnceAndNamedByTheirCases)
{
    for (BarIcon icon : BarIcons::all()) {
        const QImage& picture = BarIcons::image(icon);
        EXPECT_EQ(picture.size(), QSize(120, 120)) << BarIcons::rawValue(icon).toStdString();
        EXPECT_TRUE(picture.hasAlphaChannel());
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
        // The same address on a second call means the picture is kept and not drawn again. It also
        // means callers may hold on to the reference between calls.
        EXPECT_EQ(&BarIcons::image(icon), &picture);
        EXPECT_EQ(BarIcons::fromRaw(BarIcons::rawValue(icon)), icon);
    }
    // The name can differ from the enumerator: newTransaction is called "new". Code that looks
    // icons up by name has to use the raw value.
    EXPECT_EQ(BarIcons::rawValue(BarIcon::newTransaction), QStringLiteral("new"));
    EXPECT_EQ(BarIcons::rawValue(BarIcon::hidezero), QStringLiteral("hidezero"));
    // A name that matches no case gives no icon rather than some default one.
    EXPECT_FALSE(BarIcons::fromRaw(QStringLiteral("Edit")));
    EXPECT_FALSE(BarIcons::fromRaw(QStringLiteral("trash")));
}

} // namespace
