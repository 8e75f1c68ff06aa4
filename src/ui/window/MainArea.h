#pragma once

#include <QWidget>

namespace vesmor {

class ContentView;
class MainToolbar;
class PageRouter;
class ScrollMemoryProbe;
class SidebarColumn;
class SplitHandle;
class WindowDialogs;

// A main window's content: the sidebar column, the handle that resizes it and the page column,
// with the window's toolbar and its own dialogs. It keeps the window's navigation in step with
// the store: leaving an account drops the return targets that led to it, an account deleted
// anywhere no longer holds a window on its page, the first window to show a file with accounts
// opens on the chosen start page, and every selection is remembered for the next window and
// the next start.
class MainArea : public QWidget {
    Q_OBJECT
public:
    explicit MainArea(ContentView& window);

    SidebarColumn* sidebar() const { return sidebar_; }
    SplitHandle* handle() const { return handle_; }
    PageRouter* router() const { return router_; }
    WindowDialogs* dialogs() const { return dialogs_; }
    MainToolbar* toolbar() const { return toolbar_; }
    // Brings the page column's scroll positions back and keeps them, per window and page.
    ScrollMemoryProbe* scrollProbe() const { return probe_; }

    // The main area of the window, or nullptr.
    static MainArea* of(const ContentView& window);

protected:
    bool event(QEvent* event) override;

private:
    void selectionChanged();
    void accountsChanged();
    void applyWidth();
    void applyStartScreen();
    void updateProbe();

    ContentView& window_;
    SidebarColumn* sidebar_ = nullptr;
    SplitHandle* handle_ = nullptr;
    PageRouter* router_ = nullptr;
    WindowDialogs* dialogs_ = nullptr;
    MainToolbar* toolbar_ = nullptr;
    ScrollMemoryProbe* probe_ = nullptr;
    qsizetype accountCount_ = 0;
    bool shownOnce_ = false;
};

// Builds a main window's content and adds its toolbar to the window.
QWidget* createMainArea(ContentView& window);

} // namespace vesmor
