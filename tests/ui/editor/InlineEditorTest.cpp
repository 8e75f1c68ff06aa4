/*
 * Drives the inline transaction editor through its own widgets with key presses, clicks and
 * signals, and checks what comes of it in the draft, the fields, the signals and the stored rows.
 * A test usually makes its accounts and rows first, then opens an editor in the active window,
 * acts on it and reads the result. The helpers share one pointer to the editor opened last, and
 * key presses go to whatever has the focus, so the order of steps within a test matters. Tests
 * that look just at the state after construction build editors on the stack without showing them,
 * and ask for visibility relative to the editor itself.
 */
#include "editor/InlineEditor.h"
#include "database/BesideReading.h"
#include "editor/AttachmentMenu.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/ClearedButton.h"
#include "editor/CompletionList.h"
#include "editor/DateField.h"
#include "editor/DetailsPanel.h"
#include "editor/EditorBarModel.h"
#include "editor/EditorButtonBar.h"
#include "editor/SplitEditor.h"
#include "editor/TransactionEditing.h"
#include "editor/TransferPicker.h"
#include "prefs/AppSettings.h"
#include "widgets/GlyphButton.h"
#include "widgets/ValidationMessageView.h"

#include "EditorTestSupport.h"
#include "support/LedgerRows.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace vesmor;

namespace {

// Two accounts and three categories are the common ground. Tests that need other categories or
// rows add them before opening the editor.
class InlineEditorTest : public test::EditorWidgetFixture {
protected:
    // The base comes first because it provides the store and the window that the accounts and
    // categories need.
    void SetUp() override
    {
        EditorWidgetFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
        categories({"Food", "Fuel", "Groceries"});
    }
    // One test switches smart categories off and on. Removing the setting here, even after a
    // failed check, keeps it from deciding the outcome of the next test.
    void TearDown() override
    {
        AppSettings::remove("smartCategories");
        EditorWidgetFixture::TearDown();
    }

    // The way a host opens one: in a window the user is working in.
    InlineEditor* open(const TxnDraft& draft, InlineEditor::Options options = {}, int waitMs = 200)
    {
        // The window has to be shown and active before the editor joins it, or the focus the
        // editor takes on opening could not be observed.
        showWindow();
        // The layout gives the editor to the window, so one that a test doesn't delete goes with
        // the window in TearDown. The pointer is simply overwritten by the next call; a test that
        // opens a second editor gets rid of the first itself.
        editor = place(new InlineEditor(*store, draft, options));
        test::settle(waitMs);
        return editor;
    }
    InlineEditor* openNew() { return open(blankDraft(checking)); }
    // The draft is read back from the stored row, so the editor starts from what the database
    // holds and not from the arguments the row was made with.
    InlineEditor* openStored(qint64 id) { return open(draftFor(*store, row(id))); }

    // Null when the focus is nowhere or on something other than a line edit, such as a button or a
    // picker.
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // A key or a text typed wherever the focus is, as a user types without aiming.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    // An empty text sends no key at all, which lets a test run the same steps with and without
    // typing.
    static void typeHere(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The keys go to the widget that really has the focus after the move, so a composite field
    // that passes the focus to an inner line edit can be given as well.
    void type(QWidget* field, const QString& text)
    {
        focus(field);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Separators come out as a dash, so that a comparison covers the grouping of the entries too.
    QStringList menuTitles(QMenu* menu)
    {
        QStringList titles;
        for (QAction* action : menu->actions())
            titles << (action->isSeparator() ? "—" : action->text());
        return titles;
    }

    // The ids come from the store in SetUp; zero stands until then.
    qint64 checking = 0;
    qint64 savings = 0;
    // The editor opened last. Deleting it doesn't reset this pointer, so a test that asks whether
    // there is one must set it to null itself.
    InlineEditor* editor = nullptr;
};

} // namespace

TEST_F(InlineEditorTest, OpensWithTheAmountInTheCellOfItsSign)
{
    // The sign chooses the cell and is not shown in it: -1234 cents read 12.34 under Payment,
    // 123400 cents read 1234.00 under Deposit without a thousands separator, and zero leaves both
    // empty.
    const struct {
        qint64 cents;
        const char* payment;
        const char* deposit;
    } cases[] = {{-1234, "12.34", ""}, {123400, "", "1234.00"}, {0, "", ""}};
    for (const auto& c : cases) {
        TxnDraft draft = blankDraft(checking);
        draft.amountCents = c.cents;
        InlineEditor shown(*store, draft, {});
        EXPECT_EQ(shown.paymentField()->text(), c.payment);
        EXPECT_EQ(shown.depositField()->text(), c.deposit);
        // Reading the cells back must give the cents that went in, sign included, and 0 for two
        // empty cells.
        EXPECT_EQ(shown.amountCents(), c.cents);
    }
}

TEST_F(InlineEditorTest, NewTransactionStartsInTheSelectedDateStoredOneInThePayee)
{
    openNew();
    EXPECT_TRUE(editor->dateField()->hasFocus());
    // The whole date is selected, so typing replaces it. The next check rules out that two empty
    // texts were compared.
    EXPECT_EQ(editor->dateField()->selectedText(), editor->dateField()->text());
    EXPECT_FALSE(editor->dateField()->text().isEmpty());
    editor->deleteLater();
    test::settle();

    const qint64 id = makeTxn(checking, "2024-05-01", -500, "Grocer");
    openStored(id);
    EXPECT_EQ(editor->focus().current(), EditField::payee);
    // Nothing is selected in a stored payee, so a first stray key adds to the name instead of
    // replacing it.
    EXPECT_EQ(editor->payeeField()->lineEdit()->selectedText(), "");
}

TEST_F(InlineEditorTest, TabCyclesThroughTheCellsAndSkipsSplitOnes)
{
    openNew();
    // Date stands at both ends: the editor opens there, so the check starts at the second entry,
    // and eight Tabs have to lead through the other seven cells and back.
    const QList<EditField> order {EditField::date, EditField::check, EditField::payee, EditField::category,
        EditField::tags, EditField::payment, EditField::deposit, EditField::memo, EditField::date};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(editor->focus().current(), order[i]) << i;
    }
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set. From
    // Date it wraps round to Memo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor->focus().current(), EditField::memo);

    editor->deleteLater();
    test::settle();
    TxnDraft split = blankDraft(checking);
    split.amountCents = -5000;
    split.splits = {SplitDraft {}, SplitDraft {}};
    // The first line takes the whole -50.00 and the second stays blank, so there is no remainder
    // and the lines stay the two given here while the focus walks through them.
    split.splits[0].amountText = "-50.00";
    open(split);
    // A split's lines stand where its category would: Tab goes from the payee through every
    // line and on to the amount, Shift+Tab back into the last line.
    editor->focus().set(EditField::payee);
    SplitEditor* lines = editor->detailsPanel()->splitEditor();
    QList<QWidget*> visited;
    // Thirty steps are far more than two lines need. The bound makes a Tab that gets stuck inside
    // the lines fail the check below instead of looping without end.
    for (int i = 0; i < 30 && editor->focus().current() != EditField::payment; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The step that arrives at Payment is not a split field and stays out of the list, which
        // leaves the last entry as the field Shift+Tab has to return to.
        if (editor->focus().current() != EditField::payment)
            visited << QApplication::focusWidget();
    }
    EXPECT_EQ(editor->focus().current(), EditField::payment);
    ASSERT_FALSE(visited.isEmpty());
    for (QWidget* field : visited)
        EXPECT_TRUE(lines->isAncestorOf(field)) << field->metaObject()->className();
    for (const SplitDraft& line : editor->draft().splits) {
        const SplitLineFields* fields = lines->fieldsOf(line.id);
        ASSERT_NE(fields, nullptr);
        // The focus may rest on the category field itself or on the line edit inside it; both
        // count as reaching the line.
        EXPECT_TRUE(std::any_of(visited.cbegin(), visited.cend(), [&](QWidget* field) {
            return fields->category->isAncestorOf(field) || field == fields->category;
        })) << "every line's category is reached";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), visited.constLast());
}

