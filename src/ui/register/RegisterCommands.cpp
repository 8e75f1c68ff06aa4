/*
 * Carries out the commands a register offers on its rows, from copying and deleting to moving,
 * dragging, printing and attaching files. Commands take the current row and the selection from the
 * view, and pass the work to the store's operations or back to the view, so the only thing kept
 * here is the confirmation box shown last. The can… conditions are shared by the menu items and
 * the Ctrl keys. A row's id tells its nature: from 1 up it is a stored transaction, below 0 an
 * occurrence of a schedule, which has no stored row to copy, mark or move.
 */
#include "register/RegisterCommands.h"

#include "document/Attachments.h"
#include "editor/TransactionChanges.h"
#include "editor/TxnDraft.h"
#include "register/RegisterDuplicate.h"
#include "register/RegisterModel.h"
#include "register/RegisterPrint.h"
#include "register/RegisterTable.h"
#include "register/RegisterTexts.h"
#include "register/RegisterView.h"
#include "register/TransactionDrag.h"
#include "register/TxnDragMime.h"
#include "schedule/Schedule.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Alerts.h"
#include "widgets/AttachmentActions.h"
#include "widgets/Glyphs.h"

#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace vesmor {

namespace {

// In milliseconds. A copy that has not reached the list when the time is up is left out of the
// selection, so a shorter wait could select fewer copies.
constexpr int selectCopiesDelay = 400;

// The picture under the pointer while rows are dragged: an arrow and what goes.
QPixmap dragPreview(const QString& text, const QWidget& source)
{
    // Sizes are worked out in logical pixels. With a font 16 high and a text 100 wide, the picture
    // is 8 + 16 + 6 + 100 + 8 = 138 wide and 32 high.
    const QFont font = source.font();
    const QFontMetrics metrics(font);
    const int side = metrics.height();
    const QSize size(8 + side + 6 + metrics.horizontalAdvance(text) + 8, side + 16);
    const qreal ratio = source.devicePixelRatioF();
    // The pixmap is allocated in device pixels and then told its ratio, so the drawing below can
    // keep to logical coordinates. At a ratio of 2, a picture of 138 by 32 holds 276 by 64 pixels
    // and stays sharp.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = source.palette();
    painter.setPen(Qt::NoPen);
    QColor plate = colors.color(QPalette::Window);
    plate.setAlphaF(0.92f);
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 6, 6);
    const QColor ink = colors.color(QPalette::WindowText);
    Glyphs::paint(painter, QRectF(8, 8, side, side), QStringLiteral("arrow.right.circle"), ink);
    painter.setPen(ink);
    painter.setFont(font);
    // The text starts after the same margin, arrow and gap that were added up for the width;
    // change one and the other has to follow.
    painter.drawText(QRect(8 + side + 6, 8, size.width(), side), Qt::AlignLeft | Qt::AlignVCenter, text);
    return picture;
}

} // namespace

RegisterCommands::RegisterCommands(RegisterView& view)
    : QObject(&view)
    , view_(view)
{
}

