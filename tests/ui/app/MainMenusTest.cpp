/*
 * Drives the main window's menu bar on a real application object and checks what the menus hold,
 * when items are enabled, what the window title says and what closing or quitting does to the open
 * file. The fixture builds the application on the store from StoreFixture, opens one window and
 * replaces the program's end by a counter, so a quit can be watched without ending the test
 * process. The tests change the store directly or trigger actions found by their titles, then read
 * the menus, the store and WindowRegistry back. Whatever a command puts off needs a turn of the
 * event loop before it is checked.
 */
#include "app/AboutWindow.h"
#include "app/OrvandelApp.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "files/DocCrypto.h"
#include "settings/SettingsWindow.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "themes/ThemeStore.h"
#include "window/ContentView.h"
#include "window/WindowRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vesmor;

namespace {

// The owner must be a menu bar or a menu, as anything else leaves both casts null. Ampersands are
// taken out of a copy of the text, so "&File" is found as "File". Null when no action with a
// submenu has that title.
QMenu* menuTitled(QWidget* owner, const QString& title)
{
    const QList<QAction*> actions
        = qobject_cast<QMenuBar*>(owner) ? owner->actions() : qobject_cast<QMenu*>(owner)->actions();
    for (QAction* action : actions) {
        if (action->menu() && QString(action->text()).remove(QLatin1Char('&')) == title)
            return action->menu();
    }
    return nullptr;
}

// Unlike menuTitled, this compares the text as it stands, mnemonic ampersands included. The first
// match wins and null means no match; callers here mostly use the result unchecked, so a renamed
// item must be renamed in the tests too.
QAction* item(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// The menu's items as the user reads them: titles, "-" for a separator.
QStringList titles(QMenu* menu)
{
    QStringList list;
    for (QAction* action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// Shared ground for the menu tests: one application, one exposed window and a count of how often
// the program was told to end.
class MainMenusTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        app = std::make_unique<OrvandelApp>(*store);
        // Must be set before any test closes the last window or quits, because from here on ending
        // the program only raises the count.
        app->setTerminate([this] { ++terminated; });
        window = app->openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // The application was built on *store, so it has to go before the base class takes the
        // store down. The plain window pointer must not be used after this.
        app.reset();
        StoreFixture::TearDown();
    }

    QMenu* menu(const QString& title) { return menuTitled(window->menuBar(), title); }
    QAction* fileItem(const QString& title) { return item(menu(QStringLiteral("File")), title); }

    // Makes the open file look protected with a final save that cannot succeed: its document
    // lies below a plain file, where no folder can be made.
    void makeUnsavable()
    {
        store->setDocCrypto(
            std::make_unique<DocCrypto>(DocCrypto::withIterations(QStringLiteral("password1"), 10000)));
        store->setIsProtected(true);
        // Unsaved changes are what make the final save necessary when the file is closed.
        store->setIsDirty(true);
        store->setDataPath(path(QStringLiteral("Books.vsm")) + QStringLiteral("/below/Books.vsm"));
    }

    // Takes back all four settings of makeUnsavable, so that the next close finds a plain,
    // unchanged file at its real path.
    void makeSavable()
    {
        store->setDocCrypto(nullptr);
        store->setIsProtected(false);
        store->setIsDirty(false);
        store->setDataPath(path(QStringLiteral("Books.vsm")));
    }

    std::unique_ptr<OrvandelApp> app;
    ContentView* window = nullptr;
    // Compared with exact numbers, so that a second call to end the program would show as well.
    int terminated = 0;
};

TEST_F(MainMenusTest, MenusHoldTheirItemsInOrderWithTheirShortcuts)
{
    // The whole list is compared, separators included, so adding, moving or renaming an item means
    // changing it here too.
    EXPECT_EQ(titles(menu(QStringLiteral("File"))),
        QStringList({"New File…", "Open File…", "Open Recent", "Close File", "Revert File to When Opened…",
            "-", "Close Window", "-", "Save", "Save As…", "-", "Set Password…", "Change Password…",
            "Remove Password…", "-", "Import QMTF or QIF File (Replaces All Data)…", "Import Bank File…",
            "Undo Last Bank Import…", "-", "Back Up Data…", "Restore From Backup…", "-", "Export to QIF…",
            "Export All Transactions to CSV…", "-", "Categories…", "-", "Show Data File in Folder",
            "Open Backups Folder", "-", "Settings…", "-", "Quit"}));
    EXPECT_EQ(titles(menu(QStringLiteral("Window"))),
        QStringList({"Minimize", "-", "New Window", "-", "Tile Windows Side by Side",
            "Stack Windows Top to Bottom"}));
    EXPECT_EQ(titles(menu(QStringLiteral("Help"))),
        QStringList({"Vesmor User Guide (Online)", "-", "Kelmarrow Website", "Contact Support…",
            "Report a Bug…", "-", "About Vesmor"}));

    const QList<std::pair<QString, QString>> shortcuts {
        {"New File…", "Ctrl+N"},
        {"Open File…", "Ctrl+O"},
        {"Close File", "Ctrl+Shift+W"},
        {"Close Window", "Ctrl+W"},
        {"Save", "Ctrl+S"},
        {"Save As…", "Ctrl+Shift+S"},
        {"Import Bank File…", "Ctrl+Shift+I"},
        {"Back Up Data…", "Ctrl+Shift+B"},
        {"Categories…", "Ctrl+Shift+C"},
        {"Settings…", "Ctrl+,"},
        {"Quit", "Ctrl+Q"},
        {"Revert File to When Opened…", ""},
        {"Set Password…", ""},
    };
    // The title is added to the message because a failure inside the loop would not otherwise tell
    // which item it was.
    for (const auto& [title, keys] : shortcuts)
        EXPECT_EQ(fileItem(title)->shortcut(), QKeySequence(keys)) << title.toStdString();
    EXPECT_EQ(item(menu(QStringLiteral("Window")), QStringLiteral("New Window"))->shortcut(),
        QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    // The order counts: the first key sequence in the list is the one QAction::shortcut() returns,
    // and F1 comes as the second.
    EXPECT_EQ(item(menu(QStringLiteral("Help")), QStringLiteral("Vesmor User Guide (Online)"))->shortcuts(),
        QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)}));
}

