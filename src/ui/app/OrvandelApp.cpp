#include "app/OrvandelApp.h"

#include "app/AboutWindow.h"
#include "app/AppShortcuts.h"
#include "app/MainMenus.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/WaitedWork.h"
#include "import/BankImportStart.h"
#include "settings/SettingsWindow.h"
#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

namespace vesmor {

namespace {
constexpr int cascadeStep = 28;
// What a first window leaves of a small screen: a little air at the sides, and room above and
// below for the window's title bar.
constexpr QSize screenMargins(48, 80);
}

OrvandelApp::OrvandelApp(AppStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
    , terminate_([] { QCoreApplication::quit(); })
{
    connect(&WindowRegistry::shared(), &WindowRegistry::windowGone, this, &OrvandelApp::windowGone);
    connect(&store_, &AppStore::isImportingChanged, this, [this](bool importing) {
        if (!importing && quitAfterImport_) {
            quitAfterImport_ = false;
            QTimer::singleShot(0, this, [this] { requestQuit(askAfterImport_); });
        }
    });
    // Logging out asks first about a transaction being typed, as quitting does; the answer
    // "Keep Editing" cancels the log-out.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (!store_.editorDirty || !manager.allowsInteraction())
                return;
            const bool mayEnd = mayEndSession();
            manager.release();
            if (!mayEnd)
                manager.cancel();
        });
    }
    // The desktop may end the event loop without asking (a session ending): the file is still
    // closed properly on the way out.
    if (qApp) {
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (!shutDown_ && store_.fileOpen()) {
                stopBankFileWork(store_);
                store_.quitting = true;
                shutdownDocument(store_);
                shutDown_ = true;
            }
        });
    }
}

OrvandelApp::~OrvandelApp()
{
    for (QWidget* window : WindowRegistry::shared().allWindows())
        delete window;
    delete settings_;
    delete about_;
}

ContentView* OrvandelApp::openMainWindow()
{
    const QList<QWidget*> shown = WindowRegistry::shared().windows();
    auto* window = new ContentView(store_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    installMenus(*window, *this);
    if (!shown.isEmpty()) {
        // A new window steps down and right from the one in front, so both stay in sight.
        QWidget* front = QApplication::activeWindow()
                && WindowRegistry::shared().isVesmorWindow(QApplication::activeWindow())
            ? QApplication::activeWindow()
            : shown.constLast();
        window->resize(front->size());
        window->move(front->pos() + QPoint(cascadeStep, cascadeStep));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a small screen the first window takes nearly all of it: a register needs the width
        // to show its money columns beside the sidebar.
        window->resize(window->size().boundedTo(area.size() - screenMargins));
        window->move(area.center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void OrvandelApp::inWindow(std::function<void()> action)
{
    if (!WindowRegistry::shared().windows().isEmpty()) {
        action();
        return;
    }
    openMainWindow();
    QTimer::singleShot(windowFirstDelayMs, this, std::move(action));
}

SettingsWindow* OrvandelApp::settingsWindow() const
{
    return settings_;
}

AboutWindow* OrvandelApp::aboutWindow() const
{
    return about_;
}

void OrvandelApp::showSettings()
{
    if (!settings_) {
        settings_ = new SettingsWindow(store_);
        AppShortcuts::install(settings_, *this);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            settings_->move(screen->availableGeometry().center() - settings_->rect().center());
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

void OrvandelApp::showThemeSettings()
{
    showSettings();
    settings_->showTab(SettingsWindow::Tab::appearance);
}

void OrvandelApp::showAbout()
{
    if (!about_) {
        about_ = new AboutWindow;
        AppShortcuts::install(about_, *this);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            about_->move(screen->availableGeometry().center() - about_->rect().center());
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void OrvandelApp::windowGone()
{
    if (WindowRegistry::shared().allWindows().isEmpty() && !shutDown_)
        requestQuit();
}

bool OrvandelApp::mayEndSession()
{
    return shutDown_ || confirmDiscardEditing(store_, DiscardReason::quitting);
}

bool OrvandelApp::requestQuit(bool askAboutTyping)
{
    if (shutDown_)
        return true;
    // A question still open belongs to an operation further down the stack; it is answered
    // with Cancel and the quit comes back once that operation has ended.
    // A copy the program is waiting for turns the event loop meanwhile (a signal or a timer may ask
    // to quit then): the quit comes back once it is done, as for an open question.
    if (waitedWorkRunning()) {
        QTimer::singleShot(50, this, [this, askAboutTyping] { requestQuit(askAboutTyping); });
        return false;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, [this, askAboutTyping] { requestQuit(askAboutTyping); });
        return false;
    }
    // Before anything is stopped, so that "Keep Editing" leaves everything as it was.
    if (askAboutTyping && !confirmDiscardEditing(store_, DiscardReason::quitting))
        return false;
    // A bank file still being read for review has nothing to keep yet: quitting drops it.
    stopBankFileReading(store_);
    if (store_.isImporting()) {
        quitAfterImport_ = true;
        askAfterImport_ = askAboutTyping;
        store_.setStatusMessage(QStringLiteral("Vesmor quits as soon as the import has finished."));
        return false;
    }
    store_.quitting = true;
    // The final save comes first, while everything is still open: should it fail, the program
    // stays as it was. (It is made once, with the day's backup, from one compact copy.)
    if (!shutdownDocument(store_)) {
        refuseQuit();
        return false;
    }
    shutDown_ = true;
    terminate_();
    return true;
}

void OrvandelApp::refuseQuit()
{
    store_.quitting = false;
    if (!store_.errorMessage()) {
        store_.setErrorMessage(QStringLiteral("Vesmor could not save “%1”, so it did not quit and nothing is "
                                              "lost. Try again, or use File > Save As… to keep your data in "
                                              "another file.")
                                   .arg(fileDisplayName(store_.dataPath())));
    }
    const QList<QWidget*> windows = WindowRegistry::shared().allWindows();
    if (windows.isEmpty()) {
        openMainWindow();
        return;
    }
    // The error shows in a main window: bring one to the front.
    QWidget* window = windows.constFirst();
    if (window->isMinimized() || !window->isVisible())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace vesmor
