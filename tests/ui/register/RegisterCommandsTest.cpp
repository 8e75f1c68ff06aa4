/*
 * Runs the register's commands on rows of a real store and checks what they do to the list, the
 * selection and the database. A test adds its rows first, opens the Checking register on them,
 * builds a selection with plain, Ctrl and Shift clicks, and then issues a command by key, by menu
 * or by a direct call. Commands act on the selection as it stands at that moment, so the order of
 * clicks matters. Checks that depend on a reloaded list come after waitForLoad, and those that
 * depend on dialogs or popups come after settle.
 */
#include "RegisterFixture.h"

#include "register/RegisterCommands.h"
#include "register/TxnDragMime.h"
#include "schedule/ScheduleSheet.h"
#include "support/MessageBoxButtons.h"

#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include <limits>

using namespace vesmor;

namespace {

class RegisterCommandsTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }

    RegisterCommands& commands() { return view->commands(); }

    // The menu's items as "title" or "title (off)", separators as "-", submenus by their title.
    QStringList menuItems()
    {
        // The menu has no parent, so the pointer owns it and deletes it on return; the texts are
        // copied out before that. Building it anew on each call makes it reflect the current
        // selection.
        std::unique_ptr<QMenu> menu(commands().menu(nullptr));
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                items << QStringLiteral("-");
            else
                items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return items;
    }

    // Settling after the click lets the box's answer take effect before the caller checks
    // anything. The result tells whether the button was clicked, so callers assert on it.
    bool press(QMessageBox* box, const QString& text)
    {
        const bool clicked = test::clickButton(box, text);
        settle();
        return clicked;
    }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(RegisterCommandsTest, TheMenuNamesWhatItActsOnAndOffersOnlyWhatCanRun)
{
    const qint64 a = add({.account = checking, .date = "2025-04-01", .cents = -100});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -200});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -300});
    open(checking);
    QStringList items = menuItems();
    // Nothing has been clicked yet, so the row commands are off. Items are checked by position:
    // one inserted near the top of the menu shifts these indexes.
    EXPECT_EQ(items.at(2), "Edit Transaction (off)");
    EXPECT_EQ(items.at(3), "Copy Transaction (off)");
    EXPECT_EQ(items.at(4), "Paste Transaction (off)");
    EXPECT_EQ(items.at(5), "Delete Transaction (off)");
    EXPECT_EQ(items.at(6), "Duplicate Transaction (off)");
    EXPECT_EQ(items.at(7), "Attachment (off)");
    EXPECT_EQ(items.last(), "Set Status of Selected Transaction to (off)");

    click(a);
    items = menuItems();
    EXPECT_EQ(items.at(3), "Copy Transaction");
    EXPECT_EQ(items.at(5), "Delete Transaction");
    EXPECT_EQ(items.at(7), "Attachment");
    EXPECT_EQ(items.last(), "Set Status of Selected Transaction to");

    click(b, Qt::ControlModifier);
    click(c, Qt::ControlModifier);
    items = menuItems();
    // With several rows, Edit and Duplicate put the count in their titles, while Copy and
    // Attachment work on a single row and go off.
    EXPECT_EQ(items.at(2), "Edit 3 Transactions…");
    EXPECT_EQ(items.at(3), "Copy Transaction (off)");
    EXPECT_EQ(items.at(6), "Duplicate 3 Transactions");
    EXPECT_EQ(items.at(7), "Attachment (off)");
    EXPECT_EQ(items.last(), "Set Status of Selected Transactions to");
}

TEST_F(RegisterCommandsTest, CopyPutsTheCurrentRowsDraftOnTheStoresClipboard)
{
    const qint64 a = add({.account = checking,
        .date = "2025-04-01",
        .cents = -4510,
        .payee = "Grocer",
        .cleared = "X",
        .check = "101"});
    open(checking);
    // Opening the register selects no row to copy; the click below supplies one.
    EXPECT_FALSE(commands().canCopy());
    click(a);
    table().setFocus();
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(store->copiedDraft());
    EXPECT_EQ(store->copiedDraft()->payee, "Grocer");
    // The draft keeps the id of the row it was copied from.
    EXPECT_EQ(store->copiedDraft()->id, a);
    EXPECT_TRUE(commands().canPaste());
}

