/*
 * Drives the bank import review with key, mouse and wheel events and checks what the user would
 * read, what the model holds and what reaches the book. Tests write an OFX or CSV file, have it
 * opened through the store, and then either build a BankImportView over the resulting model or
 * open the main window and reach the sheets through WindowDialogs. The store's current import is
 * the shared state: the view edits it, the window shows a sheet for it, and it is null once an
 * import has ended or been cancelled. Reading, and the handling of big files, goes on beside the
 * window, so tests wait for that work and settle the events before looking at the outcome.
 */
#include "import/BankImportView.h"
#include "import/BankFileProgressView.h"
#include "import/ImportRowsModel.h"

#include "database/Database.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "store/AppStore.h"
#include "widgets/CategoryChooser.h"
#include "widgets/DialogMove.h"
#include "window/WindowDialogs.h"

#include "support/TestFiles.h"
#include "ui/window/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

using namespace vesmor;

namespace {

// BANKID and ACCTID are left unclosed, as the SGML form of OFX allows: a value runs to the next
// tag. The lines go in unescaped, so several line() results can simply be joined. The end of
// acctID matters to the tests: "000123456789" ends in the 6789 of "Checking 6789", while "4444"
// fits no account of the fixture.
QByteArray statement(const char* acctID, const QByteArray& lines)
{
    return QByteArray("<STMTRS><BANKACCTFROM><BANKID>1<ACCTID>") + acctID + "</BANKACCTFROM><BANKTRANLIST>"
        + lines + "</BANKTRANLIST></STMTRS>";
}

// Dates are written as yyyyMMdd and amounts as signed decimals, money out being negative. Nothing
// is escaped, so a name holding "<" or "&" would be taken for markup.
QByteArray line(const char* date, const char* amount, const char* fitID, const char* name)
{
    return QByteArray("<STMTTRN><DTPOSTED>") + date + "<TRNAMT>" + amount + "<FITID>" + fitID + "<NAME>"
        + name + "</STMTTRN>";
}

// Takes one statement() result or several joined together; the review shows a segment for each of
// two statements in the first test.
QByteArray ofx(const QByteArray& statements)
{
    return "<OFX>" + statements + "</OFX>";
}

// Gives the tests one account per case the account picker has to tell apart: one whose name
// carries account digits, an investment account, one in lower case and a hidden one.
class BankImportViewTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the store and the helpers that add accounts are inherited
        // from it.
        MainWindowFixture::SetUp();
        checking = makeAccount("Checking 6789");
        makeAccount("brokerage", "investment");
        makeAccount("cash box", "cash");
        makeAccount("Attic", "asset");
        // The flag is set with plain SQL, behind the store's back, so the reload that follows is
        // needed before the store can know of it.
        sql("UPDATE accounts SET hide_lists = 1 WHERE name = 'Attic'");
        store->reload();
    }

    // Takes a file the whole way from bytes to a model under review. The viewed account is the one
    // the import is started from and becomes the destination; left out, the destination has to be
    // guessed from the file or chosen by the user.
    std::shared_ptr<BankImportModel> open(
        const QString& name, const QByteArray& bytes, std::optional<qint64> viewed = {})
    {
        test::writeFile(path(name), bytes);
        openBankFile(*store, path(name), viewed);
        // The file is read beside the caller, so the store's import may be looked at only after
        // this wait.
        waitForBankFile();
        // An EXPECT, since googletest's ASSERT macros cannot be used in a function that returns a
        // value. A failed read therefore reports the store's message and still returns null to the
        // caller.
        EXPECT_NE(store->bankImport(), nullptr) << store->errorMessage().value_or(QString()).toStdString();
        return store->bankImport();
    }

    static std::vector<std::string> items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return test::texts(texts);
    }

    // Reads the display text through the list's own model, so the tests see dates, amounts and
    // statuses as the user does. The row is a row of the list, which need not follow the order of
    // the file.
    static std::string cell(const BankImportView& view, int row, int column)
    {
        return view.list()->model()->index(row, column).data().toString().toStdString();
    }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }

    test::ScratchSettings settings;
    // The id of "Checking 6789", passed as the viewed account when a test is not about guessing or
    // choosing one.
    qint64 checking = 0;
};

} // namespace

