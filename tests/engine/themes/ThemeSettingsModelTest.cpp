/*
 * Drives the model behind the theme settings through the steps a user would take: pick a theme,
 * edit the draft, then save, use, revert or delete it. The model works on a draft of its own, and
 * ThemeStore holds the saved themes and the one in use, so the tests compare the two after each
 * step. Saving and using are separate: only apply() changes the theme in use, and it saves first
 * if the draft was edited. The actions return the messages to announce, and an empty list means
 * that nothing was done.
 */
#include "prefs/AppSettings.h"
#include "support/FakeAppearance.h"
#include "support/ScratchSettings.h"
#include "themes/ReportPalette.h"
#include "themes/ThemeSettingsModel.h"
#include "themes/ThemeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vesmor;

namespace {

// Each test sets up the store first and asks for the model afterwards, since the model takes its
// starting state from the theme in use.
class ThemeSettingsModelTest : public ::testing::Test {
protected:
    // Made on the first call and kept, so anything a test does to the store before that call is
    // part of what the model starts from.
    ThemeSettingsModel& pane()
    {
        if (!pane_)
            pane_ = std::make_unique<ThemeSettingsModel>(themes);
        return *pane_;
    }

    // Adds a custom theme through the store and returns it.
    Theme addCustom(const QString& name)
    {
        Theme theme = Theme::standard();
        theme.name = name;
        theme.accent = ThemeColor {0.2, 0.4, 0.6};
        return themes.saveAsNew(theme);
    }

    // The order of these members matters: the store holds a pointer to the desktop and the model
    // uses the store, so each is declared after what it needs and destroyed before it.
    test::ScratchSettings settings;
    test::FakeAppearance desktop;
    ThemeStore themes {&desktop};

private:
    std::unique_ptr<ThemeSettingsModel> pane_;
};

} // namespace

// Both the theme and the choice to follow the desktop come from the store. With nothing edited
// there is nothing to save, revert or use.
TEST_F(ThemeSettingsModelTest, StartsFromTheThemeInUse)
{
    themes.apply(Theme::navyDark(), true);
    ThemeSettingsModel& model = pane();
    EXPECT_EQ(model.draft(), Theme::navyDark());
    EXPECT_TRUE(model.followDraft());
    EXPECT_EQ(model.message(), "");
    EXPECT_FALSE(model.isDirty());
    EXPECT_FALSE(model.showsRevert());
    EXPECT_FALSE(model.showsDelete());
    EXPECT_FALSE(model.showsSave());
    EXPECT_TRUE(model.hasPair());
    EXPECT_EQ(model.useButtonTitle(), "Use This Theme");
    EXPECT_FALSE(model.useEnabled());
}

// A built-in theme can't be overwritten, so saving it under its own name makes a custom theme with
// " Copy" added, and a number if that is taken too.
TEST_F(ThemeSettingsModelTest, SavingABuiltInThemeUnderItsOwnNameAddsCopy)
{
    ThemeSettingsModel& model = pane();
    EXPECT_EQ(model.saveAsNew(), QStringList({"Saved as “Standard Copy”."}));
    EXPECT_EQ(model.draft().name, "Standard Copy");
    EXPECT_FALSE(model.draft().builtIn);
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(themes.custom().size(), 1);
    // Not applied.
    EXPECT_EQ(themes.current().id, "standard");

    ASSERT_TRUE(model.select("standard"));
    EXPECT_EQ(model.message(), "");
    model.saveAsNew();
    EXPECT_EQ(model.draft().name, "Standard Copy 2");

    // The own name in another case is still the own name.
    model.select("standard");
    model.draft().name = "standard";
    // The typed case is kept in the new name, but the search for a free one ignores case:
    // "Standard Copy" and "Standard Copy 2" both count as taken, which leaves 3.
    EXPECT_EQ(model.saveAsNew(), QStringList({"Saved as “standard Copy 3”."}));
}

TEST_F(ThemeSettingsModelTest, SavingABuiltInThemeUnderAChangedName)
{
    ThemeSettingsModel& model = pane();
    model.select("navy");
    // The name differs from the built-in's, so no " Copy" is added; the store trims the spaces and
    // the tab.
    model.draft().name = "  Harbour\t";
    EXPECT_EQ(model.saveAsNew(), QStringList({"Saved as “Harbour”."}));

    // Surrounding spaces make a changed name: no " Copy", and the store's trimming and
    // numbering give the built-in's name with a number.
    model.select("navy");
    model.draft().name = " Navy — Light ";
    model.saveAsNew();
    EXPECT_EQ(model.draft().name, "Navy — Light 2");
}

