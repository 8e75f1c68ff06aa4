/*
 * Shows the sidebar model as a tree and turns presses, keys and drags on it into requests. Two
 * things outlive a model reset because they are not held as indexes: the keys of the closed rows
 * and the item shown; after each reset both are applied to the new rows. While the list itself
 * changes expansion or selection, syncing_ is set, so that the handlers of those signals do not
 * take the change for the user's. For a drag, the delegate holds the target row, and the move
 * itself runs on a later turn of the event loop.
 */
#include "sidebar/SidebarList.h"

#include "register/TransactionDrag.h"
#include "register/TxnDragMime.h"
#include "sidebar/SidebarDelegate.h"
#include "sidebar/SidebarModel.h"
#include "store/AppStore.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace vesmor {

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

SidebarList::SidebarList(AppStore& store, SidebarModel* model, QWidget* parent)
    : QTreeView(parent)
    , store_(store)
    , model_(model)
    , delegate_(new SidebarDelegate(this))
{
    setObjectName(QStringLiteral("sidebarList"));
    setModel(model_);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(14);
    // Lets the view measure one row for all; the delegate's sizeHint() gives each the same height.
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setItemsExpandable(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAccessibleName(QStringLiteral("Sidebar"));
    // One colour for the whole column; the rows draw their own selection, so the view's own
    // highlight (which would also fill the indentation) is clear.
    viewport()->setBackgroundRole(QPalette::Window);
    QPalette clear = palette();
    clear.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(clear);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 9px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 0.45); border-radius: 3px;"
        " min-height: 28px; margin: 2px 2px 2px 1px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    // Connected after setModel(), so the view's own reset, which forgets what was expanded, has
    // already run when afterReset() opens the rows again.
    connect(model_, &QAbstractItemModel::modelReset, this, &SidebarList::afterReset);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!syncing_)
            collapsed_.remove(index.data(SidebarModel::KeyRole).toString());
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!syncing_)
            collapsed_.insert(index.data(SidebarModel::KeyRole).toString());
    });
    // setModel() creates the selection model, so this connection has to follow it; giving the view
    // another model later would leave the connection on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { chosen(current); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const std::optional<Account> account = accountAt(position);
        if (!account)
            return;
        // accountMenu() leaves the menu to its caller; here it deletes itself on closing instead
        // of piling up under the list with every right click.
        QMenu* menu = accountMenu(*account, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(position));
    });
    applyExpansion();
}

// The item is remembered even when no row shows it, for instance an account that is filtered out:
// the reset that brings its row back then selects it. syncing_ keeps chosen() from sending the
// window's own choice back to it as itemChosen().
void SidebarList::showSelection(const std::optional<SidebarItem>& item)
{
    shown_ = item.value_or(SidebarItem::of(SidebarItem::Page::home));
    const QModelIndex index = model_->indexOf(*shown_);
    syncing_ = true;
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Clearing the selection leaves the current index where it was, so that is taken away
        // separately; otherwise the arrow keys would go on from the old row.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
}

// The key is recorded even when no row has it at the moment, such as a kind without visible
// accounts; applyExpansion() uses it once the row appears.
void SidebarList::setGroupOpen(const QString& key, bool open)
{
    if (open)
        collapsed_.remove(key);
    else
        collapsed_.insert(key);
    const QModelIndex index = model_->indexOfKey(key);
    if (index.isValid())
        setExpanded(index, open);
}

std::optional<qint64> SidebarList::dropTarget() const
{
    return delegate_->dropTarget();
}

QMenu* SidebarList::accountMenu(const Account& account, QWidget* parent)
{
    // The actions hold copies of the account, so a model rebuilt while the menu is open does not
    // matter: the signals carry the account as it was when the menu was made.
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Edit %1 Settings…").arg(quoted(account.name)), this,
        [this, account] { Q_EMIT settingsRequested(account); });
    menu->addAction(QStringLiteral("Rename %1").arg(quoted(account.name)), this,
        [this, account] { Q_EMIT renameRequested(account); });
    menu->addAction(QStringLiteral("Delete %1").arg(quoted(account.name)), this,
        [this, account] { Q_EMIT deleteRequested(account); });
    return menu;
}