QList<qint64> RegisterCommands::storedSelection() const
{
    // The selection is a set with no order of its own, so the ids are sorted to give callers a
    // stable list. A selection of 7, -3 and 2 gives 2, 7.
    QList<qint64> ids;
    for (qint64 id : view_.selection().selected()) {
        if (id >= 1)
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool RegisterCommands::canCopy() const
{
    // The size test allows an empty selection too: the current row is what gets copied, and the
    // selection only has to hold no more than one row.
    const std::optional<Txn> current = view_.selectedTxn();
    return current && current->id >= 1 && view_.selection().selected().size() <= 1;
}

bool RegisterCommands::canPaste() const
{
    // The copied draft is held by the store, so pasting does not depend on what is selected now.
    return view_.store().copiedDraft() != nullptr;
}

bool RegisterCommands::canDuplicate() const
{
    // One row is duplicated in the editor, several at once.
    return (canCopy() && view_.canEdit()) || view_.selection().storedCount() >= 2;
}

void RegisterCommands::copySelected()
{
    // canCopy() has made sure there is a current row, which is what permits dereferencing
    // selectedTxn() below.
    if (!canCopy())
        return;
    view_.store().setCopiedDraft(
        std::make_shared<const TxnDraft>(draftFor(view_.store(), *view_.selectedTxn())));
}

void RegisterCommands::setStatusOfSelected(const QString& status)
{
    // Occurrences drop out here, so a selection made up of them alone changes nothing.
    const QList<qint64> ids = storedSelection();
    if (ids.isEmpty())
        return;
    setStatus(view_.store(), ids, status);
}

void RegisterCommands::requestDelete()
{
    const std::optional<Txn> current = view_.selectedTxn();
    if (!current)
        return;
    // An occurrence has no stored row of its own, so the question turns to its series. The current
    // row alone decides this, whatever else is selected.
    if (current->id < 0) {
        requestDeleteSeries();
        return;
    }
    // What is deleted is what the confirmation speaks of: the current row alone, or the stored
    // rows of a selection of several; occurrences are never among them.
    const QList<qint64> ids
        = view_.selection().selected().size() < 2 ? QList<qint64> {current->id} : storedSelection();
    if (ids.isEmpty())
        return;
    int reconciled = 0;
    // The marks are read from the rows on show; an id the register does not show adds nothing to
    // the count.
    for (qint64 id : ids) {
        if (const std::optional<Txn> row = view_.shownRow(id); row && row->cleared == QStringLiteral("X"))
            ++reconciled;
    }
    const int count = int(ids.size());
    const int transfers = counterpartCount(view_.store(), ids);
    // Only a single row is looked up as part of a split. If it is one, the message gives the
    // split's account and its total before and after, in place of the general text with the
    // transfer count.
    const std::optional<OwningSplit> split = count == 1 ? owningSplit(view_.store(), ids.first()) : std::nullopt;
    const QString message = split ? RegisterTexts::deleteSplitLineMessage(
                                        reconciled > 0, split->account, split->totalBefore, split->totalAfter)
                                  : RegisterTexts::deleteMessage(count, reconciled, transfers);
    // The ids are captured by value, so what gets deleted is what the message counted, even if the
    // selection changes while the box is open.
    confirmation_ = confirmDestructive(&view_, RegisterTexts::deleteTitle(count), message,
        RegisterTexts::deleteButton(count),
        [this, ids] {
            // The view hears which rows are going before the store removes them, while its list
            // still holds them and a neighbour can be chosen.
            view_.selectAfterDeleting(QSet<qint64>(ids.cbegin(), ids.cend()));
            deleteTransactions(view_.store(), ids);
        });
}

void RegisterCommands::requestDeleteSeries()
{
    // The series is looked up when the user confirms: an occurrence gone by then deletes nothing.
    confirmation_ = confirmDestructive(&view_, QStringLiteral("Delete this scheduled series?"),
        QStringLiteral("All future occurrences are removed. Transactions already entered stay."),
        QStringLiteral("Delete Series"), [this] { view_.deleteCurrentSeries(); });
}

void RegisterCommands::selectAll()
{
    view_.selectAll();
}

void RegisterCommands::duplicateSeveral()
{
    QList<Txn> rows;
    const QSet<qint64>& selected = view_.selection().selected();
    // Going through the shown rows, not the selected set, hands the rows over in register order. A
    // selected row that is not shown is not copied, so fewer than two may be left.
    for (const Txn& row : view_.shownRows()) {
        if (row.id >= 1 && selected.contains(row.id))
            rows << row;
    }
    if (rows.size() < 2)
        return;
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    const QList<qint64> copies = vesmor::duplicateSeveral(view_.store(), rows);
    if (copies.isEmpty())
        return;
    // By then the register has loaded the copies that its filters show.
    QTimer::singleShot(selectCopiesDelay, &view_, [view = &view_, copies] {
        // The timer has the view as its context, so this is dropped if the view is destroyed
        // during the wait; hence the lambda holds the view and not this object.
        QList<qint64> shown;
        for (qint64 id : copies) {
            if (view->model().position(id) >= 0)
                shown << id;
        }
        // When the filters show none of the copies, the selection stays as it was.
        if (shown.isEmpty())
            return;
        view->selectRows(shown);
        view->reveal(shown.first(), true);
    });
}

void RegisterCommands::printRegister()
{
    // The printout holds the whole list, not the top of one still being read.
    view_.loadNow();
    // No account id means the register of all accounts. An id the store no longer finds falls back
    // to the same title.
    const std::optional<qint64> accountID = view_.accountID();
    const std::optional<Account> account = accountID ? view_.store().account(*accountID) : std::nullopt;
    RegisterPrint::Printout printout;
    printout.title = account ? account->name : QStringLiteral("All Transactions");
    printout.amountTitles = view_.model().amountTitles();
    printout.showBalance = view_.showBalance();
    printout.rows = view_.shownRows();
    printout.balances = view_.balances();
    printout.today = DateUtil::todayISO();
    RegisterPrint::print(printout, &view_);
}

QList<qint64> RegisterCommands::dragIDs(const Txn& row) const
{
    if (row.id < 1)
        return {};
    // A drag that starts on an unselected row leaves the selection out of it. With 3, 5 and -2
    // selected, dragging row 5 carries 3 and 5, while dragging row 9 carries 9 alone.
    const QSet<qint64>& selected = view_.selection().selected();
    if (selected.size() > 1 && selected.contains(row.id))
        return storedSelection();
    return {row.id};
}

void RegisterCommands::startDrag(const Txn& row)
{
    const QList<qint64> ids = dragIDs(row);
    if (ids.isEmpty())
        return;
    const QString label = ids.size() < 2 ? (row.payee.isEmpty() ? QStringLiteral("Transaction") : row.payee)
                                         : QStringLiteral("%1 transactions").arg(ids.size());
    // Qt deletes the drag object once the drag is over, so it is made with new and not deleted
    // here.
    auto* drag = new QDrag(view_.table());
    drag->setMimeData(TxnDragMime::make(TxnDragPayload {ids}));
    drag->setPixmap(dragPreview(label, *view_.table()));
    // exec() returns only when the drag has ended, and a drop may have changed the list by then.
    // The row is a reference, so it must not be read after this.
    drag->exec(Qt::MoveAction);
}

bool RegisterCommands::available(int key) const
{
    // These conditions repeat the ones menu() gives its items; change them together, or a key and
    // its menu item will disagree.
    const std::optional<Txn> current = view_.selectedTxn();
    switch (key) {
    case Qt::Key_N:
        return view_.canEdit();
    case Qt::Key_C:
        return canCopy();
    case Qt::Key_P:
        return canPaste() && view_.canEdit();
    case Qt::Key_D:
        return canDuplicate();
    case Qt::Key_T:
        return current && view_.selection().selected().size() <= 1 && view_.canSchedule();
    case Qt::Key_A:
        return true;
    default:
        return false;
    }
}

bool RegisterCommands::shortcut(int key)
{
    // Keys without a command are turned away here already, so a new key has to be added to both
    // available() and the switch below.
    if (!available(key))
        return false;
    switch (key) {
    case Qt::Key_N:
        view_.newTransaction();
        break;
    case Qt::Key_C:
        copySelected();
        break;
    case Qt::Key_P:
        view_.pasteTransaction();
        break;
    case Qt::Key_D:
        duplicateSelected();
        break;
    case Qt::Key_T:
        view_.scheduleSelected();
        break;
    case Qt::Key_A:
        selectAll();
        break;
    default:
        return false;
    }
    return true;
}

void RegisterCommands::duplicateSelected()
{
    // Stored rows are counted, not selected ones. One stored row selected with one occurrence
    // counts as 1 here and as 2 in canCopy(), so neither branch runs.
    if (view_.selection().storedCount() >= 2)
        duplicateSeveral();
    else if (canCopy())
        view_.duplicateCurrent();
}

QMenu* RegisterCommands::menu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("registerMenu"));
    // The menu deletes itself when it closes; a caller must not delete it again or keep a plain
    // pointer to it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<Txn> current = view_.selectedTxn();
    // This count includes occurrences and the next does not: two stored rows and one occurrence
    // give 3 and 2.
    const int count = int(view_.selection().selected().size());
    const int stored = view_.selection().storedCount();
    const bool occurrence = current && current->id < 0;

    const auto add = [menu](QMenu* into, const QString& title, const QKeySequence& keys, bool enabled,
                         std::function<void()> action) {
        QAction* item = into->addAction(title);
        if (!keys.isEmpty()) {
            item->setShortcut(keys);
            // Some platforms hide shortcuts in context menus unless an action asks for them.
            item->setShortcutVisibleInContextMenu(true);
        }
        item->setEnabled(enabled);
        // The menu is the connection's context, so the action cannot run after the menu is gone.
        QObject::connect(item, &QAction::triggered, menu, std::move(action));
        return item;
    };
    add(menu, QStringLiteral("New Transaction"), QKeySequence(Qt::CTRL | Qt::Key_N), view_.canEdit(),
        [this] { view_.newTransaction(); });
    menu->addSeparator();
    // One row opens in the editor and needs a view that can edit; with two or more stored rows the
    // item is offered without that.
    add(menu, RegisterTexts::editTitle(count), QKeySequence(Qt::Key_Return),
        current.has_value() && (view_.canEdit() || stored >= 2), [this] { view_.editSelected(); });
    add(menu, QStringLiteral("Copy Transaction"), QKeySequence(Qt::CTRL | Qt::Key_C), canCopy(),
        [this] { copySelected(); });
    add(menu, QStringLiteral("Paste Transaction"), QKeySequence(Qt::CTRL | Qt::Key_P),
        canPaste() && view_.canEdit(), [this] { view_.pasteTransaction(); });
    add(menu, QStringLiteral("Delete Transaction"), QKeySequence(Qt::Key_Delete), current.has_value(),
        [this] { requestDelete(); });
    add(menu, RegisterTexts::duplicateTitle(stored), QKeySequence(Qt::CTRL | Qt::Key_D), canDuplicate(),
        [this] { duplicateSelected(); });
    QMenu* attachment = menu->addMenu(QStringLiteral("Attachment"));
    attachment->setEnabled(current.has_value() && count <= 1);
    // An occurrence's file belongs to its schedule, so the schedule's id is used here, not the
    // negative id of the row.
    if (const std::optional<GhostRef> ghost = view_.currentOccurrence())
        addAttachmentItems(attachment, ghost->scheduleID, AttachmentOwner::schedule);
    else if (current && current->id >= 1)
        addAttachmentItems(attachment, current->id, AttachmentOwner::transaction);
    // Asking dragIDs() makes the menu move the same rows a drag of the current row would. The list
    // is fixed when the menu is built.
    addMoveItems(menu->addMenu(QStringLiteral("Move to Account")), current ? dragIDs(*current) : QList<qint64> {});

    menu->addSeparator();
    // Paying and skipping take the same path through the view and differ only in the operation
    // handed to payGhost().
    add(menu, QStringLiteral("Mark as Paid or Deposited"), {}, occurrence,
        [this] { view_.payGhost(&payOccurrence); });
    add(menu, QStringLiteral("Skip this Instance"), {}, occurrence,
        [this] { view_.payGhost(&skipOccurrence); });
    add(menu,
        occurrence ? QStringLiteral("Edit Scheduled Series…")
                   : QStringLiteral("Schedule Selected Transaction…"),
        QKeySequence(Qt::CTRL | Qt::Key_T), current && count <= 1 && view_.canSchedule(),
        [this] { view_.scheduleSelected(); });
    if (occurrence)
        add(menu, QStringLiteral("Delete Scheduled Series…"), {}, true, [this] { requestDeleteSeries(); });

    menu->addSeparator();
    QMenu* status = menu->addMenu(RegisterTexts::statusMenuTitle(count));
    status->setEnabled(current && current->id >= 1);
    // The second of each pair is the mark written to the rows. "S" is not offered, since it
    // denotes an occurrence and is not a state the user sets.
    const std::pair<const char*, const char*> marks[]
        = {{"Not Cleared", ""}, {"Cleared", "*"}, {"Reconciled", "X"}};
    for (const auto& [title, mark] : marks) {
        add(status, QString::fromUtf8(title), {}, true,
            [this, mark = QString::fromUtf8(mark)] { setStatusOfSelected(mark); });
    }
    return menu;
}

