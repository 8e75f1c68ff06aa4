// What a keyboard user meets in the program's windows: the Tab order, the focus shown on the
// painted controls, menu mnemonics and keys, the Edit menu, and the keys of Settings and About.

#include "app/AboutWindow.h"
#include "app/MenuMnemonics.h"
#include "app/OrvandelApp.h"
#include "register/RegisterTable.h"
#include "register/RegisterView.h"
#include "settings/SettingsWindow.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "widgets/BarButton.h"
#include "widgets/BrandFooter.h"
#include "widgets/GlyphButton.h"
#include "window/ContentView.h"
#include "window/MainArea.h"
#include "window/MainToolbar.h"
#include "window/PageRouter.h"
#include "window/SidebarItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vesmor;

namespace {

// Three passes, because handling one event can post others: a style change leads to a layout, and
// the layout to a repaint. processEvents() returns once nothing is pending, so this does not wait
// for timers to run out.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Compares titles with the ampersands taken out, so a menu written "&File" is found as "File".
// Entries of the bar that open no menu are passed over, and null comes back when no title matches.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (action->menu() && QString(action->text()).remove(QLatin1Char('&')) == title)
            return action->menu();
    }
    return nullptr;
}

// An item by the title the user reads: without its mnemonic mark and the keys shown after it.
QAction* item(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        // The mark goes first, then everything from the first tab on: "S&elect All\tCtrl+A" is
        // found as "Select All". Every ampersand is removed, a doubled one too, so a title looked
        // for here is given without any.
        if (QString(action->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == title)
            return action;
    }
    return nullptr;
}

// Where a widget lies in the window, for the order of the Tab key.
enum class Region { toolbar, sidebar, page, other };

// Each test gets its own program object and an open, active main window over a store with one
// account. The keys are sent to real widgets, so the tests depend on that window having the
// keyboard.
class ShellKeysTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The account is there before the window opens. The Ctrl+N test later selects it as the
        // store's first account.
        makeAccount(QStringLiteral("Checking"));
        app = std::make_unique<OrvandelApp>(*store);
        // Quitting only counts here, so that Ctrl+Q can be pressed without ending the test
        // process.
        app->setTerminate([this] { ++terminated; });
        window = app->openMainWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // tests on keys and focus can't begin before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }

    void TearDown() override
    {
        // The program was built on the store, so it goes first and the base fixture clears up
        // after it.
        app.reset();
        StoreFixture::TearDown();
    }

    MainArea& area() const { return *MainArea::of(*window); }

    // isAncestorOf() is false for the widget itself, so a container such as the toolbar counts as
    // "other" and only what lies inside it belongs to its region.
    Region regionOf(const QWidget* widget) const
    {
        if (area().toolbar()->isAncestorOf(widget))
            return Region::toolbar;
        if (area().sidebar()->isAncestorOf(widget))
            return Region::sidebar;
        if (area().router()->isAncestorOf(widget))
            return Region::page;
        return Region::other;
    }

    // The widgets the Tab key visits, from the first one after the window takes the focus,
    // until it comes round again.
    QList<QWidget*> tabStops() const
    {
        QList<QWidget*> stops;
        // Each round begins from the window itself, whichever widget had the focus before, so two
        // calls start alike.
        window->setFocus();
        // The round normally ends at the break below; the limit of 100 only stops a focus chain
        // that never repeats from hanging the test.
        for (int i = 0; i < 100; ++i) {
            // The key goes to the widget in focus, as from a real keyboard, and to the window
            // while nothing has the focus yet.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // The first widget met again closes the round and is not added twice: stops A, B, C, A
            // give the list A, B, C.
            if (!focus || stops.contains(focus))
                break;
            stops << focus;
        }
        return stops;
    }

    // The control draws a ring once the keyboard has brought the focus to it, and none when a
    // click gave it the focus.
    static bool showsFocus(QWidget* control)
    {
        // Three pictures are compared: without the focus, with the focus from a click, and with
        // the focus as the Tab key leaves it. The first two must be the same and the third must
        // differ.
        control->clearFocus();
        settle();
        const QImage without = control->grab().toImage();
        // Qt sets this attribute on the window when the keyboard moves the focus, and styles look
        // at it to decide on a ring. A Tab pressed earlier may have left it on, so it is cleared
        // before the focus is given as by a mouse.
        control->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        control->setFocus(Qt::MouseFocusReason);
        settle();
        const QImage clicked = control->grab().toImage();
        // What the Tab key does besides moving the focus.
        control->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
        // The focus stays where it is and only the window's attribute has changed, so no focus
        // event asks for a repaint.
        control->update();
        settle();
        const QImage tabbed = control->grab().toImage();
        // hasFocus() keeps a control that refused the focus from passing on a difference that has
        // another cause.
        return control->hasFocus() && clicked == without && tabbed != without;
    }

    std::unique_ptr<OrvandelApp> app;
    // Comes from openMainWindow() and is not deleted by the fixture. It must not be used after
    // app.reset().
    ContentView* window = nullptr;
    // How often the program asked to quit.
    int terminated = 0;
};