TEST_F(BankImportViewTest, ShowsTheStatementItsAccountAndItsRows)
{
    // Stands for an entry typed in by hand. It is -4000 cents, the -40 of line A2, and one day
    // later than that line; the payee differs, which shows that a match does not need equal names.
    sql(QStringLiteral(
        "INSERT INTO transactions(account_id, date, amount_cents, payee) VALUES (%1, '2024-03-02', "
        "-4000, 'Water')")
            .arg(checking));
    // The bakery line comes first in the file, yet the checks below find it in row 1, under the
    // matched water line of 03/01.
    BankImportView view(*store,
        open("march.qfx",
            ofx(statement("000123456789",
                    line("20240305", "-12.50", "A1", "CORNER BAKERY")
                        + line("20240301", "-40", "A2", "CITY WATER"))
                + statement("4444", line("20240302", "250", "B1", "PAYROLL")))));
    view.show();
    settle();

    // Every account that is not an investment, hidden ones too, by name in any letter case.
    EXPECT_EQ(items(view.accountPicker()),
        (std::vector<std::string> {"Choose an account…", "Attic", "cash box", "Checking 6789"}));
    EXPECT_EQ(view.accountPicker()->currentText().toStdString(), "Checking 6789");
    EXPECT_EQ(text(view.note()), "Guessed from the account number in the file. Check that it is right.");
    EXPECT_EQ(text(view.summary()), "1 new  ·  1 match entries you typed in");
    // One new line and one match make 2. The payroll line of the second statement is left out
    // while that statement has no account.
    EXPECT_EQ(view.importButton()->text().toStdString(), "Import 2 Transactions");
    EXPECT_EQ(view.csvColumns(), nullptr);
    ASSERT_EQ(view.list()->model()->rowCount(), 2);
    EXPECT_EQ(cell(view, 0, ImportRowsModel::status), "Matches “Water” on 03/02/2024");
    EXPECT_EQ(cell(view, 1, ImportRowsModel::date), "03/05/2024") << "the register's form";
    EXPECT_EQ(cell(view, 1, ImportRowsModel::payee), "Corner Bakery");
    EXPECT_EQ(cell(view, 1, ImportRowsModel::amount), "-$12.50");
    EXPECT_EQ(cell(view, 1, ImportRowsModel::category), "(none)");

    // The second statement has no account: the warning, and its rows do not count.
    QList<QPushButton*> segments;
    // The statement segments have no accessor, so they are picked out as the view's checkable
    // buttons. Another checkable button in this view would break the count of 2 below.
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (button->isCheckable())
            segments << button;
    }
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[1]->text().toStdString(), "Account ending 4444");
    segments[1]->click();
    settle();
    EXPECT_EQ(view.accountPicker()->currentText().toStdString(), "Choose an account…");
    EXPECT_EQ(text(view.note()), "Choose the account these transactions belong to before importing.");
    EXPECT_EQ(view.list()->model()->rowCount(), 1);
    // The button counts over the whole file, not over the statement on screen: it still says 2
    // while the one payroll row is shown.
    EXPECT_EQ(view.importButton()->text().toStdString(), "Import 2 Transactions");

    view.accountPicker()->setFocus();
    // From the placeholder at index 0, Down lands on index 1, "Attic". That gives the payroll row
    // a destination, so the button goes from 2 to 3.
    QTest::keyClick(view.accountPicker(), Qt::Key_Down);
    settle();
    EXPECT_EQ(view.accountPicker()->currentText().toStdString(), "Attic");
    EXPECT_EQ(view.note()->isVisible(), false) << "a chosen account has no note";
    EXPECT_EQ(view.importButton()->text().toStdString(), "Import 3 Transactions");
}

TEST_F(BankImportViewTest, ACutDownloadSaysLinesMayBeMissing)
{
    // The cut falls after the date and amount of A2 but before its id, so that line is incomplete
    // and gives no row. The account block comes before the cut, which is why the destination can
    // still be guessed and the bakery line counts as new.
    const QByteArray whole = ofx(statement("000123456789",
        line("20240305", "-12.50", "A1", "CORNER BAKERY") + line("20240301", "-40", "A2", "CITY WATER")));
    BankImportView view(*store, open("cut.qfx", whole.first(whole.indexOf("<FITID>A2"))));
    view.show();
    settle();
    EXPECT_EQ(text(view.summary()), "1 new  ·  the file was cut off, so lines after these may be missing");
    EXPECT_EQ(view.list()->model()->rowCount(), 1);
}

TEST_F(BankImportViewTest, WorksByKeyboard)
{
    // The account number "1" says nothing about the destination here; it comes from the viewed
    // account.
    BankImportView view(*store,
        open("a.qfx",
            ofx(statement("1", line("20240301", "-1", "A", "SHOP") + line("20240302", "-2", "B", "MARKET"))),
            checking));
    view.show();
    settle();
    QTableView* list = view.list();
    list->setFocus();
    // Keys act on the current cell, so the row and column have to be set before typing. The payee
    // column is chosen to show that Space ticks the row without the cursor being on its check box.
    list->setCurrentIndex(list->model()->index(0, ImportRowsModel::payee));

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(view.importButton()->text().toStdString(), "Import 1 Transaction");
    // The tick lives in the include column under the check state role, although the key was
    // pressed on the payee.
    EXPECT_EQ(
        list->model()->index(0, ImportRowsModel::include).data(Qt::CheckStateRole).value<Qt::CheckState>(),
        Qt::Unchecked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(view.importButton()->text().toStdString(), "Import 2 Transactions");

    // Typing on the payee replaces it: the first key opens the editor, which takes the rest.
    QTest::keyClicks(list, "C");
    // The rest goes to whatever has the focus, because the editor opened by the first key is now
    // the widget being typed into. Sent to the list, these keys would not test that hand-over.
    QTest::keyClicks(QApplication::focusWidget(), "orner");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    // The first index is the statement and the second the row, so this is the edited row as the
    // model holds it, not just the text in the cell.
    EXPECT_EQ(store->bankImport()->rows()[0][0].payee.toStdString(), "Corner");

    // A letter on the category opens the chooser with it; Return takes the new category.
    list->setCurrentIndex(list->model()->index(0, ImportRowsModel::category));
    // The key that opens the chooser also counts as typed text: "g" here and "ifts" below add up
    // to "gifts".
    QTest::keyClick(list, Qt::Key_G);
    settle();
    auto* chooser = list->findChild<CategoryChooser*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isPanelOpen());
    QWidget* search = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(search), nullptr);
    QTest::keyClicks(search, "ifts");
    QTest::keyClick(search, Qt::Key_Return);
    settle();
    EXPECT_EQ(store->bankImport()->rows()[0][0].category.toStdString(), "gifts");
    EXPECT_EQ(cell(view, 0, ImportRowsModel::category), "gifts");

    // Return imports.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    // A finished import takes the model out of the store. The database check below then shows that
    // the payee and the category edited above were written on the same transaction.
    EXPECT_EQ(store->bankImport(), nullptr);
    EXPECT_EQ(
        store->statusMessage().toStdString(), "Imported 2 new transactions. They are marked not cleared.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'Corner' AND category = 'gifts'"), 1);
}