TEST_F(ThemeSettingsModelTest, SavingACustomThemeKeepsTheNameAsTyped)
{
    const Theme mine = addCustom("Mine");
    ThemeSettingsModel& model = pane();
    ASSERT_TRUE(model.select(mine.id));
    EXPECT_TRUE(model.showsDelete());
    EXPECT_TRUE(model.showsSave());
    EXPECT_FALSE(model.saveEnabled()); // nothing changed

    // Saving over an existing theme keeps the trailing space, unlike saving as new, which trims
    // it.
    model.draft().name = "Mine ";
    model.draft().categoryPills = true;
    EXPECT_TRUE(model.isDirty());
    EXPECT_TRUE(model.saveEnabled());
    EXPECT_EQ(model.save(), QStringList({"Saved “Mine ”."}));
    EXPECT_EQ(themes.custom().first().name, "Mine ");
    EXPECT_TRUE(themes.custom().first().categoryPills);
    EXPECT_FALSE(model.isDirty());
}

// Names are compared without case and without surrounding spaces, against built-in and custom
// themes alike. The calls are made although the buttons are disabled: save() and apply() must
// refuse on their own and leave the stored theme untouched.
TEST_F(ThemeSettingsModelTest, ANameClashDisablesSaveAndUseWithoutAMessage)
{
    const Theme mine = addCustom("Mine");
    addCustom("Other");
    ThemeSettingsModel& model = pane();
    model.select(mine.id);

    for (const char* taken : {"navy — light", "OTHER", "  Other\t"}) {
        SCOPED_TRACE(taken);
        model.draft().name = taken;
        EXPECT_TRUE(model.nameClash());
        EXPECT_FALSE(model.saveEnabled());
        EXPECT_FALSE(model.useEnabled());
        EXPECT_TRUE(model.save().isEmpty());
        EXPECT_TRUE(model.apply().isEmpty());
        EXPECT_EQ(model.message(), "");
    }
    EXPECT_EQ(themes.custom().first().name, "Mine");

    // Its own name in another case is fine.
    model.draft().name = "MINE";
    EXPECT_FALSE(model.nameClash());
    EXPECT_TRUE(model.saveEnabled());
    EXPECT_TRUE(model.useEnabled());
}

// Spaces and tabs alone count as blank. The last check finds one custom theme, the one added at
// the start, so the refused save added nothing.
TEST_F(ThemeSettingsModelTest, ABlankNameCanBeNeitherSavedNorUsed)
{
    const Theme mine = addCustom("Mine");
    ThemeSettingsModel& model = pane();
    model.select(mine.id);
    model.draft().name = " \t ";
    EXPECT_FALSE(model.saveAsNewEnabled());
    EXPECT_FALSE(model.saveEnabled());
    EXPECT_FALSE(model.useEnabled());
    EXPECT_TRUE(model.saveAsNew().isEmpty());

    model.select("plum");
    model.draft().name = "  ";
    EXPECT_FALSE(model.saveAsNewEnabled());
    EXPECT_FALSE(model.useEnabled());
    EXPECT_EQ(themes.custom().size(), 1);
}

// Using the theme already in use would change nothing, so the button stays off until the follow
// choice differs from the stored one.
TEST_F(ThemeSettingsModelTest, UsingTheThemeInUseOnlyForAnotherFollowChoice)
{
    themes.apply(Theme::forest(), false);
    ThemeSettingsModel& model = pane();
    EXPECT_FALSE(model.useEnabled());
    model.setFollowDraft(true);
    EXPECT_TRUE(model.useEnabled());
    EXPECT_EQ(model.apply(), QStringList({"Now using “Forest — Light”."}));
    EXPECT_TRUE(themes.followSystem());
    EXPECT_EQ(AppSettings::boolValue(ThemeStore::followKey), true);
    EXPECT_FALSE(model.useEnabled());

    // Another stored theme can always be used; a theme without a pair never follows.
    model.select("standard");
    EXPECT_TRUE(model.useEnabled());
    // The follow choice is still on from before, but Standard has no dark or light partner, so the
    // store ends up not following.
    model.apply();
    EXPECT_EQ(themes.current().id, "standard");
    EXPECT_FALSE(themes.followSystem());
    EXPECT_FALSE(model.useEnabled()); // the follow choice means nothing for Standard
}

// An edited built-in theme is first saved as a copy, and the copy is then put to use. Both steps
// are announced, but the message shown is just the last one.
TEST_F(ThemeSettingsModelTest, SaveAndUseOnAnEditedBuiltInTheme)
{
    ThemeSettingsModel& model = pane();
    model.select("ember-dark");
    model.setFollowDraft(true);
    model.draft().summaryCards = false;
    EXPECT_EQ(model.useButtonTitle(), "Save and Use");
    EXPECT_TRUE(model.useEnabled());

    const QStringList announced = model.apply();
    ASSERT_EQ(themes.custom().size(), 1);
    const Theme added = themes.custom().first();
    EXPECT_EQ(added.name, "Ember — Dark Copy");
    EXPECT_EQ(announced, QStringList({"Saved as “Ember — Dark Copy”.", "Now using “Ember — Dark Copy”."}));
    EXPECT_EQ(model.message(), "Now using “Ember — Dark Copy”.");
    EXPECT_EQ(model.draft(), added);
    EXPECT_EQ(themes.current(), added);
    EXPECT_FALSE(themes.followSystem()); // a custom theme has no pair
    EXPECT_TRUE(model.isInUse(added));
}

