/*
 * Exercises PropertyValueView, the editor of one property: its estimates and average, history,
 * record fields, linked account and web links. The fixture adds one property, and open() builds
 * the editor on its id with a callback that counts changes. Input goes in through widgets or
 * direct calls, and results are read from labels, the store and the database. Pages the editor
 * opens are collected in a list instead of reaching a browser. Link lookups finish later, so those
 * tests wait on the event loop before checking.
 */
#include "properties/PropertyValueView.h"

#include "core/Money.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "properties/PropertyHistoryBox.h"
#include "properties/PropertyHistoryChart.h"
#include "properties/WebPages.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"

#include "support/CannedHttp.h"
#include "support/FixedClock.h"
#include "support/MessageBoxButtons.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vesmor;

namespace {

class PropertyEditor : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    QList<QUrl> opened;
    // The callback writes to the opened list, so that list must be declared above this member:
    // members are built in order and destroyed in reverse.
    WebPageOpenerForTesting browser {[this](const QUrl& url) { opened << url; }};
    int changes = 0;
    qint64 id = 0;
    std::unique_ptr<PropertyValueView> editor;

    // The property can only be added once the base fixture has set up the store.
    void SetUp() override
    {
        StoreFixture::SetUp();
        id = *addProperty(*store, "Main home");
    }

    PropertyValueView& open()
    {
        editor = std::make_unique<PropertyValueView>(*store, id, [this] { ++changes; });
        editor->resize(900, 900);
        editor->show();
        return *editor;
    }

