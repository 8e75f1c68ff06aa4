/*
 * Covers the single input widgets of the editor: the account picker, the date field, the amount
 * field that calculates, the keypad and the object that tracks the shared focus. Each test builds
 * its own widget, feeds it keys, pasted text or direct calls, and compares the shown text with the
 * signals sent. Leaving a field is part of its behaviour, so many tests move the focus to a
 * neighbour and let events settle before they look. Amounts are shown with grouped thousands but
 * handed on without them.
 */
#include "editor/CalcBubble.h"
#include "editor/CalcField.h"
#include "editor/CalculatorPad.h"
#include "editor/DateField.h"
#include "editor/SharedFocus.h"
#include "editor/TransferPicker.h"

#include "EditorTestSupport.h"

#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>

using namespace vesmor;

namespace {

class EditorFieldsTest : public test::EditorWidgetFixture {
protected:
    // Collects the entries in the order of the picker, so the comparisons check the sorting too.
    QStringList items(const QComboBox& picker)
    {
        QStringList titles;
        for (int i = 0; i < picker.count(); ++i)
            titles << picker.itemText(i);
        return titles;
    }
};

} // namespace

// "savings" is in lower case to show that sorting ignores case; by character codes it would come
// after "Visa". "Visa" is marked hidden from lists and must still be offered.
TEST_F(EditorFieldsTest, TransferPickerListsEveryOtherAccountAndWritesItsName)
{
    const qint64 checking = makeAccount("Checking");
    makeAccount("savings");
    makeAccount("Visa");
    sql("UPDATE accounts SET hide_lists = 1 WHERE name = 'Visa'");
    store->reload();
    TransferPicker picker(*store);
    picker.setOwnAccount(checking);
    EXPECT_EQ(picker.accessibleName(), "Transfer account");
    // The transaction's own account is no place to transfer to.
    EXPECT_EQ(items(picker), (QStringList {"—", "savings", "Visa"}));

    QSignalSpy chosen(&picker, &TransferPicker::accountChosen);
    // Emits the combo box's own signal, as a pick by the user would. Entry 1 is "savings"; entry 0
    // is the dash and stands for no account, given as an empty string. Each pick is announced
    // once, which makes two.
    picker.activated(1);
    EXPECT_EQ(picker.account(), "savings");
    picker.activated(0);
    EXPECT_EQ(picker.account(), "");
    EXPECT_EQ(chosen.size(), 2);

    // No reload and no call on the picker follows, so it has to notice the new account by itself.
    makeAccount("Brokerage");
    EXPECT_EQ(items(picker), (QStringList {"—", "Brokerage", "savings", "Visa"}))
        << "a new account in its place";
}

// Tries the two kinds of value missing from the entries: a name that belongs to no account, and
// the transaction's own account. Both must survive, or opening an old transaction would change it.
TEST_F(EditorFieldsTest, TransferPickerKeepsAStoredValueItDoesNotList)
{
    const qint64 checking = makeAccount("Checking");
    TransferPicker picker(*store);
    picker.setOwnAccount(checking);
    picker.setAccount("Old Bank");
    EXPECT_EQ(picker.currentText(), "Old Bank");
    EXPECT_EQ(picker.account(), "Old Bank");
    picker.setAccount("Checking");
    EXPECT_EQ(picker.currentText(), "Checking") << "shown as stored, not silently changed";
}

