/*
 * Drives a ThemeStore against scratch settings and a fake desktop, and reads the outcome from the
 * store's getters, its signals and the raw setting values. Helpers plant a theme list in the
 * settings before a store is made, and a second store made afterwards shows what was really
 * persisted. Timing matters: versionChanged is emitted inside apply(), appearanceRequested comes
 * after the current event, and a change of the desktop is taken up after a pause. Tests therefore
 * drain the event loop or wait before they check.
 */
#include "prefs/AppSettings.h"
#include "support/FakeAppearance.h"
#include "support/ScratchSettings.h"
#include "themes/ReportPalette.h"
#include "themes/ThemeStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vesmor;

namespace {

// Longer than the pause the store takes after the desktop announces a change.
constexpr int settleMs = 450;

class ThemeStoreTest : public ::testing::Test {
protected:
    // Loads from the settings as they stand at the call, so a change is proved persistent by
    // calling this again and comparing. Stores made in one test share the fake desktop, and a
    // later system.setDark() reaches them while they live.
    std::unique_ptr<ThemeStore> make() { return std::make_unique<ThemeStore>(&system); }

    // Takes raw bytes instead of themes so that damaged lists can be planted as well.
    static void storeCustom(const QByteArray& json) { AppSettings::setValue(ThemeStore::customKey, json); }

    static QJsonArray storedCustom()
    {
        const QVariant stored = AppSettings::value(ThemeStore::customKey);
        // toByteArray() would also convert a text value, which the store refuses to read as a
        // list, so the stored type is checked separately.
        EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
        // Bytes that do not parse end up as an empty array here, which the size checks of the
        // callers then catch.
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    }

    // The id is taken as given. Tests pass an empty one for themes meant for saveAsNew(), which
    // assigns its own.
    static Theme custom(const QString& id, const QString& name)
    {
        Theme theme;
        theme.id = id;
        theme.name = name;
        theme.accent = ThemeColor {0.2, 0.4, 0.6};
        return theme;
    }

    // Kept apart from storeThemes() so that a test can append a damaged entry before the list is
    // stored.
    static QJsonArray arrayOf(std::initializer_list<Theme> themes)
    {
        QJsonArray array;
        for (const Theme& theme : themes)
            array.append(theme.toJson());
        return array;
    }

    static void storeThemes(std::initializer_list<Theme> themes)
    {
        storeCustom(QJsonDocument(arrayOf(themes)).toJson(QJsonDocument::Compact));
    }