    // Needs open() first. Real key events are used because QLineEdit emits textEdited for typing
    // but not for setText, and some edits count only when the user makes them.
    void type(HomeSource source, const QString& text)
    {
        QLineEdit* field = editor->estimateField(source);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Runs the event loop until the lookup ends and returns false after ten seconds. It reads the
    // editor, so it cannot be used once the editor is destroyed.
    bool waitForLookup()
    {
        return QTest::qWaitFor([&] { return !editor->finding(); }, 10000);
    }
};

TEST_F(PropertyEditor, TheAverageFollowsWhatIsTyped)
{
    PropertyValueView& view = open();
    EXPECT_EQ(view.averageTitle()->text(), "Average of 0 estimates");
    EXPECT_TRUE(view.emptyAverageLabel()->isVisible());
    EXPECT_FALSE(view.saveButton()->isEnabled());
    EXPECT_FALSE(view.updateButton()->isEnabled());

    type(HomeSource::zillow, "100.00");
    EXPECT_EQ(view.averageTitle()->text(), "Average of 1 estimate");
    // A leading "=" makes the field a sum, here 100.01. The text "abc" and the negative amount are
    // left out of both the count and the average.
    type(HomeSource::redfin, "=100+0.01");
    type(HomeSource::compass, "abc");
    type(HomeSource::homes, "-5");
    EXPECT_EQ(view.averageTitle()->text(), "Average of 2 estimates");
    // 100.00 and 100.01 average to 100.005, and the half cent rounds up to 100.01.
    EXPECT_EQ(view.averageLabel()->text(), "100.01");
    EXPECT_FALSE(view.emptyAverageLabel()->isVisible());
    // There is no earlier update to compare with, so the change label stays hidden.
    EXPECT_FALSE(view.changeLabel()->isVisible());
    EXPECT_TRUE(view.saveButton()->isEnabled());
    // No linked account: nothing to update.
    EXPECT_FALSE(view.updateButton()->isEnabled());
}

TEST_F(PropertyEditor, SavingRecordsTodaysUpdateAndComparesWithThePreviousOne)
{
    saveHomeEstimates(*store, {{"Zillow", 42'650'000}, {"Redfin", 42'650'000}}, id, "2024-05-01");
    PropertyValueView& view = open();
    EXPECT_EQ(view.estimateField(HomeSource::zillow)->text(), "426,500.00");
    EXPECT_EQ(view.dateLabel(HomeSource::zillow)->text(), "05/01/2024");
    EXPECT_EQ(view.dateLabel(HomeSource::realtor)->text(), "—");
    // The fields open with the last saved estimates, so the average starts out equal to the
    // previous one.
    EXPECT_EQ(view.changeLabel()->text(), "+0.00 since last update");

    type(HomeSource::zillow, "425000");
    type(HomeSource::redfin, "425,000");
    // 425,000.00 less the earlier 426,500.00 is 1,500.00 down. The sign is U+2212, the true minus,
    // not a hyphen.
    EXPECT_EQ(view.changeLabel()->text(), "\u22121,500.00 since last update");
    EXPECT_EQ(textRole(view.changeLabel()), TextRole::negative);

    QTest::mouseClick(view.saveButton(), Qt::LeftButton);
    EXPECT_EQ(store->statusMessage(), "Saved 2 estimates for Main home.");
    EXPECT_EQ(view.dateLabel(HomeSource::zillow)->text(), "05/15/2024");
    // The snapshot holds the date, the average in cents and the number of estimates. Its date
    // comes from the fixed clock.
    EXPECT_EQ(homeHistory(*store, id).last(), (HomeSnapshot {"2024-05-15", 42'500'000, 2}));
    // Today's update is never the previous one.
    EXPECT_EQ(view.changeLabel()->text(), "\u22121,500.00 since last update");
    // Saving leaves the field as typed; the grouped form with decimals appears when an editor is
    // opened on saved figures.
    EXPECT_EQ(view.estimateField(HomeSource::zillow)->text(), "425000");
}

TEST_F(PropertyEditor, TheHistoryListsUpdatesNewestFirstAndDeletesAtOnce)
{
    PropertyValueView& view = open();
    EXPECT_FALSE(view.historyBox()->isVisible());
    // The estimates are saved straight to the store while the editor is open, so the history box
    // has to follow store changes by itself.
    saveHomeEstimates(*store, {{"Zillow", 100'00}}, id, "2024-05-01");
    EXPECT_TRUE(view.historyBox()->isVisible());
    // One update makes no line to draw; the chart appears from the second update on and hides
    // again when only one is left.
    EXPECT_FALSE(view.historyBox()->chart()->isVisible());
    saveHomeEstimates(*store, {{"Zillow", 200'00}, {"Redfin", 300'00}}, id, "2024-05-10");
    EXPECT_TRUE(view.historyBox()->chart()->isVisible());

    const PropertyHistoryModel& model = *view.historyBox()->model();
    // Rows run newest first: row 0 is May 10 with (200.00 + 300.00) / 2 = 250.00, and row 1 is May
    // 1.
    const auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, PropertyHistoryModel::dateColumn), "2024-05-10");
    EXPECT_EQ(cell(0, PropertyHistoryModel::averageColumn), "250.00");
    EXPECT_EQ(cell(0, PropertyHistoryModel::countColumn), "(2 estimates)");
    EXPECT_EQ(cell(1, PropertyHistoryModel::countColumn), "(1 estimate)");
    EXPECT_EQ(model.index(1, PropertyHistoryModel::deleteColumn).data(Qt::AccessibleTextRole).toString(),
        "Delete the 2024-05-01 update");

    QTableView* table = view.historyBox()->table();
    // An item view receives mouse events on its viewport, and visualRect gives viewport
    // coordinates, so the click is sent there. No confirmation follows.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(model.index(0, PropertyHistoryModel::deleteColumn)).center());
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-01", 100'00, 1}}));
    EXPECT_FALSE(view.historyBox()->chart()->isVisible());

    table->setFocus();
    // After the first deletion, row 0 is the May 1 update. Deleting it by key empties the history
    // and hides the box.
    table->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(homeHistory(*store, id).isEmpty());
    EXPECT_FALSE(view.historyBox()->isVisible());
}

TEST_F(PropertyEditor, RecordEditsAreWrittenTrimmedOnlyWhenTheUserMakesThem)
{
    PropertyValueView& view = open();
    // Filling the fields on opening must not count as an edit.
    EXPECT_EQ(changes, 0);
    QTest::keyClicks(view.nameField(), "  ");
    // Each keystroke reports a change, even though the trimmed name in the store stays the same.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view.heading()->text(), "Main home  ");
    EXPECT_EQ(properties(*store).value(0).name, "Main home");
    QTest::keyClicks(view.addressField(), " 1 Elm St, Town, NJ");
    EXPECT_EQ(properties(*store).value(0).address, "1 Elm St, Town, NJ");
    type(HomeSource::zillow, "1");
    QTest::mouseClick(view.saveButton(), Qt::LeftButton);
    // The message uses the name as it stands in the field, which is why two spaces come before the
    // full stop.
    EXPECT_EQ(store->statusMessage(), "Saved 1 estimate for Main home  .");
}

TEST_F(PropertyEditor, OnlyPropertyAccountsCanBeLinked)
{
    const qint64 house = makeAccount("House", "asset");
    makeAccount("Checking");
    makeTxn(house, "2024-01-01", 40'000'000, "Opening");
    store->reload();
    PropertyValueView& view = open();
    QComboBox* picker = view.accountPicker();
    // The entries are "None" and the asset account; "Checking", made without that type, is left
    // out.
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), "None");
    EXPECT_EQ(picker->itemText(1), "House");
    EXPECT_FALSE(view.balanceLabel()->isVisible());

