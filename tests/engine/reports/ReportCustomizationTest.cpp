/*
 * Follows the editing state behind a report's customisation: it is built from a configuration,
 * filled from the store, changed through tabs, searches and choices, and turned back into a
 * configuration by apply(). The main rule under test is how a full, partial, empty or outdated
 * choice is written back. Choosing everything is generally stored as no filter, so later additions
 * are not shut out. load() must come before the choices are used, since it reads the accounts,
 * categories, tags and payees they refer to.
 */
#include "reports/ReportCustomization.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;
using Tab = ReportCustomization::Tab;

namespace {

class ReportCustomizationTest : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        card = makeAccount("Visa Card", "creditCard");
        savings = makeAccount("Savings", "savings");
        hidden = makeAccount("Old Loan", "loan");
        // The account is kept out of reports by its own flag, so it should appear only once hidden
        // accounts are included.
        sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(hidden));
        sql("INSERT INTO categories(name, is_tax, tax_form) VALUES ('Food', 0, ''), ('Medical', 1, 'Schedule "
            "A'),"
            " ('Travel', 0, '')");
        Database& db = *store->db();
        // One row can carry several tags separated by commas, and each has to show up as an entry
        // of its own.
        test::addRow(db,
            {.account = checking, .date = "2024-05-01", .cents = -1, .payee = "Cafe", .tag = "work, Trip"});
        test::addRow(
            db, {.account = checking, .date = "2024-05-01", .cents = -1, .payee = "air line", .tag = "home"});
    }

    // Gives a state that is ready to use: the constructor takes the configuration, and load() then
    // adds what the store knows.
    ReportCustomization loaded(const ReportConfig& original)
    {
        ReportCustomization state(original);
        state.load(*store);
        return state;
    }

    qint64 checking = 0;
    qint64 card = 0;
    qint64 savings = 0;
    qint64 hidden = 0;
};

TEST_F(ReportCustomizationTest, StartsFromTheOriginalAndAppliesUnchanged)
{
    ReportConfig original = ReportConfig::forType(ReportType::spendingCloud);
    ReportCustomization state = loaded(original);
    EXPECT_EQ(state.name, "Spending Cloud");
    EXPECT_EQ(state.option, DateOption::ytd);
    // The original has no account list, which shows as every visible account being ticked. Since
    // that full choice is written back as no list, apply() returns the original unchanged.
    EXPECT_EQ(state.selAccounts, (QSet<qint64> {checking, card, savings}));
    // The lists are sorted without regard to case, so Trip stands between home and work.
    EXPECT_EQ(state.tagList, (QStringList {"home", "Trip", "work"}));
    EXPECT_EQ(state.payeeList, (QStringList {"air line", "Cafe"}));
    EXPECT_EQ(state.apply(), original);

    // An unknown date text is not carried along: it is read as all dates and written back that
    // way.
    original.dateRaw = "Fortnight";
    EXPECT_EQ(loaded(original).apply().dateRaw, "All Dates");
}

TEST_F(ReportCustomizationTest, NameAndDates)
{
    ReportCustomization state = loaded(ReportConfig::forType(ReportType::payeeSummary));
    state.name = " \t Lunch money  ";
    state.option = DateOption::custom;
    // The days are set in the wrong order on purpose; apply() writes the earlier one as the start.
    state.from = QDate(2024, 3, 9);
    state.to = QDate(2024, 1, 2);
    ReportConfig applied = state.apply();
    EXPECT_EQ(applied.title, "Lunch money");
    EXPECT_EQ(applied.dateRaw, "Custom Dates\u2026");
    EXPECT_EQ(applied.customFrom, "2024-01-02");
    EXPECT_EQ(applied.customTo, "2024-03-09");
    // A name of blanks alone is not stored, and the title falls back to the former one.
    state.name = "   ";
    EXPECT_EQ(state.apply().title, "Payee Summary");
}