TEST_F(ShellKeysTest, TabGoesFromTheToolbarToTheSidebarToThePageAndSkipsLabels)
{
    const QList<QWidget*> stops = tabStops();
    // With too few stops the order of regions below would say little. This also rules out an empty
    // list, for which order.value(0) would give the enum's zero value, toolbar, and pass.
    ASSERT_GE(stops.size(), 4);
    QList<Region> order;
    for (QWidget* stop : stops) {
        EXPECT_FALSE(qobject_cast<QLabel*>(stop))
            << "a label is no Tab stop: " << stop->objectName().toStdString();
        // Neighbouring stops in one region are folded into one entry: toolbar, toolbar, sidebar,
        // page, page becomes toolbar, sidebar, page. A region left and entered again would appear
        // twice, which the counts below catch.
        const Region region = regionOf(stop);
        if (order.isEmpty() || order.constLast() != region)
            order << region;
    }
    EXPECT_EQ(order.value(0), Region::toolbar);
    // Past the end value() gives toolbar, so a round that never reaches the sidebar fails here
    // without reading outside the list.
    EXPECT_EQ(order.value(1), Region::sidebar);
    // The page may have no stop of its own; when a third region exists it has to be the page.
    EXPECT_TRUE(order.size() < 3 || order.value(2) == Region::page);
    EXPECT_EQ(order.count(Region::toolbar), 1) << "no region is visited twice in one round";
    EXPECT_EQ(order.count(Region::sidebar), 1);
    EXPECT_TRUE(stops.contains(area().sidebar()->list()));
}

TEST_F(ShellKeysTest, TabPassesTheMakersFooterBy)
{
    auto* footer = area().sidebar()->findChild<BrandFooter*>();
    ASSERT_TRUE(footer);
    for (QWidget* stop : tabStops())
        EXPECT_FALSE(footer->isAncestorOf(stop)) << "the footer's link is no Tab stop";
}

// A register takes Ctrl+N for a new transaction; the File menu then shows no key for New File…,
// and shows it again where the key makes a new file.
TEST_F(ShellKeysTest, TheFileMenuShowsCtrlNOnlyWhereTheKeyMakesANewFile)
{
    // Compared with the menu item's shortcut in each state: empty while the register would take
    // the key, this sequence otherwise.
    const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N);
    QMenu* file = menuTitled(window->menuBar(), QStringLiteral("File"));
    QAction* newFile = item(file, QStringLiteral("New File…"));
    ASSERT_TRUE(newFile);
    // Selecting the account brings its register onto the page, where it is looked up below.
    window->setSelection(SidebarItem::accountOf(store->accounts().first().id));
    settle();
    auto* view = area().router()->page()->findChild<RegisterView*>();
    ASSERT_TRUE(view);
    // The focus decides who takes the key, so it has to be in the register's table before the menu
    // is asked.
    view->table()->setFocus(Qt::OtherFocusReason);
    settle();

    // The signal is sent by hand: the item's keys are brought up to date as for a real opening,
    // but no popup appears and takes the keyboard.
    Q_EMIT file->aboutToShow();
    EXPECT_TRUE(newFile->shortcut().isEmpty()) << "the register takes the key";
    Q_EMIT file->aboutToHide();
    // Once the menu is hidden the item has its key back, although the register still has the
    // focus.
    EXPECT_EQ(newFile->shortcut(), ctrlN);
    // Sent to the table rather than the menu, to show that the register really takes the key which
    // the menu has just left out.
    QTest::keyClick(view->table(), Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(view->editor()) << "and the key did make a new transaction";

    // With the editor open the key goes on to the menu.
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(newFile->shortcut(), ctrlN);
    Q_EMIT file->aboutToHide();
}

