/*
 * Drives the theme settings pane through its widgets and checks three things against each other:
 * the draft being edited, the store that keeps the themes and applies one, and what the pane
 * shows. The fixture builds a fresh store and a pane on it, and shows the pane before the test's
 * body runs. Edits reach the draft through the controls, the buttons carry the draft on to the
 * store, and a change in the store comes back to the list, the message and the in-use mark. Part
 * of this travels through the event queue, so tests settle it before reading such results.
 */
#include "settings/ColorWell.h"
#include "settings/ThemeEditorControls.h"
#include "settings/ThemeList.h"
#include "settings/ThemePreview.h"
#include "settings/ThemeSettingsView.h"
#include "support/FakeAppearance.h"
#include "support/ScratchSettings.h"
#include "support/WidgetShot.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesmor;
using ThemeEditor::ColorRole;

namespace {

// Runs three passes rather than one because an event handled in one pass may queue more work,
// which a later pass then delivers. It does not wait for events still to come, so a timer that has
// yet to run out is not covered.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Holds one pane on its own store for the length of a test. The helpers act on that pane, and the
// store is reached directly where a test needs a change that does not come from the pane.
class ThemeSettingsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installThemes();
        themes = std::make_unique<ThemeStore>(&desktop);
        pane = std::make_unique<ThemeSettingsView>(*themes);
        pane->resize(ThemeSettingsView::tabSize);
        // The spy is attached before the pane is shown, so it also records a message sent while
        // showing. Nothing clears it later: spoken() returns all messages since this point.
        announced = std::make_unique<QSignalSpy>(pane.get(), &ThemeSettingsView::announced);
        pane->show();
        // A failed ASSERT in SetUp makes GoogleTest skip the test's body, while TearDown still
        // runs. Mouse and key events need a window that is really exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        settle();
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the spy watches the pane, and the pane was
        // built on a reference to the store, so the store must go last.
        announced.reset();
        pane.reset();
        themes.reset();
    }

    const Theme& draft() const { return pane->model().draft(); }
    ThemeEditorControls& controls() const { return *pane->controls(); }

    // Replaces the whole name by keystrokes, so the pane sees the text change as it does under a
    // user's hands. It does not settle the event queue; callers read the draft or press a button
    // straight after it.
    void typeName(const QString& name)
    {
        QLineEdit* field = controls().nameField();
        field->selectAll();
        // Clears the selected text by itself, so the old name is gone even when the new one is
        // empty and no further key follows.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
    }

    // Checks first that a user could press the button, as a click sent to a disabled one would
    // simply do nothing. A failed ASSERT leaves only this helper: the test is marked as failed but
    // carries on after the call.
    void click(QPushButton* button)
    {
        ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Chooses the list row of the theme named so, as a click does.
    void chooseRow(const QString& name)
    {
        QListView* list = pane->list();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            // The model has section titles among its rows. Asking for a selectable row keeps a
            // title with the same text from being taken for the theme.
            if (index.data().toString() == name && index.flags().testFlag(Qt::ItemIsSelectable)) {
                // Scrolling comes before the rectangle is read, since visualRect gives viewport
                // coordinates and a row out of view would have its centre outside the area that
                // takes the click.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                settle();
                return;
            }
        }
        // Reached only when no selectable row has the name. Like ASSERT, FAIL returns from this
        // helper alone, so the test goes on with the old row still chosen.
        FAIL() << "no row " << name.toStdString();
    }

    // Picks a colour in a well's chooser as the user does.
    static void pick(ColorWell* well, const QColor& color)
    {
        QTest::mouseClick(well, Qt::LeftButton);
        settle();
        // The chooser is read only after the click has been settled. The click returns while the
        // dialog is still open, which is what lets the test go on to fill it in.
        QColorDialog* chooser = well->chooser();
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(chooser->isVisible());
        // Only Qt's own dialog is a widget tree that a test can drive the same way on every
        // platform; a native one belongs to the system.
        EXPECT_TRUE(chooser->testOption(QColorDialog::DontUseNativeDialog));
        chooser->setCurrentColor(color);
        // Closes the dialog as its OK button would; setting the current colour alone is not yet
        // the user's choice.
        chooser->accept();
        settle();
    }

    // Finds the row marked as in use, which may differ from the selected one: choosing a row opens
    // a theme for editing and applies nothing. Returns an empty string when no row has the mark.
    QString inUseRow() const
    {
        const auto* model = pane->listModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row).data(ThemeListModel::inUseRole).toBool())
                return model->index(row).data().toString();
        }
        return {};
    }

    // Gives an empty string when the list has no current row, since an invalid index yields no
    // data.
    QString selectedRow() const { return pane->list()->currentIndex().data().toString(); }

    static QImage shoot(QWidget& widget, const QString& name) { return test::widgetShot(widget, name); }

    // The messages the pane had spoken, in order.
    QStringList spoken() const
    {
        // Each recorded call is the argument list of one signal; its first argument is the message
        // text.
        QStringList texts;
        for (const QList<QVariant>& call : *announced)
            texts << call.constFirst().toString();
        return texts;
    }

    // Declared before the store and the pane, so this and the desktop below are constructed
    // earlier and destroyed later than they are. The store keeps a pointer to the desktop and
    // relies on that order.
    test::ScratchSettings settings;
    test::FakeAppearance desktop;
    std::unique_ptr<ThemeStore> themes;
    std::unique_ptr<ThemeSettingsView> pane;
    std::unique_ptr<QSignalSpy> announced;
};

