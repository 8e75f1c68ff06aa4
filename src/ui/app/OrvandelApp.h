#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace vesmor {

class AboutWindow;
class AppStore;
class ContentView;
class SettingsWindow;

// The running program around the one store: its main windows with their menus, the Settings
// and About windows, and quitting. Quitting closes the data file the safe way first (backup,
// final save of a protected file); when that save fails the program stays, with its window and
// the error, so that nothing is lost.
class OrvandelApp : public QObject {
    Q_OBJECT
public:
    // Commands that need a main window open one first and run this long after.
    static constexpr int windowFirstDelayMs = 600;

    explicit OrvandelApp(AppStore& store, QObject* parent = nullptr);
    ~OrvandelApp() override;

    AppStore& store() const { return store_; }

    // Opens one more main window on the store and shows it.
    ContentView* openMainWindow();
    // Runs `action` now when a main window is on screen; otherwise opens one and runs it a
    // moment later, so that the dialog it shows has a window.
    void inWindow(std::function<void()> action);

    void showSettings();
    // The Settings window on its Appearance tab, where the themes are made.
    void showThemeSettings();
    void showAbout();
    SettingsWindow* settingsWindow() const;
    AboutWindow* aboutWindow() const;

    // Ctrl+Q, the termination signal and the last main window gone. True when the program is
    // on its way out; false when it stays (the user keeping a transaction being typed, an import
    // still running, a dialog being closed first, or the data file could not be saved). The
    // termination signal passes `askAboutTyping` false: no one may be there to answer it.
    bool requestQuit(bool askAboutTyping = true);

    // The desktop is ending the session (logging out): true when it may go on, false when the
    // user chose to keep the transaction being typed and the log-out is to be cancelled.
    bool mayEndSession();

    // What ends the event loop; tests replace it.
    void setTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

private:
    void windowGone();
    void refuseQuit();

    AppStore& store_;
    QPointer<SettingsWindow> settings_;
    QPointer<AboutWindow> about_;
    std::function<void()> terminate_;
    bool quitAfterImport_ = false;
    bool askAfterImport_ = true;
    bool shutDown_ = false;
};

} // namespace vesmor