// Enters each text over the same starting date, leaves the field, and expects either the date that
// was read or the starting date, always shown as MM/dd/yyyy.
TEST_F(EditorFieldsTest, DateFieldReadsTypedFormsAndShowsItsFormWhenLeft)
{
    auto* field = place(new DateField);
    showWindow();
    const QDateTime noon(QDate(2024, 5, 15), QTime(12, 0));
    // "-" moves the date, so the hyphenated forms arrive pasted.
    const struct {
        // Years from 1900 to 2200 are accepted, and both end days are tried along with the days
        // just outside. A two-digit year is read with slashes but not with hyphens.
        const char* text;
        bool pasted;
        QDate day; // invalid: the date stays
    } cases[] = {
        {"3/5/2024", false, QDate(2024, 3, 5)},
        {"03/05/2024", false, QDate(2024, 3, 5)},
        {"3/5/24", false, QDate(2024, 3, 5)},
        {"3-5-2024", true, QDate(2024, 3, 5)},
        {"2024-03-05", true, QDate(2024, 3, 5)},
        {" 3/5/2024 ", true, QDate(2024, 3, 5)},
        {"3-5-24", true, QDate()},
        {"1/1/1900", false, QDate(1900, 1, 1)},
        {"12/31/2200", false, QDate(2200, 12, 31)},
        {"12/31/1899", false, QDate()},
        {"1/1/2201", false, QDate()},
        {"3/5/202", false, QDate()},
    };
    for (const auto& c : cases) {
        field->setDate(noon);
        focus(field);
        // Everything is selected so that the new text replaces the shown date and is not added to
        // it.
        field->selectAll();
        QSignalSpy edited(field, &DateField::dateEdited);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.text);
            field->paste();
        } else {
            QTest::keyClicks(field, c.text);
        }
        neighbour->setFocus();
        test::settle();
        // A text that ends unreadable leaves the date as it was, whatever its beginning read as.
        const QDate expected = c.day.isValid() ? c.day : noon.date();
        EXPECT_EQ(field->date().date(), expected) << c.text;
        EXPECT_EQ(field->text(), expected.toString(u"MM/dd/yyyy")) << c.text;
        // "3/5/202" passes through "3/5/20", which has the same form as the readable "3/5/24", so
        // a date may be reported midway. Whatever was reported, the last report must agree with
        // the date the field ends on.
        if (!edited.isEmpty()) {
            EXPECT_EQ(edited.last().constFirst().toDateTime().date(), expected) << c.text;
        }
    }
}

// The text holds a day only. When that day equals the present one, the 18:30 must not be lost.
TEST_F(EditorFieldsTest, DateFieldTypingTheSameDayKeepsTheTimeOfDay)
{
    auto* field = place(new DateField);
    showWindow();
    const QDateTime evening(QDate(2024, 3, 5), QTime(18, 30));
    field->setDate(evening);
    focus(field);
    field->selectAll();
    QApplication::clipboard()->setText("3/5/2024");
    field->paste();
    EXPECT_EQ(field->date(), evening);
}

// The steps run on from each other, starting at 28 February in a leap year, so they cross 29
// February in both directions.
TEST_F(EditorFieldsTest, DateFieldStepsByKeys)
{
    auto* field = place(new DateField);
    showWindow();
    field->setDate(QDateTime(QDate(2024, 2, 28), QTime(9, 0)));
    focus(field);
    const struct {
        Qt::Key key;
        const char* text;
        const char* shown;
    } steps[] = {
        {Qt::Key_Plus, "+", "02/29/2024"},
        {Qt::Key_Equal, "=", "03/01/2024"},
        {Qt::Key_Up, "", "03/02/2024"},
        {Qt::Key_Minus, "-", "03/01/2024"},
        {Qt::Key_Down, "", "02/29/2024"},
        {Qt::Key_T, "t", "05/15/2024"},
    };
    for (const auto& s : steps) {
        // Each press carries both the key and its character, as a keyboard would send them; the
        // arrows have no character.
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, QString::fromLatin1(s.text));
        QApplication::sendEvent(field, &press);
        EXPECT_EQ(field->text(), s.shown) << s.text;
    }
    EXPECT_EQ(field->date().time(), QTime(12, 0)) << "t is now, time included";
}

// 12.50 × 3 + 4 gives 41.50, shown in the bubble while typing and written into the field by
// Return.
TEST_F(EditorFieldsTest, CalcFieldCalculatesInPlace)
{
    auto* field = place(new CalcField("Payment"));
    showWindow();
    focus(field);
    QSignalSpy calculating(field, &CalcField::calculatingChanged);
    QTest::keyClicks(field, "=12.50*3+4");
    EXPECT_TRUE(field->isCalculating());
    EXPECT_EQ(field->bubble()->text(), "= 41.50");
    EXPECT_TRUE(field->bubble()->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "41.50");
    EXPECT_FALSE(field->isCalculating());
    EXPECT_FALSE(field->bubble()->isVisible());
    // One change when the calculation starts and one when it ends; the keys in between send none.
    EXPECT_EQ(calculating.size(), 2);

    field->clear();
    QTest::keyClicks(field, "=1234.5");
    EXPECT_EQ(field->bubble()->text(), "= 1,234.50");
    QTest::keyClick(field, Qt::Key_Return);
    // The bubble groups thousands for reading, but the field receives the plain number.
    EXPECT_EQ(field->text(), "1234.50");
}