// In a narrow column a long category reads from its start ("Personal:Sub…"), when the editor
// opens and after the field is left, not from its end.
TEST_F(InlineEditorTest, ALongCategoryShowsItsStartInANarrowCell)
{
    TxnDraft draft = blankDraft(checking);
    draft.category = "Personal:Subscriptions and Memberships:Seven";
    // Just the category is squeezed to 80; the other columns keep the editor's default widths.
    InlineEditor::Options narrow;
    narrow.columnWidth
        = [](const QString& key) { return key == "category" ? 80 : InlineEditor::defaultColumnWidth(key); };
    open(draft, narrow);
    QLineEdit* category = editor->categoryField()->lineEdit();
    // A line edit scrolls to keep its cursor in view, so a cursor at 0 means that the start of the
    // text is what shows.
    EXPECT_EQ(category->cursorPosition(), 0);
    editor->focus().set(EditField::category);
    // Puts the cursor at the far end without selecting, so that the 0 found after Tab is the work
    // of leaving the field and not left over from opening.
    category->end(false);
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), category);
    EXPECT_EQ(category->cursorPosition(), 0);
}

TEST_F(InlineEditorTest, TabOutsideTheCellsIsLeftToTheWindow)
{
    openNew();
    editor->splitCellButton()->hide();
    auto* button = editor->buttonBar()->saveButton();
    button->setFocus(Qt::OtherFocusReason);
    test::settle();
    QTest::keyClick(button, Qt::Key_Tab);
    // With the focus on a button of the bar no cell is current, so the cell order doesn't apply
    // and Tab follows the window's own focus chain to some other widget.
    EXPECT_FALSE(editor->focus().current().has_value());
    EXPECT_NE(QApplication::focusWidget(), button);
}

TEST_F(InlineEditorTest, SplitDraftsAndTheSplitFlagOpenOnTheSplitsTab)
{
    TxnDraft draft = blankDraft(checking);
    InlineEditor::Options options;
    // The flag alone is enough: the draft has no split lines yet, but the panel opens on their
    // tab.
    options.startSplit = true;
    InlineEditor flagged(*store, draft, options);
    EXPECT_TRUE(flagged.isExpanded());
    EXPECT_EQ(flagged.tab(), DetailsPanel::splits);

    // Now the other way round: one line, even an empty one, opens the tab without the flag.
    draft.splits = {SplitDraft {}};
    InlineEditor split(*store, draft, {});
    EXPECT_TRUE(split.isExpanded());
    EXPECT_EQ(split.tab(), DetailsPanel::splits);
    // Once there are lines, the category cell gives its place to the split button, and tags and
    // transfer of the whole are disabled. The editor was not shown, so visibility is judged as if
    // it were.
    EXPECT_TRUE(split.splitCellButton()->isVisibleTo(&split));
    EXPECT_FALSE(split.categoryField()->isVisibleTo(&split));
    EXPECT_FALSE(split.tagsField()->isEnabled());
    EXPECT_FALSE(split.transferPicker()->isEnabled());

    InlineEditor plain(*store, blankDraft(checking), {});
    EXPECT_FALSE(plain.isExpanded());
    EXPECT_FALSE(plain.detailsPanel()->isVisibleTo(&plain));
}