TEST_F(ReportCustomizationTest, AccountChoices)
{
    ReportCustomization state = loaded(ReportConfig::forType(ReportType::categorySummary));
    state.setChosen({card}, false);
    EXPECT_EQ(state.apply().accountIDs, (QList<qint64> {checking, savings}));
    // Nothing ticked is stored as an empty list, which must stay apart from having no list, the
    // form used for all accounts.
    state.selAccounts.clear();
    EXPECT_EQ(state.apply().accountIDs, QList<qint64>());

    state.selectAll();
    EXPECT_FALSE(state.apply().accountIDs);
    // The hidden account is not listed and All does not touch it, until Include Hidden is on.
    EXPECT_FALSE(state.selAccounts.contains(hidden));
    // All visible accounts were ticked, so the hidden one joins them ticked and the choice still
    // counts as all. Switching back removes it again, so no account remains chosen that is not
    // listed.
    state.setIncludeHidden(true);
    EXPECT_TRUE(state.selAccounts.contains(hidden));
    ReportConfig applied = state.apply();
    EXPECT_FALSE(applied.accountIDs);
    EXPECT_TRUE(applied.includeHidden);
    state.setIncludeHidden(false);
    EXPECT_FALSE(state.selAccounts.contains(hidden));

    // The search narrows what All and None and the group boxes act on.
    state.setSearch("  card ");
    QList<qint64> shown;
    for (const ReportAccount& account : state.visibleAccounts())
        shown << account.id;
    EXPECT_EQ(shown, QList<qint64> {card});
    // Only the account shown is unticked; the two outside the search stay chosen.
    state.selectNone();
    EXPECT_EQ(state.selAccounts, (QSet<qint64> {checking, savings}));
    // An empty group does not count as fully chosen.
    EXPECT_FALSE(state.allChosen({}));
    EXPECT_FALSE(state.allChosen({checking, card}));
    EXPECT_TRUE(state.allChosen({checking, savings}));
}

TEST_F(ReportCustomizationTest, NoAccountsAtAllStoresNoList)
{
    sql("DELETE FROM accounts");
    ReportCustomization state = loaded(ReportConfig::forType(ReportType::netWorthOverTime));
    // Nothing is ticked here either, but with no accounts to choose from that is also a full
    // choice, so no list is stored.
    EXPECT_FALSE(state.apply().accountIDs);
}

TEST_F(ReportCustomizationTest, CategoryTagAndPayeeChoices)
{
    ReportConfig original = ReportConfig::forType(ReportType::categorySummary);
    original.categories = {"Gone", "Food"};
    ReportCustomization state = loaded(original);
    EXPECT_EQ(state.selCats, (QSet<QString> {"Gone", "Food"}));
    state.selCats.insert("Medical");
    // Three names chosen for three listed categories, but one of them is stale: Travel is not
    // chosen, so the filter stays.
    EXPECT_EQ(state.apply().categories, (QStringList {"Food", "Gone", "Medical"}));
    state.setTab(Tab::categories);
    // Categories are also found by their tax form: only Medical, under Schedule A, matches.
    state.setSearch("schedule");
    EXPECT_EQ(state.filteredCats().size(), 1);
    state.selectNone();
    EXPECT_EQ(state.selCats, (QSet<QString> {"Gone", "Food"}));
    state.setSearch("");
    // With the search cleared all listed categories get chosen, and the stale name no longer keeps
    // a filter alive.
    state.selectAll();
    EXPECT_TRUE(state.apply().categories.isEmpty());

    state.setTab(Tab::tags);
    state.setSearch("wor");
    EXPECT_EQ(state.shownItems(state.tagList), QStringList {"work"});
    state.selectAll();
    // When a row must carry all chosen tags, choosing every tag is a real condition, so the three
    // are written out instead of becoming an empty list. They are written with capitals first,
    // unlike in tagList.
    state.matchAllTags = true;
    const ReportConfig applied = state.apply();
    EXPECT_EQ(applied.tags, (QStringList {"Trip", "home", "work"}));
    EXPECT_TRUE(applied.tagMatchAll);
    state.setTab(Tab::payees);
    // Changing the tab clears the search, so the text typed for tags does not narrow the payees.
    EXPECT_TRUE(state.search().isEmpty());
    state.selPayees = {"air line"};
    EXPECT_EQ(state.apply().payees, QStringList {"air line"});
    // For payees an empty choice means no filter, since there is no separate form for choosing
    // none.
    state.selectNone();
    EXPECT_TRUE(state.apply().payees.isEmpty());
}

TEST_F(ReportCustomizationTest, BalanceReportsKeepTheirTransactionFilters)
{
    ReportConfig original = ReportConfig::forType(ReportType::accountsSummary);
    original.categories = {"Food"};
    original.tags = {"x"};
    original.tagMatchAll = true;
    ReportCustomization state = loaded(original);
    EXPECT_EQ(state.tabs(), QList<Tab> {Tab::accounts});
    // These selections have no tab in a balance report, so apply() must ignore them and keep the
    // filters the original came with.
    state.selCats.clear();
    state.selTags.clear();
    state.matchAllTags = false;
    const ReportConfig applied = state.apply();
    EXPECT_EQ(applied.categories, QStringList {"Food"});
    EXPECT_EQ(applied.tags, QStringList {"x"});
    EXPECT_TRUE(applied.tagMatchAll);
    EXPECT_EQ(loaded(ReportConfig::forType(ReportType::thisMonth)).tabs().size(), 4);
}

} // namespace
