/*
 * Checks the account sheets for settings, renaming and statements. Some tests build a sheet
 * directly on the store and call its save or start method; others open it through WindowDialogs in
 * a window, to see when it closes. Accounts are set up by SQL and the results are read back from
 * the file, the store or its reconcile session. Refused input must leave the stored account as it
 * was. Amounts are typed in currency units and stored in cents.
 */
#include "accounts/AccountSettingsSheet.h"
#include "accounts/AccountTypeMenu.h"
#include "accounts/ReconcileView.h"
#include "accounts/RenameAccountSheet.h"
#include "editor/CalcField.h"
#include "editor/DateField.h"
#include "widgets/DialogMove.h"
#include "widgets/ValidationMessageView.h"
#include "window/WindowDialogs.h"

#include "../window/MainWindowFixture.h"
#include "support/FixedClock.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace vesmor;

namespace {

class AccountSheetsTest : public test::MainWindowFixture {
protected:
    // Reads the file rather than the account the store has loaded. COALESCE makes a limit cleared
    // to NULL and a limit of zero look alike.
    qint64 limitOf(qint64 id)
    {
        return scalar(
            QStringLiteral("SELECT COALESCE(credit_limit_cents, 0) FROM accounts WHERE id = %1").arg(id));
    }

    qint64 cardWithLimit(qint64 cents)
    {
        const qint64 card = makeAccount("Visa", "creditCard");
        sql(QStringLiteral("UPDATE accounts SET credit_limit_cents = %1 WHERE id = %2").arg(cents).arg(card));
        // makeAccount has reloaded already, but the limit was written after that, so the store
        // needs a second reload to know it.
        store->reload();
        return card;
    }

    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        field->setFocus();
        // Real key events make the field emit textEdited, which setText does not. Backspace is
        // what empties the field when `text` is empty, because keyClicks then sends nothing.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

TEST_F(AccountSheetsTest, TheCreditLimitShowsOnlyForKindsThatHaveOne)
{
    const qint64 card = cardWithLimit(150000);
    const qint64 checking = makeAccount("Checking");
    AccountSettingsSheet visa(*store, *store->account(card));
    // A child of a window that is not shown reports isVisible() as false, so the sheet must be
    // shown before the checks mean anything.
    visa.show();
    EXPECT_EQ(visa.limitField()->text(), "1500.00");
    EXPECT_TRUE(visa.limitField()->isVisible());
    visa.typeMenu()->setKind(AccountKind::savings);
    EXPECT_FALSE(visa.limitField()->isVisible());
    visa.typeMenu()->setKind(AccountKind::lineOfCredit);
    EXPECT_EQ(visa.limitField()->text(), "1500.00") << "the typed limit waits while hidden";

    AccountSettingsSheet everyday(*store, *store->account(checking));
    everyday.show();
    EXPECT_FALSE(everyday.limitField()->isVisible());
    EXPECT_FALSE(everyday.limitLabel()->isVisible());
    // Without scheduled bills the reminder choice is shown, not offered.
    ASSERT_EQ(everyday.scheduleOptions().size(), 3);
    // The second option is the default and stays marked even while none can be chosen.
    EXPECT_TRUE(everyday.scheduleOptions().at(1)->isChecked());
    for (QRadioButton* option : everyday.scheduleOptions())
        EXPECT_FALSE(option->isEnabled());
    ASSERT_NE(everyday.findChild<QLabel*>("scheduleNote"), nullptr);
    EXPECT_TRUE(everyday.findChild<QLabel*>("scheduleNote")->isVisible());
}

TEST_F(AccountSheetsTest, AnAccountWithAScheduledBillOffersTheReminderChoice)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 other = makeAccount("Savings", "savings");
    // No reload follows this insert, unlike in cardWithLimit: the sheet is expected to find the
    // bill without one.
    sql(QStringLiteral("INSERT INTO scheduled(account_id, payee, amount_cents, day_of_month, start_date) "
                       "VALUES (%1, 'Rent', -120000, 1, '2024-06-01')")
            .arg(checking));
    AccountSettingsSheet billed(*store, *store->account(checking));
    billed.show();
    ASSERT_EQ(billed.scheduleOptions().size(), 3);
    EXPECT_TRUE(billed.scheduleOptions().at(1)->isChecked());
    for (QRadioButton* option : billed.scheduleOptions())
        EXPECT_TRUE(option->isEnabled());
    EXPECT_EQ(billed.findChild<QLabel*>("scheduleNote"), nullptr) << "no longer waits for bills";

