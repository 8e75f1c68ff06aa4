#include "app/AppDelegate.h"
#include "app/OrvandelApp.h"
#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/WidgetPrompts.h"
#include "core/UserError.h"
#include "document/OpenRequests.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "window/ContentView.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace {

// The files named on the command line (the desktop passes the files the user opened with us).
QStringList fileArguments(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        files << (argument.startsWith(QLatin1String("file:")) ? QUrl(argument).toLocalFile() : argument);
    }
    return files;
}

// Another Vesmor of this user runs: it gets our files. It may still be starting, so it is
// given a moment to answer.
bool handOver(const QStringList& files)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (vesmor::SingleInstance::forward(files))
            return true;
        QThread::msleep(300);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationVersion(QStringLiteral(VESMOR_VERSION));
    // The last main window decides about quitting, not the Settings or About window.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList files = fileArguments(QApplication::arguments());
    vesmor::SingleInstance instance;
    try {
        vesmor::SingleInstance::defaultLockPath();
    } catch (const vesmor::UserError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Vesmor"), error.message());
        return 1;
    }
    if (!instance.lock()) {
        if (handOver(files))
            return 0;
        QMessageBox::critical(nullptr, QStringLiteral("Vesmor"),
            QStringLiteral(
                "Vesmor is already running but does not answer. Quit it, then open Vesmor again."));
        return 1;
    }
    instance.listen();

    vesmor::installThemes();
    vesmor::AppStore store;
    vesmor::WidgetPrompts prompts(store);
    store.setPrompts(&prompts);
    int code = 0;
    {
        vesmor::OrvandelApp shell(store);
        vesmor::AppDelegate delegate(shell);
        delegate.watchTermination();
        QObject::connect(
            &instance, &vesmor::SingleInstance::filesReceived, &delegate, &vesmor::AppDelegate::openFiles);
        // Queued before the store starts, so that a protected start-up file gives way to them.
        if (!files.isEmpty())
            vesmor::OpenRequests::add(files);
        store.start();
        // The card comes after the main window, so it is stacked above it even where nothing
        // keeps it on top.
        vesmor::SplashScreen::showOnceDrawn(shell.openMainWindow());
        code = QApplication::exec();
    }
    store.setPrompts(nullptr);
    return code;
}