TEST_F(InlineEditorTest, TypingMakesTheEditorDirtyAndUndoingItMakesItCleanAgain)
{
    const qint64 id = makeTxn(checking, "2024-05-01", -500, "Grocer");
    openStored(id);
    EXPECT_FALSE(store->editorDirty);
    QTest::keyClicks(editor->payeeField()->lineEdit(), "s");
    EXPECT_TRUE(store->editorDirty);
    // Taking the letter back restores the text the editor opened with, and the flag follows the
    // difference from that, not the fact that a key was pressed.
    QTest::keyClick(editor->payeeField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(store->editorDirty);
    type(editor->paymentField(), "0");
    EXPECT_TRUE(editor->isDirty());
    // Deleted directly and without save or cancel, since it is the destructor that has to clear
    // the flag in the store.
    delete editor;
    EXPECT_FALSE(store->editorDirty) << "an editor that goes takes its unsaved typing with it";
}

TEST_F(InlineEditorTest, ChoosingOnlyAnotherAccountLeavesANewTransactionClean)
{
    openNew();
    editor->setExpanded(true);
    QComboBox* accounts = editor->detailsPanel()->accountPicker();
    // Qt sends activated for a choice made by the user and not for an index set by code, so the
    // signal is emitted here to stand for that choice. The account is found by its id.
    accounts->activated(accounts->findData(savings));
    EXPECT_EQ(editor->draft().accountID, savings);
    // The draft has moved to the other account, yet there is nothing typed that could be lost, so
    // closing it needs no question.
    EXPECT_FALSE(store->editorDirty);
}

TEST_F(InlineEditorTest, EscapeCancelsUnlessCalculatingOrAModalIsUp)
{
    openNew();
    QSignalSpy cancelled(editor, &InlineEditor::cancelled);
    // The trailing plus leaves the calculation unfinished. Escape then throws it away and gives
    // the cell back its earlier content, which was empty.
    type(editor->paymentField(), "=2+");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(cancelled.isEmpty()) << "Escape first ends the calculation";
    EXPECT_EQ(editor->paymentField()->text(), "");

    QDialog modal(window.get());
    modal.setModal(true);
    modal.show();
    test::settle();
    // This Escape goes to the dialog, which closes itself on it. The editor underneath must not
    // take it as its own.
    QTest::keyClick(&modal, Qt::Key_Escape);
    EXPECT_TRUE(cancelled.isEmpty());
    modal.close();
    // The dialog took the activation with it; without an active window again the focus check in
    // the next step would fail.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The discarded calculation left no typing behind, so this Escape cancels straight away.
    focus(editor->memoField());
    QTest::keyClick(editor->memoField(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.size(), 1);
}

// Escape is pressed on the way to many things: it closes an open suggestion list and nothing
// else, and on typing it asks first, as quitting does.
TEST_F(InlineEditorTest, EscapeClosesTheSuggestionsFirstAndAsksBeforeThrowingTypingAway)
{
    // Together with Food and Fuel from SetUp, four categories now begin with F, so a single letter
    // has suggestions to show.
    categories({"Fares", "Fitness"});
    openNew();
    QSignalSpy cancelled(editor, &InlineEditor::cancelled);
    // The payee is the unsaved typing that a later Escape puts at risk.
    type(editor->payeeField()->lineEdit(), "Cafe");
    CategoryField* category = editor->categoryField();
    focus(category->lineEdit());
    type(category->lineEdit(), "F");
    // Without an open list the next Escape would already be the one that asks, and the test would
    // check the wrong step.
    ASSERT_TRUE(category->completionList()->isVisible());

    QTest::keyClick(category->lineEdit(), Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(category->completionList()->isVisible());
    EXPECT_TRUE(cancelled.isEmpty()) << "the list closed, the typing stays";
    EXPECT_EQ(editor->payeeField()->text(), "Cafe");

    // The answer has to be waiting before the key is pressed, because the question comes up while
    // the key is being handled.
    prompts.answerAlert(0); // Keep Editing
    QTest::keyClick(category->lineEdit(), Qt::Key_Escape);
    test::settle();
    EXPECT_TRUE(cancelled.isEmpty());
    // One alert so far shows that the Escape which closed the list did not ask.
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.first().message, "You have a transaction that hasn't been saved.");
    EXPECT_EQ(editor->payeeField()->text(), "Cafe");

    prompts.answerAlert(1); // Discard
    QTest::keyClick(category->lineEdit(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(cancelled.size(), 1);
}

// In a register of several accounts the selected row decides where a new entry goes, and the
// Account column may have given way: the editor says it at every width.
TEST_F(InlineEditorTest, AnEditorOfSeveralAccountsSaysWhereItSaves)
{
    InlineEditor::Options options;
    options.showAccount = true;
    open(blankDraft(savings), options);
    QLabel* account = editor->buttonBar()->accountLabel();
    EXPECT_TRUE(account->isVisibleTo(editor));
    // The editor was opened for Savings although most tests here use Checking, so the text can't
    // come from a default of the fixture.
    EXPECT_EQ(account->text(), "In Savings");
    editor->setExpanded(true);
    QComboBox* accounts = editor->detailsPanel()->accountPicker();
    // The label has to follow the choice made in the details panel, not just the account the
    // editor was opened with.
    accounts->activated(accounts->findData(checking));
    EXPECT_EQ(account->text(), "In Checking");
}

TEST_F(InlineEditorTest, TabLeavesAnEmptiedCategoryEmpty)
{
    categories({"Fares", "Fitness"});
    openNew();
    CategoryField* category = editor->categoryField();
    focus(category->lineEdit());
    type(category->lineEdit(), "Fa");
    // Two Backspaces take back the two letters. The field is empty but its list is still open, and
    // the Tab that follows must not take a suggestion from it.
    QTest::keyClick(category->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(category->lineEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(category->completionList()->isVisible());
    QTest::keyClick(category->lineEdit(), Qt::Key_Tab);
    test::settle();
    EXPECT_EQ(category->text(), "");
}

TEST_F(InlineEditorTest, SaveChecksTheAmountsAndKeepsEverythingOnFailure)
{
    openNew();
    QSignalSpy saved(editor, &InlineEditor::saved);
    type(editor->payeeField()->lineEdit(), "Cafe");
    type(editor->paymentField(), "abc");
    // The amounts are checked before anything reaches the store, so the refusal leaves no row, and
    // the typed text stays as it is, unreadable part included.
    editor->save();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(editor->errorText(), "Payment and Deposit must be numbers.");
    EXPECT_TRUE(editor->buttonBar()->errorMessage()->isVisible());
    EXPECT_EQ(editor->buttonBar()->errorMessage()->text(), "Payment and Deposit must be numbers.");
    EXPECT_EQ(editor->paymentField()->text(), "abc");
    EXPECT_EQ(count("transactions"), 0);
}

TEST_F(InlineEditorTest, AFailingStoreSaveKeepsTheEditorOpenWithTheTyping)
{
    openNew();
    QSignalSpy saved(editor, &InlineEditor::saved);
    type(editor->payeeField()->lineEdit(), "Cafe");
    type(editor->paymentField(), "4.50");
    // From here an insert into transactions fails inside the database. The draft itself is valid,
    // so what is tested is the store's refusal and not the editor's own checks.
    failOn("INSERT ON transactions");
    QTest::keyClick(editor->paymentField(), Qt::Key_Return);
    EXPECT_TRUE(saved.isEmpty());
    ASSERT_TRUE(store->errorMessage());
    EXPECT_EQ(editor->draft().payee, "Cafe");
    EXPECT_EQ(editor->paymentField()->text(), "4.50");
    // The typing is still unsaved, so the flag must survive the failed attempt.
    EXPECT_TRUE(store->editorDirty);

    // Both the cause and the reported error are cleared, and the same Return is pressed again in
    // the same editor: the typing that was kept has to be enough to save.
    sql("DROP TRIGGER forced_failure");
    store->setErrorMessage(std::nullopt);
    QTest::keyClick(editor->paymentField(), Qt::Key_Return);
    landCommits();
    ASSERT_EQ(saved.size(), 1);
    const QList<Txn> rows = rowsOf(checking);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].payee, "Cafe");
    // A payment is stored as a negative amount: 4.50 becomes -450 cents.
    EXPECT_EQ(rows[0].amountCents, -450);
}

TEST_F(InlineEditorTest, SplitsThatDoNotAddUpOpenTheSplitsTabWithTheMessage)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -5000;
    draft.splits = {SplitDraft {}, SplitDraft {}};
    draft.splits[0].category = "Food";
    // The lines lack the minus sign the total has. They add up to +50.00 against -50.00, which
    // leaves -50.00 - 50.00 = -100.00 unallocated, the figure in the message.
    draft.splits[0].amountText = "30";
    draft.splits[1].category = "Fuel";
    draft.splits[1].amountText = "20";
    // Saved before the user's pause ends: after it the lines would settle with a line for the
    // remainder. No wall time passes, so a slow build cannot outlast the pause.
    open(draft, {}, 0);
    // Makes sure that the lines are still as given; once they had settled, a remainder line would
    // make them add up and the save would go through.
    ASSERT_TRUE(editor->detailsPanel()->splitEditor()->isSettlePending());
    // Moves away from the splits and closes the panel, so that finding both back afterwards is the
    // work of the failed save.
    editor->setTab(DetailsPanel::details);
    editor->setExpanded(false);
    QSignalSpy saved(editor, &InlineEditor::saved);
    editor->save();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(editor->errorText(), "Split lines must add up to the amount. Unallocated: -100.00.");
    EXPECT_TRUE(editor->isExpanded());
    EXPECT_EQ(editor->tab(), DetailsPanel::splits);
}

TEST_F(InlineEditorTest, ASplitLineWhoseAmountCannotBeReadIsRefused)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -5000;
    draft.splits = {SplitDraft {}, SplitDraft {}};
    draft.splits[0].category = "Food";
    // The first line covers the whole amount. If the unreadable text of the second were taken as
    // 0, the lines would add up and be saved, so the refusal can just come from the text.
    draft.splits[0].amountText = "-50";
    draft.splits[1].category = "Fees";
    draft.splits[1].amountText = "abc";
    open(draft);
    QSignalSpy saved(editor, &InlineEditor::saved);
    editor->save();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(editor->errorText(), "Split line amounts must be numbers.");
    EXPECT_EQ(count("transactions"), 0) << "not stored as 0";
}

TEST_F(InlineEditorTest, TransferColumnAndCategoryTextAreOne)
{
    openNew();
    TransferPicker* picker = editor->transferPicker();
    // Choosing in the picker writes the account's name in square brackets into the category, both
    // in the draft and in the visible field.
    picker->activated(picker->findData("Savings"));
    EXPECT_EQ(editor->draft().category, "[Savings]");
    EXPECT_EQ(editor->categoryField()->text(), "[Savings]");
    // The first entry stands for no transfer, and choosing it takes the bracketed category away
    // again.
    picker->activated(0);
    EXPECT_EQ(editor->draft().category, "");

    // The other direction: typing the bracketed name moves the picker, and blanks around it make
    // no difference.
    type(editor->categoryField()->lineEdit(), " [Savings] ");
    EXPECT_EQ(picker->account(), "Savings");
    editor->categoryField()->lineEdit()->clear();
    // Empty brackets name no account, so the picker goes back to none instead of keeping Savings.
    QTest::keyClicks(editor->categoryField()->lineEdit(), "[]");
    EXPECT_EQ(picker->account(), "");
    EXPECT_EQ(picker->findData("Checking"), -1) << "no transfer to the transaction's own account";
}

TEST_F(InlineEditorTest, CheckNumberStepsFromThePlusOrMinusTypedAlone)
{
    test::addRow(*store->db(), {.account = checking, .date = "2024-05-01", .check = "99"});
    // The numbers step from this one: plus gives 0101 and minus 0099, with the four digits and
    // their leading zeros kept.
    test::addRow(*store->db(), {.account = checking, .date = "2024-05-02", .check = "0100"});
    openNew();
    // The equals sign counts as a plus. In the last case the sign follows digits, so it isn't
    // typed alone and the text stays as typed.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"+", "0101"}, {"=", "0101"}, {"-", "0099"}, {"12+", "12+"}};
    for (const auto& c : cases) {
        QLineEdit* check = editor->checkField();
        focus(check);
        // The sign works just in an empty cell, so the result of the previous case has to go
        // first.
        check->clear();
        QTest::keyClicks(check, c.typed);
        EXPECT_EQ(check->text(), c.shown) << c.typed;
        EXPECT_EQ(editor->draft().checkNo, c.shown) << c.typed;
    }
}

TEST_F(InlineEditorTest, ClearedButtonCyclesButNeverUnreconciles)
{
    openNew();
    ClearedButton* clr = editor->clearedButton();
    EXPECT_EQ(clr->accessibleName(), "Not cleared");
    clr->click();
    EXPECT_EQ(editor->draft().cleared, "*");
    EXPECT_EQ(clr->accessibleName(), "Cleared");
    // The second click takes the mark off again. Reconciled is not part of this cycle.
    clr->click();
    EXPECT_EQ(editor->draft().cleared, "");

    TxnDraft reconciled = blankDraft(checking);
    reconciled.cleared = "X";
    InlineEditor other(*store, reconciled, {});
    // On a reconciled transaction the same click changes nothing, and its warning shows in that
    // editor while the other one stays without it.
    other.clearedButton()->click();
    EXPECT_EQ(other.draft().cleared, "X");
    EXPECT_EQ(other.clearedButton()->accessibleName(), "Reconciled");
    EXPECT_TRUE(other.buttonBar()->reconciledWarning()->isVisibleTo(&other));
    EXPECT_FALSE(editor->buttonBar()->reconciledWarning()->isVisibleTo(editor));
}

TEST_F(InlineEditorTest, LeavingTheNewPayeeSuggestsItsUsualCategory)
{
    makeTxn(checking, "2024-04-01", -700, "Grocer", "Groceries");
    makeTxn(checking, "2024-04-08", -900, "Grocer", "Groceries");
    // The rows were written past the loaded state, so the store reads them in before the editor
    // looks for the payee's habits.
    store->reload();
    openNew();
    type(editor->payeeField()->lineEdit(), "Grocer");
    // Leaving the payee is what triggers the suggestion. On this small book it is there as soon as
    // the key returns.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(editor->draft().category, "Groceries");
    EXPECT_EQ(editor->categoryField()->text(), "Groceries");
}

// On a big book the payee's usual category is looked up beside the window: the Tab lands at once
// and the category follows, unless the user has typed one of their own meanwhile.
TEST_F(InlineEditorTest, OnABigBookTheUsualCategoryFollowsTheTabWithoutOverwritingTyping)
{
    // The payee's habit that the lookup has to find. The other row below is there for its id
    // alone.
    makeTxn(checking, "2024-04-01", -700, "Grocer", "Groceries");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    store->reload();
    // The first round types nothing and gets the suggestion; the second types a category of its
    // own, which has to win.
    for (const QString& typedMeanwhile : {QString(), QStringLiteral("Fuel")}) {
        SCOPED_TRACE(typedMeanwhile.toStdString());
        // The spy listens before Tab starts the reading, so the end of it can't be missed.
        QSignalSpy read(&besideReadings(), &BesideReadings::finished);
        openNew();
        type(editor->payeeField()->lineEdit(), "Grocer");
        key(Qt::Key_Tab);
        // The reading's end is delivered by the event loop, so nothing below has seen it yet.
        EXPECT_EQ(editor->draft().category, "");
        // Tab has already moved the focus to the category, so the text lands there while the
        // reading is still under way.
        typeHere(typedMeanwhile);
        // Ten seconds is a limit and not a pause: the wait ends with the signal. The events after
        // it let the editor act on the result.
        ASSERT_TRUE(read.wait(10000));
        test::settle();
        const QString expected = typedMeanwhile.isEmpty() ? QStringLiteral("Groceries") : typedMeanwhile;
        EXPECT_EQ(editor->draft().category, expected);
        EXPECT_EQ(editor->categoryField()->text(), expected);
        // The window would otherwise hold the first editor, with its unsaved draft, next to the
        // one of the second round.
        delete editor;
    }
}

// The field Tab lands on has its text selected to be typed over, but what is typed at once after
// the Tab, before the window got round to that, is kept.
TEST_F(InlineEditorTest, LettersTypedRightAfterTabAreKept)
{
    openNew();
    focus(editor->dateField());
    key(Qt::Key_Tab);
    // Typed with no event loop in between, so a selection that the editor has put off until later
    // is still to come.
    typeHere("Move");
    // Long enough for a late selection to happen. If it did, the next letters would replace the
    // first word and leave just the second.
    QTest::qWait(500);
    typeHere(" money");
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->text(), "Move money");
}

TEST_F(InlineEditorTest, PayeeSuggestionLeavesStoredTypedSplitOrUnwantedCategoriesAlone)
{
    makeTxn(checking, "2024-04-01", -700, "Grocer", "Groceries");
    store->reload();
    // Opens the draft, types the known payee over whatever was there, leaves the field for the
    // memo and returns the category that results. The category is copied before the editor is
    // deleted, and the deletion lets the next draft start alone in the window.
    const auto leavePayee = [this](const TxnDraft& draft) {
        open(draft);
        editor->focus().set(EditField::payee);
        test::settle();
        editor->payeeField()->lineEdit()->selectAll();
        QTest::keyClicks(editor->payeeField()->lineEdit(), "Grocer");
        editor->memoField()->setFocus();
        test::settle();
        const QString category = editor->draft().category;
        delete editor;
        return category;
    };
    // The stored row has no category, so an empty result shows that the suggestion kept away from
    // a stored transaction even where there was nothing to overwrite.
    const qint64 stored = makeTxn(checking, "2024-04-02", -100, "Other");
    EXPECT_EQ(leavePayee(draftFor(*store, row(stored))), "");
    TxnDraft typed = blankDraft(checking);
    typed.category = "Fuel";
    EXPECT_EQ(leavePayee(typed), "Fuel");
    TxnDraft split = blankDraft(checking);
    // One line makes it a split, whose categories belong to the lines; the category of the whole
    // has to stay empty.
    split.splits = {SplitDraft {}};
    EXPECT_EQ(leavePayee(split), "");
    AppSettings::setValue("smartCategories", false);
    EXPECT_EQ(leavePayee(blankDraft(checking)), "");
    AppSettings::setValue("smartCategories", true);
    // The counterpart to the refusals above: the same blank draft with the setting on does get the
    // category, so the payee and its history were good enough for a suggestion throughout.
    EXPECT_EQ(leavePayee(blankDraft(checking)), "Groceries");
}

TEST_F(InlineEditorTest, ButtonBarShowsWhatTheDraftCallsFor)
{
    openNew();
    EditorButtonBar* bar = editor->buttonBar();
    EXPECT_FALSE(bar->clearSplitsButton()->isVisible());
    EXPECT_TRUE(bar->saveButton()->isVisible());
    EXPECT_TRUE(bar->cancelButton()->isVisible());
    EXPECT_FALSE(bar->errorMessage()->isVisible());
    // An icon's cache key changes with its content, so comparing keys tells whether the button got
    // another picture without looking at the pixels.
    const qint64 closedIcon = bar->detailsButton()->icon().cacheKey();
    bar->detailsButton()->click();
    EXPECT_TRUE(editor->isExpanded());
    EXPECT_TRUE(editor->detailsPanel()->isVisible());
    EXPECT_NE(bar->detailsButton()->icon().cacheKey(), closedIcon);
    bar->detailsButton()->click();
    EXPECT_FALSE(editor->isExpanded());

    editor->setTab(DetailsPanel::splits);
    // The draft gets its first line from this button, and with it the button that clears the lines
    // has something to do.
    editor->detailsPanel()->splitEditor()->startButton()->click();
    EXPECT_TRUE(bar->clearSplitsButton()->isVisible());
}

TEST_F(InlineEditorTest, ClearAllSplitsKeepsTheAmountUnderTheFirstLine)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -5000;
    draft.splits = {SplitDraft {}, SplitDraft {}};
    draft.splits[0].category = "Food";
    draft.splits[0].tag = "work";
    // The lines come to -30 and -20, the whole -50.00, so the lines are left alone until they are
    // cleared.
    draft.splits[0].amountText = "-30";
    draft.splits[1].category = "Fuel";
    draft.splits[1].amountText = "-20";
    open(draft);
    // The first line's category and tag move up to the whole transaction, while the amount stays
    // the total of 50.00 and does not shrink to the 30 of that line.
    editor->buttonBar()->clearSplitsButton()->click();
    EXPECT_EQ(editor->draft().category, "Food");
    EXPECT_EQ(editor->draft().tag, "work");
    EXPECT_TRUE(editor->draft().splits.isEmpty());
    // With no lines left the panel goes back to the details tab but stays open, and the cells that
    // the split had hidden or disabled work again.
    EXPECT_EQ(editor->tab(), DetailsPanel::details);
    EXPECT_TRUE(editor->isExpanded());
    EXPECT_EQ(editor->paymentField()->text(), "50.00");
    EXPECT_TRUE(editor->categoryField()->isVisible());
    EXPECT_TRUE(editor->tagsField()->isEnabled());
    EXPECT_FALSE(editor->buttonBar()->clearSplitsButton()->isVisible());
}

