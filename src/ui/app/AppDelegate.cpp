#include "app/AppDelegate.h"

#include "app/MenuMnemonics.h"
#include "app/OrvandelApp.h"
#include "document/OpenRequests.h"
#include "themes/ChromeSignals.h"
#include "window/WindowRegistry.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

// The icons live in the static UI library, whose resources are not registered by themselves.
static void registerIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace vesmor {

namespace {

// The signal handler may only write to a descriptor; the event loop reads the other end.
int terminationPipe[2] = {-1, -1};

void onTermination(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[0], &byte, 1);
}

} // namespace

AppDelegate::AppDelegate(OrvandelApp& app, QObject* parent)
    : QObject(parent)
    , app_(app)
{
    registerIcons();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/vesmor/icons/vesmor.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("vesmor"));
    qApp->installEventFilter(this);
}

AppDelegate::~AppDelegate()
{
    if (termination_) {
        std::signal(SIGTERM, SIG_DFL);
        ::close(terminationPipe[0]);
        ::close(terminationPipe[1]);
        terminationPipe[0] = terminationPipe[1] = -1;
    }
}

// Where a program quits as its last window closes, it must not quit while the desktop is handing
// it a file, and so remembers when files were last asked for. Here closing windows never quits
// the program by itself (main.cpp), and a hand-over brings a window up at once, opening one when
// none is left, so when the files were asked for needs no keeping.
void AppDelegate::openFiles(const QStringList& paths)
{
    if (!paths.isEmpty())
        OpenRequests::add(paths);
    const QList<QWidget*> windows = WindowRegistry::shared().allWindows();
    if (windows.isEmpty()) {
        app_.openMainWindow();
        return;
    }
    QWidget* window = windows.constLast();
    if (window->isMinimized() || !window->isVisible())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

bool AppDelegate::watchTermination()
{
    if (termination_)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return false;
    termination_ = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, this);
    connect(termination_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(terminationPipe[1], &byte, 1);
        app_.requestQuit(false);
    });
    struct sigaction action { };
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Every menu, whoever built it, opens with a mnemonic on each item.
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched))
            assignMnemonics(menu);
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The same click is offered again to each parent it propagates to: post it once.
        if (mouse->button() == Qt::LeftButton && mouse->timestamp() != lastDoubleClick_) {
            lastDoubleClick_ = mouse->timestamp();
            QWidget* window = static_cast<QWidget*>(watched)->window();
            const QPoint point = window->mapFromGlobal(mouse->globalPosition().toPoint());
            ChromeSignals::instance().postAppDoubleClick(window, point);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesmor
