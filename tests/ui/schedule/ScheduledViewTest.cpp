/*
 * Runs the page of scheduled transactions and ideas against the fixture's store, with today fixed
 * on 2024-05-13, and checks both what the page shows and what lands in the database. Tests insert
 * their rows and settings first and then call show(), which builds the page. Clicks, keys and menu
 * actions change the store, and settle() lets the page catch up before its lists are read again.
 * Navigation is only recorded in opened, never carried out. The column widths at the end are
 * checked by calculation alone, without a page.
 */
#include "schedule/ScheduledView.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "schedule/BoxedList.h"
#include "schedule/IdeasListDelegate.h"
#include "schedule/ScheduleSheet.h"
#include "schedule/ScheduledListDelegate.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"
#include "widgets/ReadingBar.h"
#include "widgets/ValidationMessageView.h"

#include "support/FixedClock.h"
#include "support/HostedPageFixture.h"
#include "support/ScratchSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vesmor;

namespace {

// The page in a window with a dialog stack, on a file whose today is Monday 2024-05-13.
class ScheduledViewTest : public test::HostedPageFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the account is made in the store it sets up.
        HostedPageFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // The page is built inside the callback, which captures by reference and moves ideas away, so
    // it has to run once and before this returns. Rows written straight to the database belong
    // before this call, so that the page finds them when it first reads. Without an argument the
    // page gets an empty source function.
    ScheduledView& show(ScheduledView::IdeaSource ideas = {})
    {
        showHosted(QSize(1100, 800), [&] {
            page = new ScheduledView(
                *store, [this](const SidebarItem& item) { opened.append(item); }, std::move(ideas));
            return inColumn(page);
        });
        return *page;
    }

    // Writes the row straight into the table and returns the new row's id. The due day is taken
    // from the start, so "2024-05-01" gives day 1, and columns not named here keep the table's
    // defaults. Negative cents are money going out, and done is how many occurrences already lie
    // behind the series.
    qint64 series(const QString& payee, const QString& start, qint64 cents, qint64 done = 0)
    {
        return store->db()->run(
            "INSERT INTO scheduled(account_id, payee, category, amount_cents, day_of_month, "
            "start_date, done_count) VALUES (?,?,?,?,?,?,?)",
            {checking, payee, QStringLiteral("Bills"), cents, QDate::fromString(start, u"yyyy-MM-dd").day(),
                start, done});
    }

    // Clicks a painted button of a row.
    void clickButton(FittedListView* list, int row, int button)
    {
        // The buttons are painted and not widgets, so the delegate is asked where it draws them.
        // visualRect() is in viewport coordinates, which is why the click goes to the viewport and
        // not to the list. The row must have a button at that index, as at() requires it. Settling
        // afterwards matters because a click can change the rows, and a later call needs the new
        // layout.
        auto* delegate = qobject_cast<ButtonRowDelegate*>(list->itemDelegate());
        const QModelIndex index = list->model()->index(row, 0);
        const QRect place = delegate->buttonRects(list->visualRect(index), index).at(button);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        settle();
    }

    QStringList titles() const
    {
        QStringList texts;
        for (const ScheduledLine& line :
            scheduledLines(*store, page->items(), QDate(2024, 5, 13), weekdayNames()))
            texts << line.title;
        return texts;
    }

    // The sheet the page presents now, or nullptr.
    ScheduleSheet* openSheet() const
    {
        // The page has separate presenters for editing a scheduled row and for scheduling an idea;
        // the first one that is presented is used. A caller must settle() after the action that
        // opens or closes a sheet before asking.
        for (MovableSheet* sheet : {page->ruleSheet(), page->ideaSheet()}) {
            if (sheet->isPresented())
                return qobject_cast<ScheduleSheet*>(sheet->content());
        }
        return nullptr;
    }

    // Members are constructed before SetUp() runs, so the base fixture also sets up under this
    // date.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 13), QTime(9, 0))};
    test::ScratchSettings scratch;
    qint64 checking = 0;
    ScheduledView* page = nullptr;
    QList<SidebarItem> opened;
};