    // Fixture members outlive the locals of a test body, so the desktop pointer held by a store
    // from make() stays valid until that store is gone.
    test::ScratchSettings settings;
    test::FakeAppearance system;
};

TEST_F(ThemeStoreTest, FirstStartChoosesStandardAndWritesNothing)
{
    auto store = make();
    EXPECT_TRUE(store->custom().isEmpty());
    EXPECT_EQ(store->current(), Theme::standard());
    EXPECT_FALSE(store->followSystem());
    EXPECT_FALSE(store->systemDark());
    EXPECT_EQ(store->version(), 0);
    EXPECT_EQ(store->effective(), Theme::standard());
    // Gives anything the constructor queued its turn, so that a postponed write would show up in
    // the checks below too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(AppSettings::value(ThemeStore::customKey).isValid());
    EXPECT_FALSE(AppSettings::value(ThemeStore::selectedKey).isValid());
    EXPECT_FALSE(AppSettings::value(ThemeStore::followKey).isValid());
}

TEST_F(ThemeStoreTest, LoadsTheChoiceAndFallsBackToStandardForAMissingTheme)
{
    const Theme mine = custom("custom-A", "Mine");
    storeThemes({mine});
    AppSettings::setValue(ThemeStore::selectedKey, "custom-A");
    EXPECT_EQ(make()->current(), mine);

    AppSettings::setValue(ThemeStore::selectedKey, "custom-gone");
    EXPECT_EQ(make()->current(), Theme::standard());
    // Falling back while loading happens in memory and leaves the stored id alone. Deleting the
    // chosen theme differs: that stores "standard".
    EXPECT_EQ(AppSettings::textValue(ThemeStore::selectedKey), "custom-gone");

    // A custom theme that took a built-in id is never the chosen one.
    storeThemes({custom("navy", "Impostor")});
    AppSettings::setValue(ThemeStore::selectedKey, "navy");
    AppSettings::setValue(ThemeStore::followKey, true);
    auto store = make();
    EXPECT_EQ(store->current(), Theme::navy());
    EXPECT_TRUE(store->followSystem());

    // The follow flag holds only for a theme with a pair.
    AppSettings::setValue(ThemeStore::selectedKey, "standard");
    // The stored flag is still true from the step above, so the false result comes from the
    // store's own check while loading.
    EXPECT_FALSE(make()->followSystem());
}

TEST_F(ThemeStoreTest, OneUnreadableThemeIsSkippedAndKeptInTheStoredList)
{
    const Theme first = custom("custom-1", "First");
    const Theme third = custom("custom-3", "Third");
    QJsonArray stored = arrayOf({first});
    stored.append(QJsonObject {{"id", "custom-2"}, {"appearance", "dark"}}); // no name
    stored.append(third.toJson());
    storeCustom(QJsonDocument(stored).toJson(QJsonDocument::Compact));

    auto store = make();
    EXPECT_EQ(store->custom(), QList<Theme>({first, third}));

    // Saving writes the damaged entry back, so the stored list never shrinks behind the user.
    const Theme added = store->saveAsNew(custom("", "Fourth"));
    // The list went in as first, damaged, third and comes back as first, third, added, damaged:
    // readable themes lead in their order, and the unreadable entry moves to the end with its JSON
    // unchanged.
    QJsonArray written = storedCustom();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(Theme::fromJson(written.at(0)), first);
    EXPECT_EQ(Theme::fromJson(written.at(1)), third);
    EXPECT_EQ(Theme::fromJson(written.at(2)), added);
    EXPECT_EQ(written.at(3), stored.at(1));

    store->deleteTheme(first);
    written = storedCustom();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.at(2), stored.at(1));
    EXPECT_EQ(make()->custom(), QList<Theme>({third, added}));
}

TEST_F(ThemeStoreTest, UnreadableListGivesNoCustomThemes)
{
    // In turn: no JSON at all, an object where an array is needed, a proper list stored as text
    // instead of bytes, and a value of another type. The third would give one theme if it were a
    // QByteArray.
    for (const QVariant& value : {QVariant(QByteArray("not json")), QVariant(QByteArray(R"({"id":"x"})")),
             QVariant(QString(R"([{"id":"x","name":"X"}])")), QVariant(true)}) {
        AppSettings::setValue(ThemeStore::customKey, value);
        EXPECT_TRUE(make()->custom().isEmpty()) << value.toString().toStdString();
    }
}