    picker->setCurrentIndex(1);
    // Setting the index alone does not emit activated, the signal for a user's choice, so it is
    // sent by hand.
    Q_EMIT picker->activated(1);
    EXPECT_EQ(properties(*store).value(0).accountID, house);
    EXPECT_EQ(view.balanceLabel()->text(), "Now 400,000.00");
    type(HomeSource::zillow, "425000");
    // The update button needs both a linked account and an average. Unlinking below disables it
    // although the 425000 is still in its field.
    EXPECT_TRUE(view.updateButton()->isEnabled());

    picker->setCurrentIndex(0);
    Q_EMIT picker->activated(0);
    EXPECT_EQ(properties(*store).value(0).accountID, std::nullopt);
    EXPECT_FALSE(view.balanceLabel()->isVisible());
    EXPECT_FALSE(view.updateButton()->isEnabled());
}

TEST_F(PropertyEditor, TheAccountUpdateSavesAndPostsTheDifference)
{
    const qint64 house = makeAccount("House", "asset");
    makeTxn(house, "2024-01-01", 40'000'000, "Opening");
    store->reload();
    saveProperty(*store, {id, "Main home", "", house});
    PropertyValueView& view = open();
    type(HomeSource::zillow, "420000");
    type(HomeSource::redfin, "425000");
    type(HomeSource::realtor, "430000");

    // The three estimates average (420,000 + 425,000 + 430,000) / 3 = 425,000.00, the amount named
    // on the box's button.
    QMessageBox* box = view.confirmUpdate();
    EXPECT_EQ(box->text(), "Update “House” to the average?");
    ASSERT_TRUE(test::clickButton(box, "Cancel"));
    // Cancelling leaves everything alone: neither the estimates nor an account entry is written.
    EXPECT_TRUE(homeHistory(*store, id).isEmpty());
    EXPECT_EQ(store->account(house)->balanceCents, 40'000'000);

    ASSERT_TRUE(test::clickButton(view.confirmUpdate(), "Update to 425,000.00"));
    EXPECT_EQ(store->account(house)->balanceCents, 42'500'000);
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-15", 42'500'000, 3}}));
    // The entry posted is the difference, not the new value: 42'500'000 less 40'000'000 cents is
    // 2'500'000.
    EXPECT_EQ(
        scalar("SELECT amount_cents FROM transactions WHERE memo = 'Average of 3 estimates' AND payee = "
               "'Market Value Update'"),
        2'500'000);
    EXPECT_EQ(view.balanceLabel()->text(), "Now 425,000.00");

    // Already at the average: the estimates are saved again, no entry is added.
    ASSERT_TRUE(test::clickButton(view.confirmUpdate(), "Update to 425,000.00"));
    // The two rows are the opening entry and the first update.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 2);
}

TEST_F(PropertyEditor, EstimatesOfARetiredSiteAreDroppedOnOpening)
{
    saveHomeEstimates(*store, {{"Zillow", 100}, {"Rocket Mortgage", 500}}, id, "2024-05-01");
    // Opening the editor is enough to delete the rows of a source it no longer knows, so nothing
    // else is done here.
    open();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM home_estimates WHERE source = 'Rocket Mortgage'"), 0);
}

TEST_F(PropertyEditor, AWebLinkOpensWithoutALookup)
{
    saveHomeLink(*store, id, "Redfin", "https://redfin.example/home/1");
    PropertyValueView& view = open();
    EXPECT_EQ(view.linkField(HomeSource::redfin)->text(), "https://redfin.example/home/1");
    QTest::mouseClick(view.openButton(HomeSource::redfin), Qt::LeftButton);
    // Checked without waiting, because a stored web address opens during the click itself.
    EXPECT_EQ(opened, QList<QUrl> {QUrl("https://redfin.example/home/1")});
    EXPECT_FALSE(view.finding());

    // Typing in the Link box stores the link at once.
    QTest::keyClicks(view.linkField(HomeSource::compass), "https://compass.example/x");
    EXPECT_EQ(homeLinks(*store, id).value("Compass"), "https://compass.example/x");
}