TEST_F(ShellKeysTest, PaintedControlsShowTheFocusInLightAndDarkThemes)
{
    installThemes();
    // The desktop's own colours, a light and two dark families.
    for (const Theme& theme : {Theme::standard(), Theme::navy(), Theme::graphiteDark(), Theme::emberDark()}) {
        ThemeStore::shared().apply(theme, false);
        settle();
        // A theme change touches the whole window, so it gets a second round of events before
        // pictures are taken.
        settle();
        SCOPED_TRACE(theme.id.toStdString());
        for (BarButton* button : area().toolbar()->findChildren<BarButton*>()) {
            // A hidden or disabled button can't take the focus, and showsFocus() would report it
            // as a failure.
            if (button->isVisible() && button->isEnabled()) {
                EXPECT_TRUE(showsFocus(button)) << button->objectName().toStdString();
            }
        }
        auto* add = area().sidebar()->findChild<GlyphButton*>(QStringLiteral("addAccountButton"));
        EXPECT_TRUE(showsFocus(add));
        EXPECT_TRUE(showsFocus(area().sidebar()->list()));
    }
    // The theme store is shared by the whole process, so the standard theme is put back for the
    // tests that follow.
    ThemeStore::shared().apply(Theme::standard(), false);
    settle();
}

TEST_F(ShellKeysTest, EveryMenuItemGetsItsOwnMnemonicAndHelpAnswersF1)
{
    for (QAction* top : window->menuBar()->actions()) {
        QMenu* menu = top->menu();
        ASSERT_TRUE(menu);
        // Called directly, because no menu is opened in this test.
        assignMnemonics(menu);
        // Begins anew for each menu: a letter must be unique within one menu but may come back in
        // another.
        QList<QKeySequence> marks;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Gives Alt with the marked letter, so "&Save" yields Alt+S, and an empty sequence
            // when the text has no mark.
            const QKeySequence mark = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(mark.isEmpty()) << action->text().toStdString();
            EXPECT_FALSE(marks.contains(mark)) << "two items share " << mark.toString().toStdString();
            marks << mark;
        }
    }
    QAction* guide = item(
        menuTitled(window->menuBar(), QStringLiteral("Help")), QStringLiteral("Vesmor User Guide (Online)"));
    ASSERT_TRUE(guide);
    // Looks through the whole list of shortcuts, so F1 need not be the first of them.
    EXPECT_TRUE(guide->shortcuts().contains(QKeySequence(Qt::Key_F1)));
}

TEST_F(ShellKeysTest, MnemonicsKeepMarksAndVerbatimAmpersands)
{
    QMenu menu;
    menu.addAction(QStringLiteral("&Save"));
    menu.addAction(QStringLiteral("Save As…"));
    // A doubled ampersand is drawn as one and marks no letter, so this item still needs a mark of
    // its own.
    menu.addAction(QStringLiteral("Tom && Jerry"));
    menu.addAction(QStringLiteral("Select All\tCtrl+A"));
    // The separator comes last, so the indexes 0 to 3 below are the four items in the order they
    // were added.
    menu.addSeparator();
    assignMnemonics(&menu);
    const QList<QAction*> items = menu.actions();
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Save"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Save &As…")) << "S is taken, the next word's start is free";
    EXPECT_EQ(items[2]->text(), QStringLiteral("&Tom && Jerry"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("S&elect All\tCtrl+A")) << "S and A are taken; never the keys";
}