// Tab leaves the list for the controls around it instead of walking its cells, and Shift+Tab
// comes back.
TEST_F(BankImportViewTest, TabLeavesTheListBothWays)
{
    BankImportView view(*store,
        open("a.qfx",
            ofx(statement("1", line("20240301", "-1", "A", "SHOP") + line("20240302", "-2", "B", "MARKET"))),
            checking));
    view.show();
    // Tab moves the focus only as it should in an active window, so the view is waited for until
    // it is on screen and is then made active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::setActiveWindow(&view);
    settle();
    QTableView* list = view.list();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, ImportRowsModel::payee));
    settle();
    QTest::keyClick(list, Qt::Key_Tab);
    settle();
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, list);
    EXPECT_FALSE(list->isAncestorOf(next));
    // The column has not moved, so Tab left the list at once and did not step to the next cell.
    EXPECT_EQ(list->currentIndex().column(), ImportRowsModel::payee);
    // Sent to the widget that Tab reached, since Shift+Tab must lead back from there.
    QTest::keyClick(next, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST_F(BankImportViewTest, CsvColumnsAreChosenInTheSheet)
{
    // The first row fills only Debit and the second only Credit, so the signs shown later depend
    // on both money columns being found.
    BankImportView view(*store,
        open("export.csv", "Day,Text,Debit,Credit\n2024-03-01,Shop,5.00,\n2024-03-02,Refund,,2.50\n",
            checking));
    view.show();
    settle();
    ASSERT_NE(view.csvColumns(), nullptr);
    // "(none)" comes first and the titles follow in file order, so column n of the file sits at
    // index n + 1.
    EXPECT_EQ(items(view.columnPicker("Date")),
        (std::vector<std::string> {"(none)", "Day", "Text", "Debit", "Credit"}));
    // No title says "date": its cells do.
    EXPECT_EQ(view.columnPicker("Date")->currentText().toStdString(), "Day");
    EXPECT_EQ(text(view.summary()), "2 new");

    // Setting the index in code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is emitted by hand. The picker is looked up on each call and no pointer
    // is kept across a change of mapping. The item must exist: findText() gives -1 for an unknown
    // one, which would clear the picker.
    const auto choose = [&](const QString& label, const QString& item) {
        QComboBox* picker = view.columnPicker(label);
        const int index = picker->findText(item);
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
        settle();
    };
    // Without a date column no row can be read, so both data rows move from the list to the unread
    // count.
    choose("Date", "(none)");
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    EXPECT_TRUE(view.findChild<QLabel*>("noTransactions")->isVisible());
    EXPECT_EQ(text(view.summary()), "0 new  ·  2 rows could not be read");
    // The user chooses the date and its pattern; the money columns were found.
    EXPECT_EQ(view.columnPicker("Money out")->currentText().toStdString(), "Debit");
    choose("Date", "Day");
    choose("Date format", "yyyy-MM-dd");
    choose("Payee", "Text");
    EXPECT_EQ(text(view.summary()), "2 new");
    // The sign comes from the column: 5.00 under Debit is money out and becomes -$5.00, while 2.50
    // under Credit stays positive.
    EXPECT_EQ(cell(view, 0, ImportRowsModel::amount), "-$5.00");
    EXPECT_EQ(cell(view, 1, ImportRowsModel::amount), "$2.50");

    auto* header = view.csvColumns()->findChild<QCheckBox*>();
    ASSERT_NE(header, nullptr);
    // Switching the header off turns the title line into data. Its "Day" is not a date, so it is
    // the 1 row that cannot be read, while the two rows below it remain new; the pickers fall back
    // to numbered names.
    header->click();
    settle();
    EXPECT_EQ(items(view.columnPicker("Date")),
        (std::vector<std::string> {"(none)", "Column 1", "Column 2", "Column 3", "Column 4"}));
    EXPECT_EQ(text(view.summary()), "2 new  ·  1 rows could not be read");
}

TEST_F(BankImportViewTest, TheSideOfEachAmountComesFromTheColumnChosenForIt)
{
    // Both amounts are written without a sign, so only the Transaction Type column can tell debit
    // from credit. The first is quoted because its thousands separator is also the field
    // separator.
    BankImportView view(*store,
        open("mint.csv",
            "Date,Description,Amount,Transaction Type\n"
            "06/12/2015,Transfer to Savings,\"1,000.00\",debit\n06/13/2015,Refund,25.00,credit\n",
            checking));
    view.show();
    settle();
    QComboBox* side = view.columnPicker("Debit/credit");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->currentText().toStdString(), "Transaction Type") << "guessed from the title and values";
    EXPECT_EQ(cell(view, 0, ImportRowsModel::amount), "-$1,000.00");
    EXPECT_EQ(cell(view, 1, ImportRowsModel::amount), "$25.00");

    // The same picker is used throughout this test, so it has to outlive the changes of mapping
    // that its own choices cause. As before, activated() must be emitted by hand.
    const auto choose = [&](const QString& item) {
        const int index = side->findText(item);
        side->setCurrentIndex(index);
        Q_EMIT side->activated(index);
        settle();
    };
    choose("(none)");
    EXPECT_EQ(cell(view, 0, ImportRowsModel::amount), "$1,000.00") << "the amount as written";
    choose("Transaction Type");
    EXPECT_EQ(cell(view, 0, ImportRowsModel::amount), "-$1,000.00");
    // Columns count from 0: Date, Description, Amount, then Transaction Type at 3.
    EXPECT_EQ(store->bankImport()->mapping().debitCreditCol, 3);

    const std::vector<std::string> formats = items(view.columnPicker("Date format"));
    for (const char* format : {"dd.MM.yyyy", "yyyy.MM.dd", "dd MMM yyyy", "MMM d, yyyy", "dd-MMM-yyyy"})
        EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end()) << format;
}

