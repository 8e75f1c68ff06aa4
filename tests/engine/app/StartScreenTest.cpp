/*
 * Checks the text codes that stand for sidebar pages and the way saved codes decide which page a
 * window shows at start. A code is read from the settings, matched against the account list, and
 * offered once per run through startSelection, which raises a flag on the store when it has made
 * its decision. In the other direction, recordSelection writes the current page back as a code and
 * also keeps the selection itself in the theme store for new windows. An empty result from
 * startSelection means that the window stays where it is.
 */
#include "app/StartScreen.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "support/FakeAppearance.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "themes/ThemeStore.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

using Page = SidebarItem::Page;

Account account(qint64 id, const QString& name)
{
    Account a;
    a.id = id;
    a.name = name;
    return a;
}

// Ids 7 and 12 share a name, so a lookup by name has two candidates and the list order has to
// decide.
const QList<Account> books {account(7, "Checking"), account(9, "Savings"), account(12, "Checking")};

std::optional<QString> lastScreen()
{
    return AppSettings::textValue("lastScreen");
}

} // namespace

TEST(StartScreenCodes, EveryPageAndItsCodeBothWays)
{
    // Account 12 can't be a row here: its code is account:Checking, which reads back as account 7,
    // so the round trip would not hold.
    const struct {
        SidebarItem item;
        const char* code;
    } table[] = {
        {SidebarItem::of(Page::home), "home"},
        {SidebarItem::of(Page::all), "all"},
        {SidebarItem::of(Page::budget), "budget"},
        {SidebarItem::of(Page::calendar), "calendar"},
        {SidebarItem::of(Page::scheduled), "scheduled"},
        {SidebarItem::of(Page::importCheck), "importCheck"},
        {SidebarItem::of(Page::insights), "insights"},
        {SidebarItem::of(Page::customGraphs), "customGraphs"},
        {SidebarItem::of(Page::reports), "reports"},
        {SidebarItem::of(Page::homeValue), "homeValue"},
        {SidebarItem::graphOf(GraphKind::accountBalance), "graph:Account Balance"},
        {SidebarItem::graphOf(GraphKind::assetAllocation), "graph:Asset Allocation"},
        {SidebarItem::graphOf(GraphKind::expenses), "graph:Expenses"},
        {SidebarItem::graphOf(GraphKind::income), "graph:Income"},
        {SidebarItem::graphOf(GraphKind::incomeExpenses), "graph:Income and Expenses"},
        {SidebarItem::graphOf(GraphKind::netWorth), "graph:Net Worth"},
        {SidebarItem::accountOf(9), "account:Savings"},
        {SidebarItem::accountOf(7), "account:Checking"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(StartScreen::code(row.item, books), QString(row.code));
        EXPECT_EQ(StartScreen::item(row.code, books), row.item);
    }
}

TEST(StartScreenCodes, CodesThatNameNoPage)
{
    // Matching is exact in case and spacing. The bare "account:" fails only because no account in
    // this list has an empty name; a list with such an account does resolve it.
    for (const char* code : {"graph:net worth", "graph:Net Worth ", "graph:", "Home", " home", "HOME", "last",
             "", "account:checking", "account:", "account:Brokerage", "page:home", "homeValue:"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(StartScreen::item(code, books), std::nullopt);
    }
    // An account that is not in the list has no code.
    EXPECT_EQ(StartScreen::code(SidebarItem::accountOf(99), books), std::nullopt);
}

TEST(StartScreenCodes, AccountsNamedAlikeOpenTheFirstInListOrder)
{
    EXPECT_EQ(StartScreen::item("account:Checking", books), SidebarItem::accountOf(7));
    // The second one still has a code of its own name.
    EXPECT_EQ(StartScreen::code(SidebarItem::accountOf(12), books), QString("account:Checking"));
}

TEST(StartScreenCodes, AccountNamesAreTakenWholeAfterThePrefix)
{
    // Only the first prefix is cut off and the rest is compared as it stands, without trimming or
    // splitting at further colons. So account:graph:Net Worth is account 2 and not the net worth
    // graph.
    const QList<Account> odd {account(1, " Spaced "), account(2, "graph:Net Worth"), account(3, "")};
    EXPECT_EQ(StartScreen::item("account: Spaced ", odd), SidebarItem::accountOf(1));
    EXPECT_EQ(StartScreen::item("account:graph:Net Worth", odd), SidebarItem::accountOf(2));
    EXPECT_EQ(StartScreen::item("account:", odd), SidebarItem::accountOf(3));
    EXPECT_EQ(StartScreen::code(SidebarItem::accountOf(1), odd), QString("account: Spaced "));
}

// The tests below count on starting without saved values. GoogleTest builds a new fixture for each
// test, so the settings helper is new each time too.
class StartScreenPreferences : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

TEST_F(StartScreenPreferences, ResolvesTheChosenStartPage)
{
    EXPECT_EQ(StartScreen::resolve(books), SidebarItem::of(Page::home));

    AppSettings::setValue("startScreen", "graph:Net Worth");
    EXPECT_EQ(StartScreen::resolve(books), SidebarItem::graphOf(GraphKind::netWorth));
    // Text that matches no page gives no page at all. Home is the fallback only for a missing or
    // non-text value, so callers can tell a stale choice from no choice.
    AppSettings::setValue("startScreen", "graph:net worth");
    EXPECT_EQ(StartScreen::resolve(books), std::nullopt);

    // A start page that is not text counts as missing.
    AppSettings::setValue("startScreen", 5);
    EXPECT_EQ(StartScreen::resolve(books), SidebarItem::of(Page::home));
}

TEST_F(StartScreenPreferences, LastUsesTheLastScreen)
{
    AppSettings::setValue("startScreen", "last");
    EXPECT_EQ(StartScreen::resolve(books), SidebarItem::of(Page::home)); // no last screen yet

    AppSettings::setValue("lastScreen", "account:Savings");
    EXPECT_EQ(StartScreen::resolve(books), SidebarItem::accountOf(9));

    // After the account is renamed the code names nothing.
    const QList<Account> renamed {account(7, "Checking"), account(9, "savings")};
    EXPECT_EQ(StartScreen::resolve(renamed), std::nullopt);

    // "last" never names itself.
    AppSettings::setValue("lastScreen", "last");
    EXPECT_EQ(StartScreen::resolve(books), std::nullopt);
}

// The member order matters: themes takes the address of desktop, so desktop must be built before
// it and destroyed after it.
class StartScreenStore : public test::StoreFixture {
protected:
    test::ScratchSettings settings;
    test::FakeAppearance desktop;
    ThemeStore themes {&desktop};
};

TEST_F(StartScreenStore, AppliedOnceTheFileHasAccounts)
{
    AppSettings::setValue("startScreen", "budget");

    // A file without accounts: nothing applied, and the flag stays down for later.
    EXPECT_EQ(startSelection(*store, std::nullopt), std::nullopt);
    EXPECT_FALSE(store->startScreenApplied);

    makeAccount("Checking");
    // The earlier call without accounts left the flag down, so this one still gets to apply the
    // budget page.
    EXPECT_EQ(startSelection(*store, std::nullopt), SidebarItem::of(Page::budget));
    EXPECT_TRUE(store->startScreenApplied);

    // Once per run: later windows and files keep their own pages.
    EXPECT_EQ(startSelection(*store, SidebarItem::of(Page::home)), std::nullopt);
}

TEST_F(StartScreenStore, NotAppliedWithoutAnOpenFile)
{
    // The account exists before the database is taken away, so the missing file is the only reason
    // left for applying nothing.
    makeAccount("Checking");
    store->setDatabase(nullptr);
    EXPECT_EQ(startSelection(*store, std::nullopt), std::nullopt);
    EXPECT_FALSE(store->startScreenApplied);
}

TEST_F(StartScreenStore, AWindowAlreadyOnTheStartPageIsLeftAlone)
{
    AppSettings::setValue("startScreen", "reports");
    makeAccount("Checking");
    // Empty here means there is nothing to switch to. The decision was still made, so the flag
    // goes up and later calls in this run can't move the window.
    EXPECT_EQ(startSelection(*store, SidebarItem::of(Page::reports)), std::nullopt);
    EXPECT_TRUE(store->startScreenApplied);
}

TEST_F(StartScreenStore, ACodeThatNamesNothingCountsAsApplied)
{
    AppSettings::setValue("startScreen", "account:Gone");
    makeAccount("Checking");
    // The result looks the same as for a file without accounts, but the flag differs: a stale code
    // uses up the one chance, while an empty file keeps it.
    EXPECT_EQ(startSelection(*store, std::nullopt), std::nullopt);
    EXPECT_TRUE(store->startScreenApplied);

    // Even when the account turns up later in the run.
    makeAccount("Gone");
    EXPECT_EQ(startSelection(*store, std::nullopt), std::nullopt);
}

TEST_F(StartScreenStore, EverySelectionIsRemembered)
{
    const qint64 checking = makeAccount("Checking");
    EXPECT_EQ(initialSelection(themes), SidebarItem::of(Page::home));

    // One call feeds two places: the lastScreen setting gets the code, and themes gets the
    // selection that initialSelection reads. They can drift apart, as the unknown account below
    // shows.
    recordSelection(*store, themes, SidebarItem::graphOf(GraphKind::netWorth));
    EXPECT_EQ(lastScreen(), QString("graph:Net Worth"));
    EXPECT_EQ(initialSelection(themes), SidebarItem::graphOf(GraphKind::netWorth));

    recordSelection(*store, themes, SidebarItem::accountOf(checking));
    EXPECT_EQ(lastScreen(), QString("account:Checking"));

    // An account the store does not know keeps the previous last screen, but a new window
    // still starts where the user was.
    recordSelection(*store, themes, SidebarItem::accountOf(checking + 100));
    EXPECT_EQ(lastScreen(), QString("account:Checking"));
    EXPECT_EQ(initialSelection(themes), SidebarItem::accountOf(checking + 100));

    // Clearing the selection writes nothing and sends new windows home.
    recordSelection(*store, themes, std::nullopt);
    EXPECT_EQ(lastScreen(), QString("account:Checking"));
    EXPECT_FALSE(themes.lastSelection().isValid());
    EXPECT_EQ(initialSelection(themes), SidebarItem::of(Page::home));
}

TEST_F(StartScreenStore, TheLastScreenOpensAtTheNextStart)
{
    AppSettings::setValue("startScreen", "last");
    makeAccount("Checking");
    // The page has to be recorded first, because "last" is resolved from the saved lastScreen.
    // Calendar differs from the window's home page, so it is returned as the page to switch to.
    recordSelection(*store, themes, SidebarItem::of(Page::calendar));
    EXPECT_EQ(startSelection(*store, SidebarItem::of(Page::home)), SidebarItem::of(Page::calendar));
}