TEST_F(InlineEditorTest, ABarModelFollowsTheEditorAndDrivesIt)
{
    EditorBarModel model;
    TxnDraft draft = blankDraft(checking);
    draft.cleared = "X";
    InlineEditor::Options options;
    // The model is handed over at construction, and the checks that follow see it filled from the
    // draft before anything is clicked.
    options.bar = &model;
    open(draft, options);
    EXPECT_FALSE(model.isSplit());
    EXPECT_TRUE(model.reconciled());
    EXPECT_FALSE(model.expanded());
    // Commands run the other way, from the model into the editor, and the new state then comes
    // back to the model.
    model.toggleDetails();
    EXPECT_TRUE(editor->isExpanded());
    EXPECT_TRUE(model.expanded());
    editor->paymentField()->setText("x");
    // A save through the model goes through the same checks as the editor's own, and the model
    // carries the message.
    model.save();
    EXPECT_EQ(model.errorText(), "Payment and Deposit must be numbers.");
}

TEST_F(InlineEditorTest, AttachmentMenuOfANewTransaction)
{
    // The file is written in a block of its own, so that it is closed and its bytes are on disk
    // before the editor is asked to attach it.
    const QString receipt = path("receipt.pdf");
    {
        QFile file(receipt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 receipt");
    }
    openNew();
    AttachmentMenu* menu = editor->buttonBar()->attachmentMenu();
    EXPECT_EQ(menu->attachmentName(), std::nullopt);
    // The menu is built anew for each look, because its entries depend on the attachment at that
    // moment.
    EXPECT_EQ(menuTitles(menu->buildMenu()), QStringList {"Add Attachment…"});

    menu->buildMenu()->actions().first()->trigger(); // the panel is cancelled
    EXPECT_FALSE(editor->draft().attachment);
    // The answer is set before the entry is triggered, since the file panel asks for it during the
    // trigger. The call above had none and so counted as cancelled.
    prompts.answerOpen(receipt);
    menu->buildMenu()->actions().first()->trigger();
    // Until the save the draft holds just the path; the name in the menu is the last part of it.
    EXPECT_EQ(editor->draft().attachment, receipt);
    EXPECT_EQ(menu->attachmentName(), "receipt.pdf");
    EXPECT_EQ(menuTitles(menu->buildMenu()), (QStringList {"Replace…", "Remove"}));
    EXPECT_TRUE(store->editorDirty);

    type(editor->paymentField(), "12");
    editor->save();
    const QList<Txn> rows = rowsOf(checking);
    ASSERT_EQ(rows.size(), 1);
    // A new transaction has no id before it is saved, so the attachment is looked up under the id
    // of the row that the save created.
    EXPECT_EQ(attachmentInfo(*store, rows[0].id, AttachmentOwner::transaction)->name, "receipt.pdf");
}

TEST_F(InlineEditorTest, AttachmentMenuOfAStoredAttachment)
{
    const qint64 id = makeTxn(checking, "2024-05-01", -500, "Grocer");
    sql(QStringLiteral("INSERT INTO attachments(txn_id, name, size, added, data) VALUES (%1, 'bill.png', 3, "
                       "'2024-05-01', x'010203')")
            .arg(id));
    store->reload();
    openStored(id);
    AttachmentMenu* menu = editor->buttonBar()->attachmentMenu();
    EXPECT_EQ(menu->attachmentName(), "bill.png");
    // Open, print and copy need a file that is already stored, which is why they appear here and
    // not for a file that was merely chosen.
    EXPECT_EQ(menuTitles(menu->buildMenu()),
        (QStringList {"Open", "Print…", "Save a Copy…", "—", "Replace…", "Remove"}));

    // Replace, then Remove: nothing chosen and the stored file to go.
    const QString other = path("other.txt");
    QFile(other).open(QIODevice::WriteOnly);
    prompts.answerOpen(other);
    // Index 4 is the Replace entry, as the separator takes index 3.
    menu->buildMenu()->actions().at(4)->trigger();
    EXPECT_EQ(menuTitles(menu->buildMenu()), (QStringList {"Replace…", "Remove"}));
    // Remove after Replace has two things to undo: the chosen path goes, and the stored file is
    // marked for removal instead of coming back.
    menu->buildMenu()->actions().at(1)->trigger();
    EXPECT_FALSE(editor->draft().attachment);
    EXPECT_TRUE(editor->draft().removeAttachment);
    EXPECT_EQ(menu->attachmentName(), std::nullopt);

    // Cancelling neither touches the database nor resets the draft, so the save right after it
    // still carries the mark and removes the file.
    editor->cancel();
    EXPECT_TRUE(attachmentInfo(*store, id, AttachmentOwner::transaction)) << "cancelling keeps it";
    editor->save();
    EXPECT_FALSE(attachmentInfo(*store, id, AttachmentOwner::transaction)) << "saving removes it";
}

TEST_F(InlineEditorTest, AttachmentTooLargeIsRefusedAndTheDraftStaysAsItWas)
{
    const QString big = path("big.bin");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit. Setting the size makes a file that large without writing its
        // content.
        ASSERT_TRUE(file.resize(kAttachmentSizeLimit + 1));
    }
    openNew();
    prompts.answerOpen(big);
    editor->buttonBar()->attachmentMenu()->buildMenu()->actions().first()->trigger();
    // The refusal comes when the file is chosen, not at the save, and is reported through the
    // store's error message.
    EXPECT_FALSE(editor->draft().attachment);
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->contains("larger than 25 MB"));
}