TEST_F(PropertyEditor, ALinkThatIsNoWebAddressIsLookedUpInstead)
{
    // Blank text, other URL schemes and plain words all count as no link, so none of them may
    // reach the opener.
    const struct {
        const char* link;
    } cases[] = {{"   "}, {"javascript:alert(1)"}, {"file:///etc/passwd"}, {"not a link"}};
    PropertyValueView& view = open();
    QTest::keyClicks(view.addressField(), "123 Main St, Ridgewood, NJ 07450");
    for (const auto& c : cases) {
        // Emptied on each pass, so that the comparison sees only the page opened for this case.
        opened.clear();
        view.linkField(HomeSource::zillow)->setText(c.link);
        view.openPage(HomeSource::zillow);
        ASSERT_TRUE(waitForLookup()) << c.link;
        // The Zillow page is built from the address, with the commas dropped and the spaces turned
        // into hyphens. It then replaces the unusable link in both the field and the store.
        const QString page = "https://www.zillow.com/homes/123-Main-St-Ridgewood-NJ-07450_rb/";
        EXPECT_EQ(opened, QList<QUrl> {QUrl(page)}) << c.link;
        EXPECT_EQ(view.linkField(HomeSource::zillow)->text(), page);
        EXPECT_EQ(homeLinks(*store, id).value("Zillow"), page);
    }
}

TEST_F(PropertyEditor, ALookupDisablesEveryOpenButtonUntilItEnds)
{
    test::CannedHttp server;
    // Points the Redfin lookup at the local server, so the reply below decides its result.
    AppSettings::setValue("propertySite.redfin", server.address());
    // The reply has "{}&&" in front of its JSON, which the lookup has to skip. Another test
    // answers with bare JSON, so both forms must work.
    server.answer(
        {200, R"({}&&{"payload":{"exactMatch":{"url":"/NJ/Ridgewood/home/9"}}})", "application/json", 300});
    PropertyValueView& view = open();
    QTest::keyClicks(view.addressField(), "123 Main St, Ridgewood, NJ");

    QTest::mouseClick(view.openButton(HomeSource::redfin), Qt::LeftButton);
    EXPECT_EQ(view.openButton(HomeSource::redfin)->text(), "Finding…");
    // One lookup blocks the buttons of all sources, not just the one clicked.
    for (HomeSource source : HomeSources::all())
        EXPECT_FALSE(view.openButton(source)->isEnabled());
    ASSERT_TRUE(waitForLookup());
    for (HomeSource source : HomeSources::all()) {
        EXPECT_EQ(view.openButton(source)->text(), "Open");
        EXPECT_TRUE(view.openButton(source)->isEnabled());
    }
    // The reply gives a path only, so it is joined to the site's address before it is opened and
    // saved.
    EXPECT_EQ(opened, QList<QUrl> {QUrl(server.address() + "/NJ/Ridgewood/home/9")});
    EXPECT_EQ(homeLinks(*store, id).value("Redfin"), server.address() + "/NJ/Ridgewood/home/9");
}

TEST_F(PropertyEditor, APageNotFoundOpensASearchInstead)
{
    test::CannedHttp server;
    AppSettings::setValue("propertySite.redfin", server.address());
    AppSettings::setValue("propertySite.search", "https://search.example");
    server.answer({500, "{}"});
    PropertyValueView& view = open();
    QTest::keyClicks(view.addressField(), "1 Elm St, Town, NJ");

    // Redfin gets the server's error reply; Compass has no site set here. Both must end in the
    // same search.
    for (HomeSource source : {HomeSource::redfin, HomeSource::compass}) {
        opened.clear();
        view.openPage(source);
        ASSERT_TRUE(waitForLookup());
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().host(), "search.example");
        EXPECT_EQ(store->statusMessage(),
            "Couldn't find the exact " + HomeSources::rawValue(source)
                + " page, so a search was opened. Paste the page's link into the Link box to skip this next "
                  "time.");
        // A search page is not the property's own page, so it must not be kept as the link;
        // otherwise the next opening would skip the lookup.
        EXPECT_EQ(view.linkField(source)->text(), "");
    }
    EXPECT_TRUE(homeLinks(*store, id).isEmpty());
}

TEST_F(PropertyEditor, ALookupThatEndsAfterTheEditorWentStillSavesItsLink)
{
    test::CannedHttp server;
    AppSettings::setValue("propertySite.redfin", server.address());
    server.answer({200, R"({"payload":{"exactMatch":{"url":"/home/5"}}})", "application/json", 200});
    PropertyValueView& view = open();
    QTest::keyClicks(view.addressField(), "1 Elm St, Town, NJ");
    view.openPage(HomeSource::redfin);
    // Destroys the editor while its lookup is still running, which also leaves view dangling. The
    // lookup's end must therefore work without the widgets.
    editor.reset();
    // Waits for the opened page, since finding() went with the editor. The link must already be
    // stored by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(homeLinks(*store, id).value("Redfin"), server.address() + "/home/5");
}

} // namespace
