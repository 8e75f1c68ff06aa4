/*
 * Drives a register that lists one stored transaction and the coming occurrences of a monthly
 * series, and checks what the menu, footer, keys and double click do on each. An occurrence has a
 * row id of its own, which scheduledRowID gives for the series and the occurrence's number, and
 * the view's ghosts() leads from that id back to the series. Commands write to the data file and
 * the list follows with a later load, so the tests call waitForLoad() before they read the rows
 * again, and check the outcome in the file with SQL.
 */
#include "RegisterFixture.h"

#include "prefs/AppSettings.h"
#include "register/RegisterCommands.h"
#include "register/RegisterFooter.h"
#include "schedule/ScheduleSheet.h"
#include "schedule/ScheduledOccurrences.h"
#include "support/MessageBoxButtons.h"
#include "widgets/BarButton.h"

#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace vesmor;

namespace {

// Today is 2025-04-15: a monthly series on the 20th from 2025-04-20 is listed on 04-20 and 05-20.
class RegisterOccurrenceTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        checking = makeAccount("Checking");
        stored = add({.account = checking, .date = "2025-04-01", .cents = -100, .payee = "Grocer"});
        // The series gets the fixed id 3, which the tests use in GhostRef and in their SQL. It is
        // written before open(), which reloads the store and then builds the view.
        sql(QStringLiteral(
            "INSERT INTO scheduled(id, account_id, payee, category, amount_cents, day_of_month, "
            "start_date) VALUES (3, %1, 'Rent', 'Home', -90000, 20, '2025-04-20')")
                .arg(checking));
        // Occurrences are numbered from 0 at the start date: 0 is 2025-04-20 and 1 is 2025-05-20.
        april = *scheduledRowID(3, 0);
        may = *scheduledRowID(3, 1);
        open(checking);
    }

    RegisterCommands& commands() { return view->commands(); }

    // The menu item with this title, or nothing; the menu lives as long as the returned pointer.
    struct MenuItem {
        // Owns the action below, so the action may be used only while this item lives. In
        // menuItem(x).action->trigger() the temporary lasts until the end of the statement, which
        // is long enough.
        std::unique_ptr<QMenu> menu;
        QAction* action = nullptr;
    };
    // Asks for a new menu on each call, so call it after the selection has changed. When no title
    // matches, action stays null, which is how a test sees that an entry is absent.
    MenuItem menuItem(const QString& title)
    {
        MenuItem item {std::unique_ptr<QMenu>(commands().menu(nullptr))};
        for (QAction* action : item.menu->actions()) {
            if (action->text() == title)
                item.action = action;
        }
        return item;
    }

    // The submenu belongs to the item's menu: keep the item in a variable for as long as the
    // submenu is used.
    QMenu* attachmentMenu(const MenuItem& item)
    {
        for (QAction* action : item.menu->actions()) {
            if (action->text() == QStringLiteral("Attachment"))
                return action->menu();
        }
        return nullptr;
    }

    // Searches all widgets of the application. The visibility test leaves out a sheet that is
    // closed but not yet deleted, so one from an earlier round is not taken for a new one.
    static ScheduleSheet* openSheet()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* sheet = qobject_cast<ScheduleSheet*>(widget); sheet && sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    static void closeSheets()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* sheet = qobject_cast<ScheduleSheet*>(widget); sheet && sheet->isVisible())
                sheet->cancelButton()->click();
        }
        settle();
    }

    // Counts the occurrences paid or skipped so far, which is also the number of the next one due.
    qint64 doneCount() { return scalar("SELECT done_count FROM scheduled WHERE id = 3"); }

    qint64 checking = 0;
    qint64 stored = 0;
    qint64 april = 0;
    qint64 may = 0;
};

TEST_F(RegisterOccurrenceTest, OccurrencesAreListedAmongTheRowsWithTheirSeries)
{
    EXPECT_EQ(shown(), (QList<qint64> {may, april, stored}));
    // GhostRef holds the series, the occurrence's number and its day.
    EXPECT_EQ(view->ghosts().value(may), (GhostRef {3, 1, QDate(2025, 5, 20)}));
    // The count speaks of stored transactions only.
    EXPECT_EQ(view->countText(), "1 item (-1.00)");

    // A search narrows the register: no occurrence is listed.
    view->setSearch("Rent");
    waitForLoad();
    // The occurrences' payee is Rent and would match the search, so the empty list shows that they
    // are left out altogether and not merely searched.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(view->ghosts().isEmpty());
}

