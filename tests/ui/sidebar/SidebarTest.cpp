/*
 * Checks the sidebar of a main window, from the stored accounts up to the rows a user sees and
 * clicks. The fixture writes a small book into the database and reloads the store; a test then
 * opens one or more windows, reads rows from the sidebar's model and sends clicks, keys or drag
 * events to the list. Row choices are checked through the window's selection, and moved
 * transactions through the database itself. Rows are looked up by key or item, so a lookup can be
 * repeated after the rows have changed.
 */
#include "ui/window/MainWindowFixture.h"

#include "home/Insights.h"
#include "register/TxnDragMime.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "sidebar/SidebarModel.h"

#include "support/FixedClock.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>

#include <limits>

using namespace vesmor;

namespace {

using RowKind = SidebarModel::RowKind;

// Adds a fixed set of accounts to the main window fixture. The expected totals in the tests are
// worked out from these amounts, so a change here has to be carried into them.
class SidebarTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        everyday = makeAccount(QStringLiteral("Everyday"));
        zero = makeAccount(QStringLiteral("Zero Checking"));
        visa = makeAccount(QStringLiteral("Visa"), QStringLiteral("creditCard"));
        hidden = makeAccount(QStringLiteral("Hidden Savings"), QStringLiteral("savings"));
        brokerage = makeAccount(QStringLiteral("Brokerage"), QStringLiteral("investment"));
        emptyIra = makeAccount(QStringLiteral("Empty IRA"), QStringLiteral("ira"));
        mortgage = makeAccount(QStringLiteral("Mortgage"), QStringLiteral("mortgage"));
        // Amounts are in cents. Everyday ends at 10000 - 2500 = 7500 and Zero Checking at 0. With
        // Visa at -4000 and the hidden savings at 20000, Banking comes to 23500.
        makeTxn(everyday, QStringLiteral("2024-01-02"), 10000);
        makeTxn(everyday, QStringLiteral("2024-01-03"), -2500);
        makeTxn(visa, QStringLiteral("2024-01-04"), -4000);
        makeTxn(hidden, QStringLiteral("2024-01-05"), 20000);
        makeTxn(mortgage, QStringLiteral("2024-01-06"), -100000);
        // Hides the account from the lists only. Its 20000 stay in the group's total and in the
        // net worth.
        sql(QStringLiteral("UPDATE accounts SET hide_lists = 1 WHERE id = %1").arg(hidden));
        sql(QStringLiteral(
            "INSERT INTO valuations(account_id, date, value_cents) VALUES (%1, '2024-01-01', 50000)")
                .arg(brokerage));
        // The rows above were written by plain SQL, which the store has no part in; reloading
        // makes it read them before a window opens.
        store->reload();
    }

    // The rows under a parent: their kinds, titles and amounts, as one text per row.
    static QStringList rows(const SidebarModel* model, const QModelIndex& parent = {})
    {
        // Lists the direct children only and does not go down further, so each level is checked by
        // a call of its own. A row with an amount reads like “Visa -4000”, in cents, and a row
        // without one is just its title.
        QStringList out;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            QString text = index.data().toString();
            if (index.data(SidebarModel::HasAmountRole).toBool())
                text += QStringLiteral(" ")
                    + QString::number(index.data(SidebarModel::CentsRole).toLongLong());
            out << text;
        }
        return out;
    }

    // Looks the group up by its key each time. An index kept from before a rebuild of the rows
    // would no longer be valid.
    static QModelIndex group(const SidebarModel* model, AccountGroup group)
    {
        return model->indexOfKey(SidebarModel::groupKey(group));
    }

    static QMimeData* foreignJson(const QList<qint64>& ids)
    {
        // Makes the same JSON that a drag of these ids carries, but without the format that names
        // its origin. The caller owns the result and hands it on to dropOn, which deletes it.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/json"), TxnDragPayload {ids}.encode());
        return data;
    }

    // Drags `data` over the row of `account` and drops it there; whether the drop was taken.
    static bool dropOn(SidebarList* list, qint64 account, QMimeData* data)
    {
        const QModelIndex index = list->sidebarModel()->indexOf(SidebarItem::accountOf(account));
        // The row is scrolled into view before its rectangle is read, as the drag events carry
        // positions in the viewport.
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        // The drop is sent even when the enter or the move was refused. That way the answer comes
        // from the list's handling of the drop itself and not only from the earlier events.
        QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        settle();
        // Takes over the data from the caller, so it must not be used after the call. It is freed
        // only after settling, because the events point to it and do not own it.
        delete data;
        return drop.isAccepted();
    }

    qint64 accountOf(qint64 txn)
    {
        // Reads the account from the database and not from a model, so a move counts only once it
        // has been stored.
        return scalar(QStringLiteral("SELECT account_id FROM transactions WHERE id = %1").arg(txn));
    }

    // These are the database ids of the accounts, filled in by SetUp and used both in SQL and to
    // find the rows.
    qint64 everyday = 0;
    qint64 zero = 0;
    qint64 visa = 0;
    qint64 hidden = 0;
    qint64 brokerage = 0;
    qint64 emptyIra = 0;
    qint64 mortgage = 0;
};

