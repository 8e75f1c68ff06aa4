/*
 * Works the balance history page of one investment account from end to end. Tests put rows into
 * the valuations table with value(), call show() to reload the store and host the page, act on it
 * with clicks and keys, and read the table back with stored(). The helpers look widgets up afresh
 * on each call, because sheets and confirmation boxes come and go, and settle() lets the interface
 * catch up between steps. A fixed clock makes 15 May 2024 today, which decides the sheet's default
 * day and which entries count as future.
 */
#include "valuations/InvestmentView.h"
#include "valuations/ValuationChart.h"
#include "valuations/ValuationSheet.h"

#include "database/Database.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"

#include "support/FixedClock.h"
#include "support/HostedPageFixture.h"
#include "support/MessageBoxButtons.h"
#include "support/ScratchSettings.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vesmor;

namespace {

// The history page of one investment account inside a window with a dialog stack, on
// 15 May 2024.
class InvestmentViewTest : public test::HostedPageFixture {
protected:
    void SetUp() override
    {
        HostedPageFixture::SetUp();
        // The id is kept because value() writes rows for this account and show() opens the page on
        // it.
        broker = makeAccount("Broker", "investment");
    }

    // Writes straight to the table, past the sheet's checks, which is how unreadable days such as
    // 31/02/2024 get in. Call it before show(), whose reload lets the store take the rows in. The
    // result serves the tests as the new row's id.
    qint64 value(const QString& date, qint64 cents)
    {
        return store->db()->run(
            "INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)", {broker, date, cents});
    }

    InvestmentView& show(bool showHeader = false)
    {
        store->reload();
        // The builder sets view when it is run, so the lookup helpers below work only after
        // show().
        showHosted(QSize(760, 640), [&] { return view = new InvestmentView(*store, broker, showHeader); });
        return *view;
    }

    QListView* table() const { return view->findChild<QListView*>("valuationTable"); }
    QPushButton* button(const char* name) const { return view->findChild<QPushButton*>(name); }
    ValuationChart* chart() const { return view->findChild<ValuationChart*>("valuationChart"); }
    QString lastUpdated() const
    {
        auto* label = view->findChild<QLabel*>("lastUpdated");
        // A hidden label counts as empty whatever text it holds. isVisibleTo asks about its state
        // within the page, so the answer doesn't depend on the window being on screen.
        return label->isVisibleTo(view) ? label->text() : QString();
    }

    ValuationSheet* sheet() const
    {
        // Null when no sheet is open and also when the topmost one is of another type.
        return host->stack().isEmpty() ? nullptr
                                       : qobject_cast<ValuationSheet*>(host->stack().constLast().view.data());
    }

