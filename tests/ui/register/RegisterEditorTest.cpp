#include "RegisterFixture.h"

#include "document/DataFiles.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "support/DiskFlushes.h"
#include "themes/ChromeSignals.h"

#include <QLineEdit>

using namespace vesmor;

namespace {

// The inline editor inside the register: where it opens, what its saving and cancelling do to
// the list, and that an open edit is never dropped by a new one.
class RegisterEditorTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        checking = makeAccount("Checking");
        older = add({.account = checking, .date = "2025-04-01", .cents = -100, .payee = "Grocer"});
        newer = add({.account = checking, .date = "2025-04-02", .cents = -200, .payee = "Baker"});
    }

    InlineEditor* editor() { return view->editor(); }

    // Typing that replaces what the field showed.
    void retype(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        settle();
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }
    void typePayee(const QString& payee) { retype(editor()->payeeField()->lineEdit(), payee); }

    qint64 checking = 0;
    qint64 older = 0;
    qint64 newer = 0;
};

TEST_F(RegisterEditorTest, ReturnEditsTheRowInItsPlaceAndSavingStoresAndCloses)
{
    open(checking);
    click(older);
    key(Qt::Key_Return);
    ASSERT_TRUE(editor());
    const int row = model().rowOf(older);
    EXPECT_EQ(model().editorRow(), row);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->geometry().top(), table().rowViewportPosition(row));
    EXPECT_EQ(table().rowHeight(row), editor()->height());

    typePayee("Greengrocer");
    editor()->save();
    landCommits();
    settle();
    EXPECT_FALSE(editor());
    EXPECT_FALSE(view->editTarget());
    EXPECT_EQ(model().editorRow(), -1);
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(older)).payee, "Greengrocer");
}

TEST_F(RegisterEditorTest, ANewTransactionOpensAboveTheCurrentRowAndCancellingLeavesNothing)
{
    open(checking);
    click(older);
    ASSERT_TRUE(view->newTransaction());
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->draft().id);
    EXPECT_EQ(editor()->draft().accountID, checking);
    EXPECT_EQ(model().editorRow(), model().rowOf(older) - 1);

    QTest::keyClick(editor()->memoField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(editor());
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM transactions")), 2);
}

TEST_F(RegisterEditorTest, EveryRowHasItsOwnHeightAgainOnceTheEditorCloses)
{
    open(checking);
    const int normal = table().rowHeight(model().rowOf(newer));
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saved" : "cancelled");
        click(newer);
        ASSERT_TRUE(view->newTransaction());
        ASSERT_TRUE(editor());
        ASSERT_GT(table().rowHeight(model().editorRow()), normal);
        if (saving) {
            typePayee("Florist");
            editor()->save();
        } else {
            editor()->cancel();
        }
        settle();
        waitForLoad();
        ASSERT_FALSE(editor());
        for (int row = 0; row < model().rowCount(); ++row)
            EXPECT_EQ(table().rowHeight(row), normal) << row;
    }
}

// Save leaves the file's flushes to a thread beside the window. A commit that then fails (the
// file kept busy by another program past the wait) keeps the editor open with its typing and
// says so; the next Save stores it.
TEST_F(RegisterEditorTest, SavingNeverFlushesOnTheWindowsThreadAndAFailedCommitKeepsTheTyping)
{
    const test::DiskFlushes flushes;
    open(checking);
    click(older);
    key(Qt::Key_Return);
    ASSERT_TRUE(editor());
    typePayee("Greengrocer");

    std::shared_ptr<void> reading = holdReadLock(50);
    editor()->save();
    EXPECT_TRUE(editor()->isSaving());
    landCommits();
    settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->isSaving());
    EXPECT_EQ(editor()->payeeField()->lineEdit()->text(), "Greengrocer");
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->contains("Nothing was lost")) << store->errorMessage()->toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions WHERE payee = 'Greengrocer'")), 0);

    reading.reset();
    store->setErrorMessage(std::nullopt);
    editor()->save();
    // Quitting while it is on its way finds it saved: no question about lost typing.
    EXPECT_TRUE(confirmDiscardEditing(*store, DiscardReason::quitting));
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
    settle();
    EXPECT_FALSE(editor());
    // A new transaction asked for while a Save is on its way opens once it landed.
    click(newer);
    key(Qt::Key_Return);
    ASSERT_TRUE(editor());
    typePayee("Bakehouse");
    editor()->save();
    ASSERT_TRUE(editor()->isSaving());
    ASSERT_TRUE(view->newTransaction());
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->draft().id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions WHERE payee = 'Bakehouse'")), 1);
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(older)).payee, "Greengrocer");
    EXPECT_EQ(flushes.onThisThread(), 0);
    EXPECT_GT(flushes.onAnyThread(), 0);
}

// An edit that cannot be saved stays open with the typing; a new transaction, a paste or
// another row's editor is refused instead of dropping it. One that can be saved is saved first.
TEST_F(RegisterEditorTest, AnOpenEditIsSavedFirstOrKeptWithItsTyping)
{
    open(checking);
    click(older);
    key(Qt::Key_Return);
    ASSERT_TRUE(editor());
    retype(editor()->paymentField(), "abc");
    EXPECT_FALSE(view->newTransaction());
    EXPECT_FALSE(view->openEditor(EditTarget {}));
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->paymentField()->text(), "abc");
    EXPECT_FALSE(editor()->errorText().isEmpty());

    // A click on another row saves the edit, and here fails to: the edit stays.
    click(newer);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->draft().id, older);

    retype(editor()->paymentField(), "3.00");
    ASSERT_TRUE(view->newTransaction());
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->draft().id);
    waitForLoad();
    EXPECT_EQ(scalar(QStringLiteral("SELECT amount_cents FROM transactions WHERE id = %1").arg(older)), -300);
}

TEST_F(RegisterEditorTest, ANewTransactionRequestReachesOnlyThePageThatAsksAndNoOpenEdit)
{
    open(checking);
    RegisterView other(*store, checking);
    other.show();
    other.loadNow();
    settle();
    ChromeSignals::instance().postNewTransactionRequested(view.get());
    settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(other.editor());

    typePayee("Typed");
    ChromeSignals::instance().postNewTransactionRequested(view.get());
    settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->payeeField()->lineEdit()->text(), "Typed");
}

// An open editor that lays itself out again on every turn keeps a core busy for as long as it is
// open and delays every event behind it: once placed, it waits for the user.
TEST_F(RegisterEditorTest, AnOpenEditorLeavesTheWindowIdle)
{
    open(checking);
    click(older);
    ASSERT_TRUE(view->newTransaction());
    ASSERT_TRUE(editor());
    settle();

    struct LayoutCounter : QObject {
        int layouts = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                ++layouts;
            return false;
        }
    } counter;
    editor()->installEventFilter(&counter);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.layouts, 0);
}

} // namespace