TEST_F(MainMenusTest, ItemsFollowTheOpenFileAndItsProtection)
{
    const QStringList fileBound {"Close File", "Revert File to When Opened…", "Save", "Save As…",
        "Import QMTF or QIF File (Replaces All Data)…", "Import Bank File…", "Undo Last Bank Import…"};
    const QStringList always {"New File…", "Open File…", "Open Recent", "Back Up Data…",
        "Restore From Backup…", "Export to QIF…", "Export All Transactions to CSV…", "Categories…",
        "Show Data File in Folder", "Open Backups Folder", "Settings…", "Quit"};
    // Change and Remove share one flag, since both need a password that is already there, while
    // Set has its own. The trace names the state in a failure, because the same lines run three
    // times.
    const auto expectStates = [&](const char* state, bool fileBoundOn, bool set, bool change) {
        SCOPED_TRACE(state);
        for (const QString& title : fileBound)
            EXPECT_EQ(fileItem(title)->isEnabled(), fileBoundOn) << title.toStdString();
        for (const QString& title : always)
            EXPECT_TRUE(fileItem(title)->isEnabled()) << title.toStdString();
        EXPECT_EQ(fileItem(QStringLiteral("Set Password…"))->isEnabled(), set);
        EXPECT_EQ(fileItem(QStringLiteral("Change Password…"))->isEnabled(), change);
        EXPECT_EQ(fileItem(QStringLiteral("Remove Password…"))->isEnabled(), change);
    };

    expectStates("plain file", true, true, false);
    // Nothing else is called before the check, neither announceChange nor a menu's aboutToShow, so
    // the items have to follow the store's setter by themselves.
    store->setIsProtected(true);
    expectStates("protected file", true, false, true);
    store->setIsProtected(false);
    closeFile(*store);
    ASSERT_FALSE(store->fileOpen());
    // Without a file there is nothing to protect: Set is off as well as Change and Remove, so the
    // first is not simply the opposite of the others.
    expectStates("no file", false, false, false);
}