QModelIndex SidebarList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The keyboard walks over the label rows, which select nothing, to the next page or account.
    const QModelIndex next = QTreeView::moveCursor(action, modifiers);
    if (!next.isValid() || next.flags().testFlag(Qt::ItemIsSelectable))
        return next;
    const bool upwards
        = action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveHome;
    const bool downwards
        = action == MoveDown || action == MoveNext || action == MovePageDown || action == MoveEnd;
    QModelIndex step = next;
    // Goes on in the direction of the key until a selectable row turns up. Down from the last page
    // above the groups, for example, passes the group and kind labels and stops at the first
    // account in an open kind; with all groups closed it passes them all, and the section row too.
    while (step.isValid() && (upwards || downwards)) {
        step = upwards ? indexAbove(step) : indexBelow(step);
        if (step.isValid() && step.flags().testFlag(Qt::ItemIsSelectable))
            return step;
    }
    // No selectable row lies that way, or the key was neither up nor down, so the cursor stays
    // where it is.
    return currentIndex();
}

void SidebarList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const auto kind = SidebarModel::RowKind(index.data(SidebarModel::RowKindRole).toInt());
    // The check for a valid index matters: on empty space the role gives no value, which reads as
    // kind 0 and could pass for a real kind.
    if (index.isValid() && event->button() == Qt::LeftButton
        && (kind == SidebarModel::RowKind::group || kind == SidebarModel::RowKind::kind)) {
        // A label row only opens or closes; the selection stays on the page shown.
        setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    // Section rows, and labels pressed with another button, stop here. The base class would make
    // even an unselectable row the current one, and the keyboard would then start from it.
    if (index.isValid() && !(index.flags() & Qt::ItemIsSelectable)) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SidebarList::afterReset()
{
    // A new set of rows: open every group the user did not close, keep the scroll position
    // and select the page the window shows.
    const int scroll = verticalScrollBar()->value();
    applyExpansion();
    if (shown_)
        showSelection(shown_);
    // Comes last because opening rows and setting the current one can scroll the list.
    verticalScrollBar()->setValue(scroll);
}

void SidebarList::applyExpansion()
{
    syncing_ = true;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex group = model_->index(row, 0);
        // Pages and sections have no children and are skipped, while a group gets its state even
        // when it is empty. Two levels are enough: accounts, the third, have nothing to open.
        if (model_->rowCount(group) == 0
            && SidebarModel::RowKind(group.data(SidebarModel::RowKindRole).toInt())
                != SidebarModel::RowKind::group)
            continue;
        setExpanded(group, !collapsed_.contains(group.data(SidebarModel::KeyRole).toString()));
        for (int inner = 0; inner < model_->rowCount(group); ++inner) {
            const QModelIndex kind = model_->index(inner, 0, group);
            setExpanded(kind, !collapsed_.contains(kind.data(SidebarModel::KeyRole).toString()));
        }
    }
    syncing_ = false;
}

void SidebarList::chosen(const QModelIndex& index)
{
    if (syncing_ || !index.isValid())
        return;
    const QVariant item = index.data(SidebarModel::ItemRole);
    if (!item.isValid())
        return;
    // Stored before the signal goes out: if a receiver causes a model reset, afterReset() then
    // selects the new choice and not the one before it.
    shown_ = item.value<SidebarItem>();
    Q_EMIT itemChosen(*shown_);
}

std::optional<Account> SidebarList::accountAt(const QPoint& position) const
{
    return model_->accountAt(indexAt(position));
}

void SidebarList::setDropTarget(std::optional<qint64> id)
{
    // Move events keep coming while the mouse stays on one row; the repaint is asked for only when
    // the target changes.
    if (delegate_->dropTarget() == id)
        return;
    delegate_->setDropTarget(id);
    viewport()->update();
}

void SidebarList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is judged here; which row may take it is decided at each move.
    if (TxnDragMime::read(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarList::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<Account> account = accountAt(event->position().toPoint());
    if (!account || !TxnDragMime::read(event->mimeData())) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    setDropTarget(account->id);
    event->acceptProposedAction();
}

void SidebarList::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void SidebarList::dropEvent(QDropEvent* event)
{
    setDropTarget(std::nullopt);
    const std::optional<Account> account = accountAt(event->position().toPoint());
    const std::optional<TxnDragPayload> payload = TxnDragMime::read(event->mimeData());
    if (!account || !payload) {
        event->ignore();
        return;
    }
    // Whether anything can move is known before the platform is answered; the notice or the
    // confirmation comes after the drop has finished, outside the platform's drag loop.
    const bool movable = moveInfo(store_, payload->ids, account->id).movable > 0;
    if (movable)
        event->acceptProposedAction();
    else
        event->ignore();
    // The ids are copied because the event does not live until then, and the account is looked up
    // again because it may be gone by that turn. This is queued whether or not the drop was
    // accepted. With the list as context, nothing runs once the list is destroyed.
    QTimer::singleShot(0, this, [this, ids = payload->ids, target = account->id] {
        if (store_.account(target))
            dropTransactions(store_, ids, target);
    });
}

} // namespace vesmor
