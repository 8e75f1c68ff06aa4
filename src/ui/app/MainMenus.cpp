/*
 * Fills the menu bar of a main window and connects each item to the function that carries it out.
 * installMenus() builds the five menus once per window; items act on the shared store, on the
 * application or on the window that owns the bar. Item states are kept current in different ways:
 * the File menu follows the store's change signal, while the theme and recent file lists are
 * rebuilt each time they open. Actions capture the window, store and application by reference, so
 * these must outlive the menus.
 */
#include "app/MainMenus.h"

#include "app/Branding.h"
#include "app/EditMenu.h"
#include "app/OrvandelApp.h"
#include "app/SupportMail.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/Revert.h"
#include "document/SaveAs.h"
#include "export/Export.h"
#include "import/BankImportStart.h"
#include "import/BankImportUndo.h"
#include "store/AppStore.h"
#include "themes/ThemeStore.h"
#include "window/ContentView.h"
#include "window/NoFileView.h"
#include "window/SidebarItem.h"
#include "window/WindowArranger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace vesmor {

namespace {

// Names shown verbatim: an ampersand in them is not a mnemonic.
QString verbatim(QString name)
{
    // "Rent & Food" becomes "Rent && Food", which a menu draws with a single ampersand.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The account last selected in a sidebar, when the last selection there was an account.
std::optional<qint64> lastSelectedAccount()
{
    const QVariant last = ThemeStore::shared().lastSelection();
    // The stored selection may be empty or of another type; value() would then return a default
    // item that looks like a real selection.
    if (last.metaType() != QMetaType::fromType<SidebarItem>())
        return std::nullopt;
    const SidebarItem item = last.value<SidebarItem>();
    if (item.page != SidebarItem::Page::account)
        return std::nullopt;
    return item.accountID;
}

// Every plain command is made here. NoRole keeps Qt from moving items such as Settings or Quit
// into the application menu on macOS because of their titles. The menu is the context of the
// connection, so the action cannot run after the menu is gone.
QAction* addItem(
    QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> action)
{
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    item->setMenuRole(QAction::NoRole);
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return item;
}

QAction* addItem(QMenu* menu, const QString& title, std::function<void()> action)
{
    return addItem(menu, title, QKeySequence(), std::move(action));
}

void showInFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    // The folder that holds the file is opened, not the file: for /home/me/book.dat that is
    // /home/me.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Clearing first deletes the old actions, so repeated openings do not pile up entries. Each action
// keeps its own copy of the path, since the list it came from is gone by the time the item is
// chosen.
void buildRecentMenu(QMenu* menu, OrvandelApp& app)
{
    menu->clear();
    for (const QString& path : recentFiles()) {
        addItem(menu, verbatim(NoFileView::recentTitle(path)),
            [&app, path] { app.inWindow([&app, path] { open(app.store(), path, false); }); });
    }
}

void addThemeToggle(QMenu* menu, const Theme& theme)
{
    ThemeStore& themes = ThemeStore::shared();
    QAction* toggle = menu->addAction(verbatim(theme.name));
    toggle->setCheckable(true);
    // While the system setting is followed, no single theme is ticked, even the one in use; the
    // family's Match System item carries the tick instead.
    toggle->setChecked(themes.current().id == theme.id && !themes.followSystem());
    // Choosing a toggle that is on applies its theme again rather than turning it off.
    QObject::connect(
        toggle, &QAction::triggered, menu, [theme] { ThemeStore::shared().apply(theme, false); });
}

// A register takes Ctrl+N for a new transaction before the menu bar sees it. While the window
// would hand the key to something else, the item shows no key, so that the menu never promises
// what the key will not do; it gets its key back as the menu closes.
void showWhoTakesTheKey(QMenu* menu, QAction* item, ContentView& window)
{
    // The real key is remembered once, before any opening of the menu can blank it. It must not be
    // empty, because key[0] is read below.
    const QKeySequence key = item->shortcut();
    QObject::connect(menu, &QMenu::aboutToShow, item, [item, key, &window] {
        // The window itself is asked when none of its widgets has had the focus.
        QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
        const QKeyCombination combination = key[0];
        // Qt sends a ShortcutOverride event before it looks for a shortcut, and a widget that
        // accepts it gets the key as ordinary input. Sending one here asks that question without
        // pressing anything.
        QKeyEvent probe(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
        // Events start out accepted, so without this an untouched probe would look as if a widget
        // had claimed the key.
        probe.ignore();
        QCoreApplication::sendEvent(focus, &probe);
        item->setShortcut(probe.isAccepted() ? QKeySequence() : key);
    });
    QObject::connect(menu, &QMenu::aboutToHide, item, [item, key] { item->setShortcut(key); });
}

void buildFileMenu(QMenu* file, ContentView& window, OrvandelApp& app)
{
    AppStore& store = app.store();
    // Wraps an action so that choosing the item hands it to app.inWindow() instead of calling it
    // directly. Items that need no such step, such as Save, call their function straight away.
    const auto inWindow = [&app](std::function<void()> action) {
        return [&app, action = std::move(action)] { app.inWindow(action); };
    };

    QAction* newFile = addItem(file, QStringLiteral("New File…"), QKeySequence(Qt::CTRL | Qt::Key_N),
        inWindow([&store] { newDataFile(store); }));
    showWhoTakesTheKey(file, newFile, window);
    addItem(file, QStringLiteral("Open File…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        inWindow([&store] { openDataFile(store); }));
    QMenu* recent = file->addMenu(QStringLiteral("Open Recent"));
    buildRecentMenu(recent, app);
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, &app] { buildRecentMenu(recent, app); });
    QAction* closeFileItem = addItem(file, QStringLiteral("Close File"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [&store] { closeFile(store); });
    QAction* revert
        = addItem(file, QStringLiteral("Revert File to When Opened…"), [&store] { revertToOpened(store); });
    file->addSeparator();
    addItem(file, QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [&window] { window.close(); });
    file->addSeparator();
    QAction* save = addItem(
        file, QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [&store] { saveDocument(store); });
    QAction* saveAs = addItem(file, QStringLiteral("Save As…"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [&store] { saveDocumentAs(store); });
    file->addSeparator();
    QAction* setPassword
        = addItem(file, QStringLiteral("Set Password…"), [&store] { protectWithPassword(store); });
    // The namespace is spelled out because the local variable of the same name hides the function,
    // already within its own initialiser. The same holds for removing the password below.
    QAction* changePassword
        = addItem(file, QStringLiteral("Change Password…"), [&store] { vesmor::changePassword(store); });
    QAction* removePassword
        = addItem(file, QStringLiteral("Remove Password…"), [&store] { vesmor::removePassword(store); });
    file->addSeparator();
    QAction* importQif = addItem(file, QStringLiteral("Import QMTF or QIF File (Replaces All Data)…"),
        inWindow([&store] { store.setRequestQuickenImport(true); }));
    // The account is looked up when the item is chosen, not when the menu is built, so it reflects
    // the latest sidebar selection.
    QAction* importBank
        = addItem(file, QStringLiteral("Import Bank File…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
            inWindow([&store] { beginBankImport(store, lastSelectedAccount()); }));
    QAction* undoBank = addItem(
        file, QStringLiteral("Undo Last Bank Import…"), inWindow([&store] { undoLastBankImport(store); }));
    file->addSeparator();
    addItem(file, QStringLiteral("Back Up Data…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
        [&store] { backupNow(store); });
    addItem(file, QStringLiteral("Restore From Backup…"), inWindow([&store] { restoreFromBackup(store); }));
    file->addSeparator();
    addItem(file, QStringLiteral("Export to QIF…"), [&store] { exportQIFWithPanel(store); });
    addItem(file, QStringLiteral("Export All Transactions to CSV…"), [&store] { exportCSVWithPanel(store); });
    file->addSeparator();
    addItem(file, QStringLiteral("Categories…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        inWindow([&store] { store.setShowCategoryManager(true); }));
    file->addSeparator();
    // The path is asked for at the moment of the click, as the open file may have changed since
    // the menu was built.
    addItem(file, QStringLiteral("Show Data File in Folder"), [&store] { showInFolder(store.dataPath()); });
    addItem(file, QStringLiteral("Open Backups Folder"),
        [] { QDesktopServices::openUrl(QUrl::fromLocalFile(makeBackupsFolder())); });
    file->addSeparator();
    addItem(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
        [&app] { app.showSettings(); });
    file->addSeparator();
    addItem(file, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [&app] { app.requestQuit(); });

    // Captures the action pointers by value, since the local variables end with this function, and
    // the store by reference. With an unprotected file open, Set Password is enabled and the other
    // two password items are not; once it is protected, this is reversed. The states also matter
    // outside the menu, because AppShortcuts::trigger() refuses a disabled command.
    const auto follow = [=, &store] {
        const bool open = store.fileOpen();
        for (QAction* item : {closeFileItem, revert, save, saveAs, importQif, importBank, undoBank})
            item->setEnabled(open);
        setPassword->setEnabled(open && !store.isProtected());
        changePassword->setEnabled(store.isProtected());
        removePassword->setEnabled(store.isProtected());
    };
    QObject::connect(&store, &AppStore::changed, file, follow);
    // The signal reports later changes only, so the first states are set here.
    follow();
}

void buildWindowMenu(QMenu* menu, ContentView& window, OrvandelApp& app)
{
    // Minimising acts on the window that owns this menu, whichever window is active, while the
    // items below act on the program or its windows together.
    addItem(menu, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M),
        [&window] { window.showMinimized(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("New Window"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
        [&app] { app.openMainWindow(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Tile Windows Side by Side"),
        [] { WindowArranger::arrange(WindowArranger::Layout::sideBySide); });
    addItem(menu, QStringLiteral("Stack Windows Top to Bottom"),
        [] { WindowArranger::arrange(WindowArranger::Layout::stacked); });
}

void buildHelpMenu(QMenu* menu, ContentView& window, OrvandelApp& app)
{
    // The key passed here is replaced by the pair set next, so a new key for the guide belongs in
    // that list.
    QAction* guide = addItem(menu, QStringLiteral("Vesmor User Guide (Online)"),
        QKeySequence(Qt::CTRL | Qt::Key_Question), [] { QDesktopServices::openUrl(Branding::guideURL()); });
    // F1 is where the desktop's programs keep their help.
    guide->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)});
    menu->addSeparator();
    addItem(menu, Branding::makerName() + QStringLiteral(" Website"),
        [] { QDesktopServices::openUrl(Branding::websiteURL()); });
    addItem(menu, QStringLiteral("Contact Support…"), [&window] { SupportMail::contactSupport(&window); });
    addItem(menu, QStringLiteral("Report a Bug…"), [&window] { SupportMail::reportBug(&window); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("About Vesmor"), [&app] { app.showAbout(); });
}

} // namespace

// Runs once at installation and again before each opening, so it has to leave nothing of the
// previous build behind. A family with one theme becomes a plain toggle in the menu itself; larger
// families get a submenu headed by Match System. Custom themes follow after a separator, which is
// left out when there are none.
void buildThemeMenu(QMenu* menu, OrvandelApp& app)
{
    // The family submenus are children of the menu, which clear() would leave behind.
    qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    menu->clear();
    ThemeStore& themes = ThemeStore::shared();
    for (const ThemeFamily& family : ThemeStore::menuFamilies()) {
        if (family.themes.size() == 1) {
            addThemeToggle(menu, family.themes.constFirst());
            continue;
        }
        QMenu* submenu = menu->addMenu(verbatim(family.family));
        if (!family.themes.isEmpty()) {
            // A copy, because the action captures it and is used long after the list of families
            // is gone.
            const Theme first = family.themes.constFirst();
            QAction* match = submenu->addAction(QStringLiteral("Match System (Light or Dark)"));
            match->setCheckable(true);
            // Following the system is one setting for all families, so the tick also requires that
            // the current choice belongs to this one.
            match->setChecked(themes.followSystem() && themes.isInFamily(first));
            QObject::connect(
                match, &QAction::triggered, submenu, [first] { ThemeStore::shared().apply(first, true); });
            submenu->addSeparator();
        }
        for (const Theme& theme : family.themes)
            addThemeToggle(submenu, theme);
    }
    if (!themes.custom().isEmpty()) {
        menu->addSeparator();
        for (const Theme& theme : themes.custom())
            addThemeToggle(menu, theme);
    }
    menu->addSeparator();
    addItem(menu, QStringLiteral("Customize Themes…"), [&app] { app.showThemeSettings(); });
}

void installMenus(ContentView& window, OrvandelApp& app)
{
    QMenuBar* bar = window.menuBar();
    // The ampersands give the menu titles their Alt-key mnemonics.
    buildFileMenu(bar->addMenu(QStringLiteral("&File")), window, app);
    // The Edit menu needs no refresh from here: it decides which items are enabled each time it
    // opens.
    buildEditMenu(bar->addMenu(QStringLiteral("&Edit")), &window);
    QMenu* theme = bar->addMenu(QStringLiteral("&Theme"));
    buildThemeMenu(theme, app);
    // Rebuilt as it opens, so the ticks show the theme chosen meanwhile in any window.
    QObject::connect(theme, &QMenu::aboutToShow, theme, [theme, &app] { buildThemeMenu(theme, app); });
    buildWindowMenu(bar->addMenu(QStringLiteral("&Window")), window, app);
    buildHelpMenu(bar->addMenu(QStringLiteral("&Help")), window, app);
}

} // namespace vesmor
