/*
 * Drives real main windows over a store with clicks, keys and menu actions, then checks three
 * places: the widgets, the store and the database rows. The tests cover the pages for no file and
 * an empty file, adding and deleting accounts, importing a QIF file, and which of two windows
 * shows a sheet. Windows share the fixture's store, so a change made through one has to reach the
 * others. Many steps end with settle, because pages and sheets may follow a change only once
 * events have run.
 */
#include "MainWindowFixture.h"

#include "accounts/AccountManagement.h"
#include "accounts/AccountTypeMenu.h"
#include "accounts/AddAccountSheet.h"
#include "core/DateUtil.h"
#include "document/Backups.h"
#include "prefs/AppSettings.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "sidebar/SidebarModel.h"
#include "widgets/DialogMove.h"
#include "widgets/ValidationMessageView.h"
#include "window/AccountPage.h"
#include "window/NoFileView.h"
#include "window/WelcomeView.h"
#include "window/WindowDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using namespace vesmor;

namespace {

// Visibility is asked relative to the page, so a label counts unless it or a parent below the page
// is hidden, whether or not the window itself is on screen. Hidden labels are left out, and a text
// check therefore proves the user would see it.
QStringList labelTexts(const QWidget* page)
{
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (label->isVisibleTo(page))
            texts << label->text();
    }
    return texts;
}

class MainWindowTest : public test::MainWindowFixture {
protected:
    // Goes through the window's own button rather than the dialogs object, so the button's wiring
    // is tested too. The result is null if the sheet's content is of another type, which is why
    // callers assert it before use.
    AddAccountSheet* openAddAccount(ContentView& window)
    {
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("addAccountButton")), Qt::LeftButton);
        settle();
        return qobject_cast<AddAccountSheet*>(area(window).dialogs()->addAccountSheet()->content());
    }

    // Null while no question is open, so it also serves to check that nothing was asked.
    static QMessageBox* confirmation(ContentView& window) { return area(window).dialogs()->confirmation(); }

    // A QIF file with one checking account and two transactions.
    QString writeQif()
    {
        // The file object closes when the function returns, which flushes the text to disk before
        // a caller hands the path to an import.
        const QString file = path(QStringLiteral("export.qif"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("!Account\nNImported Checking\nTBank\n^\n!Type:Bank\nD1/2/2024\nT-12.50\nPCoffee\n^\n"
                  "D1/3/2024\nT100.00\nPPay\n^\n");
        return file;
    }

    // The import must already have been started: otherwise the condition holds at once and nothing
    // is waited for. Events keep running for up to 10 seconds, and the final settle lets the
    // windows catch up with the new data.
    void waitForImport()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !store->isImporting(); }, 10000));
        settle();
    }
};

TEST_F(MainWindowTest, WithoutAFileTheWindowOffersToOpenOne)
{
    AppStore idle; // never started: no file open
    // Built by hand because openWindow always uses the fixture's store, which has a file. Declared
    // after the idle store, the window is destroyed before the store it refers to.
    ContentView window(idle);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PageRouter* router = area(window).router();
    EXPECT_EQ(router->page(), router->noFileView());
    EXPECT_FALSE(router->pageScrollKey());
    // The sidebar still lists its three groups, with nothing in them.
    SidebarModel* model = area(window).sidebar()->model();
    for (AccountGroup group : AccountGroups::all()) {
        const QModelIndex index = model->indexOfKey(SidebarModel::groupKey(group));
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(model->rowCount(index), 0);
        EXPECT_EQ(index.data(SidebarModel::CentsRole).toLongLong(), 0);
    }
}