TEST_F(BankImportViewTest, TheWindowShowsTheReviewUntilCancelled)
{
    ContentView& window = openWindow();
    // The file is opened through the store, not through the window; the sheet appears because the
    // window follows the store's current import.
    open("a.qfx", ofx(statement("1", line("20240301", "-1", "A", "SHOP"))), checking);
    settle();
    WindowDialogs* dialogs = window.findChild<WindowDialogs*>();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(dialogs->bankImportSheet()->content(), nullptr);
    auto* view = qobject_cast<BankImportView*>(dialogs->bankImportSheet()->content());
    ASSERT_NE(view, nullptr);

    // A new review replaces the one shown.
    open("b.qfx", ofx(statement("1", line("20240301", "-1", "B", "SHOP"))), checking);
    settle();
    // Just the address is compared. The old view must not be used from here on, as its sheet now
    // holds another one.
    EXPECT_NE(dialogs->bankImportSheet()->content(), view);

    // Escape goes to the focused widget, as a key press would, or to the window if nothing has the
    // focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(store->bankImport(), nullptr);
    EXPECT_EQ(dialogs->bankImportSheet()->content(), nullptr);
    // Cancelling ends the review with nothing written: neither the first file's line nor the
    // second's is in the book.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);
}

// On the first window of a 1024 × 700 screen the card is shorter than the column mapping and
// the list together: the mapping scrolls, four rows of the list and the buttons that end the
// review stay in view, and so does the mapping's first row of pickers where the window has room
// for it.
TEST_F(BankImportViewTest, TheButtonsAndFourRowsStayInViewOnASmallWindow)
{
    ContentView& window = openWindow();
    QByteArray csv = "Date,Description,Amount\n";
    // The day is padded to two digits and used three times: day 3 gives "11/03/2026,GROCER
    // 03,-03.17".
    for (int day = 1; day <= 12; ++day)
        csv += QStringLiteral("11/%1/2026,GROCER %1,-%1.17\n").arg(day, 2, 10, QLatin1Char('0')).toLatin1();
    // Opened from no account, the sheet also asks for one under the account picker.
    open("small.csv", csv);
    settle();
    auto* view = qobject_cast<BankImportView*>(window.findChild<WindowDialogs*>()->bankImportSheet()->content());
    ASSERT_NE(view, nullptr);
    // On a window shorter still the rows and the buttons keep their room, and the pickers scroll.
    const struct {
        QSize size;
        bool firstPickersShow;
    } windows[] = {{{976, 620}, true}, {{1024, 560}, true}, {{1024, 440}, false}, {{1392, 820}, true}};
    for (const auto& [size, firstPickersShow] : windows) {
        window.resize(size);
        settle();
        // Places are mapped into the view's coordinates throughout, so that rectangles of widgets
        // at different depths can be compared.
        const QRect shown = view->rect();
        const QList<QPushButton*> buttons = view->findChildren<QPushButton*>();
        const auto cancel = std::find_if(buttons.cbegin(), buttons.cend(),
            [](const QPushButton* b) { return b->text() == QLatin1String("Cancel"); });
        ASSERT_NE(cancel, buttons.cend());
        for (const QPushButton* button : {view->importButton(), *cancel}) {
            const QRect place(button->mapTo(view, QPoint(0, 0)), button->size());
            EXPECT_TRUE(shown.contains(place)) << button->text().toStdString() << " at " << size.width();
        }
        QTableView* list = view->list();
        const QRect rows(list->viewport()->mapTo(view, QPoint(0, 0)), list->viewport()->size());
        // Measures the part of the list's viewport that lies inside the view; a viewport that is
        // tall enough but runs past the sheet's edge would not count.
        EXPECT_GE(shown.intersected(rows).height(), 4 * list->verticalHeader()->defaultSectionSize())
            << size.width() << "×" << size.height();
        // The sheet grows for the first row of pickers only as far as the window has room.
        EXPECT_TRUE(window.rect().contains(QRect(view->mapTo(&window, QPoint(0, 0)), view->size())))
            << size.width() << "×" << size.height();
        if (!firstPickersShow)
            continue;
        // The first row of pickers reads whole, labels and boxes, before any scrolling.
        auto* mapping = view->findChild<QScrollArea*>("importSheetScroll");
        ASSERT_NE(mapping, nullptr);
        const QRect area(mapping->viewport()->mapTo(view, QPoint(0, 0)), mapping->viewport()->size());
        for (const char* label : {"Date", "Payee", "Memo"}) {
            QComboBox* picker = view->columnPicker(label);
            const QList<QLabel*> titles = view->findChildren<QLabel*>();
            // A picker's title is found as the label whose buddy it is, so the check does not
            // depend on the label's wording.
            const auto title = std::find_if(
                titles.cbegin(), titles.cend(), [picker](const QLabel* l) { return l->buddy() == picker; });
            ASSERT_NE(title, titles.cend()) << label;
            for (const QWidget* part : {static_cast<const QWidget*>(picker), static_cast<const QWidget*>(*title)}) {
                const QRect place(part->mapTo(view, QPoint(0, 0)), part->size());
                EXPECT_TRUE(area.contains(place))
                    << label << " at " << size.width() << "×" << size.height() << ": " << place.top() << "-"
                    << place.bottom() << " in " << area.top() << "-" << area.bottom();
            }
        }
    }
    // The mapping above the rows can still be reached.
    auto* scroll = view->findChild<QScrollArea*>("importSheetScroll");
    ASSERT_NE(scroll, nullptr);
    // Scrolls no further than needed to show the picker. The loop has left the window at its last
    // size, 1392 × 820. The check below asks for an overlap, not for the whole picker to be in
    // view.
    scroll->ensureWidgetVisible(view->columnPicker("Date format"));
    settle();
    QComboBox* format = view->columnPicker("Date format");
    const QRect place(format->mapTo(scroll->viewport(), QPoint(0, 0)), format->size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(place));
}