TEST_F(SidebarTest, ShowsTheGroupsWithTotalsKindsAndBalances)
{
    ContentView& window = openWindow();
    const SidebarModel* model = area(window).sidebar()->model();
    EXPECT_EQ(rows(model),
        QStringList({"Home", "All Transactions", "Budget", "Calendar", "Scheduled", "Banking 23500",
            "Investing 50000", "Property & Debt -100000", "Graphs & Reports", "Account Balance",
            "Asset Allocation", "Expenses", "Income", "Income and Expenses", "Net Worth", "Custom Graphs",
            "Reports", "Tools", "Properties", "Insights", "Import Check"}));
    // The hidden savings account counts in its group's total but has no row of its own.
    const QModelIndex banking = group(model, AccountGroup::banking);
    // The shown kinds add up to 7500 - 4000 = 3500, while the group says 23500: the difference is
    // the hidden account's 20000.
    EXPECT_EQ(rows(model, banking), QStringList({"Checking 7500", "Credit Card -4000"}));
    EXPECT_EQ(rows(model, model->index(0, 0, banking)), QStringList({"Everyday 7500", "Zero Checking 0"}));
    EXPECT_EQ(rows(model, model->index(1, 0, banking)), QStringList({"Visa -4000"}));
    const QModelIndex investing = group(model, AccountGroup::investing);
    EXPECT_EQ(rows(model, investing), QStringList({"Brokerage 50000", "IRA 0"}));
    EXPECT_EQ(rows(model, model->index(1, 0, investing)), QStringList({"Empty IRA 0"}));
    EXPECT_EQ(rows(model, group(model, AccountGroup::propertyDebt)), QStringList({"Mortgage -100000"}));
    // Row 8 is “Graphs & Reports”, a heading among the top rows. Like the account groups it is a
    // label and no page.
    EXPECT_EQ(model->index(8, 0).data(SidebarModel::RowKindRole).toInt(), int(RowKind::section));
    EXPECT_FALSE(model->flags(banking).testFlag(Qt::ItemIsSelectable));

    // The three groups together: 23500 + 50000 - 100000 = -26500 cents, shown as -265.00.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("netWorth"))->text(), QStringLiteral("-265.00"));

    // Showing hidden accounts adds the savings kind; the totals stay.
    area(window).sidebar()->setShowHidden(true);
    settle();
    // The group is looked up again because the rows under it have changed, and the index taken
    // above may be out of date.
    EXPECT_EQ(rows(model, group(model, AccountGroup::banking)),
        QStringList({"Checking 7500", "Savings 20000", "Credit Card -4000"}));
    EXPECT_EQ(rows(model).at(5), QStringLiteral("Banking 23500"));
}