TEST_F(RegisterCommandsTest, StatusChangesEveryStoredRowSelected)
{
    const qint64 a = add({.account = checking, .date = "2025-04-01", .cents = -100});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -200, .cleared = "X"});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -300});
    open(checking);
    click(a);
    // The list runs newest first, c, b, a, so the range from a to b leaves c out. Row b starts as
    // "X" to show that an existing status is replaced as well.
    click(b, Qt::ShiftModifier);
    commands().setStatusOfSelected("*");
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(a)).cleared, "*");
    EXPECT_EQ(model().txn(model().rowOf(b)).cleared, "*");
    EXPECT_EQ(model().txn(model().rowOf(c)).cleared, "");
}

TEST_F(RegisterCommandsTest, DeletingAsksWithWhatReallyGoesAndSelectsTheRowAfter)
{
    const qint64 a = add({.account = checking, .date = "2025-04-01", .cents = -100, .cleared = "X"});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -200, .cleared = "X"});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -300, .transfer = "Savings"});
    // The other half of c's transfer: same date, opposite amount, and each row names the other's
    // account. Deleting c has to take this one along.
    add({.account = savings, .date = "2025-04-03", .cents = 300, .transfer = "Checking"});
    const qint64 d = add({.account = checking, .date = "2025-04-04", .cents = -400});
    open(checking);
    // Newest first: d, c, b, a. Select c, b and a.
    click(c);
    click(a, Qt::ShiftModifier);
    table().setFocus();
    key(Qt::Key_Delete);
    QMessageBox* box = commands().confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Delete 3 transactions?");
    // Rows a and b carry "X", which makes the 2 reconciled; c is the 1 transfer. The two sentences
    // are counted separately over the same three rows.
    EXPECT_EQ(box->informativeText(),
        "2 of these are reconciled; deleting them puts the account out of balance with its statement. "
        "1 of these are transfers. The matching entries in the other accounts will be deleted too. This "
        "cannot "
        "be undone.");
    ASSERT_TRUE(press(box, "Delete 3 Transactions"));
    waitForLoad();
    EXPECT_EQ(shown(), QList<qint64> {d});
    // Row d was never selected; it becomes current because the rows that were are gone.
    EXPECT_EQ(view->selection().current(), d);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = %1").arg(savings)), 0);
    // Row b is reached only through the Shift range, so its id is otherwise unused.
    Q_UNUSED(b);
}

TEST_F(RegisterCommandsTest, CancellingTheDeleteKeepsEverythingAndAHiddenRowIsNeverDeleted)
{
    const qint64 deposit = add({.account = checking, .date = "2025-04-01", .cents = 500});
    const qint64 payment = add({.account = checking, .date = "2025-04-02", .cents = -300});
    open(checking);
    click(payment);
    commands().requestDelete();
    ASSERT_TRUE(press(commands().confirmation(), "Cancel"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 2);

    // The filters hide the current row: Delete does nothing.
    view->setSearch("no such payee");
    // The search has to reach the list before Delete is pressed; until then the payment row is
    // still shown and could be deleted.
    waitForLoad();
    table().setFocus();
    key(Qt::Key_Delete);
    EXPECT_FALSE(commands().confirmation());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 2);
    Q_UNUSED(deposit);
}

TEST_F(RegisterCommandsTest, SelectAllTakesEveryStoredRowByCtrlA)
{
    const QList<qint64> ids = {add({.account = checking, .date = "2025-04-01", .cents = -1}),
        add({.account = checking, .date = "2025-04-02", .cents = -2})};
    open(checking);
    table().setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    // Compared as sets, since the order of selected ids does not matter here.
    EXPECT_EQ(view->selection().selected(), QSet<qint64>(ids.cbegin(), ids.cend()));
    // The amounts are in cents: -1 and -2 add up to -3, shown as -0.03.
    EXPECT_EQ(view->countText(), "2 items (2 selected -0.03)");
}