TEST_F(ScheduledViewTest, AnEmptyFileSaysSoInBothSections)
{
    ScheduledView& view = show();
    EXPECT_EQ(view.scheduledHeading()->text(), "Your scheduled transactions (0)");
    EXPECT_TRUE(view.scheduledEmpty()->isVisible());
    EXPECT_FALSE(view.scheduledList()->isVisible());
    EXPECT_EQ(view.ideasHeading()->text(), "Repeating transactions you could schedule (0)");
    EXPECT_EQ(view.ideasNote()->text(), "Nothing to suggest right now.");
}

TEST_F(ScheduledViewTest, WithInsightsOffTheEngineIsNotAsked)
{
    // The setting is written before show(), because the point is that even the page's first
    // reading doesn't call the source. The heading is the same as for an empty result, so only the
    // note and the counter tell the two cases apart.
    AppSettings::setValue(QStringLiteral("smartInsights"), false);
    int asked = 0;
    ScheduledView& view = show([&asked](AppStore&) {
        ++asked;
        return QList<Insight> {};
    });
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(view.ideasNote()->text().startsWith("Insights are turned off."));
    EXPECT_EQ(view.ideasHeading()->text(), "Repeating transactions you could schedule (0)");
}

// While a big book's insights are read beside the window the ideas show a moving bar, and neither
// a list nor "Nothing to suggest"; they follow when a reading is over.
TEST_F(ScheduledViewTest, IdeasReadBesideTheWindowFollowWhenTheReadingIsOver)
{
    Insight idea;
    idea.id = "recur|1|gym";
    idea.kind = InsightKind::recurring;
    idea.accountID = checking;
    idea.payee = "Gym";
    idea.title = "Gym looks monthly";
    // The source returns nullopt while a reading is still going on, which differs from an empty
    // list, meaning there is nothing to suggest. The flag is captured by reference so that the
    // test can change the next answer.
    bool read = false;
    ScheduledView& view = show(
        [&read, idea](AppStore&) { return read ? std::optional(QList<Insight> {idea}) : std::nullopt; });
    auto* bar = view.findChild<ReadingBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(view.ideasReading());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(view.ideasNote()->isVisible());
    EXPECT_FALSE(view.ideasList()->isVisible());

    read = true;
    // The flag has to change before the signal is sent, as the signal makes the page ask the
    // source again.
    Q_EMIT besideReadings().finished();
    settle();
    EXPECT_FALSE(view.ideasReading());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view.ideas().size(), 1);
    EXPECT_TRUE(view.ideasList()->isVisible());
    EXPECT_EQ(view.ideasHeading()->text(), "Repeating transactions you could schedule (1)");
}

TEST_F(ScheduledViewTest, EnterRecordsTheOccurrenceOnItsOwnDayAndSkipMovesOn)
{
    const qint64 rent = series("Landlord", "2024-05-01", -120000); // overdue since May 1
    ScheduledView& view = show();
    EXPECT_EQ(view.scheduledHeading()->text(), "Your scheduled transactions (1)");
    ASSERT_TRUE(view.scheduledList()->isVisible());

    clickButton(view.scheduledList(), 0, 0); // Enter
    // The transaction carries the due date of May 1, not today's May 13. With one occurrence done,
    // the series goes on from June 1.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM transactions WHERE date = '2024-05-01' AND amount_cents = -120000"), 1);
    EXPECT_EQ(nextOccurrence(*schedule(*store, rent)), QDate(2024, 6, 1));

    clickButton(view.scheduledList(), 0, 1); // Skip
    // Skipping raises the done count to 2 as entering would, but writes no transaction, so the
    // total stays at 1 while the next date becomes July 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_EQ(nextOccurrence(*schedule(*store, rent)), QDate(2024, 7, 1));
    EXPECT_EQ(view.items().value(0).doneCount, 2);
}