// A custom theme is saved in place under its own name, so no copy is made before it is used.
TEST_F(ThemeSettingsModelTest, SaveAndUseOnAnEditedCustomTheme)
{
    const Theme mine = addCustom("Mine");
    ThemeSettingsModel& model = pane();
    model.select(mine.id);
    model.draft().accent = ThemeColor {1, 0, 0};
    EXPECT_EQ(model.apply(), QStringList({"Saved “Mine”.", "Now using “Mine”."}));
    EXPECT_EQ(themes.current().accent, ThemeColor({1, 0, 0}));
}

TEST_F(ThemeSettingsModelTest, SelectingAnotherRowDropsEditsAndTheMessage)
{
    ThemeSettingsModel& model = pane();
    model.saveAsNew();
    const QString id = model.draft().id;
    model.draft().name = "Changed";
    model.setFollowDraft(true);

    // An unknown id is refused and must not cost the user the edits in the draft.
    EXPECT_FALSE(model.select("no-such-theme"));
    EXPECT_EQ(model.draft().name, "Changed");

    EXPECT_TRUE(model.select("graphite"));
    EXPECT_EQ(model.message(), "");
    EXPECT_TRUE(model.followDraft()); // not part of the theme
    // Choosing the theme again reads it from the store, so the unsaved name "Changed" is gone.
    model.select(id);
    EXPECT_EQ(model.draft().name, "Standard Copy");
}

// The draft goes back to the stored theme as a whole, including the palette, which had been
// removed altogether and not just edited.
TEST_F(ThemeSettingsModelTest, RevertPutsTheStoredThemeBack)
{
    ThemeSettingsModel& model = pane();
    model.select("high-contrast");
    model.draft().selectionStrength = 0.5;
    model.draft().palette.reset();
    EXPECT_TRUE(model.showsRevert());
    model.revert();
    const Theme highContrast = *std::find_if(Theme::builtIns().cbegin(), Theme::builtIns().cend(),
        [](const Theme& theme) { return theme.id == "high-contrast"; });
    EXPECT_EQ(model.draft(), highContrast);
    EXPECT_FALSE(model.isDirty());
    EXPECT_FALSE(model.showsRevert());
}

// The store can't be left with a deleted theme in use, so it goes back to Standard, and the draft
// follows.
TEST_F(ThemeSettingsModelTest, DeletingTheThemeInUseFallsBackToStandard)
{
    const Theme mine = addCustom("Mine");
    themes.apply(mine, false);
    ThemeSettingsModel& model = pane();
    EXPECT_EQ(model.draft().id, mine.id);
    EXPECT_EQ(model.deleteTitle(), "Delete the theme “Mine”?");
    EXPECT_EQ(ThemeSettingsModel::deleteMessage(),
        "This can't be undone. If it's the theme in use, the Standard theme is used instead.");

    model.deleteDraft();
    EXPECT_TRUE(themes.custom().isEmpty());
    EXPECT_EQ(themes.current(), Theme::standard());
    EXPECT_EQ(model.draft(), Theme::standard());
    EXPECT_TRUE(model.isInUse(Theme::standard()));
}

// Deleting a theme that is not in use leaves the current one alone. The draft has lost its theme
// and moves to the one in use, here Plum, not to Standard.
TEST_F(ThemeSettingsModelTest, DeletingAnotherThemeShowsTheOneInUse)
{
    const Theme mine = addCustom("Mine");
    themes.apply(Theme::plum(), false);
    ThemeSettingsModel& model = pane();
    model.select(mine.id);
    model.deleteDraft();
    EXPECT_TRUE(themes.custom().isEmpty());
    EXPECT_EQ(themes.current(), Theme::plum());
    EXPECT_EQ(model.draft(), Theme::plum());
}

// Navy is the theme that was chosen, but it follows a dark desktop, so the sign belongs on its
// dark partner, the one being drawn.
TEST_F(ThemeSettingsModelTest, TheInUseSignFollowsTheDesktop)
{
    themes.apply(Theme::navy(), true);
    desktop.setDark(true);
    themes.setSystemAppearance(&desktop);
    ThemeSettingsModel& model = pane();
    EXPECT_TRUE(model.isInUse(Theme::navyDark()));
    EXPECT_FALSE(model.isInUse(Theme::navy()));
}

// A row shows four swatches and starts the palette over when it runs out: with three colors, the
// fourth swatch is the first color again.
TEST_F(ThemeSettingsModelTest, RowSwatchesRepeatAShortPalette)
{
    EXPECT_EQ(ThemeSettingsModel::rowSwatches(Theme::standard()), ReportPalette::defaultColors().mid(0, 4));
    Theme one = Theme::standard();
    one.palette = QList<ThemeColor> {{0.1, 0.2, 0.3}};
    EXPECT_EQ(ThemeSettingsModel::rowSwatches(one), QList<ThemeColor>(4, ThemeColor {0.1, 0.2, 0.3}));
    one.palette = QList<ThemeColor> {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(ThemeSettingsModel::rowSwatches(one),
        QList<ThemeColor>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));
}