TEST_F(ThemeStoreTest, ApplyStoresTheChoiceAndRaisesTheVersion)
{
    auto store = make();
    // Clears what the constructor queued; otherwise the spy below would count that request along
    // with the one caused by apply().
    QCoreApplication::processEvents();
    QSignalSpy versions(store.get(), &ThemeStore::versionChanged);
    QSignalSpy appearances(store.get(), &ThemeStore::appearanceRequested);

    // apply() finds the theme by its id, so the black accent set here is dropped.
    Theme edited = Theme::ember();
    edited.accent = ThemeColor {0, 0, 0};
    store->apply(edited, true);
    EXPECT_EQ(store->current(), Theme::ember()); // the stored theme, not the unsaved edit
    EXPECT_TRUE(store->followSystem());
    EXPECT_EQ(store->version(), 1);
    EXPECT_EQ(AppSettings::textValue(ThemeStore::selectedKey), "ember");
    EXPECT_EQ(AppSettings::boolValue(ThemeStore::followKey), true);
    EXPECT_TRUE(appearances.isEmpty()); // taken up after the current event
    QCoreApplication::processEvents();
    // Ember is followed and the fake desktop is light, so the light member of the pair is drawn
    // and its appearance is the one requested.
    ASSERT_EQ(appearances.size(), 1);
    EXPECT_EQ(appearances.at(0).at(0).toString(), "light");

    // Repeating the same choice still counts, taking the version from 1 to 2.
    store->apply(Theme::ember(), true);
    EXPECT_EQ(store->version(), 2);

    // An id found in neither list makes apply() a no-op: version, choice and signal count stay as
    // they were.
    Theme unknown = Theme::navy();
    unknown.id = "nowhere";
    store->apply(unknown, false);
    EXPECT_EQ(store->version(), 2);
    EXPECT_EQ(store->current(), Theme::ember());
    // No events run between the second apply() and this check, so the signal must have been
    // emitted within the call.
    EXPECT_EQ(versions.size(), 2);

    // Following is asked for here and again for the custom theme below, but neither has a pair, so
    // false is stored both times.
    store->apply(Theme::standard(), true);
    EXPECT_FALSE(store->followSystem());
    EXPECT_EQ(AppSettings::boolValue(ThemeStore::followKey), false);

    const Theme mine = store->saveAsNew(custom("", "Mine"));
    store->apply(mine, true);
    EXPECT_EQ(store->current(), mine);
    EXPECT_EQ(AppSettings::boolValue(ThemeStore::followKey), false);
}

TEST_F(ThemeStoreTest, FollowingTheDesktopDrawsThePairMember)
{
    auto store = make();
    store->apply(Theme::navyDark(), true);
    // The chosen theme stays navy-dark throughout; what follows the desktop is effective(), which
    // picks the member of the pair to draw.
    EXPECT_EQ(store->effective(), Theme::navy());
    // True for navy and false for the chosen navy-dark itself, so isInFamily() is no plain
    // comparison with current().
    EXPECT_TRUE(store->isInFamily(Theme::navy()));
    EXPECT_FALSE(store->isInFamily(Theme::navyDark()));
    EXPECT_FALSE(store->isInFamily(Theme::forest()));

    const int before = store->version();
    system.setDark(true);
    // Polls because the store waits a moment after the announcement; a check right after setDark()
    // would still see the light state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->systemDark(); }, 2000));
    EXPECT_EQ(store->effective(), Theme::navyDark());
    EXPECT_EQ(store->current(), Theme::navyDark());
    EXPECT_EQ(store->version(), before + 1);

    // Announcements without a change do nothing at all.
    QCoreApplication::processEvents();
    // The spy starts after the loop has run, since a request from the real change may still have
    // been queued.
    QSignalSpy appearances(store.get(), &ThemeStore::appearanceRequested);
    system.setDark(true);
    // That nothing happens can be shown only once the store's pause is over, hence a fixed wait
    // longer than that pause.
    QTest::qWait(settleMs);
    EXPECT_EQ(store->version(), before + 1);
    EXPECT_TRUE(appearances.isEmpty());

    // A store made while the desktop is dark starts dark without counting a change.
    auto later = make();
    EXPECT_TRUE(later->systemDark());
    // Both the choice and the follow flag reach this store through the settings written by the
    // first store's apply().
    EXPECT_EQ(later->effective(), Theme::navyDark());
    EXPECT_EQ(later->version(), 0);

    store->apply(Theme::standard(), false);
    EXPECT_FALSE(store->isInFamily(Theme::navy()));
}