void RegisterCommands::addMoveItems(QMenu* menu, const QList<qint64>& ids)
{
    // The same move as dragging the rows onto an account of the sidebar, for the keyboard: it
    // refuses with a notice, moves at once, or asks first when reconciled rows are among them.
    menu->setEnabled(!ids.isEmpty() && view_.canEdit());
    for (const Account& account : view_.store().accounts()) {
        // The register's own account is left out. With no account id, as in the register of all
        // accounts, the comparison is never true and every account is listed.
        if (account.id == view_.accountID())
            continue;
        // "&" in a name is text, not the mark of an access key.
        QString title = account.name;
        // replace() changes the local copy, not the account. "R & D" becomes "R && D", which the
        // menu shows as "R & D".
        connect(menu->addAction(title.replace(u'&', QStringLiteral("&&"))), &QAction::triggered, menu, [this, ids, target = account.id] {
            // The account is looked up again because it may have been deleted since the menu was
            // built.
            if (view_.store().account(target))
                dropTransactions(view_.store(), ids, target);
        });
    }
    // With no other account there is nowhere to move to, so the submenu is not left to open empty.
    if (menu->isEmpty())
        menu->setEnabled(false);
}

void RegisterCommands::addAttachmentItems(QMenu* menu, qint64 id, AttachmentOwner owner)
{
    AppStore& store = view_.store();
    const bool series = owner == AttachmentOwner::schedule;
    // Shared by Add and Replace. When the chooser returns no file, nothing is attached or
    // replaced.
    const auto attach = [this, id, owner] {
        if (const std::optional<QString> file = chooseAttachmentFile(view_.store()))
            attachFile(view_.store(), *file, id, owner);
    };
    const QSet<qint64>& attached = series ? store.attachedScheduleIDs() : store.attachedTxnIDs();
    // Without a file the submenu holds the one item that adds it; the items below need an
    // attachment to act on.
    if (!attached.contains(id)) {
        connect(menu->addAction(series ? QStringLiteral("Add Attachment to Scheduled Series…")
                                       : QStringLiteral("Add Attachment…")),
            &QAction::triggered, menu, attach);
        return;
    }
    // Capturing the local reference refers to the store itself, not to a variable of this
    // function, so the action may run after the function has returned.
    connect(menu->addAction(QStringLiteral("Open")), &QAction::triggered, menu,
        [&store, id, owner] { openAttachment(store, id, owner); });
    connect(menu->addAction(QStringLiteral("Print…")), &QAction::triggered, menu,
        [this, id, owner] { printAttachment(view_.store(), id, owner, &view_); });
    connect(menu->addAction(QStringLiteral("Replace…")), &QAction::triggered, menu, attach);
    connect(menu->addAction(QStringLiteral("Save a Copy…")), &QAction::triggered, menu,
        [&store, id, owner] { saveAttachmentCopy(store, id, owner); });
    menu->addSeparator();
    connect(
        menu->addAction(series ? QStringLiteral("Remove from Scheduled Series…") : QStringLiteral("Remove…")),
        &QAction::triggered, menu, [&store, id, owner] { confirmRemoveAttachment(store, id, owner); });
}

} // namespace vesmor
