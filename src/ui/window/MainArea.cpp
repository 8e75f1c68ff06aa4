#include "window/MainArea.h"

#include "app/StartScreen.h"
#include "prefs/AppSettings.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"
#include "widgets/ScrollMemoryProbe.h"
#include "widgets/SplitHandle.h"
#include "window/ContentView.h"
#include "window/MainToolbar.h"
#include "window/PageMemory.h"
#include "window/PageRouter.h"
#include "window/ReturnTargets.h"
#include "window/WindowDialogs.h"

#include <QEvent>
#include <QHBoxLayout>

namespace vesmor {

MainArea::MainArea(ContentView& window)
    : window_(window)
{
    setObjectName(QStringLiteral("mainArea"));
    // A new window starts on the page chosen last in any window, or on home.
    if (!window_.selection())
        window_.setSelection(initialSelection());

    AppStore& store = window_.store();
    // Before the pages react to the new accounts, so no page of a deleted account is built.
    connect(&store, &AppStore::accountsChanged, this, &MainArea::accountsChanged);

    dialogs_ = new WindowDialogs(window_, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new SidebarColumn(window_.store(), window_.selection(), this);
    connect(&window_, &ContentView::selectionChanged, sidebar_, &SidebarColumn::showSelection);
    connect(sidebar_, &SidebarColumn::itemChosen, this,
        [this](const SidebarItem& item) { window_.setSelection(item); });
    handle_ = new SplitHandle(this);
    router_ = new PageRouter(window_, *dialogs_, this);
    router_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(sidebar_);
    row->addWidget(handle_);
    row->addWidget(router_, 1);

    toolbar_ = new MainToolbar(window_, *dialogs_);
    window_.addToolBar(Qt::TopToolBarArea, toolbar_);

    SidebarList* list = sidebar_->list();
    connect(
        sidebar_, &SidebarColumn::addAccountRequested, this, [this] { dialogs_->setShowAddAccount(true); });
    connect(list, &SidebarList::settingsRequested, dialogs_, &WindowDialogs::openSettings);
    connect(list, &SidebarList::renameRequested, dialogs_, &WindowDialogs::openRename);
    connect(list, &SidebarList::deleteRequested, dialogs_, &WindowDialogs::confirmDelete);
    connect(&window_, &ContentView::selectionChanged, this, &MainArea::selectionChanged);
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == SplitHandle::widthKey)
            applyWidth();
    });
    applyWidth();

    // The start page goes to the first window that shows a file with accounts: when it is first
    // shown, when a file opens (or closes), and when the accounts arrive or the first is added.
    connect(&store, &AppStore::fileOpenChanged, this, &MainArea::applyStartScreen);
    connect(&store, &AppStore::accountsChanged, this, [this] {
        const qsizetype count = window_.store().accounts().size();
        if (count != accountCount_) {
            accountCount_ = count;
            applyStartScreen();
        }
    });
    accountCount_ = store.accounts().size();

    probe_ = new ScrollMemoryProbe(router_, this);
    connect(router_, &PageRouter::pageChanged, this, &MainArea::updateProbe);
    updateProbe();
}

bool MainArea::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !shownOnce_) {
        shownOnce_ = true;
        applyStartScreen();
        // The keys start in the list of pages and accounts, where the arrows choose a page.
        sidebar_->list()->setFocus(Qt::OtherFocusReason);
    }
    // The window puts its dialog stack around this content after building it.
    if (event->type() == QEvent::ParentChange && toolbar_)
        toolbar_->watchDialogs(DialogHost::of(this));
    return QWidget::event(event);
}

MainArea* MainArea::of(const ContentView& window)
{
    return window.findChild<MainArea*>();
}

void MainArea::selectionChanged()
{
    const std::optional<SidebarItem>& selection = window_.selection();
    ReturnTargets::clearOnNavigation(window_.store(), selection);
    recordSelection(window_.store(), selection);
    updateProbe();
}

void MainArea::applyStartScreen()
{
    if (const std::optional<SidebarItem> start = startSelection(window_.store(), window_.selection()))
        window_.setSelection(*start);
}

void MainArea::updateProbe()
{
    probe_->update(router_->pageScrollKey(), &PageMemory::forWindow(window_.windowID()));
}

void MainArea::accountsChanged()
{
    // Another window (or an import) may have removed the account this window shows. Even with
    // no account left the selection goes: a new account may take the freed id.
    const AppStore& store = window_.store();
    const std::optional<SidebarItem>& selection = window_.selection();
    if (!store.fileOpen() || !selection || selection->page != SidebarItem::Page::account)
        return;
    if (!store.account(selection->accountID))
        window_.setSelection(SidebarItem::of(SidebarItem::Page::home));
}

void MainArea::applyWidth()
{
    sidebar_->setFixedWidth(qRound(SplitHandle::storedWidth()));
}

QWidget* createMainArea(ContentView& window)
{
    return new MainArea(window);
}

} // namespace vesmor