TEST_F(SidebarTest, HidingZeroBalancesKeepsInvestmentsAndTheSelectedAccount)
{
    ContentView& window = openWindow();
    // The second window is never clicked. It is there to show that the switch is shared and not a
    // setting of one window.
    ContentView& other = openWindow();
    const SidebarModel* model = area(window).sidebar()->model();
    QAbstractButton* toggle = window.findChild<QAbstractButton*>(QStringLiteral("hideZeroButton"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide 0 Balance"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_TRUE(SidebarColumn::hideZero());
    // The text names what the next click will do and not the present state, so it changes over
    // when the switch is on.
    EXPECT_EQ(toggle->text(), QStringLiteral("Show 0 Balances"));
    EXPECT_TRUE(toggle->isChecked());
    const QModelIndex banking = group(model, AccountGroup::banking);
    EXPECT_EQ(rows(model, model->index(0, 0, banking)), QStringList({"Everyday 7500"}));
    // An investment account stays listed at zero, so Empty IRA remains while Zero Checking goes.
    EXPECT_EQ(
        rows(model, model->index(1, 0, group(model, AccountGroup::investing))), QStringList({"Empty IRA 0"}));
    // Every window follows the shared switch.
    EXPECT_EQ(other.findChild<QAbstractButton*>(QStringLiteral("hideZeroButton"))->text(),
        QStringLiteral("Show 0 Balances"));
    // An invalid index is how the model says that an item has no row.
    EXPECT_FALSE(area(other).sidebar()->model()->indexOf(SidebarItem::accountOf(zero)).isValid());

    // A page opening the zero-balance account keeps it listed until another row is chosen.
    window.setSelection(SidebarItem::accountOf(zero));
    settle();
    // The selected account is exempt from the filter; without that, the list would have no row to
    // mark for the page being shown.
    EXPECT_TRUE(model->indexOf(SidebarItem::accountOf(zero)).isValid());
    SidebarList* list = area(window).sidebar()->list();
    EXPECT_EQ(list->currentIndex(), model->indexOf(SidebarItem::accountOf(zero)));
    const QModelIndex budget = model->indexOf(SidebarItem::of(SidebarItem::Page::budget));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(budget).center());
    settle();
    EXPECT_EQ(window.selection(), SidebarItem::of(SidebarItem::Page::budget));
    // Choosing Budget ended the exemption, so the zero-balance row goes without the switch being
    // touched.
    EXPECT_FALSE(model->indexOf(SidebarItem::accountOf(zero)).isValid());

    // Turns the shared switch off again, which checks the way back and leaves the setting as the
    // test found it.
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_FALSE(SidebarColumn::hideZero());
    EXPECT_TRUE(model->indexOf(SidebarItem::accountOf(zero)).isValid());
}

TEST_F(SidebarTest, ClosedGroupsStayClosedPerWindowAndLabelsSelectNothing)
{
    ContentView& window = openWindow();
    SidebarList* list = area(window).sidebar()->list();
    const SidebarModel* model = list->sidebarModel();
    const QModelIndex banking = group(model, AccountGroup::banking);
    const QModelIndex checking = model->indexOfKey(SidebarModel::kindKey(AccountKind::checking));
    EXPECT_TRUE(list->isExpanded(banking));

    // Closing a kind, then its group, then opening the group again: the kind is still closed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(checking).center());
    // The kind has to be clicked before its group: once Banking is closed, the Checking row has no
    // place on the screen to click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(banking).center());
    EXPECT_FALSE(list->isExpanded(banking));
    // The keys are a group's title after “g:” and a kind's name after “k:”. The kind keeps its
    // entry while its group is closed, which is how it can come back closed.
    EXPECT_EQ(list->collapsedKeys(), QSet<QString>({"g:Banking", "k:checking"}));
    // The selection may be unset or be Home at this point, and both are fine. What matters is that
    // clicking the labels chose nothing else.
    EXPECT_EQ(window.selection().value_or(SidebarItem::of(SidebarItem::Page::home)),
        SidebarItem::of(SidebarItem::Page::home));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(banking).center());
    EXPECT_TRUE(list->isExpanded(banking));
    EXPECT_FALSE(list->isExpanded(model->indexOfKey(SidebarModel::kindKey(AccountKind::checking))));

    // A change of the accounts rebuilds the rows in the same state.
    makeAccount(QStringLiteral("Cash Box"), QStringLiteral("cash"));
    settle();
    // The rows were built anew, so the kinds are found by key again. Checking is still closed,
    // while Cash, a kind that had no row before, starts open.
    EXPECT_FALSE(list->isExpanded(model->indexOfKey(SidebarModel::kindKey(AccountKind::checking))));
    EXPECT_TRUE(list->isExpanded(model->indexOfKey(SidebarModel::kindKey(AccountKind::cash))));

    ContentView& second = openWindow();
    // Closed rows belong to one window's list, so a window opened later starts with nothing
    // closed.
    EXPECT_TRUE(area(second).sidebar()->list()->collapsedKeys().isEmpty());

    // Choosing an account row opens its page.
    const QModelIndex visaRow = model->indexOf(SidebarItem::accountOf(visa));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(visaRow).center());
    EXPECT_EQ(window.selection(), SidebarItem::accountOf(visa));
    EXPECT_EQ(shownTitle(window), QStringLiteral("Visa"));
}