TEST_F(ThemeSettingsViewTest, StartsOnTheThemeInUseWithOnlyTheBuiltInSection)
{
    EXPECT_EQ(draft().id, Theme::standard().id);
    EXPECT_EQ(selectedRow(), QStringLiteral("Standard"));
    EXPECT_EQ(inUseRow(), QStringLiteral("Standard"));
    const QStringList titles = pane->listModel()->titles();
    EXPECT_EQ(titles.first(), QStringLiteral("Built-in"));
    EXPECT_FALSE(titles.contains(QStringLiteral("My Themes")));
    // The titles count section headings as well as themes: one heading plus the built-in themes. A
    // second heading, or a custom theme left from elsewhere, would break the sum.
    EXPECT_EQ(titles.size(), 1 + Theme::builtIns().size());
    EXPECT_EQ(pane->list()->accessibleName(), QStringLiteral("Themes"));

    EXPECT_TRUE(pane->builtInNote()->isVisible());
    EXPECT_FALSE(pane->deleteButton()->isVisible());
    EXPECT_FALSE(pane->saveButton()->isVisible());
    EXPECT_FALSE(pane->revertButton()->isVisible());
    EXPECT_EQ(pane->useButton()->text(), QStringLiteral("Use This Theme"));
    EXPECT_FALSE(pane->useButton()->isEnabled()) << "already in use";
    EXPECT_FALSE(pane->messageRow()->isVisible());
    EXPECT_EQ(pane->preview()->accessibleName(), QStringLiteral("Preview of the theme Standard"));
}

// On a short window the theme's controls scroll, but the buttons that save and use it stay in
// view under them: a theme chosen in the list is one click from taking effect.
TEST_F(ThemeSettingsViewTest, TheButtonsStayInViewOnAShortWindow)
{
    pane->resize(ThemeSettingsView::tabSize.width(), 420);
    settle();
    chooseRow(QStringLiteral("Navy — Dark"));
    QPushButton* use = pane->useButton();
    ASSERT_TRUE(use->isVisible());
    // Carries the button's top left corner into the pane's coordinates, so that it can be compared
    // with the pane's own rectangle.
    const QRect shown(use->mapTo(pane.get(), QPoint()), use->size());
    EXPECT_TRUE(pane->rect().contains(shown)) << "Use This Theme lies outside the pane";
    // Lying inside the pane is not enough, because a scroll area could still cut the button off.
    // The visible region is clipped by the parents, so it equals the full rectangle only when
    // nothing is hidden.
    EXPECT_TRUE(use->visibleRegion().boundingRect() == use->rect()) << "Use This Theme is scrolled out of view";
    click(use);
    EXPECT_EQ(themes->current().name, QStringLiteral("Navy — Dark"));
}