TEST_F(ScheduledViewTest, AFinishedSeriesCannotBeEnteredOrSkipped)
{
    const qint64 id = series("Gym", "2024-01-05", -3000, 1);
    // One occurrence is done and the series ends after one, so nothing is left to enter or skip.
    // Both clicks must leave the done count and the transactions as they are.
    store->db()->run("UPDATE scheduled SET end_mode = 'count', end_count = 1 WHERE id = ?", {id});
    ScheduledView& view = show();
    clickButton(view.scheduledList(), 0, 0);
    clickButton(view.scheduledList(), 0, 1);
    EXPECT_EQ(scalar("SELECT done_count FROM scheduled"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);
}

TEST_F(ScheduledViewTest, DoubleClickEditsTheRuleAndKeepsTheNextDueDay)
{
    // Three occurrences done since January 1 make April 1 the next one. The empty payee makes the
    // sheet fall back to a general title.
    const qint64 id = series("", "2024-01-01", -100, 3);
    ScheduledView& view = show();
    const QModelIndex first = view.scheduledList()->model()->index(0, 0);
    const QPoint inPayee = view.scheduledList()->visualRect(first).topLeft() + QPoint(30, 10);
    // A hand's double click: the first click, then the second press arriving as a double click.
    QTest::mouseClick(view.scheduledList()->viewport(), Qt::LeftButton, Qt::NoModifier, inPayee);
    QTest::mouseDClick(view.scheduledList()->viewport(), Qt::LeftButton, Qt::NoModifier, inPayee);
    settle();
    ScheduleSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("scheduleSheetTitle")->text(), "Schedule “Scheduled transaction”");
    const int index = sheet->repeatsMenu()->findText("Twice a month");
    sheet->repeatsMenu()->setCurrentIndex(index);
    Q_EMIT sheet->repeatsMenu()->activated(index);
    sheet->saveButton()->click();
    settle();
    EXPECT_FALSE(openSheet());
    const ScheduledItem item = *schedule(*store, id);
    EXPECT_EQ(item.rule.frequency, ScheduleFrequency::twiceMonth);
    // Counting three done occurrences from January 1 at two a month would put the next one in
    // February, so saving a new rule has to keep the due day and not just swap the frequency.
    EXPECT_EQ(nextOccurrence(item), QDate(2024, 4, 1)); // was April 1, stays so
}

TEST_F(ScheduledViewTest, TheMoreMenuDeletesAfterAsking)
{
    series("Water", "2024-06-01", -4000);
    ScheduledView& view = show();
    clickButton(view.scheduledList(), 0, 2);
    // The menu is open but doesn't block, since clickButton() has already returned; its actions
    // can therefore be triggered from here. Opened from this button it has no Enter or Skip, which
    // the row already shows as buttons.
    QMenu* menu = view.rowMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList {"Edit Schedule…", "Show in Account", "", "Delete Schedule…"}));
    menu->actions().at(1)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], SidebarItem::accountOf(checking));
    // Going to the account from a scheduled row leaves no return account in the store, unlike Show
    // Transaction on an idea.
    EXPECT_FALSE(store->scheduledReturnAccount());
    menu->close();

    view.confirmDelete(0);
    // The question doesn't block either, so its box is fetched from the page and its button found
    // by text. The row goes only once that button is clicked.
    QMessageBox* box = view.deleteConfirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Delete this scheduled transaction?");
    QPushButton* confirm = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "Delete Schedule")
            confirm = qobject_cast<QPushButton*>(button);
    }
    ASSERT_TRUE(confirm);
    confirm->click();
    settle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 0);
    EXPECT_EQ(view.scheduledHeading()->text(), "Your scheduled transactions (0)");
}