TEST_F(MainMenusTest, WindowTitleFollowsTheFile)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Books — Vesmor"));
    store->setIsProtected(true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Books (Password Protected) — Vesmor"));
    // The copy that Set Password writes says it is protected in its name: once is enough.
    store->setDataPath(path(QStringLiteral("Books (Protected).vsm")));
    // The protection is still on here, so the title would read "Books (Protected) (Password
    // Protected)" if the name were not looked at first.
    store->announceChange();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Books (Protected) — Vesmor"));
    store->setIsProtected(false);

    const QString dotted = path(QStringLiteral("Our.Household.2024.vsm"));
    open(*store, dotted, true);
    ASSERT_TRUE(store->fileOpen());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Our.Household.2024 — Vesmor"))
        << "only the last extension goes";

    // The standard file goes by the one name it has in Open Recent.
    QDir().mkpath(QFileInfo(defaultDatabasePath()).absolutePath());
    {
        // The block ends this Database object before the store opens the same path.
        Database standard(defaultDatabasePath());
        standard.migrate();
    }
    open(*store, defaultDatabasePath(), false);
    ASSERT_TRUE(store->fileOpen());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vesmor (standard file) — Vesmor"));

    // Both windows show the one store, so the new window starts with the same title and closing
    // the file changes the two together.
    ContentView* second = app->openMainWindow();
    EXPECT_EQ(second->windowTitle(), window->windowTitle());
    closeFile(*store);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vesmor"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Vesmor"));
}

TEST_F(MainMenusTest, OpenRecentListsTheStandardFileByItsOwnName)
{
    const QString standard = defaultDatabasePath();
    {
        Database made(standard);
        made.migrate();
    }
    // Opened first and therefore listed second: the latest file stands at the top of Open Recent.
    open(*store, standard, false);
    open(*store, path(QStringLiteral("Books.vsm")), false);
    QMenu* recent = menuTitled(menu(QStringLiteral("File")), QStringLiteral("Open Recent"));
    // The menu is never really popped up in the test, so the signal that comes before showing it
    // is sent by hand, and only then is the list read.
    Q_EMIT recent->aboutToShow();
    EXPECT_EQ(titles(recent), QStringList({"Books.vsm", "Vesmor (standard file)"}));

    // The shown name is not a file name, so the item has to lead back to the full path of the
    // standard file.
    item(recent, QStringLiteral("Vesmor (standard file)"))->trigger();
    EXPECT_EQ(store->dataPath(), standard);
}

TEST_F(MainMenusTest, ThemeMenuShowsFamiliesCustomThemesAndCustomize)
{
    QMenu* theme = menu(QStringLiteral("Theme"));
    ASSERT_NE(theme, nullptr);
    const QList<ThemeFamily> families = ThemeStore::menuFamilies();
    QStringList expected;
    // A family with one theme is a plain item under the theme's own name; a family with more is a
    // submenu under the family's name.
    for (const ThemeFamily& family : families)
        expected << (family.themes.size() == 1 ? family.themes.constFirst().name : family.family);
    expected << QStringLiteral("-") << QStringLiteral("Customize Themes…");
    EXPECT_EQ(titles(theme), expected) << "no custom section without custom themes";
    EXPECT_EQ(families.constFirst().themes.size(), 1) << "Standard stands alone at the top";

    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the test. Index 1 is the first family after Standard.
    const ThemeFamily& pair = families.value(1);
    QMenu* submenu = menuTitled(theme, pair.family);
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(titles(submenu).mid(0, 2), QStringList({"Match System (Light or Dark)", "-"}));

    item(submenu, QStringLiteral("Match System (Light or Dark)"))->trigger();
    Q_EMIT theme->aboutToShow();
    // Looked up again because the menu may have been filled anew by aboutToShow, which would leave
    // the earlier pointer stale.
    submenu = menuTitled(theme, pair.family);
    EXPECT_TRUE(item(submenu, QStringLiteral("Match System (Light or Dark)"))->isChecked());
    for (const Theme& member : pair.themes)
        EXPECT_FALSE(item(submenu, member.name)->isChecked()) << "no toggle is on while following the system";

    // Choosing a toggle that is on leaves it on.
    const QString standard = families.constFirst().themes.constFirst().name;
    item(theme, standard)->trigger();
    Q_EMIT theme->aboutToShow();
    // Triggering a checkable action can flip its mark off, so this second choice of the same theme
    // is the one that matters; the mark must be back when the menu is next shown.
    item(theme, standard)->trigger();
    Q_EMIT theme->aboutToShow();
    EXPECT_TRUE(item(theme, standard)->isChecked());

    item(theme, QStringLiteral("Customize Themes…"))->trigger();
    ASSERT_NE(app->settingsWindow(), nullptr);
    EXPECT_TRUE(app->settingsWindow()->isVisible());
    EXPECT_EQ(app->settingsWindow()->windowTitle(), QStringLiteral("Settings"));
}

