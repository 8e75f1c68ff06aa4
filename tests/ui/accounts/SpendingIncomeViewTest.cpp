#include "accounts/SpendingIncomeView.h"
#include "accounts/SpendingItemsModel.h"

#include "database/BesideReading.h"
#include "editor/CalcField.h"
#include "support/ScratchSettings.h"
#include "support/TxnFixture.h"
#include "widgets/DonutChart.h"
#include "widgets/GlyphButton.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace vesmor;

namespace {

class SpendingIncomeViewTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        // "Last Year" is 2023 for the fixed today.
        groceries = makeTxn(checking, "2023-03-01", -3000, "Market", "Food:Groceries");
        food = makeTxn(checking, "2023-03-02", -1000, "Deli", "Food");
        salary = makeTxn(checking, "2023-03-03", 90000, "Employer", "Salary");
        sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0), ('Food:Groceries', "
            "0)");
        store->reload();
    }

    std::unique_ptr<SpendingIncomeView> open(ReportKind kind, std::optional<qint64> account = std::nullopt)
    {
        auto view = std::make_unique<SpendingIncomeView>(*store, kind, account);
        view->resize(1300, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    static QStringList crumbs(const SpendingIncomeView& view)
    {
        QStringList texts;
        for (QPushButton* button : view.crumbButtons())
            texts << button->text();
        return texts;
    }

    static QStringList payees(const SpendingIncomeView& view)
    {
        QStringList out;
        for (const ReportItem& item : view.breakdown().listItems())
            out << item.payee;
        return out;
    }

    static QPoint rowCenter(const SpendingIncomeView& view, int row)
    {
        return view.list()->visualRect(view.listModel()->index(row, 2)).center();
    }

    static void click(const SpendingIncomeView& view, int row, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, keys, rowCenter(view, row));
    }

    static void press(QMessageBox* box, const QString& text)
    {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text)
                button->click();
        }
    }

    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    static QAction* action(QMenu* menu, const QString& title)
    {
        for (QAction* candidate : menu->actions()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }

    qint64 checking = 0;
    qint64 groceries = 0;
    qint64 food = 0;
    qint64 salary = 0;
};

// On a big book the period is read beside the window: the tab shows at once with a moving bar
// where the ring will be and no count, and the breakdown follows when the reading is in.
TEST_F(SpendingIncomeViewTest, ABigBooksPeriodIsReadBesideTheWindow)
{
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe", "Food");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    const auto view = open(ReportKind::spending);
    auto* bar = view->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    if (view->reading()) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FALSE(view->chart()->isVisible());
        EXPECT_TRUE(view->breakdown().listItems().isEmpty());
        EXPECT_TRUE(view->summaryLabel()->text().isEmpty());
        ASSERT_TRUE(over.wait(20000));
    }
    EXPECT_FALSE(view->reading());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view->chart()->isVisible());
    EXPECT_EQ(payees(*view), (QStringList {"Deli", "Market"}));
    EXPECT_TRUE(view->summaryLabel()->text().startsWith("2 items"));
}

TEST_F(SpendingIncomeViewTest, DrillsDownThroughTheLegendCrumbsAndBackButton)
{
    auto view = open(ReportKind::spending);
    EXPECT_EQ(view->summaryLabel()->text(), "2 items (-40.00)");
    EXPECT_EQ(crumbs(*view), QStringList({"Spending"}));
    EXPECT_FALSE(view->backButton()->isEnabled());
    EXPECT_FALSE(view->clearButton()->isEnabled());
    ASSERT_EQ(view->legendRows().size(), 1);
    EXPECT_EQ(view->chart()->slices().size(), 1);
    EXPECT_EQ(view->totalLabel()->text(), "$40.00");

    // A click on the legend row opens the category.
    QTest::mouseClick(view->legendRows().first(), Qt::LeftButton);
    QTRY_COMPARE(view->breakdown().path(), QStringList({"Food"}));
    EXPECT_EQ(crumbs(*view), QStringList({"Spending", "Food"}));
    EXPECT_EQ(view->legendRows().size(), 2);
    EXPECT_TRUE(view->backButton()->isEnabled());
    EXPECT_TRUE(view->clearButton()->isEnabled());
    // Hovering a legend row highlights its slice.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(view->legendRows().first(), &enter);
    EXPECT_EQ(view->chart()->hoveredID(), QString("Groceries"));

    // The search narrows the list and the groups without reading the file again.
    view->setSearch("deli");
    EXPECT_EQ(payees(*view), QStringList({"Deli"}));
    view->setSearch({});

    view->crumbButtons().first()->click();
    EXPECT_TRUE(view->breakdown().path().isEmpty());
    view->drill("Food");
    view->backButton()->click();
    EXPECT_TRUE(view->breakdown().path().isEmpty());

    // The income tab has its own items; a period without any shows the empty text.
    auto income = open(ReportKind::income);
    EXPECT_EQ(payees(*income), QStringList({"Employer"}));
    view->drill("Food");
    view->clearFilters();
    EXPECT_TRUE(view->breakdown().path().isEmpty());
    EXPECT_FALSE(view->clearButton()->isEnabled());
    auto other = open(ReportKind::spending, makeAccount("Savings"));
    EXPECT_TRUE(other->emptyText()->isVisible());
    EXPECT_EQ(other->emptyText()->text(), "No spending for this selection.");
    EXPECT_EQ(other->summaryLabel()->text(), "0 items (0.00)");
}