// A book can hold amounts whose sum no 64 bits keep (imported by an older version): the footer
// says the total is too large instead of showing a wrapped one.
TEST_F(RegisterCommandsTest, ATotalPastWhatAmountsHoldReadsTooLarge)
{
    // Their total is past the range in whatever order they are added.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 10;
    // Half the maximum is 4611686018427387903, so huge is 4611686018427387913 and two of them make
    // 9223372036854775826, which is 19 past the largest qint64. The -5 still leaves the total 14
    // past it, so adding it first does not help.
    const QList<qint64> ids = {add({.account = checking, .date = "2025-04-01", .cents = huge}),
        add({.account = checking, .date = "2025-04-02", .cents = huge}),
        add({.account = checking, .date = "2025-04-03", .cents = -5})};
    open(checking);
    EXPECT_EQ(view->countText(), "3 items (Too large)");
    table().setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    // The selection's total is a second sum beside the one for the whole list, and it needs the
    // same guard.
    EXPECT_EQ(view->countText(), "3 items (3 selected Too large)");
}

TEST_F(RegisterCommandsTest, ADragCarriesTheSelectionWhenTheDraggedRowIsPartOfIt)
{
    const qint64 a = add({.account = checking, .date = "2025-04-01", .cents = -1});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -2});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -3});
    const qint64 d = add({.account = checking, .date = "2025-04-04", .cents = -4});
    open(checking);
    click(c);
    click(a, Qt::ShiftModifier);
    // The ids come back as a, b, c, oldest first, although the list shows these rows as c, b, a.
    EXPECT_EQ(commands().dragIDs(*view->shownRow(b)), (QList<qint64> {a, b, c}));
    // Row d lies outside the selection, so it is dragged alone and the selected rows stay behind.
    EXPECT_EQ(commands().dragIDs(*view->shownRow(d)), QList<qint64> {d});
    Txn occurrence = *view->shownRow(d);
    // A negative id marks a row that is not a stored transaction, so there is nothing to drag.
    occurrence.id = -3;
    EXPECT_TRUE(commands().dragIDs(occurrence).isEmpty());
    // The payload is the JSON the sidebar reads.
    std::unique_ptr<QMimeData> data(TxnDragMime::make(TxnDragPayload {{a, b, c}}));
    // The comparison is byte for byte: the ids are plain numbers separated by commas, with no
    // spaces.
    EXPECT_EQ(data->data("application/json"),
        QByteArray(R"({"ids":[)" + QByteArray::number(a) + "," + QByteArray::number(b) + ","
            + QByteArray::number(c) + "]}"));
}

// Ctrl-T on one stored row opens the schedule sheet on that transaction, and saving it adds a
// series; with several rows selected there is nothing to schedule.
TEST_F(RegisterCommandsTest, CtrlTSchedulesTheCurrentStoredRow)
{
    const qint64 rent = add({.account = checking, .date = "2025-04-01", .cents = -90000, .payee = "Rent"});
    const qint64 other = add({.account = checking, .date = "2025-04-02", .cents = -2});
    open(checking);
    click(rent);
    click(other, Qt::ControlModifier);
    // Two rows are selected at this point; the plain click below brings the selection back to one.
    EXPECT_FALSE(commands().available(Qt::Key_T));

    click(rent);
    ASSERT_TRUE(commands().available(Qt::Key_T));
    ASSERT_TRUE(commands().shortcut(Qt::Key_T));
    settle();
    ScheduleSheet* sheet = nullptr;
    // The sheet is searched for among all the application's widgets, and the last match wins, so
    // the test relies on no other schedule sheet being alive.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<ScheduleSheet*>(widget))
            sheet = found;
    }
    ASSERT_TRUE(sheet);
    // Nothing is filled in before saving: what the sheet took from the transaction is enough for
    // one series.
    sheet->saveButton()->click();
    settle();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM scheduled")), 1);
}

} // namespace

