#include "window/ContentView.h"

#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/OpenRequests.h"
#include "document/WaitedWork.h"
#include "import/BankImportStart.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "window/MainArea.h"
#include "window/MainToolbar.h"
#include "window/PageRouter.h"
#include "window/StatusToast.h"
#include "window/WindowRegistry.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace vesmor {

namespace {
constexpr int statusLifetimeMs = 6000;

QList<ContentView*> mainWindows()
{
    QList<ContentView*> views;
    for (QWidget* window : WindowRegistry::shared().allWindows()) {
        if (auto* view = qobject_cast<ContentView*>(window))
            views << view;
    }
    return views;
}
} // namespace

ContentView::ContentView(AppStore& store, QWidget* parent)
    : QMainWindow(parent)
    , store_(store)
{
    setWindowTitle(QStringLiteral("Vesmor"));
    setMinimumSize(640, 380);
    dialogHost_ = new DialogHost(createMainArea(*this), this);
    setCentralWidget(dialogHost_);
    resize(1280, 800);
    WindowRegistry::shared().add(this);

    toast_ = new StatusToast(dialogHost_->content());
    if (MainArea* area = MainArea::of(*this))
        toast_->setArea(area->router());
    statusTimer_.setSingleShot(true);
    statusTimer_.setInterval(statusLifetimeMs);
    connect(&statusTimer_, &QTimer::timeout, this, [this] {
        if (!store_.isImporting())
            store_.setStatusMessage(QString());
    });

    connect(&store_, &AppStore::changed, this, &ContentView::updateTitle);
    connect(&store_, &AppStore::statusMessageChanged, this, &ContentView::statusChanged);
    // The message that ends an import is set while the import still runs; its six seconds
    // start when the import is over.
    connect(&store_, &AppStore::isImportingChanged, this, [this](bool importing) {
        if (!importing && !store_.statusMessage().isEmpty())
            statusTimer_.start();
    });
    connect(&store_, &AppStore::accountsChanged, this, &ContentView::refreshToast);
    // Queued: the store settles which window owns its dialogs only after announcing the error.
    connect(&store_, &AppStore::errorMessageChanged, this, &ContentView::presentError, Qt::QueuedConnection);
    // A message set before the window was made, as when the start-up file was opened, is shown
    // too: it was announced before anyone listened.
    if (store_.errorMessage())
        QMetaObject::invokeMethod(this, &ContentView::presentError, Qt::QueuedConnection);
    connect(&store_, &AppStore::announcement, this, &ContentView::announce);
    connect(&OpenRequests::shared(), &OpenRequests::filesAdded, this, &ContentView::handleOpenRequests,
        Qt::QueuedConnection);
    watchDisplaySettings();
    updateTitle();
    statusChanged(store_.statusMessage());
}

ContentView::~ContentView()
{
    // The toolbar reads this window's selection whenever the store or a dialog changes, and
    // tearing down the pages below changes both: it goes first, while this is still a window.
    delete findChild<MainToolbar*>(QString(), Qt::FindDirectChildrenOnly);
}

void ContentView::setSelection(const std::optional<SidebarItem>& item)
{
    if (selection_ == item)
        return;
    selection_ = item;
    Q_EMIT selectionChanged(selection_);
}

bool ContentView::isActiveWindow() const
{
    const QUuid active = store_.activeWindowID();
    return active.isNull() || active == windowID_;
}

bool ContentView::isDialogWindow() const
{
    const QUuid owner = store_.dialogOwner().isNull() ? store_.activeWindowID() : store_.dialogOwner();
    return owner.isNull() || owner == windowID_;
}

QString ContentView::fileTitle() const
{
    // The desktop's convention: the document first, then the program.
    return store_.fileOpen() ? dataFileName(store_) + QStringLiteral(" — Vesmor") : QStringLiteral("Vesmor");
}

QMessageBox* ContentView::errorAlert() const
{
    return errorAlert_;
}

