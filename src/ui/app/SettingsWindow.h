#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vesmor {

class AppStore;

// The program's Settings window: one window per process, made on first use and shown again by
// File > Settings… and Theme > Customize Themes….
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(AppStore& store, QWidget* parent = nullptr);

    AppStore& store() const { return store_; }

    // The settings panes go in here, one under the other, in the order they are added. While
    // none is added the window says that there is nothing to set yet.
    void addPane(QWidget* pane);

private:
    AppStore& store_;
    QVBoxLayout* panes_;
    QWidget* placeholder_;
};

} // namespace vesmor