TEST_F(SidebarTest, DropsMoveOnlyThisProgramsOwnDrags)
{
    const qint64 coffee = makeTxn(everyday, QStringLiteral("2024-02-01"), -450, QStringLiteral("Coffee"));
    const qint64 lunch = makeTxn(everyday, QStringLiteral("2024-02-02"), -1200, QStringLiteral("Lunch"));
    store->reload();
    ContentView& window = openWindow();
    SidebarList* list = area(window).sidebar()->list();

    // JSON from another program, and a forged origin, are refused and move nothing.
    EXPECT_FALSE(dropOn(list, visa, foreignJson({coffee, lunch})));
    // Has the right ids and an origin entry too, but one with the wrong content. Having the format
    // is not enough; what it says must match.
    QMimeData* forged = foreignJson({coffee});
    forged->setData(TxnDragMime::originFormat(), QByteArray("1:not-the-token"));
    EXPECT_FALSE(dropOn(list, visa, forged));
    EXPECT_EQ(accountOf(coffee), everyday);
    EXPECT_EQ(accountOf(lunch), everyday);
    // Such drags are refused in silence: the user is not asked about or told of data that is not
    // ours.
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());

    // Our own drag moves them.
    EXPECT_TRUE(dropOn(list, visa, TxnDragMime::make({{coffee, lunch}})));
    EXPECT_EQ(accountOf(coffee), visa);
    EXPECT_EQ(accountOf(lunch), visa);
    EXPECT_EQ(store->statusMessage(), QStringLiteral("Moved 2 transactions to Visa."));
    // The highlight has to go with the drop, otherwise the row would stay marked after the drag is
    // over.
    EXPECT_FALSE(list->dropTarget());

    // Onto the account they are in: refused, with the notice.
    EXPECT_FALSE(dropOn(list, visa, TxnDragMime::make({{coffee}})));
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.first().message, QStringLiteral("Can't Move"));
    EXPECT_EQ(prompts.askedAlerts.first().informativeText,
        QStringLiteral("Nothing to move: the transactions are already in “Visa”."));

    // Reconciled ones are moved after the confirmation.
    sql(QStringLiteral("UPDATE transactions SET cleared = 'X' WHERE id = %1").arg(coffee));
    // The answer is given in advance because the question comes up while the drop is being
    // handled, before dropOn returns.
    prompts.answerAlert(0);
    EXPECT_TRUE(dropOn(list, everyday, TxnDragMime::make({{coffee}})));
    // The alerts add up over the test: the first is the notice from the refused drop, the second
    // this confirmation.
    ASSERT_EQ(prompts.askedAlerts.size(), 2);
    EXPECT_EQ(prompts.askedAlerts.last().message, QStringLiteral("Move this transaction to “Everyday”?"));
    EXPECT_EQ(accountOf(coffee), everyday);
}