TEST_F(ScheduledViewTest, TheKeyboardReachesEveryRowAction)
{
    series("Phone", "2024-05-20", -5000);
    series("Rent", "2024-06-01", -100000);
    ScheduledView& view = show();
    FittedListView* list = view.scheduledList();
    list->setFocus();
    // A current row is needed first, as Down moves on from it: row 0 is Phone and row 1 is Rent.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ScheduleSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("scheduleSheetTitle")->text(), "Schedule “Rent”");
    sheet->cancelButton()->click();
    settle();

    // The sheet had the focus, so the list takes it back. Its current row is still Rent, and
    // rejecting the question keeps that row for the steps below.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(view.deleteConfirmation());
    view.deleteConfirmation()->reject();
    settle();

    // A context menu asked for by keyboard belongs to the current row and not to the row under the
    // point. The point (5, 5) is at the top of the list, yet the transaction entered at the end is
    // Rent's. This menu starts with Enter and Skip, so the painted buttons can be reached without
    // a mouse.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list, &menuKey);
    ASSERT_TRUE(view.rowMenu());
    QStringList items;
    for (QAction* action : view.rowMenu()->actions())
        items << action->text();
    EXPECT_EQ(items.mid(0, 2), (QStringList {"Enter", "Skip"}));
    view.rowMenu()->actions().at(0)->trigger();
    settle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'Rent' AND date = '2024-06-01'"), 1);
}

TEST_F(ScheduledViewTest, IdeasBecomeSchedulesOrGoAway)
{
    const qint64 txn = makeTxn(checking, "2024-04-02", -1599, "Streamly");
    Insight idea;
    idea.id = "recur|" + QString::number(checking) + "|streamly";
    idea.kind = InsightKind::recurring;
    idea.accountID = checking;
    idea.payee = "Streamly";
    idea.title = "Streamly looks monthly";
    idea.detail = "Charged on the 2nd of each month for the last 6 months.";
    ScheduleRule rule;
    rule.start = QDate(2024, 6, 2);
    rule.dayOfMonth = 2;
    idea.suggestedRule = rule;
    TxnDraft draft = blankDraft(checking);
    draft.payee = "Streamly";
    draft.amountCents = -1599;
    idea.suggestedDraft = draft;
    // The first id is the one that Show Transaction highlights.
    idea.txnIDs = {txn, 99};
    // The copies differ from the idea in one respect each that matters: a price change is no
    // repeating transaction and is left out of the list, and an idea without transactions has no
    // Show Transaction button. Two of the three are therefore counted, with 3 and 2 buttons.
    Insight other = idea;
    other.id = "price|1";
    other.kind = InsightKind::priceChange;
    Insight quiet = idea;
    quiet.id = "recur|1|quiet";
    quiet.title = "Quiet";
    quiet.txnIDs.clear();

    // The page asks this source again after a change, so its answer depends on the store: saving
    // the schedule removes Streamly, and ignoring an idea removes Quiet.
    ScheduledView& view = show([&](AppStore& s) {
        // What an engine would do: no idea for a payee that has a series, none that was ignored.
        QList<Insight> found {other};
        const bool ignored = s.db()
                                 ->query<qint64>("SELECT COUNT(*) FROM insight_dismissals", {},
                                     [](const Database::Row& r) { return r.int64(0); })
                                 .value(0)
            > 0;
        if (schedules(s).isEmpty())
            found << idea;
        if (!ignored)
            found << quiet;
        return found;
    });
    EXPECT_EQ(view.ideasHeading()->text(), "Repeating transactions you could schedule (2)");
    EXPECT_FALSE(view.ideasNote()->isVisible());
    auto* delegate = qobject_cast<IdeasListDelegate*>(view.ideasList()->itemDelegate());
    EXPECT_EQ(delegate->buttons(view.ideasList()->model()->index(0, 0)).size(), 3);
    EXPECT_EQ(delegate->buttons(view.ideasList()->model()->index(1, 0)).size(), 2);

    clickButton(view.ideasList(), 0, 0); // Show Transaction
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], SidebarItem::accountOf(checking));
    ASSERT_TRUE(store->highlightRequest());
    EXPECT_EQ(store->highlightRequest()->txnID, txn);
    // The store remembers the account for the way back.
    EXPECT_EQ(store->scheduledReturnAccount(), checking);

    clickButton(view.ideasList(), 0, 1); // Add Schedule…
    ScheduleSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The sheet starts from the suggested rule unchanged, and the amount comes from the suggested
    // draft: -1599 cents is shown as -$15.99.
    EXPECT_EQ(sheet->rule(), rule);
    EXPECT_EQ(sheet->amountText(), "Amount: -$15.99") << "the sheet says what each occurrence enters";
    sheet->saveButton()->click();
    settle();
    EXPECT_EQ(store->statusMessage(), "“Streamly” is now a scheduled transaction.");
    EXPECT_EQ(view.items().size(), 1);
    // Streamly now has a series and is no longer suggested, so Quiet moves up to row 0 for the
    // click below.
    EXPECT_EQ(view.ideas().size(), 1);

    const int before = store->revision();
    clickButton(view.ideasList(), 0, 1); // Ignore (the quiet idea has no Show Transaction)
    // Ignoring counts as exactly one change of the store, and the dismissal is stored under the
    // idea's id with today's fixed date.
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM insight_dismissals WHERE key = 'recur|1|quiet' AND dismissed = "
                     "'2024-05-13'"),
        1);
    EXPECT_TRUE(view.ideas().isEmpty());
    EXPECT_EQ(view.ideasNote()->text(), "Nothing to suggest right now.");
}

