/*
 * Checks the rules behind the general settings: the texts of labels, the choices for currency and
 * opening screen, the limits on stored numbers, the backup folder and the forgetting of learned
 * payees. Setters write to the preferences, where a notifier announces the key, and getters read
 * back from there. Tests that need a file or a folder panel use the store fixture, whose prompts
 * record each panel and supply prepared answers. The rest work on plain values or on preferences
 * alone.
 */
#include "app/GeneralSettings.h"
#include "app/StartScreen.h"
#include "document/Backups.h"
#include "import/PayeeRules.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesmor;
namespace GS = vesmor::GeneralSettings;

namespace {

// Only the fields that the screen choices are tested with are set: the id, the name and whether
// lists hide the account.
Account account(qint64 id, const QString& name, bool hidden = false)
{
    Account a;
    a.id = id;
    a.name = name;
    a.hideInLists = hidden;
    return a;
}

// Reduces a group to its stored codes, so that a test can check content and order without
// repeating the labels.
QStringList codesOf(const QList<GS::ScreenChoice>& group)
{
    QStringList codes;
    for (const GS::ScreenChoice& choice : group)
        codes.append(choice.code);
    return codes;
}

class GeneralSettingsTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

} // namespace

TEST(GeneralSettingsTexts, CountsInLabels)
{
    // The count 1 is where the wording changes: "day" and "payee" become singular, while the
    // backup label keeps "copies". The row with 1234 shows that numbers are written without a
    // thousands separator.
    const struct {
        int n;
        const char* lookahead;
        const char* payees;
        const char* kept;
    } table[] = {
        {0, "Show scheduled transactions up to 0 days ahead",
            "Vesmor has learned 0 payees from your bank imports.", "Keep the newest 0 daily backup copies"},
        {1, "Show scheduled transactions up to 1 day ahead",
            "Vesmor has learned 1 payee from your bank imports.", "Keep the newest 1 daily backup copies"},
        {2, "Show scheduled transactions up to 2 days ahead",
            "Vesmor has learned 2 payees from your bank imports.", "Keep the newest 2 daily backup copies"},
        {1234, "Show scheduled transactions up to 1234 days ahead",
            "Vesmor has learned 1234 payees from your bank imports.",
            "Keep the newest 1234 daily backup copies"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(GS::lookaheadLabel(row.n), row.lookahead);
        EXPECT_EQ(GS::learnedPayeesText(row.n), row.payees);
        EXPECT_EQ(GS::backupsKeptLabel(row.n), row.kept);
    }
    EXPECT_EQ(GS::lookaheadStandardText(), "Standard is 45 days.");
    EXPECT_EQ(GS::backupsKeptStandardText(),
        "Standard is 30. Older copies are removed the next time Vesmor "
        "backs up. Copies named “Before …” are never removed.");
}

TEST(GeneralSettingsTexts, CurrencyPicker)
{
    EXPECT_EQ(GS::currencyChoiceLabel(Money::currencies().first()), "US Dollar (USD)");
    EXPECT_EQ(GS::currencyChoiceLabel(Money::currencies().last()), "Israeli Shekel (ILS)");
    // Positions count from zero in the order of the currency table, so USD, the first entry above,
    // is 0.
    EXPECT_EQ(GS::currencyIndex("USD"), 0);
    EXPECT_EQ(GS::currencyIndex("EUR"), 4);
    // A code the table lacks leaves the picker without a selection.
    EXPECT_EQ(GS::currencyIndex("XYZ"), std::nullopt);
    // Codes are matched with case, so a lower-case code counts as unknown.
    EXPECT_EQ(GS::currencyIndex("usd"), std::nullopt);
}

TEST(GeneralSettingsScreens, AccountNamesOnceSortedWithoutCase)
{
    // The list has "Bank" twice and a hidden "apple": the name must appear once and the hidden
    // account is still offered. Comparing plain character codes would put "Bank" before "apple",
    // which the expected order rules out.
    const QList<Account> accounts {
        account(1, "cash"), account(2, "Bank"), account(3, "apple", true), account(4, "Bank")};
    EXPECT_EQ(GS::accountNames(accounts, "home"), QStringList({"apple", "Bank", "cash"}));
    // A stored choice the file lacks is still offered, so that it shows as chosen.
    EXPECT_EQ(
        GS::accountNames(accounts, "account:Brokerage"), QStringList({"apple", "Bank", "Brokerage", "cash"}));
    EXPECT_EQ(GS::accountNames(accounts, "account:Bank"), QStringList({"apple", "Bank", "cash"}));
    EXPECT_EQ(GS::accountNames({}, "account:Old Savings"), QStringList({"Old Savings"}));
    // Only a stored code that starts with "account:" adds a name, so a graph code leaves the list
    // empty.
    EXPECT_TRUE(GS::accountNames({}, "graph:Net Worth").isEmpty());
}

TEST(GeneralSettingsScreens, PickerGroupsAndCodes)
{
    // Without accounts the account group is left out altogether, not shown empty, so there are
    // four groups. With accounts it comes in at position 2 and moves the later groups along by
    // one.
    const QList<QList<GS::ScreenChoice>> none = GS::openingScreenChoices({}, "home");
    ASSERT_EQ(none.size(), 4);
    EXPECT_EQ(none[0], QList<GS::ScreenChoice>({{"Home", "home"}, {"The last screen I used", "last"}}));
    EXPECT_EQ(codesOf(none[1]), QStringList({"all", "budget", "calendar", "scheduled"}));
    EXPECT_EQ(codesOf(none[2]),
        QStringList({"graph:Account Balance", "graph:Asset Allocation", "graph:Expenses", "graph:Income",
            "graph:Income and Expenses", "graph:Net Worth", "customGraphs", "reports"}));
    EXPECT_EQ(none[3],
        QList<GS::ScreenChoice>(
            {{"Properties", "homeValue"}, {"Insights", "insights"}, {"Import Check", "importCheck"}}));

    // The accounts are given out of order to show that the group is sorted by name. The code
    // stores the name and not the id, so "Checking" becomes "account:Checking".
    const QList<Account> accounts {account(5, "Savings"), account(6, "Checking")};
    const QList<QList<GS::ScreenChoice>> some = GS::openingScreenChoices(accounts, "home");
    ASSERT_EQ(some.size(), 5);
    EXPECT_EQ(
        some[2], QList<GS::ScreenChoice>({{"Checking", "account:Checking"}, {"Savings", "account:Savings"}}));

    // Every entry but "last" stores a code that opens a page.
    for (const QList<GS::ScreenChoice>& group : some) {
        for (const GS::ScreenChoice& choice : group) {
            SCOPED_TRACE(choice.code.toStdString());
            // "last" names no fixed page but stands for whichever screen was used last, so it is
            // left out of the lookup.
            if (choice.code != "last") {
                EXPECT_TRUE(StartScreen::item(choice.code, accounts).has_value());
            }
        }
    }
}

TEST_F(GeneralSettingsTest, WritesGoToThePreferencesAndAreAnnounced)
{
    // The spy has to exist before the first write, because it records only signals sent after it
    // was connected.
    QSignalSpy announced(&AppSettings::notifier(), &SettingsNotifier::changed);

    // Numbers are brought into range before they are stored: 0 days becomes 1, 400 becomes 365,
    // and -3 backups become 1.
    GS::setLookahead(0);
    EXPECT_EQ(AppSettings::intValue("scheduleLookaheadDays"), 1);
    GS::setLookahead(400);
    EXPECT_EQ(GS::lookahead(), 365);
    GS::setBackupsKept(-3);
    EXPECT_EQ(AppSettings::intValue("backupsKept"), 1);
    GS::setBackupsKept(12);
    EXPECT_EQ(GS::backupsKept(), 12);
    GS::setCurrencyCode("EUR");
    // The display key joins the currency and the look-ahead, so it shows the 365 kept from the
    // limited 400 above.
    EXPECT_EQ(AppSettings::displayKey(), "EUR|365");
    GS::setSmartCategories(false);
    EXPECT_FALSE(AppSettings::smartCategories());
    GS::setSmartInsights(false);
    EXPECT_EQ(AppSettings::boolValue("smartInsights"), false);
    GS::setOpeningScreen("graph:Net Worth");
    EXPECT_EQ(GS::openingScreen(), "graph:Net Worth");

    // Each signal carries its key as the first argument. Eight writes must give eight signals in
    // the same order, so a missing or doubled announcement fails the comparison.
    QStringList keys;
    for (const QList<QVariant>& signal : announced)
        keys.append(signal.at(0).toString());
    EXPECT_EQ(keys,
        QStringList({"scheduleLookaheadDays", "scheduleLookaheadDays", "backupsKept", "backupsKept",
            "currencyCode", "smartCategories", "smartInsights", "startScreen"}));
}

TEST_F(GeneralSettingsTest, BackupFolderChoice)
{
    // Taken before anything is chosen, so that the end of the test can show the way back to the
    // same folder.
    const QString standard = backupsFolder();
    EXPECT_TRUE(GS::usesStandardBackupFolder());
    EXPECT_EQ(GS::backupFolderDisplay(), standard);

    const QString chosen = settings.folder() + "/Backups here";
    // Choosing a folder only stores its path; nothing is created on disk until the folder is
    // shown.
    GS::setBackupFolder(chosen);
    EXPECT_FALSE(GS::usesStandardBackupFolder());
    EXPECT_EQ(GS::backupFolderDisplay(), chosen);

    // "Show" makes a folder that does not exist yet.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(GS::revealBackupFolder(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());

    GS::useStandardBackupFolder();
    // The standard folder is stored as an empty text and not as its path, so an empty value means
    // that no folder was chosen.
    EXPECT_EQ(AppSettings::textValue("backupFolderPath"), QString(""));
    EXPECT_TRUE(GS::usesStandardBackupFolder());
    EXPECT_EQ(GS::backupFolderDisplay(), standard);
}

class GeneralSettingsStore : public test::StoreFixture {
protected:
    // As a member of the derived fixture this is built after the store fixture's own members and
    // destroyed before them.
    test::ScratchSettings settings;
};

TEST_F(GeneralSettingsStore, ChoosingTheBackupFolder)
{
    const QString start = GS::backupFolderDisplay();
    // Cancelled: nothing changes.
    EXPECT_FALSE(GS::chooseBackupFolder(*store));
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    // This reference points into the recorded list, so it is read before another panel is added,
    // which could move the entries.
    const UserPrompts::FilePanel& panel = prompts.askedPanels.first();
    EXPECT_EQ(panel.title, "Choose a Folder for Vesmor Backups");
    EXPECT_EQ(panel.prompt, "Choose");
    EXPECT_TRUE(panel.chooseFolders);
    EXPECT_EQ(panel.startFolder, start);
    EXPECT_TRUE(GS::usesStandardBackupFolder());

    // The answer has to be prepared before the call, because the chooser asks for the folder and
    // acts on the reply within it.
    prompts.answerOpen(path("Elsewhere"));
    EXPECT_TRUE(GS::chooseBackupFolder(*store));
    EXPECT_EQ(GS::backupFolderDisplay(), path("Elsewhere"));
    // The backup code's own folder must follow the choice as well, not just the text shown in the
    // settings.
    EXPECT_EQ(backupsFolder(), path("Elsewhere"));
    // The next panel starts in the chosen folder.
    GS::chooseBackupFolder(*store);
    EXPECT_EQ(prompts.askedPanels.last().startFolder, path("Elsewhere"));
}

TEST_F(GeneralSettingsStore, ForgettingLearnedPayees)
{
    learnPayee(*store, "AMZN MKTP US*2K4", "Amazon", "Shopping");
    learnPayee(*store, "SHELL OIL 5744", "Shell", "Auto:Fuel");
    ASSERT_EQ(payeeRuleCount(*store), 2);
    // Kept to show that forgetting payees does not count as a new revision of the store.
    const int revision = store->revision();

    GS::forgetLearnedPayees(*store);
    EXPECT_EQ(payeeRuleCount(*store), 0);
    EXPECT_EQ(store->statusMessage(),
        "Vesmor forgot what it had learned about payees. It will learn again from your next imports.");
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(
        GS::learnedPayeesText(payeeRuleCount(*store)), "Vesmor has learned 0 payees from your bank imports.");
}

TEST_F(GeneralSettingsStore, AForgetThatFailsIsNotReportedAsDone)
{
    // Removing the table makes the deletion fail while the store itself stays open.
    sql("DROP TABLE payee_rules");
    GS::forgetLearnedPayees(*store);
    EXPECT_EQ(store->statusMessage(), "");
    ASSERT_TRUE(store->errorMessage().has_value());
    // Only the opening words are compared, as the text after them gives the cause of the failure.
    EXPECT_TRUE(store->errorMessage()->startsWith("Vesmor could not forget the learned payees. "));
}

TEST_F(GeneralSettingsTest, ForgettingWithoutAFileDoesNothing)
{
    // This store is never given a database. Forgetting must then leave both messages untouched,
    // and the rule count must read as 0.
    AppStore store;
    GS::forgetLearnedPayees(store);
    EXPECT_EQ(store.statusMessage(), "");
    EXPECT_FALSE(store.errorMessage().has_value());
    EXPECT_EQ(
        GS::learnedPayeesText(payeeRuleCount(store)), "Vesmor has learned 0 payees from your bank imports.");
}