// An equals sign starts a calculation with what is already there, wherever it is typed: "12" and
// "=" make "=12".
TEST_F(EditorFieldsTest, CalcFieldEqualsJoinsWhatWasTyped)
{
    auto* field = place(new CalcField("Payment"));
    showWindow();
    focus(field);
    QTest::keyClicks(field, "=");
    EXPECT_EQ(field->text(), "=");
    EXPECT_EQ(field->bubble()->text(), "Type a calculation");

    field->clear();
    QTest::keyClicks(field, "12=");
    EXPECT_EQ(field->text(), "=12");

    field->setAmountText("1,234.50");
    // A selection would normally be replaced by the next key. Here the amount is kept, and its
    // comma is dropped so that it can be calculated with.
    field->selectAll();
    QTest::keyClicks(field, "=");
    EXPECT_EQ(field->text(), "=1234.50");
}

// A calculation without a usable result must never reach the amount, neither by Return nor by
// leaving the field.
TEST_F(EditorFieldsTest, CalcFieldFailedCalculationStaysAndEscapeRestores)
{
    auto* field = place(new CalcField("Payment"));
    showWindow();
    field->setAmountText("7.00");
    focus(field);
    // Moves the cursor to the end without a selection before the equals sign is typed.
    field->end(false);
    QTest::keyClicks(field, "=");
    field->setText("=5/0");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "=5/0") << "never written";
    EXPECT_TRUE(field->isCalculating());
    EXPECT_EQ(field->bubble()->text(), "…");
    QTest::keyClick(field, Qt::Key_Escape);
    // Escape returns to the amount from before the calculation, not to the text last typed.
    EXPECT_EQ(field->text(), "7.00");
    EXPECT_FALSE(field->isCalculating());

    // A plain number this time, but too large to be accepted, so it stays in the field just like
    // the division by zero.
    field->setText("=90000000000000");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "=90000000000000");
    neighbour->setFocus();
    test::settle();
    EXPECT_TRUE(field->isCalculating()) << "a failed commit keeps calculating after focus left";
}

TEST_F(EditorFieldsTest, CalcFieldKeysPassOnWhenNotCalculating)
{
    // Records the keys that the field leaves to its parent.
    struct Host : QWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    };
    auto* host = place(new Host);
    auto* field = new CalcField("Deposit", host);
    (new QVBoxLayout(host))->addWidget(field);
    showWindow();
    QSignalSpy left(field, &CalcField::left);
    focus(field);
    QTest::keyClicks(field, "=2+2");
    QTest::keyClick(field, Qt::Key_Return);
    // Return is used up while there is something to calculate. Only the next one, pressed on the
    // finished "4.00", reaches the host.
    EXPECT_TRUE(host->keys.isEmpty()) << "the Return that calculated stays in the field";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(host->keys, QList<int> {Qt::Key_Return});
    EXPECT_EQ(left.size(), 2);
}

// Three ways out of the field: Shift+Tab, Tab, and leaving after the equals sign is gone.
TEST_F(EditorFieldsTest, CalcFieldShiftTabLeavesTheCalculationForTheFocusLoss)
{
    auto* field = place(new CalcField("Payment"));
    showWindow();
    focus(field);
    QTest::keyClicks(field, "=2+2");
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    test::settle();
    EXPECT_FALSE(field->hasFocus());
    // Shift+Tab only moves the focus; the result is written because the field was left.
    EXPECT_EQ(field->text(), "4.00");

    focus(field);
    field->setText("=2+3");
    QTest::keyClick(field, Qt::Key_Tab);
    // No settling comes before this check, so Tab has to write the result during the key press
    // itself.
    EXPECT_EQ(field->text(), "5.00");

    focus(field);
    QTest::keyClicks(field, "=2+2");
    field->setText("2+2"); // the "=" deleted by hand
    EXPECT_FALSE(field->isCalculating());
    neighbour->setFocus();
    test::settle();
    EXPECT_EQ(field->text(), "2+2") << "nothing evaluated without the =";
}