TEST_F(ScheduledViewTest, ASheetWhoseSaveFailsStaysOpenWithoutAnAlert)
{
    const qint64 id = series("Landlord", "2024-06-01", -100);
    ScheduledView& view = show();
    view.editSchedule(0);
    settle();
    ScheduleSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Deleting through the database directly announces nothing, so the page and its sheet don't
    // know that the row is gone until the save looks for it.
    store->db()->run("DELETE FROM scheduled WHERE id = ?", {id}); // gone meanwhile, elsewhere
    sheet->saveButton()->click();
    settle();
    // The very same sheet stays open, so what was entered isn't lost. The reason appears in the
    // sheet alone, and the store's own error message stays empty.
    EXPECT_EQ(openSheet(), sheet);
    EXPECT_EQ(sheet->problem()->text(),
        "This scheduled transaction was deleted meanwhile, so its new schedule wasn't saved.");
    EXPECT_FALSE(store->errorMessage());
}

} // namespace

// The columns keep their widths while the payee has as much room as the rule; a narrower list
// (a 1024-pixel window) narrows the next due date to what it shows and gives the payee the larger
// share of the rest, rather than leave it a few letters beside empty room.
TEST(ScheduledColumnsTest, ThePayeeKeepsRoomInANarrowList)
{
    struct Case {
        int rowWidth;
        int payee;
        int repeats;
        int next;
    };
    // Padding, actions, the 90-pixel column and spacing take 300, and the rest goes to the three
    // columns listed. As room shrinks, the payee gives way first, from 400 to 190, then the next
    // date from 110 to 76, then the rule. At 588 there are 288 - 76 = 212 pixels left for two
    // columns, split about three to two: 128 and 84. At 420 the 44 left become 27 and 17.
    const Case cases[] = {
        {1000, 400, 190, 110}, // 1000 - 20 padding - 150 - 90 - 110 - 190 - 4 × 10 spacing
        {790, 190, 190, 110},
        {760, 190, 190, 80},
        {700, 190, 134, 76},
        {588, 128, 84, 76},
        {420, 27, 17, 76},
    };
    for (const Case& c : cases) {
        const ScheduledColumns columns = ScheduledColumns::within(QRect(0, 0, c.rowWidth, 50), 7);
        EXPECT_EQ(columns.payee.width(), c.payee) << c.rowWidth;
        EXPECT_EQ(columns.repeats.width(), c.repeats) << c.rowWidth;
        EXPECT_EQ(columns.next.width(), c.next) << c.rowWidth;
        EXPECT_EQ(columns.actions.width(), 150) << c.rowWidth;
        // right() is the last pixel inside a rectangle, so a strictly smaller value means that the
        // columns don't overlap.
        EXPECT_LT(columns.payee.right(), columns.repeats.left()) << c.rowWidth;
    }
}