TEST_F(ThemeSettingsViewTest, EditingABuiltInThemeAndSavingItAsNew)
{
    // A colour switched on takes the stand-in it showed; a picked colour is kept opaque.
    QCheckBox* accentOff = controls().offBox(ColorRole::accent);
    // The box works in reverse: checked means the colour is off and the draft has no value for it.
    // Clicking it therefore gives the optional a value and enables the well.
    ASSERT_TRUE(accentOff->isChecked());
    EXPECT_FALSE(controls().well(ColorRole::accent)->isEnabled());
    accentOff->click();
    settle();
    ASSERT_TRUE(draft().accent.has_value());
    EXPECT_TRUE(controls().well(ColorRole::accent)->isEnabled());
    EXPECT_TRUE(pane->revertButton()->isVisible());
    EXPECT_EQ(pane->useButton()->text(), QStringLiteral("Save and Use"));
    pick(controls().well(ColorRole::accent), QColor(255, 0, 0, 128));
    // The picked colour had an alpha of 128, about half transparent. The draft keeps red, green
    // and blue as fractions, so 255, 0, 0 becomes 1, 0, 0 and the alpha is dropped.
    EXPECT_EQ(draft().accent, (ThemeColor {1, 0, 0}));
    EXPECT_EQ(pane->preview()->theme(), draft()) << "the preview shows the edit at once";

    controls().offBox(ColorRole::headerColor)->click();
    EXPECT_EQ(draft().headerColor, (ThemeColor {0.12, 0.21, 0.46}));
    controls().offBox(ColorRole::sidebarColor)->click();
    EXPECT_EQ(draft().sidebarColor, (ThemeColor {0.13, 0.14, 0.34}));

    // Saved under its own name, the copy is named "… Copy"; a second time the store numbers it.
    click(pane->saveAsNewButton());
    EXPECT_EQ(draft().name, QStringLiteral("Standard Copy"));
    EXPECT_FALSE(draft().builtIn);
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Saved as “Standard Copy”."));
    EXPECT_TRUE(pane->messageRow()->isVisible());
    EXPECT_EQ(spoken(), QStringList {QStringLiteral("Saved as “Standard Copy”.")});
    EXPECT_EQ(selectedRow(), QStringLiteral("Standard Copy"));
    EXPECT_TRUE(pane->listModel()->titles().contains(QStringLiteral("My Themes")));
    EXPECT_TRUE(pane->deleteButton()->isVisible());
    EXPECT_FALSE(pane->revertButton()->isVisible());
    // Saving and applying are separate steps: the copy is now the selected theme, yet the store
    // still uses Standard.
    EXPECT_EQ(themes->current().id, Theme::standard().id) << "saving does not apply";

    chooseRow(QStringLiteral("Standard"));
    EXPECT_EQ(draft().id, Theme::standard().id);
    EXPECT_FALSE(pane->messageRow()->isVisible()) << "choosing a row empties the message";
    typeName(QStringLiteral("standard"));
    click(pane->saveAsNewButton());
    // Names are compared without regard to case. Typed as “standard”, the name still counts as the
    // theme's own and becomes “standard Copy”; that matches the “Standard Copy” saved above, so
    // the number 2 is added.
    EXPECT_EQ(draft().name, QStringLiteral("standard Copy 2"));

    // A changed name goes through as typed, trimmed.
    chooseRow(Theme::navy().name);
    typeName(QStringLiteral("  Harbour  "));
    click(pane->saveAsNewButton());
    EXPECT_EQ(draft().name, QStringLiteral("Harbour"));
    // The three are “Standard Copy”, “standard Copy 2” and “Harbour”: saving as new adds a theme
    // each time and replaces none.
    ASSERT_EQ(themes->custom().size(), 3);
}

TEST_F(ThemeSettingsViewTest, RenamingACustomThemeToAnotherThemesNameCannotBeSaved)
{
    Theme mine = Theme::standard();
    mine.name = QStringLiteral("Dawn");
    themes->saveAsNew(mine);
    mine.name = QStringLiteral("Evening");
    // The stored theme comes back with the id the store knows it by, while `mine` still has the id
    // copied from Standard. The check on the draft below needs the stored one.
    const Theme stored = themes->saveAsNew(mine);
    settle();
    chooseRow(QStringLiteral("Evening"));
    ASSERT_EQ(draft().id, stored.id);

    // One case each for a custom theme's name, a built-in theme's name and a blank name, the first
    // two in another case. The blanks must stay last: the check after the loop reads the button
    // with that text still in the field.
    for (const QString& taken : {QStringLiteral("dawn"), QStringLiteral("STANDARD"), QStringLiteral("   ")}) {
        typeName(taken);
        EXPECT_TRUE(pane->model().nameClash()) << taken.toStdString();
        EXPECT_FALSE(pane->saveButton()->isEnabled()) << taken.toStdString();
        EXPECT_FALSE(pane->useButton()->isEnabled()) << taken.toStdString();
        EXPECT_FALSE(pane->messageRow()->isVisible()) << "a clash is shown by the buttons alone";
    }
    EXPECT_FALSE(pane->saveAsNewButton()->isEnabled()) << "a name of blanks";

    // Its own name in another case is no clash; the name is stored as typed.
    typeName(QStringLiteral("EVENING "));
    EXPECT_FALSE(pane->model().nameClash());
    click(pane->saveButton());
    // Save keeps the trailing space, unlike Save as New, which trims; the space is left out only
    // when names are compared. The theme also keeps its place at the end of the list after the
    // rename.
    EXPECT_EQ(themes->custom().constLast().name, QStringLiteral("EVENING "));
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Saved “EVENING ”."));
    EXPECT_FALSE(pane->revertButton()->isVisible());

    // Revert puts the stored theme back.
    controls().categoryPills()->click();
    EXPECT_TRUE(draft().categoryPills);
    click(pane->revertButton());
    EXPECT_EQ(draft(), themes->custom().constLast());
}