TEST_F(ThemeStoreTest, DesktopChangeRaisesTheVersionOnlyWhenTheDrawnThemeChanges)
{
    auto store = make();
    QCoreApplication::processEvents();
    QSignalSpy appearances(store.get(), &ThemeStore::appearanceRequested);
    system.setDark(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->systemDark(); }, 2000));
    // Standard is drawn in either mode, so the version stays 0, yet an appearance request still
    // goes out.
    EXPECT_EQ(store->version(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearances.size() == 1; }, 2000));

    store->apply(Theme::plumDark(), false);
    const int chosen = store->version();
    system.setDark(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->systemDark(); }, 2000));
    // Plum-dark was applied without following, so the light desktop changes systemDark() and
    // nothing that is drawn.
    EXPECT_EQ(store->version(), chosen);
    EXPECT_EQ(store->effective(), Theme::plumDark());

    // Changing the source of the desktop's mode counts like a change of the desktop.
    store->apply(Theme::plum(), true);
    test::FakeAppearance dark;
    dark.setDark(true);
    // The new source is read within the call, so no wait is needed. The version gains one from
    // apply() and one from the move from plum to plum-dark, which makes chosen + 2.
    store->setSystemAppearance(&dark);
    EXPECT_TRUE(store->systemDark());
    EXPECT_EQ(store->effective(), Theme::plumDark());
    EXPECT_EQ(store->version(), chosen + 2);
    // Null is accepted and counts as a light desktop. It also makes the store let go of `dark`,
    // which is declared after the store and therefore destroyed before it.
    store->setSystemAppearance(nullptr);
    EXPECT_FALSE(store->systemDark());
}