    AccountSettingsSheet unbilled(*store, *store->account(other));
    unbilled.show();
    EXPECT_FALSE(unbilled.scheduleOptions().at(0)->isEnabled()) << "another account's bill is not its own";
}

TEST_F(AccountSheetsTest, SavingReadsTheLimitAsAnAmountOrACalculation)
{
    const qint64 card = cardWithLimit(150000);
    // The calculation 1200+300 gives 1500.00, stored as 150000 cents. The minus sign of -500 is
    // dropped, the thousands comma is accepted, and an empty field means no limit.
    const struct {
        QString text;
        qint64 stored;
    } cases[] = {{"=1200+300", 150000}, {"-500", 50000}, {"2,000.50", 200050}, {"", 0}};
    // Each round builds a new sheet on the account as the previous save left it, so the cases run
    // in sequence on one row.
    for (const auto& c : cases) {
        AccountSettingsSheet sheet(*store, *store->account(card));
        sheet.show();
        retype(sheet.limitField(), c.text);
        EXPECT_TRUE(sheet.save()) << c.text.toStdString();
        EXPECT_EQ(limitOf(card), c.stored) << c.text.toStdString();
    }
}

TEST_F(AccountSheetsTest, AnUnreadableLimitIsReportedAndNeverClearsTheStoredOne)
{
    const qint64 card = cardWithLimit(150000);
    AccountSettingsSheet sheet(*store, *store->account(card));
    sheet.show();
    // A valid new name goes in with the bad limit, to show that the limit is checked before
    // anything is written.
    retype(sheet.nameField(), "Travel Visa");
    retype(sheet.limitField(), "abc");
    EXPECT_FALSE(sheet.save());
    EXPECT_TRUE(sheet.validation()->isVisible());
    EXPECT_EQ(limitOf(card), 150000);
    EXPECT_EQ(store->account(card)->name, "Visa") << "nothing is written";
    // Typing in the field takes the message away, without another attempt to save.
    retype(sheet.limitField(), "1800");
    EXPECT_FALSE(sheet.validation()->isVisible());
}

TEST_F(AccountSheetsTest, AKindWithoutALimitClearsItAndHidingIsSaved)
{
    const qint64 card = cardWithLimit(150000);
    AccountSettingsSheet sheet(*store, *store->account(card));
    sheet.show();
    // The limit field is hidden from here on, yet its old 150000 must not survive the save.
    sheet.typeMenu()->setKind(AccountKind::savings);
    sheet.hideInReports()->setChecked(true);
    sheet.notesField()->setPlainText("Closed in May");
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(limitOf(card), 0);
    const AccountDetails details = accountDetails(*store, card);
    EXPECT_TRUE(details.hideInReports);
    // Hiding in reports and hiding in lists are separate flags; setting one must leave the other
    // alone.
    EXPECT_FALSE(details.hideInLists);
    EXPECT_EQ(details.notes, "Closed in May");
    EXPECT_EQ(store->account(card)->kind, AccountKind::savings);
}

TEST_F(AccountSheetsTest, SaveIsOffForABlankNameAndATakenNameKeepsTheSheet)
{
    const qint64 card = cardWithLimit(0);
    makeAccount("Checking");
    AccountSettingsSheet sheet(*store, *store->account(card));
    sheet.show();
    // A space and a tab count as blank, which the sheet sees while typing. A taken name leaves the
    // button on and is refused only on saving, with the message placed in the store.
    retype(sheet.nameField(), " \t ");
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    retype(sheet.nameField(), "Checking");
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(store->errorMessage(), "Another account already uses that name.");
    EXPECT_EQ(sheet.nameField()->text(), "Checking");
}

TEST_F(AccountSheetsTest, RenamingClosesTheSheetOnlyWhenTheStoreTookTheName)
{
    const qint64 checking = makeAccount("Checking");
    ContentView& window = openWindow();
    WindowDialogs& dialogs = *area(window).dialogs();
    dialogs.openRename(*store->account(checking));
    settle();
    auto* sheet = qobject_cast<RenameAccountSheet*>(dialogs.renameSheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), "Checking");

    retype(sheet->nameField(), "");
    EXPECT_FALSE(sheet->renameButton()->isEnabled());
    // Return submits even while the button is off, so here it is the store that refuses the empty
    // name.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(store->errorMessage(), "The account needs a name.");
    EXPECT_TRUE(dialogs.renameSheet()->isPresented());
    store->setErrorMessage(std::nullopt);
    settle();

    retype(sheet->nameField(), "Everyday");
    QTest::mouseClick(sheet->renameButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialogs.renameSheet()->isPresented());
    EXPECT_EQ(store->account(checking)->name, "Everyday");
}

