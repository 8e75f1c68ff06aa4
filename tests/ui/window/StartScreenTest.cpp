/*
 * Checks which page a window opens on and what is remembered of later choices. Two memories are
 * involved: the settings hold the start screen and the last screen as text codes for the next
 * start, while the shared ThemeStore holds the last selection for the next window of the same run.
 * The store's startScreenApplied flag makes the start screen count only once per run, and it stays
 * unset while the file has no accounts. Tests write the settings before opening a window, because
 * they are read at that point.
 */
#include "MainWindowFixture.h"

#include "app/StartScreen.h"
#include "document/DataFiles.h"
#include "prefs/AppSettings.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"

using namespace vesmor;
using Page = SidebarItem::Page;

namespace {

class StartScreenTest : public test::MainWindowFixture {
protected:
    // As at the next start of the program: no window, nothing applied, nothing selected yet.
    void restart()
    {
        // The windows go first and settle() lets that finish, so that nothing they still do can
        // touch the two values reset below. Those outlive the windows and would otherwise carry
        // over into the next case.
        windows.clear();
        settle();
        store->startScreenApplied = false;
        ThemeStore::shared().setLastSelection({});
    }

    // Null when no last screen is stored.
    static std::optional<QString> lastScreen()
    {
        return AppSettings::textValue(QString::fromLatin1(StartScreen::lastScreenKey));
    }
};

// Each case acts as a fresh start with its own settings, then opens a second window to show that
// the start screen is not applied again.
TEST_F(StartScreenTest, TheFirstWindowOpensOnTheChosenPage)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    const qint64 savings = makeAccount(QStringLiteral("Savings"), QStringLiteral("savings"));

    struct Case {
        const char* startScreen; // nullptr: not set
        const char* lastScreen;
        std::optional<SidebarItem> page;
        const char* title;
    };
    // Codes are matched exactly, including case: "graph:Net Worth" opens the graph, "graph:net
    // worth" falls back to Home. So do an unknown code and "last" with nothing stored.
    const Case cases[] = {
        {nullptr, nullptr, SidebarItem::of(Page::home), "Home"},
        {"graph:Net Worth", nullptr, SidebarItem::graphOf(GraphKind::netWorth), "Net Worth"},
        {"graph:net worth", nullptr, SidebarItem::of(Page::home), "Home"},
        {"budget", nullptr, SidebarItem::of(Page::budget), "Budget"},
        {"reports", nullptr, SidebarItem::of(Page::reports), "Reports"},
        {"last", "account:Checking", SidebarItem::accountOf(checking), "Checking"},
        {"last", "account:checking", SidebarItem::of(Page::home), "Home"},
        {"last", nullptr, SidebarItem::of(Page::home), "Home"},
        {"account:Savings", nullptr, SidebarItem::accountOf(savings), "Savings"},
        {"somewhere", nullptr, SidebarItem::of(Page::home), "Home"},
    };
    for (const Case& c : cases) {
        restart();
        // restart() leaves the settings alone, so the codes of the previous case have to be
        // removed here.
        AppSettings::remove(QString::fromLatin1(StartScreen::startScreenKey));
        AppSettings::remove(QString::fromLatin1(StartScreen::lastScreenKey));
        if (c.startScreen)
            AppSettings::setValue(
                QString::fromLatin1(StartScreen::startScreenKey), QString::fromUtf8(c.startScreen));
        if (c.lastScreen)
            AppSettings::setValue(
                QString::fromLatin1(StartScreen::lastScreenKey), QString::fromUtf8(c.lastScreen));
        ContentView& window = openWindow();
        EXPECT_EQ(window.selection(), c.page) << c.startScreen;
        EXPECT_EQ(shownTitle(window), QString::fromUtf8(c.title)) << c.startScreen;
        EXPECT_TRUE(store->startScreenApplied) << c.startScreen;
        // The start page is a selection like any other and becomes the last screen.
        if (window.selection() != SidebarItem::of(Page::home)) {
            // Compares with the code made from the selection, so the stored text is one that a
            // later start can read back.
            EXPECT_EQ(lastScreen(), StartScreen::code(*window.selection(), store->accounts()))
                << c.startScreen;
        }

        // Only the first window of the run: the next one starts where the first one is.
        window.setSelection(SidebarItem::of(Page::insights));
        // No case starts on Insights, so this window can only have it from the selection just made
        // in the first one.
        ContentView& next = openWindow();
        EXPECT_EQ(next.selection(), SidebarItem::of(Page::insights)) << c.startScreen;
    }
}

TEST_F(StartScreenTest, AFileWithoutAccountsWaitsForTheFirstAccount)
{
    // The choice has to survive the wait: nothing is applied to an empty file, yet Income must
    // open once an account exists.
    AppSettings::setValue(QString::fromLatin1(StartScreen::startScreenKey), QStringLiteral("graph:Income"));
    ContentView& window = openWindow();
    EXPECT_FALSE(store->startScreenApplied);
    // Without accounts the welcome view stands in place of any page.
    EXPECT_EQ(area(window).router()->page(), area(window).router()->welcomeView());

    makeAccount(QStringLiteral("Checking"));
    settle();
    EXPECT_TRUE(store->startScreenApplied);
    EXPECT_EQ(shownTitle(window), QStringLiteral("Income"));

    // Later in the run the choice is not applied again, also not for a file opened anew.
    window.setSelection(SidebarItem::of(Page::scheduled));
    closeFile(*store);
    settle();
    ASSERT_FALSE(store->fileOpen());
    open(*store, path(QStringLiteral("Books.vsm")), false);
    settle();
    ASSERT_TRUE(store->fileOpen());
    // Income would mean that the start screen was applied a second time. The window keeps its
    // selection through closing and reopening the file.
    EXPECT_EQ(window.selection(), SidebarItem::of(Page::scheduled));
}

TEST_F(StartScreenTest, EverySelectionIsRememberedForTheNextWindowAndTheNextStart)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    ContentView& first = openWindow();
    ContentView& second = openWindow();
    EXPECT_EQ(second.selection(), SidebarItem::of(Page::home));

    // The settings are checked right after each change without settle(), so the code is written
    // within setSelection() itself.
    first.setSelection(SidebarItem::graphOf(GraphKind::expenses));
    EXPECT_EQ(lastScreen(), QStringLiteral("graph:Expenses"));
    second.setSelection(SidebarItem::accountOf(checking));
    EXPECT_EQ(lastScreen(), QStringLiteral("account:Checking")) << "the latest change in any window wins";
    second.setSelection(std::nullopt);
    EXPECT_EQ(lastScreen(), QStringLiteral("account:Checking")) << "no selection writes nothing";
    // Here the two memories part: the settings still say Checking for the next start, but the last
    // selection in this run was none, so a new window opens on Home.
    ContentView& third = openWindow();
    EXPECT_EQ(third.selection(), SidebarItem::of(Page::home)) << "nothing chosen last: home";

    // A click in the sidebar is a selection like any other.
    Q_EMIT area(third).sidebar()->list()->itemChosen(SidebarItem::of(Page::calendar));
    EXPECT_EQ(third.selection(), SidebarItem::of(Page::calendar));
    EXPECT_EQ(lastScreen(), QStringLiteral("calendar"));
    EXPECT_EQ(openWindow().selection(), SidebarItem::of(Page::calendar));
}

} // namespace