TEST_F(MainWindowTest, AnEmptyFileWelcomesWithItsTextsAndTheStatusLine)
{
    ContentView& window = openWindow();
    // This pointer is good only while the file is empty: the router gives null once the first
    // account exists, as the end of the test checks.
    WelcomeView* welcome = area(window).router()->welcomeView();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(area(window).router()->page(), welcome);
    const QStringList texts = labelTexts(welcome);
    EXPECT_TRUE(texts.contains(QStringLiteral("Vesmor")));
    EXPECT_TRUE(texts.contains(QStringLiteral("by Kelmarrow")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "This file is empty. Start by adding an account, or bring in your data from Quicken.")));
    EXPECT_TRUE(
        texts.contains(QStringLiteral("After you add an account, use Download Transactions in the toolbar "
                                      "to bring in a file from your bank.")));
    EXPECT_EQ(welcome->addButton()->text(), QStringLiteral("Add an Account…"));
    EXPECT_EQ(welcome->importButton()->text(), QStringLiteral("Import QMTF or QIF File…"));
    EXPECT_FALSE(welcome->statusLabel()->isVisibleTo(welcome));

    // No events are run between setting the message and reading the label, so the label has to
    // follow within the call itself.
    store->setStatusMessage(QStringLiteral("Closed “Old Books”."));
    EXPECT_TRUE(welcome->statusLabel()->isVisibleTo(welcome));
    EXPECT_EQ(welcome->statusLabel()->text(), QStringLiteral("Closed “Old Books”."));

    // The welcome button opens the sheet; the first account brings back the remembered page
    // (once the start page has had its turn in this run: before, the first account opens that).
    store->startScreenApplied = true;
    // With no accounts yet, this selection does not replace the welcome page, whose button is
    // clicked next. It is kept and takes effect when the first account arrives.
    window.setSelection(SidebarItem::of(SidebarItem::Page::budget));
    QTest::mouseClick(welcome->addButton(), Qt::LeftButton);
    EXPECT_TRUE(area(window).dialogs()->showAddAccount());
    // The sheet is closed again because the account is made directly by the fixture, not through
    // the sheet.
    area(window).dialogs()->setShowAddAccount(false);
    makeAccount(QStringLiteral("Checking"));
    settle();
    EXPECT_EQ(shownTitle(window), QStringLiteral("Budget"));
    EXPECT_FALSE(area(window).router()->welcomeView());
}

TEST_F(MainWindowTest, AddAccountWritesTheAccountAndItsOpeningRow)
{
    struct Case {
        const char* typed;
        std::optional<AccountKind> kind; // nothing keeps the sheet's own choice
        const char* amount;
        const char* name; // as stored
        qint64 transactionCents; // 0: no transaction
        qint64 valuationCents; // 0: no valuation
    };
    // Amounts are in cents as stored: "=100+25.5" is 125.50 and gives 12550. A plain "0.125" is
    // cut to 12, while the calculation "0.125*1" is rounded from 12.5 to 13. Brokerage keeps the
    // preset kind and gets a valuation of 100000 instead of a transaction. An empty amount gives
    // neither row. For the three owing kinds, 250 and -250 both end as -25000, whereas a checking
    // account keeps the sign typed.
    const Case cases[] = {
        {"  Visa  ", AccountKind::checking, "-200", "Visa", -20000, 0},
        {"Brokerage", std::nullopt, "1000", "Brokerage", 0, 100000},
        {"Grouped", AccountKind::savings, "1,234.56", "Grouped", 123456, 0},
        {"Bracketed", AccountKind::cash, "(50)", "Bracketed", -5000, 0},
        {"Formula", AccountKind::cash, "=100+25.5", "Formula", 12550, 0},
        {"Formula Without Sign", AccountKind::cash, "100+25.5", "Formula Without Sign", 12550, 0},
        {"Trailing Equals", AccountKind::cash, "100=", "Trailing Equals", 10000, 0},
        {"Cut", AccountKind::cash, "0.125", "Cut", 12, 0},
        {"Rounded", AccountKind::cash, "0.125*1", "Rounded", 13, 0},
        {"Empty", AccountKind::mortgage, "", "Empty", 0, 0},
        // What is owed is stored negative, whichever sign was typed.
        {"Card", AccountKind::creditCard, "250", "Card", -25000, 0},
        {"Card Typed Negative", AccountKind::creditCard, "-250", "Card Typed Negative", -25000, 0},
        {"Owed Calculation", AccountKind::mortgage, "=1000*2", "Owed Calculation", -200000, 0},
        {"Credit Line", AccountKind::lineOfCredit, "(75)", "Credit Line", -7500, 0},
    };
    ContentView& window = openWindow();
    // One window serves all cases, so each pass also shows that a finished sheet leaves nothing
    // behind: the next one starts again with Brokerage and its balance title, whatever kind was
    // picked before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddAccountSheet* sheet = openAddAccount(window);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->typeMenu()->text(), QStringLiteral("Brokerage"));
        EXPECT_EQ(sheet->balanceTitle()->text(), QStringLiteral("Current balance"));
        QTest::keyClicks(sheet->nameField(), QString::fromUtf8(c.typed));
        // The kind is picked before the amount is typed, and a case without a kind leaves the
        // preset alone.
        if (c.kind)
            sheet->typeMenu()->actionFor(*c.kind)->trigger();
        QTest::keyClicks(sheet->balanceField(), QString::fromUtf8(c.amount));
        // Return in the amount field submits the sheet, so the Add button is not needed here.
        QTest::keyClick(sheet->balanceField(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(area(window).dialogs()->showAddAccount());
        // Looking the account up by its stored name also proves the trimming: "  Visa  " is found
        // only as "Visa".
        const qint64 id = scalar(QStringLiteral("SELECT id FROM accounts WHERE name = '%1'").arg(c.name));
        ASSERT_GT(id, 0);
        // Both tables are counted in every case, so an amount that lands in the wrong one, or in
        // both, fails here even if its value is right.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = %1").arg(id)),
            c.transactionCents ? 1 : 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM valuations WHERE account_id = %1").arg(id)),
            c.valuationCents ? 1 : 0);
        if (c.transactionCents) {
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT amount_cents FROM transactions WHERE account_id = %1").arg(id)),
                c.transactionCents);
            // The opening row must carry the fixed payee, the cleared mark and today's date all at
            // once. A row that misses one of them makes the count 0.
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = %1 AND payee = "
                                      "'Opening Balance' AND cleared = 'X' AND date = '%2'")
                           .arg(id)
                           .arg(DateUtil::todayISO())),
                1);
        }
        if (c.valuationCents) {
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT value_cents FROM valuations WHERE account_id = %1").arg(id)),
                c.valuationCents);
        }
    }
    // The new accounts are in the sidebar, with their balances.
    SidebarModel* model = area(window).sidebar()->model();
    const QModelIndex visa = model->indexOf(SidebarItem::accountOf(store->accounts().first().id));
    EXPECT_TRUE(visa.isValid());
    // The file started empty, so equal numbers mean that each case stored exactly one account.
    EXPECT_EQ(store->accounts().size(), int(std::size(cases)));
}