TEST_F(RegisterOccurrenceTest, TheMenuAndFooterOfferTheSeriesCommandsOnAnOccurrence)
{
    struct Case {
        const char* row;
        qint64 id;
        bool occurrence;
    };
    // Both rows run through the same checks, with c.occurrence as the expected state, so a command
    // that is on for one kind is also seen to be off for the other.
    for (const Case& c : {Case {"stored", stored, false}, Case {"occurrence", april, true}}) {
        SCOPED_TRACE(c.row);
        click(c.id);
        for (const char* title : {"Mark as Paid or Deposited", "Skip this Instance"})
            EXPECT_EQ(menuItem(title).action->isEnabled(), c.occurrence) << title;
        // This entry is missing on a stored row, while the two above are there but disabled.
        EXPECT_EQ(menuItem("Delete Scheduled Series…").action != nullptr, c.occurrence);
        const MenuItem scheduling
            = menuItem(c.occurrence ? "Edit Scheduled Series…" : "Schedule Selected Transaction…");
        ASSERT_TRUE(scheduling.action);
        EXPECT_TRUE(scheduling.action->isEnabled());
        EXPECT_EQ(menuItem("Copy Transaction").action->isEnabled(), !c.occurrence);
        EXPECT_TRUE(menuItem("Delete Transaction").action->isEnabled());
        EXPECT_EQ(view->footer()->paid()->isEnabled(), c.occurrence);
        EXPECT_TRUE(view->footer()->schedule()->isEnabled());
        EXPECT_EQ(view->footer()->split()->isEnabled(), !c.occurrence);
        const MenuItem any = menuItem("New Transaction");
        QMenu* attachment = attachmentMenu(any);
        ASSERT_TRUE(attachment);
        // Nothing is attached yet, so adding is the one entry. The entry for removing comes last
        // once the series has an attachment.
        ASSERT_EQ(attachment->actions().size(), 1);
        EXPECT_EQ(attachment->actions().first()->text(),
            c.occurrence ? "Add Attachment to Scheduled Series…" : "Add Attachment…");
    }

    // The series' attachment is offered, and marked, on its occurrences.
    store->setAttachedScheduleIDs({3});
    // Only series 3 was named as having an attachment, yet its May row must be marked.
    click(may);
    EXPECT_TRUE(model().hasAttachment(*view->shownRow(may)));
    EXPECT_FALSE(model().hasAttachment(*view->shownRow(stored)));
    const MenuItem item = menuItem("New Transaction");
    EXPECT_EQ(attachmentMenu(item)->actions().last()->text(), "Remove from Scheduled Series…");

    // An open editor turns Paid off.
    click(april);
    ASSERT_TRUE(view->newTransaction());
    EXPECT_FALSE(view->footer()->paid()->isEnabled());
}

TEST_F(RegisterOccurrenceTest, PayingEntersTheOccurrenceAndSkippingOnlyCountsItDone)
{
    // Far enough ahead to list June too.
    AppSettings::setValue(QStringLiteral("scheduleLookaheadDays"), 90);
    // With today at 2025-04-15, 90 days reach 2025-07-14: the occurrences of 04-20, 05-20 and
    // 06-20 are listed, that of 07-20 is not. The raised revision brings on the load that takes up
    // the new setting.
    store->bumpRevision();
    waitForLoad();
    struct Case {
        const char* title;
        qint64 entered; // transactions dated on the occurrence day afterwards
    };
    qint64 done = 0;
    for (const Case& c : {Case {"Skip this Instance", 0}, Case {"Mark as Paid or Deposited", 1}}) {
        SCOPED_TRACE(c.title);
        // Finds the row id by its value. In the first round done is 0 and the day 2025-04-20; in
        // the second done is 1 and the day 2025-05-20.
        const qint64 next = view->ghosts().key(GhostRef {3, done, QDate(2025, 4, 20).addMonths(int(done))});
        click(next);
        menuItem(c.title).action->trigger();
        // The row goes with the next load, so nothing stays current.
        EXPECT_FALSE(view->selection().current());
        EXPECT_TRUE(view->selection().selected().isEmpty());
        waitForLoad();
        EXPECT_EQ(doneCount(), ++done);
        EXPECT_FALSE(shown().contains(next));
        // The check of doneCount() has already raised done, so done - 1 is the occurrence just
        // handled: 0, or 2025-04-20, after the skip.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE payee = 'Rent' AND date = '%1'")
                       .arg(QDate(2025, 4, 20).addMonths(int(done - 1)).toString(Qt::ISODate))),
            c.entered);
    }

    // The footer's Paid enters the current occurrence as well.
    const qint64 june = *scheduledRowID(3, 2);
    ASSERT_TRUE(shown().contains(june));
    click(june);
    view->footer()->paid()->click();
    waitForLoad();
    EXPECT_EQ(doneCount(), 3);
    // Three are done but only two were entered: April was skipped, May and June were paid.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'Rent'"), 2);
}