TEST_F(InlineEditorTest, DetailsOfNewAndStoredTransactions)
{
    makeAccount("Brokerage", "investment");
    makeAccount("House", "asset");
    openNew();
    editor->setExpanded(true);
    DetailsPanel* details = editor->detailsPanel();
    QStringList offered;
    for (int i = 0; i < details->accountPicker()->count(); ++i)
        offered << details->accountPicker()->itemText(i);
    // The investment account is not offered, and House stands between the two others, so the names
    // are in alphabetical order and not in the order they were created.
    EXPECT_EQ(offered, (QStringList {"Checking", "House", "Savings"}));
    EXPECT_TRUE(details->accountPicker()->isVisible());

    // The third entry is reconciled; again the signal stands for the user's choice.
    details->statusPicker()->activated(2);
    EXPECT_EQ(editor->draft().cleared, "X");
    EXPECT_TRUE(editor->buttonBar()->reconciledWarning()->isVisible());
    details->memoField()->setFocus();
    QTest::keyClicks(details->memoField(), "note");
    EXPECT_EQ(editor->memoField()->text(), "note") << "one memo, two fields";
    delete editor;

    const qint64 id = makeTxn(savings, "2024-05-01", 100);
    openStored(id);
    editor->setExpanded(true);
    // The account of a stored transaction can't be changed here: its name is shown as plain text
    // in the place of the picker.
    EXPECT_FALSE(editor->detailsPanel()->accountPicker()->isVisible());
    EXPECT_EQ(editor->detailsPanel()->accountName()->text(), "Savings");
}

