#pragma once

#include "window/SidebarItem.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <optional>

class QMessageBox;

namespace vesmor {

class AppStore;
class DialogHost;
class StatusToast;

// One main window. Every main window shows the same data file through the one store; each has
// its own navigation (selection), identity and dialog stack. The window's plumbing (title,
// status toast, error alert, activation, files handed to the program, closing the file with the
// last window) lives here; its content (sidebar, pages, toolbar) comes from MainArea.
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

    // The title the window should carry now: the open file's name, or the program's.
    QString fileTitle() const;
    StatusToast* statusToast() const { return toast_; }
    // The error alert while it is shown.
    QMessageBox* errorAlert() const;

    // Opens the data files and restores the backups handed to the program and not yet handled.
    void handleOpenRequests();

Q_SIGNALS:
    void selectionChanged(const std::optional<SidebarItem>& selection);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();
    void refreshToast();
    void statusChanged(const QString& text);
    void presentError();
    void announce(const QString& text);
    void watchDisplaySettings();
    bool closeFileWithLastWindow();

    AppStore& store_;
    QUuid windowID_ = QUuid::createUuid();
    std::optional<SidebarItem> selection_;
    DialogHost* dialogHost_ = nullptr;
    StatusToast* toast_ = nullptr;
    QTimer statusTimer_;
    QPointer<QMessageBox> errorAlert_;
    QString shownSettings_;
    bool shownOnce_ = false;
};

} // namespace vesmor
