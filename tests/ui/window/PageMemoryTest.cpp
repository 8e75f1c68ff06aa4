/*
 * Scrolls a long page, leaves it and returns, to check that the position is recorded and restored.
 * The router's key for the page tells the window's scroll probe what to record; the probe stores
 * offsets in the PageMemory of that window's ID, by page key and then by scroll area. Restoring
 * takes the same way back and may have to wait until the page is long enough. Both directions
 * happen some time after the page change, so the tests poll or wait instead of checking at once.
 */
#include "MainWindowFixture.h"

#include "widgets/ScrollMemoryProbe.h"
#include "window/PageMemory.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTableView>

using namespace vesmor;
using Page = SidebarItem::Page;

namespace {

class PageMemoryTest : public test::MainWindowFixture {
protected:
    // A long import check list: enough rows for its table to scroll.
    void makeLongImportCheck()
    {
        // The number is padded to two digits, so sorting by name keeps the order of creation
        // ("Account 09" before "Account 10"). %2 occurs twice, so for i = 3 both amounts are 3000.
        for (int i = 0; i < 90; ++i) {
            const qint64 account = makeAccount(QStringLiteral("Account %1").arg(i, 2, 10, QLatin1Char('0')));
            sql(QStringLiteral("INSERT INTO import_check VALUES (%1, %2, %2, 0)").arg(account).arg(1000 * i));
        }
        // The rows were inserted by SQL and not through the store, so it has to read them anew.
        store->reload();
    }

    // Null if the page has no table. Look it up again after a page change, since it belongs to the
    // page in view.
    static QTableView* table(const ContentView& window)
    {
        return area(window).router()->page()->findChild<QTableView*>();
    }

    // Waits until `done` holds, at most `ms` milliseconds.
    template<class Check> static bool waitFor(Check done, int ms = 2000) { return QTest::qWaitFor(done, ms); }
};

TEST_F(PageMemoryTest, APageComesBackToWhereItWasScrolledPerWindow)
{
    makeLongImportCheck();
    ContentView& window = openWindow();
    window.setSelection(SidebarItem::of(Page::importCheck));
    settle();
    ScrollMemoryProbe* probe = area(window).scrollProbe();
    EXPECT_EQ(probe->key(), QStringLiteral("page-importCheck"));
    QTableView* first = table(window);
    ASSERT_TRUE(first);
    EXPECT_EQ(probe->scrollAreas(), QList<QAbstractScrollArea*> {first})
        << "the only scroll area of the page";
    QScrollBar* bar = first->verticalScrollBar();
    // The bar must be able to reach 25 without being cut off at its maximum.
    ASSERT_GT(bar->maximum(), 30) << "the list must scroll";

    // Shown the first time, nothing comes back; the first pause after scrolling is kept.
    QTest::qWait(150);
    bar->setValue(25);
    PageMemory& memory = PageMemory::forWindow(window.windowID());
    // value() is used because operator[] would create the very entry that is being waited for.
    ASSERT_TRUE(waitFor([&] { return memory.scroll.value(QStringLiteral("page-importCheck")).contains(0); }));
    EXPECT_EQ(memory.scroll.value(QStringLiteral("page-importCheck")).value(0), QPointF(0, 25));

    window.setSelection(SidebarItem::of(Page::budget));
    settle();
    EXPECT_EQ(probe->key(), QStringLiteral("page-budget"));
    window.setSelection(SidebarItem::of(Page::importCheck));
    settle();
    QTableView* again = table(window);
    ASSERT_TRUE(again);
    EXPECT_TRUE(waitFor([&] { return again->verticalScrollBar()->value() == 25; }))
        << again->verticalScrollBar()->value();

    // Another window keeps its own positions.
    ContentView& other = openWindow();
    other.setSelection(SidebarItem::of(Page::importCheck));
    settle();
    // Long enough for a wrong restore or recording to show itself; merely opening the page must
    // leave no entry.
    QTest::qWait(400);
    EXPECT_EQ(table(other)->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(PageMemory::forWindow(other.windowID()).scroll.isEmpty());
}

TEST_F(PageMemoryTest, AnOffsetBeyondTheListWaitsThenTakesTheEndWithoutBeingRecorded)
{
    makeLongImportCheck();
    ContentView& window = openWindow();
    PageMemory& memory = PageMemory::forWindow(window.windowID());
    // Placed in the memory before the page opens, as if the list had been much longer on the last
    // visit.
    memory.scroll[QStringLiteral("page-importCheck")][0] = QPointF(0, 5000);
    window.setSelection(SidebarItem::of(Page::importCheck));
    settle();
    QScrollBar* bar = table(window)->verticalScrollBar();
    QTest::qWait(1000);
    EXPECT_EQ(bar->value(), 0) << "the rows may still be coming: it waits";
    EXPECT_TRUE(area(window).scrollProbe()->isRestoring());
    // The probe holds out for more rows for over a second and then settles for the end of the
    // list, within 3.5 seconds more.
    ASSERT_TRUE(waitFor([&] { return bar->value() == bar->maximum(); }, 3500));
    QTest::qWait(300);
    // The jump to the end must not overwrite the stored 5000 with the bar's maximum, or a list
    // that is short for once would lose the position for good.
    EXPECT_EQ(memory.scroll.value(QStringLiteral("page-importCheck")).value(0), QPointF(0, 5000))
        << "its own scrolling is not the user's";
    EXPECT_FALSE(area(window).scrollProbe()->isRestoring());

    // The account pages keep their own positions: the window's probe is off there.
    window.setSelection(SidebarItem::accountOf(store->accounts().first().id));
    settle();
    EXPECT_EQ(area(window).scrollProbe()->key(), std::nullopt);
    EXPECT_FALSE(area(window).scrollProbe()->isRestoring());
}

} // namespace
