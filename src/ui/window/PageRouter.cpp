#include "window/PageRouter.h"

#include "store/AppStore.h"
#include "window/AccountPage.h"
#include "window/ContentView.h"
#include "window/NoFileView.h"
#include "window/PageMemory.h"
#include "window/Pages.h"
#include "window/WelcomeView.h"
#include "window/WindowDialogs.h"

namespace vesmor {

PageRouter::PageRouter(ContentView& window, WindowDialogs& dialogs, QWidget* parent)
    : QStackedWidget(parent)
    , window_(window)
    , dialogs_(dialogs)
    , noFile_(new NoFileView(window.store(), this))
{
    setObjectName(QStringLiteral("pageRouter"));
    setMinimumSize(0, 0);
    addWidget(noFile_);
    AppStore& store = window_.store();
    connect(&store, &AppStore::fileOpenChanged, this, &PageRouter::route);
    connect(&store, &AppStore::accountsChanged, this, [this] {
        // A page chosen while a change was written is built on a turn of its own once the
        // change is in; built here, as that change lands, it would hold the window for both.
        if (!routeWaits_)
            route();
    });
    connect(&window_, &ContentView::selectionChanged, this, &PageRouter::routeWhenFileFree);
    route();
}

std::optional<QString> PageRouter::pageScrollKey(
    const AppStore& store, const std::optional<SidebarItem>& selection)
{
    return PageMemory::pageScrollKey(store, selection);
}

std::optional<QString> PageRouter::pageScrollKey() const
{
    // While the chosen page waits for the file, the page in view keeps its own key.
    return pageScrollKey(window_.store(), routeWaits_ ? pageItem_ : window_.selection());
}

void PageRouter::routeWhenFileFree()
{
    // A page reads the file as it is built. Right after a Save the file is still being written
    // beside the window, and that reading would hold the window until the disk is through: the
    // chosen page follows once the change is in, and the latest choice wins.
    window_.store().whenFileFree(this, routeWaits_, [this] { route(); });
}

void PageRouter::route()
{
    AppStore& store = window_.store();
    QWidget* before = currentWidget();
    if (!store.fileOpen() || store.accounts().isEmpty()) {
        if (page_) {
            page_->deleteLater();
            removeWidget(page_);
            page_ = nullptr;
            pageItem_.reset();
        }
        if (!store.fileOpen()) {
            setCurrentWidget(noFile_);
        } else {
            if (!welcome_) {
                welcome_ = new WelcomeView(store, this);
                connect(welcome_, &WelcomeView::addAccountRequested, this,
                    [this] { dialogs_.setShowAddAccount(true); });
                connect(
                    welcome_, &WelcomeView::importRequested, this, [this] { dialogs_.chooseImportFile(); });
                addWidget(welcome_);
            }
            setCurrentWidget(welcome_);
        }
    } else {
        if (welcome_) {
            removeWidget(welcome_);
            welcome_->deleteLater();
            welcome_ = nullptr;
        }
        const SidebarItem item = window_.selection().value_or(SidebarItem::of(SidebarItem::Page::home));
        if (!page_ || pageItem_ != item) {
            QWidget* fresh = build(item);
            addWidget(fresh);
            setCurrentWidget(fresh);
            if (page_) {
                removeWidget(page_);
                page_->deleteLater();
            }
            page_ = fresh;
            pageItem_ = item;
        }
        setCurrentWidget(page_);
    }
    if (currentWidget() != before)
        Q_EMIT pageChanged(currentWidget());
}

QWidget* PageRouter::build(const SidebarItem& item)
{
    const Pages::OnOpen onOpen = [this](const SidebarItem& next) { window_.setSelection(next); };
    switch (item.page) {
    case SidebarItem::Page::home:
        return Pages::home(window_, onOpen);
    case SidebarItem::Page::all:
        return Pages::accountPane(window_, std::nullopt);
    case SidebarItem::Page::account:
        return new AccountPage(window_, item.accountID);
    case SidebarItem::Page::budget:
        return Pages::budget(window_);
    case SidebarItem::Page::calendar:
        return Pages::calendar(window_, onOpen);
    case SidebarItem::Page::scheduled:
        return Pages::scheduled(window_, onOpen);
    case SidebarItem::Page::importCheck:
        return Pages::importCheck(window_);
    case SidebarItem::Page::insights:
        return Pages::insights(window_, onOpen);
    case SidebarItem::Page::graph:
        return Pages::graph(window_, item.graph);
    case SidebarItem::Page::customGraphs:
        return Pages::customGraphs(window_);
    case SidebarItem::Page::reports:
        return Pages::reports(window_);
    case SidebarItem::Page::homeValue:
        return Pages::homeValue(window_);
    }
    return Pages::home(window_, onOpen);
}

} // namespace vesmor