// Turning the wheel over the sheet scrolls it: a picker the pointer passes keeps its choice
// unless the user clicked into it first.
TEST_F(BankImportViewTest, TheWheelChangesOnlyAPickerTheUserIsIn)
{
    BankImportView view(*store,
        open("sides.csv", "Date,Description,Debits,Credits,Balance\n01/05/2024,Grocer,18.75,,981.25\n", checking));
    view.resize(960, 400);
    view.show();
    settle();
    QComboBox* out = view.columnPicker("Money out");
    ASSERT_EQ(out->currentText().toStdString(), "Debits");
    const CSVMapping before = store->bankImport()->mapping();
    // Sends one notch downwards, -120 in Qt's eighths of a degree, straight to the middle of the
    // picker. A combo box that accepted it would step to the next entry.
    const auto turn = [&] {
        const QPointF at = QPointF(out->rect().center());
        QWheelEvent wheel(at, out->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(out, &wheel);
        settle();
    };
    turn();
    EXPECT_EQ(out->currentText().toStdString(), "Debits");
    // Comparing the whole mapping catches a change to another column too, which the picker's text
    // alone would not show.
    EXPECT_EQ(store->bankImport()->mapping(), before);
    EXPECT_EQ(cell(view, 0, ImportRowsModel::amount), "-$18.75");

    view.activateWindow();
    // A widget has the focus only while its window is active, so hasFocus() below could fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    out->setFocus();
    ASSERT_TRUE(out->hasFocus());
    turn();
    // Which entry follows does not matter; it is enough that the same turn that did nothing before
    // now moves the choice.
    EXPECT_NE(out->currentText().toStdString(), "Debits") << "a picker the user is in takes the wheel";
}

// The wheel over the rows of the review scrolls them, and over the column pickers it scrolls
// those, changing no choice on the way.
TEST_F(BankImportViewTest, TheWheelScrollsTheRowsAndTheColumnPickers)
{
    QByteArray csv = "Date,Description,Amount\n";
    // 28 days keep the dates valid within January and give more rows than the list can show at a
    // height of 500.
    for (int day = 1; day <= 28; ++day)
        csv += "01/" + QByteArray::number(day).rightJustified(2, '0') + "/2024,Shop " + QByteArray::number(day) + ",-1.00\n";
    BankImportView view(*store, open("many.csv", csv, checking));
    view.resize(960, 500);
    view.show();
    settle();
    const CSVMapping before = store->bankImport()->mapping();
    QScrollBar* bar = view.list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "more rows than the list shows";
    // The wheel is aimed at the viewport, the widget that lies under the pointer over a scrolling
    // area, and the position is in its coordinates.
    const QPointF at = QRectF(view.list()->viewport()->rect()).center();
    QWheelEvent wheel(at, view.list()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a turn of a wheel would. It is then
    // handed to notify() directly, because sendEvent() would clear the mark again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(view.list()->viewport(), &wheel);
    settle();
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(store->bankImport()->mapping(), before);

    // On a short window the column pickers scroll under the wheel too, the pickers passed keeping
    // their choices, so that every one of them can be brought into view.
    view.resize(960, 360);
    settle();
    QScrollArea* mapping = nullptr;
    // Finds the scroll area by what it holds: the one whose inner widget contains the date format
    // picker.
    for (QScrollArea* area : view.findChildren<QScrollArea*>()) {
        if (area->widget() && area->widget()->isAncestorOf(view.columnPicker("Date format")))
            mapping = area;
    }
    ASSERT_NE(mapping, nullptr);
    ASSERT_GT(mapping->verticalScrollBar()->maximum(), 0) << "the pickers are taller than their room";
    // The pointer stays in place while the pickers move beneath it, so the widget under it is
    // looked up again for each turn. Turns left over once the end is reached change nothing, and
    // the value must still equal the maximum.
    for (int turn = 0; turn < 10; ++turn) {
        const QPointF middle = QRectF(mapping->viewport()->rect()).center();
        QWheelEvent down(middle, mapping->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&down);
        QWidget* under = mapping->viewport()->childAt(middle.toPoint());
        qApp->notify(under ? under : mapping->viewport(), &down);
        settle();
    }
    EXPECT_EQ(mapping->verticalScrollBar()->value(), mapping->verticalScrollBar()->maximum());
    EXPECT_EQ(store->bankImport()->mapping(), before);
}

TEST_F(BankImportViewTest, TheWindowShowsHowFarAFileHasComeAndCancelStopsIt)
{
    ContentView& window = openWindow();
    WindowDialogs* dialogs = window.findChild<WindowDialogs*>();
    ASSERT_NE(dialogs, nullptr);
    auto* host = window.findChild<DialogHost*>();
    ASSERT_NE(host, nullptr);
    // Large enough for the reading to be still under way when the progress is looked at and
    // cancelled.
    test::writeFile(path("large.csv"), test::bankCsv(300000));
    // The book's bytes before the import. Comparing the whole file later shows that a cancelled
    // read leaves no trace in it.
    const QByteArray book = test::readAll(store->dataPath());

    const struct {
        const char* how;
        std::function<void(BankFileProgressView&)> cancel;
    } ways[] = {
        {"the Cancel button",
            [](BankFileProgressView& view) { QTest::mouseClick(view.cancelButton(), Qt::LeftButton); }},
        {"Escape", [](BankFileProgressView& view) { QTest::keyClick(&view, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        // The answer to the file prompt has to be in place first, since starting the import is
        // what asks for a file.
        prompts.answerOpen(path("large.csv"));
        dialogs->startBankImport(checking);
        settle();
        // A guarded pointer, because the sheet can be taken down while events are processed; it
        // then becomes null and the condition below fails without touching a deleted view.
        QPointer<BankFileProgressView> view
            = qobject_cast<BankFileProgressView*>(dialogs->bankFileProgressSheet()->content());
        ASSERT_NE(view, nullptr) << way.how;
        EXPECT_FALSE(host->content()->isEnabled()) << way.how;
        // Waits until the bar has moved, so that Cancel meets a read in progress and not one that
        // has yet to begin.
        QTRY_VERIFY_WITH_TIMEOUT(view && view->bar()->value() > 0, 30000);

        way.cancel(*view);
        settle();
        // Checked before the wait on purpose: the sheet has to go at once, even if the reading
        // behind it needs longer to stop.
        EXPECT_FALSE(dialogs->bankFileProgressSheet()->isPresented())
            << way.how << ": the sheet goes at once";
        waitForBankFile();
        settle();
        EXPECT_EQ(store->bankImport(), nullptr) << way.how;
        EXPECT_EQ(dialogs->bankImportSheet()->content(), nullptr) << way.how;
        EXPECT_EQ(window.errorAlert(), nullptr) << way.how;
        EXPECT_TRUE(host->content()->isEnabled()) << way.how;
        EXPECT_EQ(test::readAll(store->dataPath()), book) << way.how;
    }

    // Left alone, the progress gives way to the review.
    test::writeFile(path("small.csv"), test::bankCsv(2));
    prompts.answerOpen(path("small.csv"));
    dialogs->startBankImport(checking);
    waitForBankFile();
    settle();
    EXPECT_EQ(dialogs->bankFileProgressSheet()->content(), nullptr);
    auto* review = qobject_cast<BankImportView*>(dialogs->bankImportSheet()->content());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->list()->model()->rowCount(), 2);
}

// A bulk import is written beside the window: its progress stands in for the review, Cancel
// brings the review back as it was, and left alone the writing ends with both sheets gone.
TEST_F(BankImportViewTest, ABulkImportShowsItsWritingInPlaceOfTheReviewAndCancelBringsTheReviewBack)
{
    ContentView& window = openWindow();
    WindowDialogs* dialogs = window.findChild<WindowDialogs*>();
    ASSERT_NE(dialogs, nullptr);
    const std::shared_ptr<BankImportModel> model = open("bulk.csv", test::bankCsv(20050), checking);
    ASSERT_NE(model, nullptr);
    settle();
    const QByteArray book = test::readAll(store->dataPath());

    // The cancelled pass comes first because it must leave the review standing for the second,
    // which imports the same model. The review is fetched anew in each pass, since the writing
    // takes it off its sheet.
    for (const bool cancel : {true, false}) {
        auto* review = qobject_cast<BankImportView*>(dialogs->bankImportSheet()->content());
        ASSERT_NE(review, nullptr) << cancel;
        // A reader of the file keeps the writing from committing before Cancel is pressed.
        std::optional<Database> reader;
        if (cancel) {
            reader.emplace(store->dataPath());
            // In SQLite a plain BEGIN takes no lock; the SELECT starts the read, and the open
            // transaction then holds it until the connection is closed.
            reader->exec(QStringLiteral("BEGIN; SELECT COUNT(*) FROM transactions;"));
        }
        QTest::mouseClick(review->importButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogs->bankImportSheet()->content(), nullptr) << cancel;
        QPointer<BankFileProgressView> progress
            = qobject_cast<BankFileProgressView*>(dialogs->bankFileProgressSheet()->content());
        ASSERT_NE(progress, nullptr) << cancel;
        // Takes the first label found in the progress view, so the title has to stay ahead of any
        // other label there.
        const QLabel* title = progress->findChild<QLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Importing “bulk.csv”");

        if (cancel)
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        // On the cancelled pass the reader is still open during this wait, so the work ends
        // through Cancel and not by a commit that slipped in. Resetting the reader afterwards does
        // nothing on the second pass, where it is empty.
        waitForBankFile();
        reader.reset();
        settle();
        EXPECT_EQ(dialogs->bankFileProgressSheet()->content(), nullptr) << cancel;
        EXPECT_EQ(window.errorAlert(), nullptr) << cancel;
        if (cancel) {
            // The very same model is back, so the file was not read again and choices made in the
            // review are kept.
            EXPECT_EQ(store->bankImport(), model);
            EXPECT_NE(dialogs->bankImportSheet()->content(), nullptr) << "the review comes back";
            EXPECT_EQ(test::readAll(store->dataPath()), book);
        }
    }
    EXPECT_EQ(store->bankImport(), nullptr);
    EXPECT_EQ(dialogs->bankImportSheet()->content(), nullptr);
    // Exactly one import's worth: rows left behind by the cancelled pass would push the count
    // above 20050.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 20050);
}

// Another account chosen for a review of a bulk import's size is compared with the book beside the
// window: its progress shows over the review, which keeps its rows until the new ones are in
// (the ones the window's own connection makes); Cancel keeps the account chosen before.
TEST_F(BankImportViewTest, ChoosingTheAccountOfABigFileShowsItsProgressAndCancelKeepsTheOneBefore)
{
    ContentView& window = openWindow();
    WindowDialogs* dialogs = window.findChild<WindowDialogs*>();
    ASSERT_NE(dialogs, nullptr);
    const qint64 cash = scalar("SELECT id FROM accounts WHERE name = 'cash box'");
    // Two entries for "cash box" that lines of the big file match, at -1.25 and -3.25. They make
    // the rows for this account differ from those for checking and account for the 2 matches
    // counted at the end.
    sql(QStringLiteral(
        "INSERT INTO transactions(account_id, date, amount_cents, payee) VALUES (%1, '2024-01-02', "
        "-125, 'Shop'), (%1, '2024-03-04', -325, 'Shop')")
            .arg(cash));
    store->reload();
    const std::shared_ptr<BankImportModel> model = open("big.csv", test::bankCsv(20050), checking);
    ASSERT_NE(model, nullptr);
    settle();
    auto* review = qobject_cast<BankImportView*>(dialogs->bankImportSheet()->content());
    ASSERT_NE(review, nullptr);
    // Works out the expected rows by calling the classification directly on the store, with the
    // model's own suggestions and rules. A row becomes one string of id, payee, status and a + or
    // - for whether it is included, so a difference in any of these fails the comparison.
    const auto rowsFor = [&](std::optional<qint64> account) {
        const ImportRows rows
            = classifyImport(*store, model->statements()[0], account, model->suggestions(), model->rules());
        QStringList texts;
        for (const ImportRow& row : rows)
            texts << row.source.fitID + u'|' + row.payee + u'|' + row.statusText()
                    + (row.include ? "+" : "-");
        return test::texts(texts);
    };
    // Puts the rows of the review in the same form as rowsFor(), which is what lets the two lists
    // be compared.
    const auto shownRows = [&] {
        QStringList texts;
        for (const ImportRow& row : model->currentRows())
            texts << row.source.fitID + u'|' + row.payee + u'|' + row.statusText()
                    + (row.include ? "+" : "-");
        return test::texts(texts);
    };
    const std::vector<std::string> forChecking = shownRows();

    // Cancel goes first and must leave checking as the destination, so the second pass starts from
    // the same choice and Up leads to "cash box" again.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // The book locked keeps the classification from its end until the sheets have been looked
        // at and Cancel pressed.
        store->db()->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        // "cash box" is the entry above "Checking 6789".
        QTest::keyClick(review->accountPicker(), Qt::Key_Up);
        settle();
        EXPECT_EQ(review->accountPicker()->currentText(), "cash box");
        // Import stays off while the picker and the rows disagree: the picker already names the
        // new account, but the rows are still those for checking.
        EXPECT_FALSE(review->importButton()->isEnabled());
        EXPECT_EQ(dialogs->bankImportSheet()->content(), review) << "the review stays beneath";
        QPointer<BankFileProgressView> progress
            = qobject_cast<BankFileProgressView*>(dialogs->bankFileProgressSheet()->content());
        ASSERT_NE(progress, nullptr);
        const QLabel* title = progress->findChild<QLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Reviewing “big.csv” for the account you chose");
        EXPECT_EQ(shownRows(), forChecking);

        if (cancel)
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        // Released only after Cancel was pressed, so the classification cannot finish first.
        // Nothing was written under the lock, so the rollback just lets go of it.
        store->db()->exec(QStringLiteral("ROLLBACK;"));
        QTRY_VERIFY_WITH_TIMEOUT(!store->bankFileWork(), 60000);
        settle();
        EXPECT_EQ(dialogs->bankFileProgressSheet()->content(), nullptr);
        EXPECT_EQ(dialogs->bankImportSheet()->content(), review);
        EXPECT_TRUE(review->importButton()->isEnabled());
        if (cancel) {
            EXPECT_EQ(review->accountPicker()->currentText(), "Checking 6789");
            EXPECT_EQ(shownRows(), forChecking);
            // The model's destination is checked as well as the picker, so the two cannot drift
            // apart after a cancel.
            EXPECT_EQ(model->destinations()[0], checking);
            continue;
        }
        EXPECT_EQ(review->accountPicker()->currentText(), "cash box");
        EXPECT_EQ(model->destinations()[0], cash);
        // The rows made beside the window must equal those a direct classification gives, in
        // content and in order.
        EXPECT_EQ(shownRows(), rowsFor(cash));
        EXPECT_EQ(model->counts(0).matched, 2);
    }
}

// Other columns chosen for a CSV file of a bulk import's size are read beside the window too: the
// picker shows the new column while the review keeps its rows; Cancel puts back the column before;
// either way the keyboard is back on the picker.
TEST_F(BankImportViewTest, ChoosingAColumnOfABigFileShowsItsProgressAndCancelKeepsTheOneBefore)
{
    ContentView& window = openWindow();
    WindowDialogs* dialogs = window.findChild<WindowDialogs*>();
    ASSERT_NE(dialogs, nullptr);
    const std::shared_ptr<BankImportModel> model = open("big.csv", test::bankCsv(20050), checking);
    ASSERT_NE(model, nullptr);
    settle();
    auto* review = qobject_cast<BankImportView*>(dialogs->bankImportSheet()->content());
    ASSERT_NE(review, nullptr);
    QComboBox* memo = review->columnPicker("Memo");
    ASSERT_NE(memo, nullptr);
    ASSERT_EQ(memo->currentText(), "(none)");
    // Kept to show later that reading the file again for another memo column leaves the payee as
    // it was.
    const QString firstPayee = model->statements()[0].txns.payee(0);

    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        store->db()->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        // The focus is given as the Tab key would give it, and is set again in each pass; the
        // progress sheet takes over in between, which is why its return is checked below.
        memo->setFocus(Qt::TabFocusReason);
        // One step down from "(none)" picks "Date", the file's column 0. A memo made of dates is
        // easy to recognise in the result.
        QTest::keyClick(memo, Qt::Key_Down);
        settle();
        EXPECT_EQ(memo->currentText(), "Date");
        EXPECT_FALSE(review->importButton()->isEnabled());
        QPointer<BankFileProgressView> progress
            = qobject_cast<BankFileProgressView*>(dialogs->bankFileProgressSheet()->content());
        ASSERT_NE(progress, nullptr);
        const QLabel* title = progress->findChild<QLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Reviewing “big.csv” with the columns you chose");
        // The picker has moved on, but the statement still holds the earlier reading, in which no
        // column fed the memo.
        EXPECT_EQ(model->statements()[0].txns.memo(0), "");

        if (cancel)
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        store->db()->exec(QStringLiteral("ROLLBACK;"));
        QTRY_VERIFY_WITH_TIMEOUT(!store->bankFileWork(), 60000);
        settle();
        EXPECT_EQ(dialogs->bankImportSheet()->content(), review);
        EXPECT_TRUE(review->importButton()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), memo) << "the keyboard is back on the picker";
        if (cancel) {
            EXPECT_EQ(memo->currentText(), "(none)");
            // -1 is how the mapping stores "(none)".
            EXPECT_EQ(model->mapping().memoCol, -1);
            continue;
        }
        EXPECT_EQ(memo->currentText(), "Date");
        EXPECT_EQ(model->mapping().memoCol, 0);
        // The memo takes the cell's text as written in the file, not a date in another form.
        EXPECT_EQ(model->statements()[0].txns.memo(0), "01/01/2024");
        EXPECT_EQ(model->statements()[0].txns.payee(0), firstPayee);
        // The new reading must bring back the full set of rows, one for each line of the file.
        EXPECT_EQ(model->currentRows().size(), 20050);
    }
}