TEST_F(SidebarTest, OnlyTheAccountRowUnderADragIsHighlighted)
{
    ContentView& window = openWindow();
    SidebarList* list = area(window).sidebar()->list();
    const SidebarModel* model = list->sidebarModel();
    // The events only point to the data, so it is owned here and outlives them all. No drop is
    // ever sent, so whether a transaction with the id 1 exists does not matter.
    std::unique_ptr<QMimeData> data(TxnDragMime::make({{1}}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // Entering is accepted near the top corner, where the list starts with page rows and not
    // accounts. Qt sends no moves to a widget that refused the enter, so a refusal here would keep
    // the drag from ever reaching an account row.
    EXPECT_TRUE(enter.isAccepted());
    // Moves the drag to the middle of a row and tells whether a drop would be taken there. The
    // highlighted account is read separately through dropTarget.
    const auto moveTo = [&](const QModelIndex& index) {
        QDragMoveEvent move(
            list->visualRect(index).center(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        return move.isAccepted();
    };
    EXPECT_TRUE(moveTo(model->indexOf(SidebarItem::accountOf(everyday))));
    EXPECT_EQ(list->dropTarget(), everyday);
    EXPECT_TRUE(moveTo(model->indexOf(SidebarItem::accountOf(visa))));
    EXPECT_EQ(list->dropTarget(), visa);
    // Page rows take no transactions.
    EXPECT_FALSE(moveTo(model->indexOf(SidebarItem::of(SidebarItem::Page::budget))));
    // A refused row also clears the mark on the account left behind, so Visa does not look like
    // the target while the pointer is over Budget.
    EXPECT_FALSE(list->dropTarget());
    // Marks Visa once more, so that the leave event below has something to clear.
    EXPECT_TRUE(moveTo(model->indexOf(SidebarItem::accountOf(visa))));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list->viewport(), &leave);
    EXPECT_FALSE(list->dropTarget());
}

TEST_F(SidebarTest, ArrowKeysStepOverTheLabelRows)
{
    ContentView& window = openWindow();
    // Scheduled is the last page row before the account groups, so one step down has to cross both
    // a group label and a kind label.
    window.setSelection(SidebarItem::of(SidebarItem::Page::scheduled));
    settle();
    SidebarList* list = area(window).sidebar()->list();
    list->setFocus();
    // Below Scheduled come the Banking and Checking labels, then the first account.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window.selection(), SidebarItem::accountOf(everyday));
    QTest::keyClick(list, Qt::Key_Up);
    // The way back crosses the same two labels and ends on the page it started from.
    EXPECT_EQ(window.selection(), SidebarItem::of(SidebarItem::Page::scheduled));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(window.selection(), SidebarItem::of(SidebarItem::Page::calendar));
}

TEST_F(SidebarTest, BalancesFollowTheStoreWithoutRebuildingTheRows)
{
    ContentView& window = openWindow();
    SidebarList* list = area(window).sidebar()->list();
    const SidebarModel* model = list->sidebarModel();
    // Attached after the window has opened, so the first filling of the model is not counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    makeTxn(visa, QStringLiteral("2024-03-01"), -1000);
    store->reload();
    settle();
    // A reset would make the list lose its state and every index held on it. Changed amounts alone
    // must therefore reach the rows as data changes.
    EXPECT_EQ(resets.size(), 0);
    // Visa goes from -4000 to -4000 - 1000 = -5000, and the Banking total falls by the same 1000,
    // from 23500 to 22500.
    EXPECT_EQ(model->indexOf(SidebarItem::accountOf(visa)).data(SidebarModel::CentsRole).toLongLong(), -5000);
    EXPECT_EQ(rows(model).at(5), QStringLiteral("Banking 22500"));
}

// Balances that each fit but whose sum does not: the totals say so instead of wrapping round (or
// stopping the program, as the sanitizer build did).
TEST_F(SidebarTest, TotalsTooLargeToHoldAreShownAsSuch)
{
    // This is 2 to the power of 62. One such amount fits beside an account's other entries, but
    // two make 2 to the power of 63, one more than the largest qint64.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
    makeTxn(everyday, QStringLiteral("2024-02-01"), huge);
    makeTxn(zero, QStringLiteral("2024-02-01"), huge);
    makeTxn(hidden, QStringLiteral("2024-02-01"), huge);
    store->reload();
    ContentView& window = openWindow();
    SidebarList* list = area(window).sidebar()->list();
    const SidebarModel* model = list->sidebarModel();
    settle();
    const QModelIndex banking = group(model, AccountGroup::banking);
    // The total has no value at all rather than a number cut off at the limit, so nothing that
    // reads this role can take it for a real amount.
    EXPECT_FALSE(banking.data(SidebarModel::CentsRole).isValid());
    EXPECT_EQ(banking.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Banking, Too large"));
    // The net worth covers the same accounts and so does not fit either; an empty optional says
    // so, and the label puts it in words.
    EXPECT_EQ(store->netWorthCents(), std::nullopt);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("netWorth"))->text(), QStringLiteral("Too large"));
    // Drawn without a fault.
    list->grab();
}

// A balance held at the bound is no true figure: a kind or group total with it would look true
// (the bound less the other balances) and be wrong.
TEST_F(SidebarTest, TotalsWithABalanceHeldAtTheBoundAreTooLarge)
{
    // Everyday already holds 7500, so this amount takes it past the largest qint64 and its balance
    // is held at the bound.
    makeTxn(everyday, QStringLiteral("2024-02-01"), std::numeric_limits<qint64>::max());
    makeTxn(zero, QStringLiteral("2024-02-01"), -1234);
    store->reload();
    ContentView& window = openWindow();
    const SidebarModel* model = area(window).sidebar()->list()->sidebarModel();
    settle();
    // Both levels are checked, as the kind and the group each have a total that includes Everyday.
    // Adding -1234 to the bound would fit and look like a true sum, so a check for overflow alone
    // would miss it.
    for (const QModelIndex& total : {group(model, AccountGroup::banking),
             model->indexOfKey(SidebarModel::kindKey(AccountKind::checking))}) {
        EXPECT_FALSE(total.data(SidebarModel::CentsRole).isValid());
        EXPECT_TRUE(total.data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral(", Too large")));
    }
    // Only the totals are affected. An account whose own balance is sound still shows its figure.
    EXPECT_EQ(model->indexOf(SidebarItem::accountOf(zero)).data(SidebarModel::CentsRole).toLongLong(), -1234);
}

} // namespace