TEST_F(ThemeSettingsViewTest, SaveAndUseThenDeleteTheThemeInUse)
{
    Theme mine = Theme::forest();
    mine.name = QStringLiteral("Moss");
    themes->saveAsNew(mine);
    settle();
    chooseRow(QStringLiteral("Moss"));
    // Remembered so that the test asks only for the opposite value, whichever one the Forest theme
    // starts with.
    const bool cards = draft().summaryCards;
    controls().summaryCards()->click();
    ASSERT_EQ(pane->useButton()->text(), QStringLiteral("Save and Use"));
    click(pane->useButton());
    EXPECT_EQ(themes->current().name, QStringLiteral("Moss"));
    EXPECT_EQ(themes->current().summaryCards, !cards);
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Now using “Moss”."));
    // The label holds one message at a time and ends on the second, so only the spy can show that
    // both were announced, and in this order.
    EXPECT_EQ(spoken(), (QStringList {QStringLiteral("Saved “Moss”."), QStringLiteral("Now using “Moss”.")}))
        << "Save and Use says both";
    EXPECT_EQ(inUseRow(), QStringLiteral("Moss"));
    EXPECT_EQ(pane->useButton()->text(), QStringLiteral("Use This Theme"));
    EXPECT_FALSE(pane->useButton()->isEnabled());

    click(pane->deleteButton());
    QMessageBox* confirmation = pane->deleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Delete the theme “Moss”?"));
    EXPECT_EQ(confirmation->informativeText(),
        QStringLiteral(
            "This can't be undone. If it's the theme in use, the Standard theme is used instead."));
    // The buttons are found by their text, because the order in which QMessageBox lays them out
    // depends on the platform.
    QAbstractButton* cancel = nullptr;
    QAbstractButton* destroy = nullptr;
    for (QAbstractButton* button : confirmation->buttons()) {
        if (button->text() == QStringLiteral("Cancel"))
            cancel = button;
        if (button->text() == QStringLiteral("Delete Theme"))
            destroy = button;
    }
    ASSERT_TRUE(cancel && destroy);
    cancel->click();
    settle();
    EXPECT_EQ(themes->custom().size(), 1) << "Cancel keeps it";

    // The first confirmation was closed by Cancel, so the dialog is opened and looked up again
    // rather than reusing the earlier pointer.
    click(pane->deleteButton());
    ASSERT_TRUE(pane->deleteConfirmation());
    for (QAbstractButton* button : pane->deleteConfirmation()->buttons()) {
        if (button->text() == QStringLiteral("Delete Theme"))
            button->click();
    }
    settle();
    EXPECT_TRUE(themes->custom().isEmpty());
    // Deleting the theme in use has to move three things to Standard together: the store's current
    // theme, the draft, and the list's selection and mark.
    EXPECT_EQ(themes->current().id, Theme::standard().id);
    EXPECT_EQ(draft().id, Theme::standard().id);
    EXPECT_EQ(selectedRow(), QStringLiteral("Standard"));
    EXPECT_EQ(inUseRow(), QStringLiteral("Standard"));
    EXPECT_FALSE(pane->listModel()->titles().contains(QStringLiteral("My Themes")));
}