TEST_F(MainWindowTest, AddAccountRefusesBlankTakenNamesAndUnreadableAmounts)
{
    // This account provides the name that is refused later, and makes the expected count 1 for as
    // long as nothing is stored.
    makeAccount(QStringLiteral("Savings"), QStringLiteral("savings"));
    ContentView& window = openWindow();
    AddAccountSheet* sheet = openAddAccount(window);
    ASSERT_TRUE(sheet);

    // Blanks only: Add stays disabled and Return does nothing.
    QTest::keyClicks(sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(area(window).dialogs()->showAddAccount());
    EXPECT_EQ(store->accounts().size(), 1);

    // The title of the amount follows the kind.
    sheet->typeMenu()->actionFor(AccountKind::checking)->trigger();
    EXPECT_EQ(sheet->typeMenu()->text(), QStringLiteral("Checking"));
    EXPECT_EQ(sheet->balanceTitle()->text(), QStringLiteral("Opening balance"));

    // A name another account has, whatever its case and blanks: said in the sheet, which stays.
    sheet->nameField()->setText(QStringLiteral(" SAVINGS "));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(area(window).dialogs()->showAddAccount());
    EXPECT_TRUE(sheet->validation()->isVisibleTo(sheet));
    // The message quotes the name as the existing account has it, "Savings", not the " SAVINGS "
    // that was typed. The refusal stays inside the sheet, so the store's own error message remains
    // unset.
    EXPECT_EQ(sheet->validation()->text(),
        QStringLiteral("An account named “Savings” already exists. Choose another name."));
    EXPECT_FALSE(store->errorMessage());
    EXPECT_EQ(store->accounts().size(), 1);

    // An amount that cannot be read, or a calculation too large to keep: said, nothing stored.
    for (const QString& amount :
        {QStringLiteral("abc"), QStringLiteral("1e20"), QStringLiteral("99999999999999*10")}) {
        // The name is valid and free in every pass, so the amount is the sole reason for a
        // refusal. The product 99999999999999*10 comes to about 1e17 cents, which would still fit
        // a qint64: the limit tested here is tighter than integer overflow.
        sheet->nameField()->setText(QStringLiteral("Everyday"));
        sheet->balanceField()->setText(amount);
        // Editing the fields must clear the message of the previous attempt, here the taken name
        // or the amount before. Without this check, an old message could pass for a new one.
        EXPECT_FALSE(sheet->validation()->isVisibleTo(sheet));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        settle();
        EXPECT_TRUE(area(window).dialogs()->showAddAccount()) << amount.toStdString();
        EXPECT_TRUE(sheet->validation()->text().contains(QStringLiteral("is not an amount")))
            << amount.toStdString();
        EXPECT_EQ(store->accounts().size(), 1);
    }

    // Corrected, it goes through; Cancel of a new sheet stores nothing.
    sheet->balanceField()->setText(QStringLiteral("12"));
    // This is still the sheet that was refused four times, with "Everyday" left in its name field,
    // so a refusal must not block a later attempt.
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(area(window).dialogs()->showAddAccount());
    EXPECT_EQ(store->accounts().size(), 2);
    // A new sheet must not show the name typed into the last one.
    sheet = openAddAccount(window);
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Never"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(area(window).dialogs()->showAddAccount());
    EXPECT_EQ(store->accounts().size(), 2);
}

TEST_F(MainWindowTest, DeletingAnAccountAsksFirstAndLeavesItsPage)
{
    const qint64 shown = makeAccount(QStringLiteral("Shown"));
    const qint64 other = makeAccount(QStringLiteral("Other"));
    // Two transactions give the question a number to state, and give the final count something to
    // lose.
    makeTxn(shown, QStringLiteral("2024-01-02"), -500);
    makeTxn(shown, QStringLiteral("2024-01-03"), -700);
    store->reload();
    ContentView& window = openWindow();
    window.setSelection(SidebarItem::accountOf(shown));
    settle();
    SidebarList* list = area(window).sidebar()->list();

    // Cancel keeps everything.
    std::unique_ptr<QMenu> menu(list->accountMenu(*store->account(shown)));
    // The order matters to the tests: they trigger the delete action by its index, 2, here and in
    // the test with two windows.
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Edit “Shown” Settings…"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Rename “Shown”"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Delete “Shown”"));
    // The action opens the question and returns without deleting. The account goes once the button
    // is pressed, so the box can be inspected first.
    actions[2]->trigger();
    QMessageBox* box = confirmation(window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Delete this account?"));
    EXPECT_EQ(box->informativeText(),
        QStringLiteral(
            "This permanently deletes “Shown” and its 2 transactions. A backup is saved automatically "
            "each time the app quits, so you can restore if needed."));
    ASSERT_TRUE(press(box, QStringLiteral("Cancel")));
    EXPECT_TRUE(store->account(shown));

    // Deleting another account leaves the page; deleting the shown one goes home first.
    std::unique_ptr<QMenu> otherMenu(list->accountMenu(*store->account(other)));
    // Run while the other account's page is shown, so the selection checked afterwards must come
    // through unchanged.
    otherMenu->actions()[2]->trigger();
    ASSERT_TRUE(press(confirmation(window), QStringLiteral("Delete “Other”")));
    EXPECT_FALSE(store->account(other));
    EXPECT_EQ(window.selection(), SidebarItem::accountOf(shown));

    // The spy starts just before the shown account is deleted, so the earlier page changes, which
    // did show an account page, are not recorded. Each recorded change carries the new page as its
    // first argument, and the loop at the end inspects that.
    QSignalSpy pages(area(window).router(), &PageRouter::pageChanged);
    // Resetting frees the menu used for the cancelled attempt and puts a new one for the same
    // account in its place.
    menu.reset(list->accountMenu(*store->account(shown)));
    menu->actions()[2]->trigger();
    ASSERT_TRUE(press(confirmation(window), QStringLiteral("Delete “Shown”")));
    EXPECT_FALSE(store->account(shown));
    EXPECT_EQ(window.selection(), SidebarItem::of(SidebarItem::Page::home));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM transactions")), 0);
    // No page of the deleted account was ever built on the way.
    for (const QList<QVariant>& change : pages)
        EXPECT_FALSE(qobject_cast<AccountPage*>(change.first().value<QWidget*>()));
}

TEST_F(MainWindowTest, AnAccountDeletedElsewhereSendsOtherWindowsHome)
{
    const qint64 doomed = makeAccount(QStringLiteral("Doomed"));
    const qint64 kept = makeAccount(QStringLiteral("Kept"));
    ContentView& first = openWindow();
    ContentView& second = openWindow();
    first.setSelection(SidebarItem::accountOf(kept));
    second.setSelection(SidebarItem::accountOf(doomed));
    settle();
    EXPECT_EQ(shownTitle(second), QStringLiteral("Doomed"));

    // The menu comes from the first window's sidebar, so the question appears there. The second
    // window, which shows the doomed account, takes no part in it and must learn of the deletion
    // from the store.
    std::unique_ptr<QMenu> menu(area(first).sidebar()->list()->accountMenu(*store->account(doomed)));
    menu->actions()[2]->trigger();
    ASSERT_TRUE(press(confirmation(first), QStringLiteral("Delete “Doomed”")));
    EXPECT_EQ(first.selection(), SidebarItem::accountOf(kept));
    EXPECT_EQ(second.selection(), SidebarItem::of(SidebarItem::Page::home));
    EXPECT_EQ(shownTitle(second), QStringLiteral("Home"));

    // The same when the account goes by any other way, such as an engine operation.
    second.setSelection(SidebarItem::accountOf(kept));
    settle();
    // Called directly on the store, with no menu, question or window involved. The second window
    // still has to leave the page by itself.
    deleteAccount(*store, kept);
    settle();
    EXPECT_EQ(second.selection(), SidebarItem::of(SidebarItem::Page::home));
}

TEST_F(MainWindowTest, ReplacingDataAsksFirstWhenTheFileHasAccounts)
{
    const QString qif = writeQif();
    // One account is enough to make the import ask first. With an empty file it starts at once, as
    // the next test shows.
    makeAccount(QStringLiteral("Mine"));
    ContentView& window = openWindow();
    WindowDialogs* dialogs = area(window).dialogs();

    dialogs->importChosen(qif);
    QMessageBox* box = confirmation(window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Replace all your data with this file?"));
    // The folder the safety copy really goes to.
    EXPECT_EQ(box->informativeText(),
        QStringLiteral(
            "Importing replaces everything in the app, including transactions you added or edited here. "
            "A backup of your current data is saved first in %1.")
            .arg(QDir::toNativeSeparators(backupsFolder())));
    // With Cancel as the default, a stray Return does not replace the data.
    EXPECT_TRUE(box->defaultButton() && box->defaultButton()->text() == QStringLiteral("Cancel"));
    ASSERT_TRUE(press(box, QStringLiteral("Cancel")));

    // The folder is changed between two questions to show that the text is made anew each time,
    // from the setting in force at that moment.
    AppSettings::setValue(QStringLiteral("backupFolderPath"), path(QStringLiteral("Money Copies")));
    dialogs->importChosen(qif);
    box = confirmation(window);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->informativeText().endsWith(
        QStringLiteral("saved first in %1.")
            .arg(QDir::toNativeSeparators(path(QStringLiteral("Money Copies"))))));
    // The chosen path is held while the question is open and dropped by either answer. After
    // Cancel no import runs and the old account is still there.
    EXPECT_EQ(dialogs->pendingImport(), qif);
    ASSERT_TRUE(press(box, QStringLiteral("Cancel")));
    EXPECT_FALSE(dialogs->pendingImport());
    EXPECT_FALSE(store->isImporting());
    EXPECT_TRUE(store->account(store->accounts().first().id));
    EXPECT_EQ(store->accounts().first().name, QStringLiteral("Mine"));

    dialogs->importChosen(qif);
    ASSERT_TRUE(press(confirmation(window), QStringLiteral("Replace All Data")));
    EXPECT_FALSE(dialogs->pendingImport());
    waitForImport();
    // A count of 1 shows that the data was replaced and not merged: "Mine" is gone, and the
    // account from the file stands alone.
    ASSERT_EQ(store->accounts().size(), 1);
    EXPECT_EQ(store->accounts().first().name, QStringLiteral("Imported Checking"));
}

TEST_F(MainWindowTest, TheWelcomePageImportsAChosenFileAtOnce)
{
    const QString qif = writeQif();
    ContentView& window = openWindow();
    QTest::mouseClick(area(window).router()->welcomeView()->importButton(), Qt::LeftButton);
    settle();
    QFileDialog* chooser = area(window).dialogs()->importChooser();
    ASSERT_TRUE(chooser);
    // This is the object name Qt's own file dialog gives its name field. A native dialog has no
    // such child, so the assertion fails if one is used.
    QLineEdit* typed = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(typed);
    typed->setText(qif);
    // QFileDialog declares accept as protected, while QDialog has it public. The cast makes the
    // call possible, and since the method is virtual the file dialog's version still runs.
    static_cast<QDialog*>(chooser)->accept();
    settle();
    EXPECT_FALSE(store->errorMessage()) << store->errorMessage().value_or(QString()).toStdString();
    // The file has no accounts to lose, so the import goes ahead without a question.
    EXPECT_FALSE(area(window).dialogs()->confirmation());
    waitForImport();
    ASSERT_EQ(store->accounts().size(), 1);
    EXPECT_EQ(store->accounts().first().name, QStringLiteral("Imported Checking"));
    EXPECT_EQ(shownTitle(window), QStringLiteral("Home"));
}

TEST_F(MainWindowTest, TheMenusImportRequestOpensTheChooserInTheDialogWindowOnly)
{
    ContentView& first = openWindow();
    ContentView& second = openWindow();
    // The active window is set on the store by hand, so the test does not depend on which window
    // really has the focus.
    store->setActiveWindowID(second.windowID());
    store->setRequestQuickenImport(true);
    settle();
    // The request is a flag that is taken back once handled; if it stayed set, it could open a
    // chooser again.
    EXPECT_FALSE(store->requestQuickenImport());
    EXPECT_FALSE(area(first).dialogs()->importChooser());
    ASSERT_TRUE(area(second).dialogs()->importChooser());
    // Closes the chooser without a file, so no import starts.
    area(second).dialogs()->importChooser()->reject();
}

TEST_F(MainWindowTest, StoreDrivenSheetsShowOnlyInTheDialogWindowAndHandTheRequestBack)
{
    makeAccount(QStringLiteral("Checking"));
    ContentView& first = openWindow();
    ContentView& second = openWindow();
    store->setActiveWindowID(first.windowID());
    store->setShowCategoryManager(true);
    settle();
    EXPECT_TRUE(area(first).dialogs()->categorySheet()->isPresented());
    EXPECT_FALSE(area(second).dialogs()->categorySheet()->isPresented());
    // Showing the sheet records the window as the owner of the request, which is what ties the
    // sheet to it from here on.
    EXPECT_EQ(store->dialogOwner(), first.windowID());

    // Making the other window key does not move a request its owner shows.
    store->setActiveWindowID(second.windowID());
    // Announcing a change gives both windows an occasion to look at the request again. The second
    // is now the active one, yet the recorded owner decides.
    store->announceChange();
    settle();
    EXPECT_TRUE(area(first).dialogs()->categorySheet()->isPresented());
    EXPECT_FALSE(area(second).dialogs()->categorySheet()->isPresented());

    QWidget* sheet = area(first).dialogs()->categorySheet()->content();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
    settle();
    // Closing the sheet clears both the request and its owner. With no owner left, the next
    // request is free to go to another window.
    EXPECT_FALSE(store->showCategoryManager());
    EXPECT_TRUE(store->dialogOwner().isNull());
    EXPECT_FALSE(area(first).dialogs()->categorySheet()->isPresented());

    // The toolbar asks through the store too; the key window shows it now.
    QTest::mouseClick(second.findChild<QWidget*>(QStringLiteral("tagsButton")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(store->showTagManager());
    EXPECT_TRUE(area(second).dialogs()->tagSheet()->isPresented());
    EXPECT_FALSE(area(first).dialogs()->tagSheet()->isPresented());
    // Escape is sent to the sheet's content and must hand the request back just as the Done button
    // did for the categories.
    QTest::keyClick(area(second).dialogs()->tagSheet()->content(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(store->showTagManager());
}

} // namespace