TEST_F(ThemeStoreTest, SaveAsNewMakesUniqueNamesAndFreshIds)
{
    auto store = make();
    store->apply(Theme::forest(), false);
    const int version = store->version();

    Theme copy = Theme::navy();
    // Trimming leaves "Navy — Light", which the built-in navy already has, so the copy becomes
    // "Navy — Light 2".
    copy.name = "  Navy — Light\t";
    const Theme saved = store->saveAsNew(copy);
    EXPECT_EQ(saved.name, "Navy — Light 2");
    EXPECT_FALSE(saved.builtIn);
    EXPECT_TRUE(QRegularExpression("^custom-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(saved.id)
                    .hasMatch())
        << saved.id.toStdString();
    EXPECT_EQ(saved.accent, Theme::navy().accent);
    // Saving does not select: the choice and the version are those from before.
    EXPECT_EQ(store->current(), Theme::forest());
    EXPECT_EQ(store->version(), version);

    // A blank name turns into "My Theme", and the next blank one into "My Theme 2". "my theme"
    // then clashes with both regardless of case and gets 3, keeping its own spelling.
    EXPECT_EQ(store->saveAsNew(custom("", " ")).name, "My Theme");
    EXPECT_EQ(store->saveAsNew(custom("", "")).name, "My Theme 2");
    EXPECT_EQ(store->saveAsNew(custom("", "my theme")).name, "my theme 3");
    EXPECT_EQ(store->saveAsNew(custom("", "Fresh")).name, "Fresh");
    EXPECT_NE(store->custom().at(0).id, store->custom().at(1).id);

    EXPECT_EQ(make()->custom(), store->custom());
}

TEST_F(ThemeStoreTest, NamesAreComparedWithoutCase)
{
    auto store = make();
    const Theme mine = store->saveAsNew(custom("", "Budget Blue"));
    EXPECT_TRUE(store->isNameTaken("navy — light"));
    // The second argument names a theme to leave out of the comparison, so a theme does not clash
    // with its own name.
    EXPECT_FALSE(store->isNameTaken("navy — light", QString("navy")));
    EXPECT_TRUE(store->isNameTaken("BUDGET BLUE"));
    EXPECT_FALSE(store->isNameTaken("BUDGET BLUE", mine.id));
    EXPECT_FALSE(store->isNameTaken(" budget blue")); // callers trim
}

TEST_F(ThemeStoreTest, UpdateReplacesInPlaceAndRedrawsTheChosenTheme)
{
    auto store = make();
    const Theme a = store->saveAsNew(custom("", "A"));
    const Theme b = store->saveAsNew(custom("", "B"));
    store->apply(b, false);
    const int version = store->version();

    Theme changedA = a;
    changedA.name = "A2";
    store->update(changedA);
    EXPECT_EQ(store->custom(), QList<Theme>({changedA, b}));
    // B is the chosen theme, so a change to A needs no redraw and the version stays.
    EXPECT_EQ(store->version(), version);

    Theme changedB = b;
    changedB.accent = ThemeColor {1, 0, 0};
    store->update(changedB);
    // The chosen theme shows its new values without another apply().
    EXPECT_EQ(store->current(), changedB);
    EXPECT_EQ(store->version(), version + 1);
    EXPECT_EQ(make()->custom(), QList<Theme>({changedA, changedB}));

    // The raw setting is compared because a built-in or an unknown id must leave the stored list
    // untouched, not just the list in memory.
    const QVariant before = AppSettings::value(ThemeStore::customKey);
    Theme builtIn = Theme::navy();
    builtIn.name = "Renamed";
    store->update(builtIn);
    Theme stranger = custom("custom-none", "Stranger");
    store->update(stranger);
    EXPECT_EQ(AppSettings::value(ThemeStore::customKey), before);
    EXPECT_EQ(store->custom().size(), 2);
}

TEST_F(ThemeStoreTest, DeletingTheChosenThemeFallsBackToStandard)
{
    auto store = make();
    const Theme a = store->saveAsNew(custom("", "A"));
    const Theme b = store->saveAsNew(custom("", "B"));
    store->apply(a, false);
    const int version = store->version();

    // Built-in themes cannot be deleted; the call leaves the custom list as it is.
    store->deleteTheme(Theme::navy());
    EXPECT_EQ(store->custom().size(), 2);

    store->deleteTheme(a);
    EXPECT_EQ(store->custom(), QList<Theme>({b}));
    EXPECT_EQ(store->current(), Theme::standard());
    EXPECT_FALSE(store->followSystem());
    // Losing the chosen theme counts as one change, although the choice falls back and the list
    // shrinks in the same call.
    EXPECT_EQ(store->version(), version + 1);
    EXPECT_EQ(AppSettings::textValue(ThemeStore::selectedKey), "standard");

    // Deleting what is not there still writes the list.
    AppSettings::remove(ThemeStore::customKey);
    // With the key removed first, its return proves the write. The one entry is B, which the store
    // still holds in memory.
    store->deleteTheme(custom("custom-none", "None"));
    EXPECT_EQ(storedCustom().size(), 1);
}

TEST_F(ThemeStoreTest, MenuFamiliesGroupTheBuiltInsByName)
{
    const QList<ThemeFamily> families = ThemeStore::menuFamilies();
    QStringList names;
    for (const ThemeFamily& family : families)
        names << family.family;
    EXPECT_EQ(
        names, QStringList({"Standard", "Navy", "Forest", "Plum", "Ember", "Graphite", "High Contrast"}));
    // Standard stands alone, while a family with a pair lists its light theme before the dark one.
    EXPECT_EQ(families.at(0).themes, QList<Theme>({Theme::standard()}));
    EXPECT_EQ(families.at(1).themes, QList<Theme>({Theme::navy(), Theme::navyDark()}));
    EXPECT_EQ(families.at(6).themes.at(1).id, "high-contrast-dark");
}

TEST_F(ThemeStoreTest, ReportPaletteCyclesThroughTheEffectivePalette)
{
    // ReportPalette::color() takes no store, so the palette has to be changed through the shared
    // one instead of one from make().
    ThemeStore& shared = ThemeStore::shared();
    shared.apply(Theme::standard(), false);
    EXPECT_EQ(ReportPalette::color(0), ReportPalette::defaultColors().at(0));
    // The default palette has 12 colors, so index 13 wraps round to 13 - 12 = 1.
    EXPECT_EQ(ReportPalette::color(13), ReportPalette::defaultColors().at(1));
    shared.apply(Theme::ember(), false);
    EXPECT_EQ(ReportPalette::color(0), (ThemeColor {0.97, 0.58, 0.15}));
    // The shared store outlives this test, so the choice is put back for whatever runs next in the
    // process.
    shared.apply(Theme::standard(), false);
}

} // namespace
