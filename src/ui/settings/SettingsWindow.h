#pragma once

#include <QWidget>

class QTabWidget;

namespace vesmor {

class AppStore;
class GeneralSettingsView;
class ThemeSettingsView;

// The program's Settings window: the General tab with the program's preferences and the
// Appearance tab with the colour themes. One window per process, made on first use and shown
// again by File > Settings… and Theme > Customize Themes…; closing it only hides it, so the
// Appearance tab keeps its working copy until the program ends.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    enum class Tab { general, appearance };

    explicit SettingsWindow(AppStore& store, QWidget* parent = nullptr);

    AppStore& store() const { return store_; }

    GeneralSettingsView* general() const { return general_; }
    ThemeSettingsView* appearance() const { return appearance_; }
    QTabWidget* tabs() const { return tabs_; }

    Tab tab() const;
    void showTab(Tab tab);

private:
    void fitTab();
    void keepOnScreen();

    AppStore& store_;
    QTabWidget* tabs_;
    GeneralSettingsView* general_;
    ThemeSettingsView* appearance_;
};

} // namespace vesmor
