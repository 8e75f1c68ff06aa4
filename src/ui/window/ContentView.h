#pragma once

#include "window/SidebarItem.h"

#include <QMainWindow>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;
class DialogHost;

// One main window. Every main window shows the same data file through the one store; each has
// its own navigation (selection), identity and dialog stack. The window's plumbing (title,
// status toast, error alert, activation) lives here; its content (sidebar, pages, toolbar)
// comes from MainArea.
class ContentView : public QMainWindow {
    Q_OBJECT
public:
    explicit ContentView(AppStore& store, QWidget* parent = nullptr);
    ~ContentView() override;

    AppStore& store() const { return store_; }
    const QUuid& windowID() const { return windowID_; }
    DialogHost& dialogHost() const { return *dialogHost_; }

    // The page this window shows; nothing means the home page.
    const std::optional<SidebarItem>& selection() const { return selection_; }
    void setSelection(const std::optional<SidebarItem>& item);

    // This window shows the status toast.
    bool isActiveWindow() const;
    // This window shows the dialogs and the error alert the store asks for.
    bool isDialogWindow() const;

Q_SIGNALS:
    void selectionChanged(const std::optional<SidebarItem>& selection);

protected:
    void changeEvent(QEvent* event) override;

private:
    AppStore& store_;
    QUuid windowID_ = QUuid::createUuid();
    std::optional<SidebarItem> selection_;
    DialogHost* dialogHost_ = nullptr;
};

} // namespace vesmor
