#include "window/ContentView.h"

#include "store/AppStore.h"
#include "window/DialogMove.h"
#include "window/MainArea.h"

#include <QEvent>

namespace vesmor {

ContentView::ContentView(AppStore& store, QWidget* parent)
    : QMainWindow(parent)
    , store_(store)
{
    setWindowTitle(QStringLiteral("Vesmor"));
    setMinimumSize(640, 380);
    dialogHost_ = new DialogHost(createMainArea(*this), this);
    setCentralWidget(dialogHost_);
    resize(1280, 800);
}

ContentView::~ContentView() = default;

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

void ContentView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && QMainWindow::isActiveWindow())
        store_.setActiveWindowID(windowID_);
    QMainWindow::changeEvent(event);
}

} // namespace vesmor