namespace {

// The Menu key (and Shift+F10) opens the row's menu at the selected row, as a right click on it
// would, wherever the pointer is.
TEST_F(RegisterCommandsTest, TheMenuKeyOpensTheMenuAtTheSelectedRow)
{
    add({.account = checking, .date = "2025-04-01", .cents = -100});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -200});
    add({.account = checking, .date = "2025-04-03", .cents = -300});
    open(checking);
    view->activateWindow();
    // The key presses and the popup lookup below depend on the window really being active, which
    // the window system may grant only after a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    click(b);
    // visualRect answers in viewport coordinates, so the corner is mapped to the screen from the
    // viewport, not from the table, whose header would shift it.
    const QRect row = table().visualRect(model().index(model().rowOf(b), 1));
    const QPoint rowBottom = table().viewport()->mapToGlobal(row.bottomLeft());
    for (const auto& [keyPressed, modifiers] : {std::pair {Qt::Key_Menu, Qt::KeyboardModifiers()},
             std::pair {Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        key(keyPressed, modifiers);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << QKeySequence(keyPressed).toString().toStdString();
        // The bottom of a QRect is its top plus its height minus 1, one pixel above the edge, so
        // an exact match would be too strict.
        EXPECT_LE(std::abs(menu->geometry().top() - rowBottom.y()), 2) << "under the selected row";
        EXPECT_TRUE(menu->actions().at(3)->isEnabled()) << "the row's own commands are offered";
        // The menu has to be gone before the next round, or the popup lookup could find this one
        // instead of the one opened by the second key.
        menu->close();
        settle();
        EXPECT_EQ(view->selection().current(), b);
    }
}

// The rows' menu moves the selection to another account the way a drop on the sidebar does:
// at once, or after asking when a reconciled row is among them.
TEST_F(RegisterCommandsTest, TheMenuMovesTheSelectionToAnotherAccount)
{
    const qint64 a = add({.account = checking, .date = "2025-04-01", .cents = -100});
    const qint64 b = add({.account = checking, .date = "2025-04-02", .cents = -200, .cleared = "X"});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -300});
    open(checking);
    // Read from the database and not from the model, because a moved row no longer belongs to the
    // register that is open.
    const auto accountOf = [this](qint64 id) {
        return scalar(QStringLiteral("SELECT account_id FROM transactions WHERE id = %1").arg(id));
    };
    // Runs the move through a freshly built menu, which stays alive until settle has returned. A
    // failed ASSERT in here leaves only the lambda, not the test, and an account name that matches
    // no item triggers nothing; the account checks after each call catch both.
    const auto moveTo = [this](const QString& account) {
        std::unique_ptr<QMenu> menu(commands().menu(nullptr));
        QMenu* move = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->text() == "Move to Account")
                move = action->menu();
        }
        ASSERT_NE(move, nullptr);
        ASSERT_TRUE(move->isEnabled());
        QStringList names;
        for (QAction* action : move->actions())
            names << action->text();
        EXPECT_FALSE(names.contains("Checking")) << "not the account the rows are in";
        for (QAction* action : move->actions()) {
            if (action->text() == account)
                action->trigger();
        }
        settle();
    };

    click(a);
    moveTo("Savings");
    EXPECT_EQ(accountOf(a), savings) << "nothing reconciled: moved at once";
    waitForLoad();

    click(b);
    click(c, Qt::ShiftModifier);
    // The answer is queued before the move, since the question is asked and answered while the
    // command runs.
    prompts.answerAlert(1); // Cancel
    moveTo("Savings");
    // One alert in total also proves that the earlier move of a did not ask. Row b is the
    // reconciled one that brings the question up now.
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.constLast().message, "Move 2 transactions to “Savings”?");
    EXPECT_EQ(accountOf(b), checking);
    prompts.answerAlert(0); // Move
    // Cancelling left both rows selected, so the same move is repeated without clicking again.
    moveTo("Savings");
    EXPECT_EQ(accountOf(b), savings);
    EXPECT_EQ(accountOf(c), savings);
}

} // namespace