TEST_F(ThemeSettingsViewTest, FollowingTheDesktopIsOfferedForPairsAndAppliedByUse)
{
    chooseRow(Theme::navy().name);
    ASSERT_TRUE(pane->followBox()->isVisible());
    EXPECT_TRUE(pane->useButton()->isEnabled()) << "another theme than the one in use";
    click(pane->useButton());
    EXPECT_EQ(themes->current().id, Theme::navy().id);
    EXPECT_FALSE(themes->followSystem());
    EXPECT_FALSE(pane->useButton()->isEnabled());

    pane->followBox()->click();
    // Ticking the box changes only the pane's choice. The store learns of it with the next press
    // of Use, so the button must become active although the theme itself is already in use.
    EXPECT_TRUE(pane->useButton()->isEnabled()) << "the follow choice differs from the store's";
    click(pane->useButton());
    EXPECT_TRUE(themes->followSystem());
    desktop.setDark(true);
    // Polls for up to two seconds instead of settling once, so the change of mode may take more
    // than a few passes of the event loop. With following on, the light theme gives way to its
    // dark partner.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inUseRow() == Theme::navyDark().name; }, 2000))
        << "the sign follows the desktop's mode";
    desktop.setDark(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inUseRow() == Theme::navy().name; }, 2000));

    Theme mine = Theme::standard();
    mine.name = QStringLiteral("Plain");
    themes->saveAsNew(mine);
    settle();
    chooseRow(QStringLiteral("Plain"));
    EXPECT_FALSE(pane->followBox()->isVisible()) << "custom themes have no pair";
    EXPECT_TRUE(pane->followBox()->isChecked()) << "the choice is kept across rows";
}

TEST_F(ThemeSettingsViewTest, TintStrengthAndChartColoursFollowTheirSwitches)
{
    QWidget* tintStrength = controls().strengthRow(ThemeEditor::Strength::surfaceTint);
    EXPECT_FALSE(tintStrength->isVisible()) << "no tint, no strength";
    controls().offBox(ColorRole::surfaceTint)->click();
    settle();
    EXPECT_TRUE(tintStrength->isVisible());
    QSlider* slider = controls().strengthSlider(ThemeEditor::Strength::surfaceTint);
    slider->setValue(ThemeEditorControls::sliderSteps);
    // The slider counts in whole steps and the draft holds a fraction: at sliderSteps the surface
    // tint has the strength 0.15, which the readout shows as 15%.
    EXPECT_DOUBLE_EQ(draft().surfaceTintStrength, 0.15);
    EXPECT_EQ(controls().strengthReadout(ThemeEditor::Strength::surfaceTint)->text(), QStringLiteral("15%"));
    controls().offBox(ColorRole::surfaceTint)->click();
    settle();
    EXPECT_FALSE(tintStrength->isVisible());
    EXPECT_DOUBLE_EQ(draft().surfaceTintStrength, 0.15) << "the strength is kept";
    EXPECT_EQ(controls().strengthReadout(ThemeEditor::Strength::selection)->text(), QStringLiteral("30%"));

    QCheckBox* standard = controls().standardChartColors();
    ASSERT_TRUE(standard->isChecked());
    standard->click();
    settle();
    // The wells exist only while the theme has a palette of its own, so they are asked for after
    // the switch is off and settled. The list is empty again once it is back on.
    ASSERT_EQ(controls().chartWells().size(), 12);
    EXPECT_EQ(controls().chartWells().at(0)->accessibleName(), QStringLiteral("Chart color 1"));
    EXPECT_EQ(controls().chartWells().at(11)->accessibleName(), QStringLiteral("Chart color 12"));
    pick(controls().chartWells().at(2), QColor(0, 0, 255));
    ASSERT_TRUE(draft().palette.has_value());
    EXPECT_EQ(draft().palette->at(2), (ThemeColor {0, 0, 1}));
    EXPECT_EQ(pane->preview()->theme().palette, draft().palette);
    standard->click();
    settle();
    EXPECT_FALSE(draft().palette.has_value());
    EXPECT_TRUE(controls().chartWells().isEmpty()) << "the grid goes with the palette";
    standard->click();
    // The blue picked above is gone: switching to own colours starts a new palette from the
    // standard ones instead of bringing back the earlier edit.
    EXPECT_EQ(draft().palette->at(2), Theme::standard().paletteColors().at(2))
        << "the standard colours again";
}