TEST_F(AccountSheetsTest, SettingsOpenFromTheWindowAndCloseOnSave)
{
    const qint64 card = cardWithLimit(150000);
    ContentView& window = openWindow();
    WindowDialogs& dialogs = *area(window).dialogs();
    dialogs.openSettings(*store->account(card));
    settle();
    auto* sheet = qobject_cast<AccountSettingsSheet*>(dialogs.settingsSheet()->content());
    ASSERT_NE(sheet, nullptr);
    retype(sheet->limitField(), "abc");
    // Clicking the button, rather than calling save(), also covers the closing: a refused save
    // keeps the sheet presented, an accepted one closes it.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogs.settingsSheet()->isPresented());
    retype(sheet->limitField(), "2000");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialogs.settingsSheet()->isPresented());
    EXPECT_EQ(limitOf(card), 200000);
}

TEST_F(AccountSheetsTest, TheStatementSheetReadsBalancesAndShowsTheCurrentStatement)
{
    const qint64 card = cardWithLimit(0);
    const qint64 checking = makeAccount("Checking");
    {
        // The inner scope destroys this sheet before the next is built, so the values `again`
        // shows must come from the session kept in the store.
        ReconcileView sheet(*store, *store->account(card));
        sheet.show();
        EXPECT_EQ(sheet.endingField()->placeholderText(), "Statement ending balance (amount you owe)");
        EXPECT_EQ(sheet.subtitle()->text(), "Enter the information from your statement.");
        // Unreadable text, a division by zero and an empty field are all refused, and none of them
        // may start a session.
        for (const char* bad : {"abc", "1/0", ""}) {
            sheet.endingField()->setText(bad);
            EXPECT_FALSE(sheet.startReconciling());
            EXPECT_TRUE(sheet.validation()->isVisible());
            EXPECT_FALSE(store->reconcile().has_value());
        }
        // A card's field holds the amount owed, while the session holds the balance: "(500)" is
        // kept as -50000 cents, and the next sheet turns that back into "500.00".
        sheet.endingField()->setText("(500)");
        sheet.dateField()->setDate(QDate(2024, 4, 30).startOfDay());
        EXPECT_TRUE(sheet.startReconciling());
        EXPECT_EQ(store->reconcile(), (ReconcileSession {card, "2024-04-30", -50000}));
    }
    ReconcileView again(*store, *store->account(card));
    EXPECT_EQ(again.endingField()->text(), "500.00");
    EXPECT_EQ(again.dateField()->date().date(), QDate(2024, 4, 30));
    EXPECT_EQ(again.subtitle()->text(),
        "Change the statement information, or cancel to keep reconciling with the current one.");

    // A checking account's balance keeps its sign, so -10000 cents show as "-100.00".
    store->setReconcile(ReconcileSession {checking, "2024-04-30", -10000});
    ReconcileView everyday(*store, *store->account(checking));
    EXPECT_EQ(everyday.endingField()->text(), "-100.00");
    EXPECT_EQ(everyday.endingField()->placeholderText(), "Statement ending balance");
}

// The date is one field in the register's form: Tab leaves it for the balance, and what is typed
// after it never lands in the date.
TEST_F(AccountSheetsTest, TheStatementDateIsTypedAsInTheRegisterAndTabLeavesIt)
{
    const qint64 checking = makeAccount("Checking");
    ReconcileView sheet(*store, *store->account(checking));
    // Set before the field takes the focus: a field being typed in keeps its text.
    sheet.dateField()->setDate(QDate(2026, 12, 15).startOfDay());
    EXPECT_EQ(sheet.dateField()->text(), "12/15/2026");
    sheet.show();
    sheet.activateWindow();
    // Focus follows the active window, so the focusWidget check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.dateField()->setFocus(Qt::TabFocusReason);
    sheet.dateField()->selectAll();
    QTest::keyClicks(sheet.dateField(), "1/31/2026");
    QTest::keyClick(sheet.dateField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sheet.endingField()) << "one Tab from the date";
    // Leaving the field rewrites the typed 1/31/2026 with two digits for the month.
    EXPECT_EQ(sheet.dateField()->text(), "01/31/2026");
    QTest::keyClicks(sheet.endingField(), "2,502.05");
    // Return in the balance field starts the reconciling by itself; "2,502.05" becomes 250205
    // cents, positive for a checking account.
    QTest::keyClick(sheet.endingField(), Qt::Key_Return);
    EXPECT_EQ(store->reconcile(), (ReconcileSession {checking, "2026-01-31", 250205}));

    // The balance field shows its whole prompt, the long one of a card too.
    ReconcileView card(*store, *store->account(cardWithLimit(0)));
    // The layout settles the field's width once the sheet is shown. The field must then hold its
    // prompt, measured in its own font, plus 12 pixels.
    card.show();
    for (const ReconcileView* view : {&sheet, &card}) {
        CalcField* field = view->endingField();
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->placeholderText()) + 12)
            << field->placeholderText().toStdString();
    }
}

} // namespace