    QMessageBox* confirmation() const
    {
        // A box that was already answered may still be a child of the window, so only a visible
        // one counts.
        const auto boxes = window->findChildren<QMessageBox*>();
        for (QMessageBox* box : boxes) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    QStringList buttonTexts(QMessageBox* box) const
    {
        QStringList texts;
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        return texts;
    }

    void clickRow(int row, bool twice = false)
    {
        const QRect rect = table()->visualRect(table()->model()->index(row, 0));
        // An item view gets its mouse events on the viewport, and visualRect gives the row in the
        // viewport's coordinates.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
        if (twice)
            QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }

    void typeBalance(const QString& text)
    {
        auto* field = sheet()->findChild<QLineEdit*>("balanceField");
        // Selecting everything first makes the typed text replace the old. Real key presses let
        // the sheet react as it does to a user.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QList<std::tuple<qint64, QString, qint64>> stored()
    {
        // Ordered by id, so last() is the row inserted last and not the one with the latest day.
        return store->db()->query<std::tuple<qint64, QString, qint64>>(
            "SELECT id, date, value_cents FROM valuations ORDER BY id", {}, [](const Database::Row& r) {
                return std::tuple {r.int64(0), r.text(1), r.int64(2)};
            });
    }

    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    qint64 broker = 0;
    InvestmentView* view = nullptr;
};

TEST_F(InvestmentViewTest, AnAccountWithoutValuesShowsAnEmptyTableAndNothingToEdit)
{
    show();
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_TRUE(lastUpdated().isEmpty());
    EXPECT_FALSE(chart()->isVisibleTo(view));
    EXPECT_FALSE(button("editButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    test::widgetShot(*window, QStringLiteral("valuations-empty"));
}

TEST_F(InvestmentViewTest, ListsNewestFirstChartsOldestFirstAndMarksFutureDays)
{
    const qint64 january = value("2024-01-10", 25000000);
    const qint64 marchFirst = value("2024-03-01", 26000000);
    const qint64 marchSecond = value("2024-03-01", 26500000);
    const qint64 broken = value("03/04/2024", 1);
    const qint64 today = value("2024-05-15", 27000000);
    const qint64 tomorrow = value("2024-05-16", 27500000);
    InvestmentView& page = show(true);

    QList<qint64> ids;
    for (const ValuationEntry& entry : page.entries())
        ids << entry.id;
    // Newest day first, and within one day the higher id first, so marchSecond comes before
    // marchFirst. The unreadable 03/04/2024 ends up last, as it does when days are compared as
    // text, since 0 sorts below 2.
    EXPECT_EQ(ids, (QList<qint64> {tomorrow, today, marchSecond, marchFirst, january, broken}));
    EXPECT_EQ(lastUpdated(), "Last updated 05/16/2024");
    EXPECT_EQ(view->findChild<QLabel*>("accountName")->text(), "Broker");

    const auto future = [&](int row) {
        return table()
            ->model()
            ->index(row, 0)
            .data(Qt::ToolTipRole)
            .toString()
            .startsWith("This entry is dated");
    };
    // Row 0 is 16 May and row 1 is 15 May, so today itself does not count as future.
    EXPECT_TRUE(future(0));
    EXPECT_FALSE(future(1));

    // Five readable days make five points; the axis carries the currency symbol, the rows none.
    ASSERT_TRUE(chart()->isVisibleTo(view));
    EXPECT_EQ(chart()->pointCount(), 5);
    // The values lie between 250,000 and 275,000, yet the axis starts at zero and runs to the next
    // full step of 100K.
    EXPECT_EQ(chart()->valueLabels(), (QStringList {"$0", "$100K", "$200K", "$300K"}));
    EXPECT_EQ(table()->model()->index(1, 0).data().toString(), "2024-05-15  270,000.00");
    test::widgetShot(*window, QStringLiteral("valuations-history"));
}

TEST_F(InvestmentViewTest, FewerThanTwoReadableDaysDrawNoChart)
{
    value("2024-01-10", 100);
    value("someday", 200);
    show();
    EXPECT_EQ(table()->model()->rowCount(), 2);
    EXPECT_FALSE(chart()->isVisibleTo(view));
    // Compared as text, "someday" sorts above 2024-01-10, so it heads the list, and the label
    // quotes it as stored because it can't be formatted as a date.
    EXPECT_EQ(lastUpdated(), "Last updated someday");
}

TEST_F(InvestmentViewTest, AddingAValueThroughTheSheet)
{
    show();
    button("addButton")->click();
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->findChild<QLabel*>("sheetTitle")->text(), "Update Balance");
    EXPECT_EQ(sheet()->findChild<QDateEdit*>("asOfDate")->date(), QDate(2024, 5, 15));
    EXPECT_FALSE(sheet()->findChild<QLineEdit*>("balanceField")->text().size());
    auto* save = sheet()->findChild<QPushButton*>("saveButton");
    EXPECT_FALSE(save->isEnabled());
    // Plain words, a division by zero, an open bracket and 9e13 must all keep Save disabled.
    for (const char* rejected : {"abc", "1/0", "(1+2", "9e13"}) {
        typeBalance(QString::fromLatin1(rejected));
        EXPECT_FALSE(save->isEnabled()) << rejected;
    }
    // A leading equals sign and a thousands comma are accepted: 1,000 is stored as 100000 cents.
    typeBalance("=1,000");
    ASSERT_TRUE(save->isEnabled());
    QTest::keyClick(sheet()->findChild<QLineEdit*>("balanceField"), Qt::Key_Return);
    settle();

    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(std::get<1>(stored().first()), "2024-05-15");
    EXPECT_EQ(std::get<2>(stored().first()), 100000);
    EXPECT_EQ(table()->model()->rowCount(), 1);
    // The account's balance in the store has to follow the new entry, not just the table on the
    // page.
    EXPECT_EQ(store->account(broker)->balanceCents, 100000);
}

TEST_F(InvestmentViewTest, EditingKeepsTheRowAndWritesTheSameCentsBack)
{
    value("2024-03-01", 50);
    const qint64 edited = value("2024-03-01", 123456);
    show();
    // Both entries share a day, so row 0 is the one with the higher id.
    clickRow(0, true);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(view->selection(), edited);
    EXPECT_EQ(sheet()->findChild<QLabel*>("sheetTitle")->text(), "Edit Balance Entry");
    EXPECT_EQ(sheet()->findChild<QLineEdit*>("balanceField")->text(), "1,234.56");
    EXPECT_EQ(sheet()->findChild<QDateEdit*>("asOfDate")->date(), QDate(2024, 3, 1));
    // Saved untouched, the amount goes from cents to "1,234.56" and back, and must arrive as
    // 123456 again.
    sheet()->save();
    settle();
    EXPECT_EQ(stored().last(), std::make_tuple(edited, QString("2024-03-01"), qint64(123456)));

    // An expression rounds half a cent away from zero; the day moves, the id stays.
    button("editButton")->click();
    settle();
    sheet()->findChild<QDateEdit*>("asOfDate")->setDate(QDate(2024, 4, 2));
    // -0.25 / 2 is -0.125, or -12.5 cents, which is stored as -13.
    typeBalance("-0.25/2");
    sheet()->save();
    settle();
    EXPECT_EQ(stored().last(), std::make_tuple(edited, QString("2024-04-02"), qint64(-13)));
    EXPECT_EQ(view->entries().first().id, edited);
}

TEST_F(InvestmentViewTest, AnUnreadableStoredDayOpensAsTodayAndIsReplacedOnSave)
{
    const qint64 broken = value("31/02/2024", 700);
    show();
    view->openEdit(view->entries().first());
    settle();
    EXPECT_EQ(sheet()->findChild<QDateEdit*>("asOfDate")->date(), QDate(2024, 5, 15));
    // Nothing was changed by hand, yet the day is rewritten, because the date field holds a real
    // date and cannot give the old text back. Id and cents stay.
    sheet()->save();
    settle();
    EXPECT_EQ(stored().first(), std::make_tuple(broken, QString("2024-05-15"), qint64(700)));
}

TEST_F(InvestmentViewTest, TheDeleteKeyAsksOnlyWithASelectedRow)
{
    value("2024-01-10", 5000);
    const qint64 march = value("2024-03-01", 123456);
    show();
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(confirmation(), nullptr);

    clickRow(0);
    EXPECT_TRUE(button("deleteButton")->isEnabled());
    // Backspace has to ask in the same way as Delete.
    QTest::keyClick(table(), Qt::Key_Backspace);
    settle();
    QMessageBox* box = confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete this balance entry?");
    EXPECT_TRUE(buttonTexts(box).contains("Delete 2024-03-01  1,234.56"));
    ASSERT_TRUE(test::clickButton(box, "Cancel"));
    settle();
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(view->selection(), march);

    button("deleteButton")->click();
    settle();
    ASSERT_TRUE(test::clickButton(confirmation(), "Delete 2024-03-01  1,234.56"));
    settle();
    EXPECT_EQ(stored().size(), 1);
    // Deleting from the page clears the selection, unlike deleting from the sheet in the next
    // test.
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_FALSE(button("editButton")->isEnabled());
}

TEST_F(InvestmentViewTest, DeletingFromTheSheetClosesItAndLeavesNothingSelected)
{
    const qint64 only = value("2024-03-01", 900);
    show();
    clickRow(0, true);
    ASSERT_NE(sheet(), nullptr);
    // Unsaved typing that has to survive a cancelled confirmation.
    typeBalance("42");
    sheet()->findChild<QPushButton*>("deleteButton")->click();
    settle();
    ASSERT_TRUE(test::clickButton(confirmation(), "Cancel"));
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->findChild<QLineEdit*>("balanceField")->text(), "42");

    sheet()->findChild<QPushButton*>("deleteButton")->click();
    settle();
    // The sheet's box says just "Delete", while the page's button names the day and amount.
    ASSERT_TRUE(test::clickButton(confirmation(), "Delete"));
    settle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(stored().isEmpty());
    // The page still remembers the id, which names nothing now.
    EXPECT_EQ(view->selection(), only);
    // The lookup finds no entry for the remembered id, so Edit and Delete must be disabled even
    // though selection() still holds a value.
    EXPECT_EQ(view->selectedEntry(), std::nullopt);
    EXPECT_FALSE(button("editButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
}

} // namespace