TEST_F(InlineEditorTest, SplitsAreaLeavesPartOfTheListInView)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -100;
    for (int i = 0; i < 30; ++i) {
        SplitDraft line;
        line.category = "Food";
        // The first line carries the whole -1.00 and the other 29 carry 0, so they add up and
        // settling adds no line.
        line.amountText = i == 0 ? "-1.00" : "0";
        draft.splits << line;
    }
    open(draft);
    QScrollArea* area = editor->detailsPanel()->splitsArea();
    EXPECT_EQ(area->height(), 400) << "600 high list, 200 kept in view";
    editor->setListHeight(250);
    // A list 250 high would leave 50 after the 200 kept in view. The area doesn't shrink that far
    // but stops at 120.
    EXPECT_EQ(area->height(), 120);
    delete editor;

    draft.splits = draft.splits.mid(0, 2);
    open(draft);
    area = editor->detailsPanel()->splitsArea();
    EXPECT_LT(area->height(), 400);
    // Two lines need less than the limit, so the area is as high as its content and leaves no
    // empty space below.
    EXPECT_EQ(area->height(), editor->detailsPanel()->splitEditor()->sizeHint().height());
}

TEST_F(InlineEditorTest, AWideListScrolledSidewaysKeepsTheFocusedCellAndTheBarInView)
{
    // A register wider than its window: the editor's row scrolls with the columns.
    showWindow();
    auto* list = place(new QScrollArea);
    // The view is 600 wide and the editor at least 2200, so most of its cells start out of sight
    // and there is something to scroll.
    list->setFixedSize(600, 300);
    InlineEditor::Options options;
    options.columnWidth = [](const QString&) { return 160; };
    // Not opened through the helper, which would put the editor straight into the window; here the
    // scroll area has to hold it and takes it over.
    editor = new InlineEditor(*store, blankDraft(checking), options);
    editor->setMinimumWidth(2200);
    list->setWidget(editor);
    // Connected before any event runs, so the request the editor makes once it is shown is counted
    // too.
    QSignalSpy keepInView(editor, &InlineEditor::keepInViewRequested);
    test::settle(450);
    QScrollBar* sideways = list->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_FALSE(keepInView.isEmpty()) << "asked once shown";

    // Deposit is the last cell before Memo, so a single Tab leads to the far end of the row.
    editor->focus().set(EditField::deposit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::settle(450);
    ASSERT_EQ(editor->focus().current(), EditField::memo);
    const QRect memo(editor->memoField()->mapTo(list->viewport(), QPoint(0, 0)), editor->memoField()->size());
    EXPECT_GT(sideways->value(), 0);
    // The memo is measured in the coordinates of the visible part, so an overlap means that some
    // of it can be seen.
    EXPECT_TRUE(list->viewport()->rect().intersects(memo)) << "Tab brought Memo into view";
    // Memo is the end of the cycle, so the view has to travel all the way back as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::settle(450);
    EXPECT_EQ(editor->focus().current(), EditField::date);
    const QPoint date = editor->dateField()->mapTo(list->viewport(), QPoint(0, 0));
    EXPECT_EQ(date.x(), 24) << "and back to Date, with room to spare on its left";

    // The host reports how far it is scrolled; the bar follows so it stays at the visible left.
    const int barAtRest = editor->buttonBar()->cancelButton()->mapTo(editor, QPoint(0, 0)).x();
    editor->setHorizontalOffset(500);
    test::settle();
    // Measured within the editor, so the button has to move by exactly the 500 that the host
    // reported.
    EXPECT_EQ(editor->buttonBar()->cancelButton()->mapTo(editor, QPoint(0, 0)).x(), barAtRest + 500);
    const int dateAtRest = editor->dateField()->mapTo(editor, QPoint(0, 0)).x();
    EXPECT_LT(dateAtRest, 100) << "the cells stay with their columns";

    // Forgets the requests made so far, so that the count below belongs to the opening of the
    // panel.
    keepInView.clear();
    editor->setExpanded(true);
    // The request must not come at once but after the delay, and then a single time.
    EXPECT_TRUE(keepInView.isEmpty());
    test::settle(300);
    EXPECT_EQ(keepInView.size(), 1) << "a quarter second after the panel opened";
}

// The editor of a register wider than its window: the lines scroll with the columns, but the
// Unallocated figure and the help under them end where the view ends, whole.
TEST_F(InlineEditorTest, TheSplitFiguresAndHelpStayInsideAViewNarrowerThanTheEditor)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -100;
    // -0.40 and -0.60 make up the -1.00 of the draft, so settling adds no further line.
    for (const char* amount : {"-0.40", "-0.60"}) {
        SplitDraft line;
        line.category = "Food";
        line.amountText = amount;
        draft.splits << line;
    }
    open(draft);
    editor->setMinimumWidth(2200);
    editor->resize(2200, editor->height());
    // The right edge of the view in the editor's coordinates: 600 of its 2200 can be seen.
    editor->setVisibleRight(600);
    test::settle();
    SplitEditor* splits = editor->detailsPanel()->splitEditor();
    ASSERT_TRUE(splits->unallocatedLabel()->isVisibleTo(editor));
    const QLabel* unallocated = splits->unallocatedLabel();
    const int right = unallocated->mapTo(editor, QPoint(unallocated->width(), 0)).x();
    EXPECT_LE(right, 600) << "Unallocated ends inside the view";
    // Ending inside the view would be no use if the figure were cut short to get there, so it must
    // have the width its text asks for.
    EXPECT_GE(unallocated->width(), unallocated->sizeHint().width()) << "and shows whole";
    // The help texts have no accessor of their own and are found as the visible labels that wrap
    // their lines.
    for (const QLabel* label : splits->findChildren<QLabel*>()) {
        if (label->wordWrap() && label->isVisibleTo(editor)) {
            EXPECT_LE(label->mapTo(editor, QPoint(label->width(), 0)).x(), 600)
                << label->text().toStdString();
        }
    }
}

