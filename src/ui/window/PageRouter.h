#pragma once

#include "window/SidebarItem.h"
#include "window/WelcomeView.h"

#include <QPointer>
#include <QStackedWidget>

#include <optional>

namespace vesmor {

class AppStore;
class ContentView;
class NoFileView;

class WindowDialogs;

// The page column of a main window: the no-file page while no file is open, the welcome page
// while the file has no accounts, else the page of the window's selection. A page is built
// when its selection is chosen and kept while it stays chosen; another account or graph kind
// is a new page.
class PageRouter : public QStackedWidget {
    Q_OBJECT
public:
    PageRouter(ContentView& window, WindowDialogs& dialogs, QWidget* parent = nullptr);

    // The page shown now.
    QWidget* page() const { return currentWidget(); }
    NoFileView* noFileView() const { return noFile_; }
    WelcomeView* welcomeView() const { return welcome_; }

    // The key under which the window remembers the scroll position of the page column;
    // nothing where the page keeps its own or no file with accounts is shown.
    static std::optional<QString> pageScrollKey(
        const AppStore& store, const std::optional<SidebarItem>& selection);
    std::optional<QString> pageScrollKey() const;

Q_SIGNALS:
    void pageChanged(QWidget* page);

private:
    void route();
    void routeWhenFileFree();
    QWidget* build(const SidebarItem& item);

    ContentView& window_;
    WindowDialogs& dialogs_;
    NoFileView* noFile_;
    QPointer<WelcomeView> welcome_;
    QPointer<QWidget> page_;
    std::optional<SidebarItem> pageItem_;
    bool routeWaits_ = false;
};

} // namespace vesmor