void ContentView::updateTitle()
{
    const QString title = fileTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void ContentView::refreshToast()
{
    const bool shown = !store_.statusMessage().isEmpty() && !store_.accounts().isEmpty() && isActiveWindow();
    toast_->setText(store_.statusMessage());
    toast_->setVisible(shown);
    if (shown)
        toast_->place();
}

void ContentView::statusChanged(const QString& text)
{
    // Each new message gets its own six seconds; an import's progress stays until it is replaced.
    statusTimer_.stop();
    if (!text.isEmpty() && !store_.isImporting())
        statusTimer_.start();
    refreshToast();
}

void ContentView::presentError()
{
    const std::optional<QString>& text = store_.errorMessage();
    if (!text) {
        if (errorAlert_)
            errorAlert_->close();
        return;
    }
    if (!isDialogWindow())
        return;
    if (errorAlert_) {
        errorAlert_->setInformativeText(*text);
        return;
    }
    errorAlert_ = showAlert(this, QStringLiteral("Something went wrong"), *text,
        [this] { store_.setErrorMessage(std::nullopt); });
}

void ContentView::announce(const QString& text)
{
    // One window speaks, or the reader would say it once per window.
    if (!isActiveWindow())
        return;
    toast_->setAccessibleName(text);
    QAccessibleEvent event(toast_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void ContentView::watchDisplaySettings()
{
    shownSettings_ = AppSettings::displayKey();
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this] {
        const QString key = AppSettings::displayKey();
        if (key == shownSettings_)
            return;
        shownSettings_ = key;
        store_.announceChange();
    });
}

void ContentView::handleOpenRequests()
{
    // A window that is not on screen leaves the files to one that is, or to its own first showing.
    if (!isVisible())
        return;
    // A command waiting for its copy turns the event loop meanwhile: the files open once it is done.
    if (waitedWorkRunning()) {
        QTimer::singleShot(100, this, &ContentView::handleOpenRequests);
        return;
    }
    for (const QString& path : OpenRequests::takePending()) {
        if (QFileInfo(path).suffix().toLower() == QLatin1String("vsmb"))
            restoreFromBackup(store_, path);
        else
            open(store_, path, false);
    }
}

void ContentView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && QMainWindow::isActiveWindow()) {
        store_.setActiveWindowID(windowID_);
        for (ContentView* view : mainWindows())
            view->refreshToast();
    }
    QMainWindow::changeEvent(event);
}

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // After the show, so that a dialog the request raises has its window on screen.
        QMetaObject::invokeMethod(this, &ContentView::handleOpenRequests, Qt::QueuedConnection);
    }
}

void ContentView::closeEvent(QCloseEvent* event)
{
    // The window may not go in the middle of a command waiting for its copy.
    if (waitedWorkRunning()) {
        event->ignore();
        return;
    }
    QList<QWidget*> others = WindowRegistry::shared().windows();
    others.removeAll(this);
    if (!store_.quitting && others.isEmpty() && !closeFileWithLastWindow()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The last window on screen takes the file with it. When the file cannot be closed without
// losing something (typing kept, an import running, the final save failing), the window stays.
bool ContentView::closeFileWithLastWindow()
{
    if (!store_.fileOpen())
        return true;
    // The last window takes the program with it, so the question about typing speaks of quitting;
    // it comes first, so that "Keep Editing" leaves everything as it was.
    if (!confirmDiscardEditing(store_, DiscardReason::quitting))
        return false;
    // A bank file still being read for review goes with the file, as a review shown would.
    stopBankFileReading(store_);
    if (store_.isImporting()) {
        store_.setErrorMessage(QStringLiteral("Vesmor is still importing. Try again in a moment."));
        return false;
    }
    closeFile(store_);
    if (!store_.fileOpen())
        return true;
    // Kept typing is the user's own choice; a failed save must say why the window stays.
    if (!store_.editorDirty && !store_.errorMessage()) {
        store_.setErrorMessage(
            QStringLiteral("Vesmor could not save “%1”, so it stays open and nothing is lost. "
                           "Try again, or use File > Save As… to keep your data in another file.")
                .arg(fileDisplayName(store_.dataPath())));
    }
    return false;
}

} // namespace vesmor