// Uses the keypad first by clicks, then by calls, and watches when it reports a result.
// takeFirst() empties the spy each time, so the later checks for an empty spy cover only the
// presses since then.
TEST_F(EditorFieldsTest, KeypadBuildsAnExpressionAndHandsOnItsResult)
{
    auto* pad = place(new CalculatorPad);
    showWindow();
    QSignalSpy done(pad, &CalculatorPad::done);
    for (const char* key : {"1", "2", ".", "5", "×", "3"})
        QTest::mouseClick(pad->key(QString::fromUtf8(key)), Qt::LeftButton);
    EXPECT_EQ(pad->expression(), "12.5×3");
    EXPECT_EQ(pad->resultText(), "37.50");
    EXPECT_TRUE(pad->expressionField()->hasFocus()) << "typing can go on after a click";
    pad->press("=");
    ASSERT_EQ(done.size(), 1);
    // 12.5 × 3 is 37.5, handed on with two decimals.
    EXPECT_EQ(done.takeFirst().constFirst().toString(), "37.50");

    pad->setExpression("1234.5");
    EXPECT_EQ(pad->resultText(), "1,234.50");
    QTest::keyClick(pad->expressionField(), Qt::Key_Return);
    EXPECT_EQ(done.takeFirst().constFirst().toString(), "1234.50");

    pad->setExpression("5+");
    // An unfinished expression shows an ellipsis, and the equals key then reports nothing.
    EXPECT_EQ(pad->resultText(), "…");
    pad->press("=");
    EXPECT_TRUE(done.isEmpty());

    pad->press("C");
    EXPECT_EQ(pad->expression(), "");
    EXPECT_EQ(pad->resultText(), "");
    // Deleting from an empty expression changes nothing, and evaluating one reports nothing.
    pad->press("⌫");
    EXPECT_EQ(pad->expression(), "");
    pad->press("=");
    EXPECT_TRUE(done.isEmpty());
    // Twenty nines are too large for an amount and are shown like an unfinished expression.
    pad->setExpression(QString(20, u'9'));
    EXPECT_EQ(pad->resultText(), "…");
}

// A typed equals sign acts like the key on the pad: 10 ÷ 4 is reported as "2.50", and the sign
// does not appear in the expression.
TEST_F(EditorFieldsTest, KeypadTypedEqualsEvaluatesInsteadOfTyping)
{
    auto* pad = place(new CalculatorPad);
    showWindow();
    QSignalSpy done(pad, &CalculatorPad::done);
    focus(pad->expressionField());
    QTest::keyClicks(pad->expressionField(), "10÷4=");
    EXPECT_EQ(pad->expression(), "10÷4");
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().constFirst().toString(), "2.50");
    // Evaluating leaves the expression in place, so there is still a "4" to delete.
    pad->press("⌫");
    EXPECT_EQ(pad->expression(), "10÷");
    EXPECT_EQ(CalculatorPad::keyRows().size(), 5);
}

// Two cells are registered with the shared focus and a third field is deliberately left out.
TEST_F(EditorFieldsTest, SharedFocusFollowsOnlyItsOwnCells)
{
    SharedFocus shared;
    auto* payee = place(new QLineEdit);
    auto* memo = place(new QLineEdit);
    auto* own = place(new CalcField("Amount"));
    shared.add(EditField::payee, payee);
    shared.add(EditField::memo, memo);
    showWindow();
    focus(neighbour);
    QSignalSpy moved(&shared, &SharedFocus::moved);
    // Setting the shared value moves the real keyboard focus to the widget registered for it.
    shared.set(EditField::payee);
    test::settle();
    EXPECT_TRUE(payee->hasFocus());
    EXPECT_EQ(shared.current(), EditField::payee);
    // The focus goes to the unregistered field, so no cell is current any more, and the value
    // becomes empty instead of staying on the payee.
    focus(own);
    EXPECT_EQ(shared.current(), std::nullopt) << "a field of its own never takes the shared focus";
    // Two moves: from nothing to the payee, and from the payee to nothing. The signal carries the
    // cell that was left, hence the payee in the last one.
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.last().at(0).value<std::optional<EditField>>(), EditField::payee);
}