TEST_F(ShellKeysTest, TheEditMenuWorksOnTheFieldInFocus)
{
    // The field is a child of the page router and is deleted with it.
    auto* field = new QLineEdit(area().router());
    field->show();
    field->setFocus();
    // Typed rather than set with setText(), which would clear the undo history and leave Undo
    // disabled.
    QTest::keyClicks(field, QStringLiteral("Groceries"));
    QMenu* edit = menuTitled(window->menuBar(), QStringLiteral("Edit"));
    ASSERT_TRUE(edit);
    // The items are brought up to date when the menu is about to show, so the signal is sent again
    // before each look at them.
    Q_EMIT edit->aboutToShow();
    EXPECT_TRUE(item(edit, QStringLiteral("Undo"))->isEnabled());
    EXPECT_FALSE(item(edit, QStringLiteral("Copy"))->isEnabled()) << "nothing selected";
    EXPECT_TRUE(item(edit, QStringLiteral("Select All"))->text().contains(QLatin1Char('\t')))
        << "the usual keys are shown";

    item(edit, QStringLiteral("Select All"))->trigger();
    Q_EMIT edit->aboutToShow();
    ASSERT_TRUE(item(edit, QStringLiteral("Copy"))->isEnabled());
    item(edit, QStringLiteral("Cut"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Groceries"));
    EXPECT_TRUE(field->text().isEmpty());
    // Two pastes, so that the Undo below can be seen to take back just the last one and leave
    // "Groceries".
    for (int i = 0; i < 2; ++i) {
        Q_EMIT edit->aboutToShow();
        item(edit, QStringLiteral("Paste"))->trigger();
    }
    EXPECT_EQ(field->text(), QStringLiteral("GroceriesGroceries"));
    Q_EMIT edit->aboutToShow();
    item(edit, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("Groceries"));

    // A password never reaches the clipboard.
    field->setEchoMode(QLineEdit::Password);
    // With the whole text selected, only the password mode can be the reason why Copy and Cut are
    // off.
    field->selectAll();
    Q_EMIT edit->aboutToShow();
    EXPECT_FALSE(item(edit, QStringLiteral("Copy"))->isEnabled());
    EXPECT_FALSE(item(edit, QStringLiteral("Cut"))->isEnabled());

    // Without a text field in focus there is nothing to edit.
    area().sidebar()->list()->setFocus();
    // Makes sure the focus has really left the field; otherwise the checks below would look at the
    // wrong case.
    ASSERT_EQ(QApplication::focusWidget(), area().sidebar()->list());
    Q_EMIT edit->aboutToShow();
    for (QAction* action : edit->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

TEST_F(ShellKeysTest, SettingsAndAboutCloseWithEscapeAndCtrlWAndKeepTheProgramsKeys)
{
    // Shows one of the two windows and waits until it has the keyboard. It uses EXPECT because
    // ASSERT can't be used in a function that returns a value.
    const auto open = [this](bool settings) -> QWidget* {
        if (settings)
            app->showSettings();
        else
            app->showAbout();
        // The two window classes differ, and the conditional needs one common type, hence the
        // cast.
        QWidget* shown = settings ? static_cast<QWidget*>(app->settingsWindow()) : app->aboutWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return shown;
    };
    for (bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "Settings" : "About");
        QWidget* shown = open(settings);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible()) << "Escape closes it";

        // Opened again, so that Ctrl+W closes a visible window and not one that Escape has already
        // hidden.
        shown = open(settings);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_W,
            Qt::ControlModifier);
        EXPECT_FALSE(shown->isVisible()) << "Ctrl+W closes it";
        EXPECT_TRUE(window->isVisible()) << "and not the main window";
    }

    // Ctrl+, from About brings up Settings, as in a main window.
    QWidget* about = open(false);
    QTest::keyClick(about, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(app->settingsWindow());
    EXPECT_TRUE(app->settingsWindow()->isVisible());

    // Ctrl+Q from Settings quits.
    QWidget* settings = open(true);
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : settings, Qt::Key_Q, Qt::ControlModifier);
    // Exactly one: none of the Escape and Ctrl+W presses before has asked the program to quit.
    EXPECT_EQ(terminated, 1);
}

} // namespace