TEST_F(SpendingIncomeViewTest, SelectionStaysWithItsTransactionsAcrossReloads)
{
    auto view = open(ReportKind::spending);
    ASSERT_EQ(payees(*view), QStringList({"Deli", "Market"}));
    click(*view, 1);
    // Another change of the file lists a newer line first: the selection follows "Market".
    makeTxn(checking, "2023-06-01", -500, "Kiosk", "Food");
    store->bumpRevision();
    ASSERT_EQ(payees(*view), QStringList({"Kiosk", "Deli", "Market"}));
    EXPECT_TRUE(view->listModel()->index(2, 0).data(SpendingItemsModel::selectedRole).toBool());
    EXPECT_FALSE(view->listModel()->index(1, 0).data(SpendingItemsModel::selectedRole).toBool());

    // Shift-click selects the range; the Delete key asks about both transactions.
    click(*view, 0, Qt::ShiftModifier);
    QTest::keyClick(view->list(), Qt::Key_Delete);
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_EQ(view->pendingConfirmation()->text(), "Delete 3 transactions?");
    press(view->pendingConfirmation(), "Cancel");
    QTRY_VERIFY(!view->pendingConfirmation() || !view->pendingConfirmation()->isVisible());
    EXPECT_EQ(count("transactions"), 4);
}

TEST_F(SpendingIncomeViewTest, RowMenuCountsTransactionsAndDeletesAfterConfirming)
{
    auto view = open(ReportKind::spending);
    click(*view, 0);
    click(*view, 1, Qt::ControlModifier);
    const ReportItem first = *view->listModel()->item(0);
    QMenu* both = view->rowMenu(first);
    EXPECT_FALSE(action(both, "Edit Transaction")->isEnabled());
    EXPECT_FALSE(action(both, "Duplicate Transaction")->isEnabled());
    ASSERT_TRUE(action(both, "Delete 2 Transactions"));
    EXPECT_TRUE(action(both, "Set Status of Selected Transactions to"));
    EXPECT_FALSE(action(both, "Skip this Instance")->isEnabled());

    // The status items change the whole transactions.
    QMenu* status = action(both, "Set Status of Selected Transactions to")->menu();
    action(status, "Cleared")->trigger();
    EXPECT_EQ(row(groceries).cleared, "*");
    EXPECT_EQ(row(food).cleared, "*");
    delete both;

    // A row outside the selection acts alone, and Delete makes it the selection.
    click(*view, 0);
    QMenu* one = view->rowMenu(*view->listModel()->item(1));
    ASSERT_TRUE(action(one, "Delete Transaction"));
    action(one, "Delete Transaction")->trigger();
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_EQ(view->pendingConfirmation()->text(), "Delete this transaction?");
    EXPECT_TRUE(view->listModel()->index(1, 0).data(SpendingItemsModel::selectedRole).toBool());
    EXPECT_FALSE(view->listModel()->index(0, 0).data(SpendingItemsModel::selectedRole).toBool());
    press(view->pendingConfirmation(), "Delete");
    delete one;
    QTRY_COMPARE(payees(*view), QStringList({"Deli"}));
    EXPECT_EQ(count("transactions"), 2);
}

TEST_F(SpendingIncomeViewTest, InlineEditorSavesOnAClickElsewhereAndStaysOpenWhenItCannot)
{
    auto view = open(ReportKind::spending);
    // Two quick clicks on one line open its editor in place of the line.
    click(*view, 0);
    click(*view, 0);
    ASSERT_TRUE(view->editor());
    EXPECT_EQ(view->editTarget()->draft.id, std::optional<qint64>(food));

    // A click on another line saves it; when the typing does not read, it stays open with it.
    type(view->editor()->paymentField(), "abc");
    click(*view, 1);
    ASSERT_TRUE(view->editor());
    EXPECT_EQ(view->editor()->errorText(), "Payment and Deposit must be numbers.");
    EXPECT_EQ(view->editor()->paymentField()->text(), "abc");

    // Duplicating while it cannot save keeps the editor and its typing.
    view->duplicate(*view->listModel()->item(1));
    EXPECT_EQ(view->editTarget()->draft.id, std::optional<qint64>(food));

    type(view->editor()->paymentField(), "12.50");
    click(*view, 1);
    QTRY_VERIFY(!view->editor());
    EXPECT_EQ(row(food).amountCents, -1250);

    // A copy opens above the copied line; an editor whose transaction is deleted goes.
    view->duplicate(*view->listModel()->item(0));
    ASSERT_TRUE(view->editor());
    EXPECT_FALSE(view->editTarget()->draft.id);
    EXPECT_EQ(view->editTarget()->insertBeforeID, std::optional<qint64>(food));
    view->editor()->cancel();
    QTRY_VERIFY(!view->editor());
    view->openEditor(*view->listModel()->item(1));
    ASSERT_TRUE(view->editor());
    sql(QStringLiteral("DELETE FROM transactions WHERE id = %1").arg(groceries));
    store->bumpRevision();
    QTRY_VERIFY(!view->editor());
}

} // namespace