// The badge follows a change on a turn of the events of its own, after the operation that made the
// change (a Save) has told every page of it, so that on a big book the window answers in between.
TEST_F(SidebarTest, TheInsightsBadgeFollowsAChangeOnATurnOfItsOwn)
{
    // Fixes the current time in the middle of May 2024, so that the payments below are always the
    // same distance in the past, whatever day the test runs.
    const test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    ContentView& window = openWindow();
    // Finds the row and reads its badge anew on each call, so a later call sees the present value.
    const auto badge = [&] {
        const SidebarModel* model = area(window).sidebar()->model();
        return model->indexOf(SidebarItem::of(SidebarItem::Page::insights)).data(SidebarModel::BadgeRole).toInt();
    };
    const int before = badge();
    // Four equal payments a month apart with the same name, which together add one insight and not
    // four.
    for (const char* day : {"2024-02-01", "2024-03-01", "2024-04-01", "2024-05-01"})
        makeTxn(everyday, QString::fromLatin1(day), -4500, QStringLiteral("Gym"));
    store->reload();
    store->reload();
    // No events have been run since the reloads, so the badge must still have its old value; a
    // change here would mean that it was worked out inside reload().
    EXPECT_EQ(badge(), before);
    settle();
    // Compared with a summary worked out directly from the store, so the badge is shown to be up
    // to date and not merely changed. The next line fixes the size of the change.
    EXPECT_EQ(badge(), insightSummary(*store).total());
    EXPECT_EQ(badge(), before + 1);
}