TEST_F(InlineEditorTest, SplittingByKeyboardAndMouseAddsUpAndSaves)
{
    openNew();
    type(editor->payeeField()->lineEdit(), "Warehouse");
    type(editor->categoryField()->lineEdit(), "Food");
    type(editor->paymentField(), "100");
    // Opens the splits tab; the lines themselves begin with the start button there.
    editor->startSplitButton()->click();
    SplitEditor* splits = editor->detailsPanel()->splitEditor();
    splits->startButton()->click();
    ASSERT_EQ(editor->draft().splits.size(), 1);
    // The first line takes over the category and the full amount, with the minus sign of a
    // payment, and the category of the whole is emptied.
    EXPECT_EQ(editor->draft().splits[0].category, "Food");
    EXPECT_EQ(editor->draft().splits[0].amountText, "-100.00");
    EXPECT_EQ(editor->draft().category, "");

    const SplitLineFields* first = splits->fieldsOf(editor->draft().splits[0].id);
    first->amount->selectAll();
    type(first->amount, "-30");
    // Moving the focus runs the event loop, which may change the selection. Typing once more over
    // a fresh selection leaves exactly -30 in the field.
    first->amount->selectAll();
    QTest::keyClicks(first->amount, "-30");
    EXPECT_TRUE(splits->isSettlePending());
    // Waits a little beyond the editor's own delay, so the remainder has been worked out: -100.00
    // less -30.00 leaves -70.00 for a new automatic line.
    test::settle(SplitEditor::settleDelayMs + 100);
    ASSERT_EQ(editor->draft().splits.size(), 2);
    EXPECT_EQ(editor->draft().splits[1].amountText, "-70.00");
    EXPECT_TRUE(editor->draft().splits[1].isAuto);
    EXPECT_EQ(splits->unallocatedLabel()->text(), "Unallocated: 0.00");

    // Looked up by the id of the line, which exists just since the lines settled.
    const SplitLineFields* second = splits->fieldsOf(editor->draft().splits[1].id);
    // Tab reads a line as the eye does: its buttons where they stand at its start, then its
    // fields, and the amount after the category without a button between them.
    EXPECT_EQ(first->notes->nextInFocusChain(), second->remove);
    EXPECT_EQ(second->remove->nextInFocusChain(), second->add);
    EXPECT_EQ(second->add->nextInFocusChain(), second->category->lineEdit());
    type(second->category->lineEdit(), "Fuel");
    // No settling is awaited here: the lines already add up, and the category typed last has to
    // reach the stored row.
    editor->save();
    const QList<Txn> rows = rowsOf(checking);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].splitCount, 2);
    EXPECT_EQ(rows[0].amountCents, -10000);
    const QList<SplitLine> lines = splitLines(*store, rows[0].id);
    EXPECT_EQ(lines[1].category, "Fuel");
    EXPECT_EQ(lines[1].amountCents, -7000);
}

TEST_F(InlineEditorTest, SplitLinesAreAddedBelowAndRemovedWithTheRestSettledAtOnce)
{
    TxnDraft draft = blankDraft(checking);
    draft.amountCents = -10000;
    draft.splits = {SplitDraft {}};
    draft.splits[0].category = "Food";
    draft.splits[0].amountText = "-30";
    open(draft);
    SplitEditor* splits = editor->detailsPanel()->splitEditor();
    // Settles directly instead of waiting for the delay. The remainder of -70.00 becomes the
    // second line.
    splits->settle();
    ASSERT_EQ(editor->draft().splits.size(), 2);
    // The id is kept because the replacement has the same amount; a different id is the sign that
    // the line was really removed and made again.
    const QUuid automatic = editor->draft().splits[1].id;
    splits->fieldsOf(automatic)->remove->click();
    ASSERT_EQ(editor->draft().splits.size(), 2) << "a new automatic line at once";
    EXPECT_NE(editor->draft().splits[1].id, automatic);
    EXPECT_EQ(editor->draft().splits[1].amountText, "-70.00");

    // The new line goes between the first and the automatic one. Since nothing is left to
    // allocate, it has no amount.
    splits->fieldsOf(editor->draft().splits[0].id)->add->click();
    ASSERT_EQ(editor->draft().splits.size(), 3);
    EXPECT_EQ(editor->draft().splits[1].amountText, "") << "they add up: an empty line below the first";

    // Each click replaces the draft's lines, so the next line is looked up afresh every time.
    for (qsizetype left = editor->draft().splits.size(); left > 0 && !editor->draft().splits.isEmpty();
         --left)
        splits->fieldsOf(editor->draft().splits.constFirst().id)->remove->click();
    // The loop has at most as many clicks as there were lines, three here, so lines that kept
    // coming back as remainders would fail this check rather than run on.
    EXPECT_TRUE(editor->draft().splits.isEmpty());
    EXPECT_TRUE(splits->startButton()->isVisible());
}

TEST_F(InlineEditorTest, SplitCategoryColumnFollowsTheLongestName)
{
    SplitEditor splits(*store);
    const int some = splits.categoryWidth();
    // The categories of the fixture have short names, so this may be the lower limit itself or a
    // little more, depending on the font.
    EXPECT_GE(some, 190);
    sql("DELETE FROM categories");
    store->reload();
    // Without categories the width falls to its lower limit, which also shows that it is worked
    // out again after a reload.
    EXPECT_EQ(splits.categoryWidth(), 190);
    // Three hundred wide letters would need far more than 420, the upper limit that keeps one long
    // name from pushing the other fields away.
    categories({QString(300, u'W')});
    EXPECT_EQ(splits.categoryWidth(), 420);
}

TEST_F(InlineEditorTest, ColumnsComeFromTheHost)
{
    InlineEditor::Options options;
    options.columnWidth = [](const QString& key) { return key == "payee" ? 333 : 90; };
    options.showAccount = true;
    open(blankDraft(checking), options);
    EXPECT_EQ(editor->payeeField()->width(), 333);
    EXPECT_EQ(editor->dateField()->width(), 90);
    // The memo gets at least its column's width and may be wider.
    EXPECT_GE(editor->memoField()->width(), 90);
}

// A narrow category cell keeps about 16 letters of its text: the split button stands aside
// first, then the menu's; Alt+I still opens the split lines.
TEST_F(InlineEditorTest, ANarrowCategoryCellGivesUpItsButtonsBeforeItsText)
{
    // The window is shown first because its font and style give the measures below.
    showWindow();
    const int text = QFontMetrics(window->font()).horizontalAdvance(QString(16, QLatin1Char('n')));
    // The narrowest cell that still shows 16 letters between the frame and margins of the field.
    const int least = InlineEditor::fieldChrome(*window) + text;
    struct Case {
        int width;
        bool menu;
        bool split;
    };
    // With 60 to spare both buttons fit, with 30 just the menu's, and with 4 neither; the text
    // keeps its room in all three cases.
    for (const Case& c :
        {Case {least + 60, true, true}, Case {least + 30, true, false}, Case {least + 4, false, false}}) {
        if (editor) {
            delete editor;
            // Set to null so that the test at the top of the loop is right in the first round,
            // where there is no editor yet.
            editor = nullptr;
        }
        InlineEditor::Options options;
        options.columnWidth = [&c](const QString& key) { return key == "category" ? c.width : 90; };
        open(blankDraft(checking), options);
        EXPECT_EQ(editor->categoryField()->menuButton()->isVisibleTo(editor), c.menu) << c.width;
        EXPECT_EQ(editor->startSplitButton()->isVisibleTo(editor), c.split) << c.width;
        EXPECT_GE(editor->categoryField()->lineEdit()->width(), text) << c.width;
    }
    // The last case left the cell without its split button, so the key has to work even where no
    // button is shown.
    editor->categoryField()->setFocus();
    key(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(editor->tab(), int(DetailsPanel::splits));
}

TEST_F(InlineEditorTest, ReturnOnAButtonPressesThatButton)
{
    openNew();
    QSignalSpy cancelled(editor, &InlineEditor::cancelled);
    QSignalSpy saved(editor, &InlineEditor::saved);
    QPushButton* cancel = editor->buttonBar()->cancelButton();
    cancel->setFocus();
    // In a cell Return saves. On the Cancel button it has to cancel, and must not save as well.
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(InlineEditorTest, AWholeTransactionTypedWithoutTheMouse)
{
    openNew();
    QSignalSpy saved(editor, &InlineEditor::saved);
    // The date is selected on opening, so this replaces it. It is read month first and stored as
    // 2024-04-02.
    typeHere("4/2/2024");
    key(Qt::Key_Tab);
    // There is no earlier check number in this account, so the step starts at 0001.
    typeHere("+");
    key(Qt::Key_Tab);
    typeHere("Corner Cafe");
    key(Qt::Key_Tab);
    typeHere("Foo");
    // Moves into the suggestion list, so that Tab takes the suggestion and doesn't leave the three
    // letters as they are.
    key(Qt::Key_Down);
    key(Qt::Key_Tab); // takes "Food"
    typeHere("lunch");
    key(Qt::Key_Tab);
    // Worked out when the cell is left: 12.50 times 2 is 25.00, stored as -2500 cents because it
    // is a payment.
    typeHere("=12.50*2");
    key(Qt::Key_Tab);
    // The second Tab passes over the empty Deposit cell to Memo.
    key(Qt::Key_Tab);
    typeHere("with Sam");
    key(Qt::Key_Return);
    landCommits();
    ASSERT_EQ(saved.size(), 1);
    const QList<Txn> rows = rowsOf(checking);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].date, "2024-04-02");
    EXPECT_EQ(rows[0].checkNo, "0001");
    EXPECT_EQ(rows[0].payee, "Corner Cafe");
    EXPECT_EQ(rows[0].category, "Food");
    EXPECT_EQ(rows[0].tag, "lunch");
    EXPECT_EQ(rows[0].amountCents, -2500);
    EXPECT_EQ(rows[0].memo, "with Sam");
}