TEST_F(MainMenusTest, AboutWindowIsMadeOnceWithItsFixedSize)
{
    QAction* about = item(menu(QStringLiteral("Help")), QStringLiteral("About Vesmor"));
    about->trigger();
    AboutWindow* first = app->aboutWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("About Vesmor"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(first->minimumSize(), QSize(420, 640));
    EXPECT_EQ(first->maximumSize(), QSize(420, 640));
    first->close();
    about->trigger();
    // The same pointer after closing and asking again shows that close only hides the window and
    // does not delete it.
    EXPECT_EQ(app->aboutWindow(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(MainMenusTest, NewWindowOpensAnotherWindowOnTheSameStore)
{
    item(menu(QStringLiteral("Window")), QStringLiteral("New Window"))->trigger();
    EXPECT_EQ(WindowRegistry::shared().windows().size(), 2);
    // Closing one of two leaves the file open.
    window->close();
    // Gives the event loop a turn, so that work put off by the close is done before the windows
    // are counted.
    QTest::qWait(0);
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(WindowRegistry::shared().windows().size(), 1);
    EXPECT_EQ(terminated, 0);
}

TEST_F(MainMenusTest, CommandsThatNeedAWindowOpenOneFirst)
{
    window->close();
    QTest::qWait(0);
    ASSERT_TRUE(WindowRegistry::shared().windows().isEmpty());
    bool ran = false;
    // The window is opened during this call, but the command runs later from the event loop. It
    // captures ran by reference, so the test has to wait for it before returning.
    app->inWindow([&] {
        ran = true;
        EXPECT_EQ(WindowRegistry::shared().windows().size(), 1)
            << "the window is there when the command runs";
    });
    EXPECT_FALSE(ran) << "it waits for the window";
    EXPECT_EQ(WindowRegistry::shared().windows().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
}

TEST_F(MainMenusTest, QuitClosesTheFileAndEndsTheProgram)
{
    // True means the quit went through: the end was called for exactly once and the store keeps
    // its quitting flag.
    EXPECT_TRUE(app->requestQuit());
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(store->quitting);
}

TEST_F(MainMenusTest, FailedFinalSaveNeverQuitsNorClosesTheFile)
{
    makeUnsavable();

    fileItem(QStringLiteral("Quit"))->trigger();
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(store->fileOpen());
    EXPECT_NE(store->db(), nullptr) << "the working copy stays open";
    // The flag has to be down again after the failed attempt, since the program goes on running
    // with the file open.
    EXPECT_FALSE(store->quitting);
    EXPECT_TRUE(store->errorMessage().has_value());
    // Cleared so that the message found after the next attempt can only come from that attempt.
    store->setErrorMessage(std::nullopt);

    // Closing the last window would close the file: it stays, and so does the window.
    window->close();
    QTest::qWait(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(WindowRegistry::shared().windows().size(), 1);
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(store->errorMessage().has_value());

    // From here the same close that was just refused must succeed, which shows that the failures
    // left nothing stuck.
    makeSavable();
    window->close();
    // The end may come a few turns of the event loop after close() returns, hence the wait of up
    // to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminated == 1; }, 2000))
        << "once the file could be closed, the last window ends the program";
    EXPECT_FALSE(store->fileOpen());
}

} // namespace