TEST_F(RegisterOccurrenceTest, DeletingOnAnOccurrenceAsksForTheSeries)
{
    click(april);
    table().setFocus();
    key(Qt::Key_Delete);
    // The command returns while the question is still open, so the test can read the box and
    // answer it.
    QMessageBox* box = commands().confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Delete this scheduled series?");
    EXPECT_EQ(
        box->informativeText(), "All future occurrences are removed. Transactions already entered stay.");
    ASSERT_TRUE(test::clickButton(box, "Cancel"));
    settle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 1);
    EXPECT_EQ(view->selection().current(), april);

    menuItem("Delete Scheduled Series…").action->trigger();
    ASSERT_TRUE(test::clickButton(commands().confirmation(), "Delete Series"));
    settle();
    // Checked before the load: the selection is dropped at once, while the row may still be
    // listed.
    EXPECT_FALSE(view->selection().current());
    waitForLoad();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 0);
    EXPECT_EQ(shown(), QList<qint64> {stored});
}

TEST_F(RegisterOccurrenceTest, ASeriesWhoseOccurrenceIsGoneByTheAnswerIsKept)
{
    click(april);
    commands().requestDelete();
    QMessageBox* box = commands().confirmation();
    ASSERT_TRUE(box);
    // Meanwhile the occurrence is entered elsewhere and the register loads without it.
    ASSERT_TRUE(payOccurrence(*store, GhostRef {3, 0, QDate(2025, 4, 20)}));
    waitForLoad();
    // The box still asks about April, but April is no longer among the rows.
    ASSERT_FALSE(view->ghosts().contains(april));
    ASSERT_TRUE(test::clickButton(box, "Delete Series"));
    settle();
    EXPECT_FALSE(view->selection().current());
    // The answer is dropped, since the occurrence it was given for has gone. The series stays for
    // its later dates.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 1);
}

TEST_F(RegisterOccurrenceTest, ReturnDoubleClickAndCtrlTOpenTheSeriesRule)
{
    const QList<std::pair<const char*, std::function<void()>>> ways {
        {"Return", [this] { key(Qt::Key_Return); }},
        {"double click",
            [this] {
                // An item view takes its mouse events on the viewport, so the click goes there and
                // not to the table.
                QTest::mouseDClick(
                    table().viewport(), Qt::LeftButton, {}, cellCentre(may, RegisterColumn::payee));
                settle();
            }},
        {"Ctrl-T", [this] { key(Qt::Key_T, Qt::ControlModifier); }},
    };
    // The name open hides the fixture's open() here: the call below runs the way under test.
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        // May is used because its day, 2025-05-20, differs from the series' start, so the start
        // shown in the sheet tells which rule was opened.
        click(may);
        table().setFocus();
        open();
        ScheduleSheet* sheet = openSheet();
        ASSERT_TRUE(sheet);
        // The series' own rule, not a new one from the row.
        EXPECT_EQ(sheet->rule().start, QDate(2025, 4, 20));
        EXPECT_FALSE(view->editor());
        closeSheets();
    }

    // Saving changes the series' rule rather than adding one.
    click(may);
    ASSERT_TRUE(view->scheduleSelected());
    ScheduleSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Setting the index in code does not make a QComboBox emit activated, hence the signal sent by
    // hand.
    sheet->endsMenu()->setCurrentIndex(1); // after a number of times
    emit sheet->endsMenu()->activated(1); // as a choice of the user's
    sheet->saveButton()->click();
    settle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 1);
    // One series in all and none that ends 'never': the existing one was changed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled WHERE end_mode = 'never'"), 0);
}

} // namespace
