/*
 * Checks where a window keeps what its pages should return to, and the keys it is filed under. The
 * first test fills one window's memory and looks it up again by window id. The second pins the
 * text of account and tab keys, and the fixture test maps sidebar selections to scroll keys, which
 * depend on the state of the store as well as on the selection.
 */
#include "database/Database.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "window/PageMemory.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {
using Page = SidebarItem::Page;
}

TEST(PageMemory, OneMemoryPerWindowForTheWholeRun)
{
    // Memories last for the whole run, so fresh ids make sure that both start empty.
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    PageMemory& memory = PageMemory::forWindow(first);
    EXPECT_TRUE(memory.tabs.isEmpty() && memory.searches.isEmpty() && memory.chartPaths.isEmpty()
        && memory.scroll.isEmpty());

    memory.tabs.insert("acct-42", PaneTab::spending);
    memory.searches.insert("acct-42", "rent");
    memory.chartPaths.insert("acct-42", {"Housing", "Housing:Rent"});
    memory.scroll["page-budget"][0] = QPointF(0, 340);

    // The same object must come back, not an equal copy: what was written through the first
    // reference has to be visible through any later lookup.
    EXPECT_EQ(&PageMemory::forWindow(first), &memory);
    EXPECT_EQ(PageMemory::forWindow(first).searches.value("acct-42"), "rent");
    // Another window showing the same page keeps its own places.
    PageMemory& other = PageMemory::forWindow(second);
    EXPECT_NE(&other, &memory);
    EXPECT_TRUE(other.scroll.isEmpty());
    // Nothing is stored for this window, so the fallback passed to value() comes back instead of
    // the spending tab kept by the first one.
    EXPECT_EQ(other.tabs.value("acct-42", PaneTab::transactions), PaneTab::transactions);
}

TEST(PageMemory, AccountPageKeys)
{
    EXPECT_EQ(PageMemory::accountPageKey(std::nullopt), "acct-all");
    EXPECT_EQ(PageMemory::accountPageKey(42), "acct-42");
    // The id follows the "acct-" prefix with its own sign, hence two hyphens.
    EXPECT_EQ(PageMemory::accountPageKey(-3), "acct--3");
    EXPECT_EQ(PageMemory::tabScrollKey("acct-42", PaneTab::transactions), "acct-42-Transactions");
    EXPECT_EQ(PageMemory::tabScrollKey("acct-all", PaneTab::balances), "acct-all-Balance History");

    // Titles are part of the scroll keys, so each has to lead back to its own tab; two tabs with
    // one title would fail here.
    for (PaneTab tab : PaneTabs::all())
        EXPECT_EQ(PaneTabs::fromTitle(PaneTabs::title(tab)), tab);
    // Titles match by exact case.
    EXPECT_EQ(PaneTabs::fromTitle("transactions"), std::nullopt);
}

class PageScrollKeys : public test::StoreFixture { };

TEST_F(PageScrollKeys, OneKeyPerPageExceptThoseThatKeepTheirOwn)
{
    // Without accounts the window shows the welcome page.
    EXPECT_EQ(PageMemory::pageScrollKey(*store, SidebarItem::of(Page::budget)), std::nullopt);

    // From here on the store has an account, so the budget page that had no key above gets
    // "page-budget" in the table.
    const qint64 id = makeAccount("Checking");
    const struct {
        std::optional<SidebarItem> selection;
        std::optional<QString> key;
    } table[] = {
        {std::nullopt, "page-home"},
        {SidebarItem::of(Page::home), "page-home"},
        {SidebarItem::of(Page::budget), "page-budget"},
        {SidebarItem::of(Page::scheduled), "page-scheduled"},
        {SidebarItem::of(Page::importCheck), "page-importCheck"},
        {SidebarItem::of(Page::insights), "page-insights"},
        {SidebarItem::of(Page::customGraphs), "page-customGraphs"},
        {SidebarItem::of(Page::reports), "page-reports"},
        {SidebarItem::of(Page::homeValue), "page-homeValue"},
        {SidebarItem::graphOf(GraphKind::netWorth), "page-graph(Net Worth)"},
        {SidebarItem::graphOf(GraphKind::income), "page-graph(Income)"},
        {SidebarItem::graphOf(GraphKind::incomeExpenses), "page-graph(Income and Expenses)"},
        {SidebarItem::accountOf(id), std::nullopt},
        {SidebarItem::of(Page::all), std::nullopt},
        {SidebarItem::of(Page::calendar), std::nullopt},
    };
    for (const auto& row : table) {
        // Names the expected key in a failure message, as all rows share one assertion.
        SCOPED_TRACE(row.key.value_or("nothing").toStdString());
        EXPECT_EQ(PageMemory::pageScrollKey(*store, row.selection), row.key);
    }

    // Without a database there is no key again, even for a page that had one a moment ago.
    store->setDatabase(nullptr);
    EXPECT_EQ(PageMemory::pageScrollKey(*store, SidebarItem::of(Page::budget)), std::nullopt);
}