// The controls outside the row's Tab cycle answer access keys: a split transfer with a cleared
// mark, typed from the first key to Return.
TEST_F(InlineEditorTest, ASplitTransferWithItsClearedMarkTypedWithoutTheMouse)
{
    openNew();
    QSignalSpy saved(editor, &InlineEditor::saved);
    typeHere("4/2/2024");
    key(Qt::Key_Tab);
    // Passes over the check number, which stays empty.
    key(Qt::Key_Tab);
    typeHere("Warehouse");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    // The three Tabs before this lead from Payee through Category and Tags to Payment.
    typeHere("100");
    key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(editor->draft().cleared, "*");
    EXPECT_TRUE(editor->paymentField()->hasFocus()) << "the mark leaves the typing where it was";

    key(Qt::Key_I, Qt::AltModifier);
    SplitEditor* splits = editor->detailsPanel()->splitEditor();
    ASSERT_TRUE(editor->isExpanded());
    EXPECT_EQ(editor->tab(), int(DetailsPanel::splits));
    // There are no lines yet, so the key leads to the button that starts them, where Space can
    // press it.
    ASSERT_EQ(QApplication::focusWidget(), splits->startButton());
    key(Qt::Key_Space);
    ASSERT_EQ(editor->draft().splits.size(), 1);
    const SplitLineFields* first = splits->fieldsOf(editor->draft().splits[0].id);
    ASSERT_TRUE(first);
    EXPECT_EQ(QApplication::focusWidget(), first->category->lineEdit()) << "the new line takes the focus";

    // Category, Tags, Transfer, Amount: the line's fields, then the next line's buttons.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first->tags);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first->transfer);
    // Moves the picker from no transfer to the next entry. Checking, the account of the
    // transaction itself, is not among the choices.
    key(Qt::Key_Down);
    EXPECT_EQ(editor->draft().splits[0].transfer, "Savings");
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first->amount);
    // The field holds the full -100.00 from the start of the split, which the new amount has to
    // replace.
    first->amount->selectAll();
    typeHere("-30");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first->notes);
    // The line for the remainder has to exist before the next Tab, or Tab from the notes would
    // have no second line to go to.
    test::settle(SplitEditor::settleDelayMs + 100);
    ASSERT_EQ(editor->draft().splits.size(), 2);
    const SplitLineFields* second = splits->fieldsOf(editor->draft().splits[1].id);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second->remove);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second->add);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second->category->lineEdit());
    typeHere("Food");
    key(Qt::Key_Tab); // takes "Food" from the list
    key(Qt::Key_Return);
    landCommits();

    ASSERT_EQ(saved.size(), 1);
    const QList<Txn> rows = rowsOf(checking);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].date, "2024-04-02");
    EXPECT_EQ(rows[0].payee, "Warehouse");
    EXPECT_EQ(rows[0].cleared, "*");
    EXPECT_EQ(rows[0].amountCents, -10000);
    const QList<SplitLine> lines = splitLines(*store, rows[0].id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].transferAccount, "Savings");
    // The transfer keeps its typed -30.00 and the remainder goes to Food, together the -100.00 of
    // the whole.
    EXPECT_EQ(lines[0].amountCents, -3000);
    EXPECT_EQ(lines[1].category, "Food");
    EXPECT_EQ(lines[1].amountCents, -7000);
}

// Every field of the details panel answers the key its label shows, the Transfer picker opens
// from the row, and each control names its key.
TEST_F(InlineEditorTest, DetailsPanelFieldsAndRowControlsAnswerTheirKeys)
{
    openNew();
    EXPECT_TRUE(editor->transferPicker()->toolTip().contains("Alt+R"));
    EXPECT_TRUE(editor->clearedButton()->toolTip().contains("Alt+L"));
    EXPECT_TRUE(editor->startSplitButton()->toolTip().contains("Alt+I"));

    key(Qt::Key_R, Qt::AltModifier);
    // Gives the list the time to open before it is looked for.
    QTest::qWait(50);
    // The picker's list opens with the key and takes the typing; closing it leaves the focus on
    // the picker.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Sent to the open list itself, since that is what takes the keys while it is up.
    QTest::keyClick(popup, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(QApplication::focusWidget(), editor->transferPicker());

    // Back into a cell of the row, so that the next key is tried from where a user would press it.
    editor->dateField()->setFocus();
    key(Qt::Key_D, Qt::AltModifier);
    test::settle(200); // a button pressed by its key clicks once its press has shown
    ASSERT_TRUE(editor->detailsPanel()->isVisible());
    DetailsPanel* details = editor->detailsPanel();
    const struct {
        Qt::Key letter;
        QWidget* field;
    } cases[] = {
        {Qt::Key_O, details->accountPicker()},
        {Qt::Key_M, details->memoField()},
        {Qt::Key_G, details->tagsField()},
        {Qt::Key_U, details->statusPicker()},
    };
    // The focus starts from the field reached before, so the keys are shown to work from inside
    // the panel too.
    for (const auto& c : cases) {
        key(c.letter, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.field) << QKeySequence(c.letter).toString().toStdString();
    }
    // The last case left the focus on the status picker; one step down goes from not cleared to
    // cleared.
    key(Qt::Key_Down);
    EXPECT_EQ(editor->draft().cleared, "*") << "the status picker works from the keyboard";
    details->memoField()->setFocus();
    QTest::keyClicks(details->memoField(), "kept");
    EXPECT_EQ(editor->draft().memo, "kept");
}

TEST_F(InlineEditorTest, EditingATransferKeepsItsPartnerInStep)
{
    TxnDraft draft = blankDraft(checking);
    draft.date = QDate(2024, 5, 1).startOfDay();
    draft.category = "[Savings]";
    draft.amountCents = -5000;
    // Saved without an editor, to have a stored transfer with its counterpart in Savings before
    // one is opened.
    ASSERT_TRUE(saveTransaction(*store, draft));
    const qint64 id = rowsOf(checking)[0].id;
    openStored(id);
    EXPECT_EQ(editor->transferPicker()->account(), "Savings");
    focus(editor->paymentField());
    // Replaces the stored amount, so the cell reads 75 and not the old digits with new ones added.
    editor->paymentField()->selectAll();
    QTest::keyClicks(editor->paymentField(), "75");
    QTest::keyClick(editor->paymentField(), Qt::Key_Return);
    EXPECT_EQ(row(id).amountCents, -7500);
    // The partner is the one row in Savings and has the opposite sign: 75.00 leave Checking and
    // arrive there.
    EXPECT_EQ(rowsOf(savings)[0].amountCents, 7500);
}