TEST_F(ThemeSettingsViewTest, EditorLooksRightLightAndDark)
{
    Theme mine = Theme::plum();
    mine.name = QStringLiteral("Orchard");
    mine.categoryPills = true;
    themes->saveAsNew(mine);
    settle();
    chooseRow(QStringLiteral("Orchard"));
    controls().offBox(ColorRole::surfaceTint)->click();
    click(pane->saveButton());
    const QImage light = shoot(*pane, QStringLiteral("theme-editor"));
    for (QScrollArea* editor : pane->findChildren<QScrollArea*>())
        editor->verticalScrollBar()->setValue(0);
    shoot(*pane, QStringLiteral("theme-editor-top"));
    // The image is measured in device pixels and the pane in logical ones. At a ratio of 2, a pane
    // 300 wide gives an image 600 wide.
    EXPECT_EQ(light.size(), pane->size() * light.devicePixelRatio());
    // Applied to the program's shared store, a different object from the fixture's `themes`. Its
    // state outlasts this test, so Standard is put back at the end; otherwise later tests in the
    // same process could run in the dark theme.
    ThemeStore::shared().apply(Theme::graphiteDark(), false);
    shoot(*pane, QStringLiteral("theme-editor-dark"));
    ThemeStore::shared().apply(Theme::standard(), false);
    settle();
}

} // namespace

TEST_F(ThemeSettingsViewTest, TheWorkingCopyStartsFromTheThemeInUseWhenTheTabIsFirstShown)
{
    // Made early, as the Settings window makes it, while the theme changes from the menu.
    ThemeSettingsView later(*themes);
    const Theme navy = Theme::builtIns().at(1);
    // Applied after `later` was built but before it is shown. A draft taken in the constructor
    // would still be Standard and fail the checks below.
    themes->apply(navy, false);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    settle();
    EXPECT_EQ(later.model().draft().id, navy.id);
    EXPECT_EQ(later.list()->currentIndex().data().toString(), navy.name);

    // Shown again later, it keeps the user's edits.
    later.controls()->nameField()->selectAll();
    QTest::keyClicks(later.controls()->nameField(), QStringLiteral("Mine"));
    later.hide();
    // The theme changes while the pane is hidden. If each showing started the draft afresh, the
    // typed name would be lost here.
    themes->apply(Theme::standard(), false);
    later.show();
    settle();
    EXPECT_EQ(later.model().draft().name, QStringLiteral("Mine"));
}

namespace {

TEST_F(ThemeSettingsViewTest, TheInUseLineFollowsAThemeChosenElsewhere)
{
    chooseRow(QStringLiteral("Navy — Light"));
    click(pane->useButton());
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Now using “Navy — Light”."));

    // The Theme menu of a main window picks another one.
    themes->apply(Theme::forestDark(), false);
    settle();
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Now using “Forest — Dark”."));
    EXPECT_TRUE(pane->messageRow()->isVisible());

    // Any other message stays as it was.
    typeName(QStringLiteral("Mine"));
    click(pane->saveAsNewButton());
    // The label now tells of a save, not of the theme in use, so the next change of theme must
    // leave it alone. The text is remembered to compare it whole.
    const QString saved = pane->messageLabel()->text();
    themes->apply(Theme::standard(), false);
    settle();
    EXPECT_EQ(pane->messageLabel()->text(), saved);
}

TEST_F(ThemeSettingsViewTest, TheWheelOverASliderScrollsThePage)
{
    pane->resize(ThemeSettingsView::tabSize.width(), 360);
    settle();
    auto* scroll = pane->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the editor must be taller than the pane for this";
    // The selection slider is used because the one for the surface tint is hidden while the theme
    // has no tint.
    QSlider* slider = controls().strengthSlider(ThemeEditor::Strength::selection);
    scroll->ensureWidgetVisible(slider);
    settle();
    // Both values are read after the slider was brought into view, since that step may itself move
    // the scroll bar.
    const int value = slider->value();
    const int scrolled = bar->value();

    const auto wheel = [](QWidget* target, int delta) {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the mouse: only such a wheel goes on to the parents when a control leaves it
        // (sending would mark it as the program's own).
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
        settle();
    };
    // A step of 120 is one notch of a common wheel, positive for scrolling up. The direction is
    // picked so that the page has room to move: up when it is scrolled, down when it is at the
    // top.
    wheel(slider, bar->value() > bar->minimum() ? 120 : -120);
    EXPECT_EQ(slider->value(), value) << "the value under the pointer stays";
    EXPECT_NE(bar->value(), scrolled) << "the page scrolls instead";

    // Once the user has put the focus on it, the slider takes the wheel.
    slider->setFocus();
    wheel(slider, -120);
    EXPECT_NE(slider->value(), value);
}

} // namespace
