/*
 * Checks what the cash-flow and allocation graph pages show for a small ledger. A test writes its
 * accounts and transactions, then calls show(), which reloads the store, builds the page as a
 * child of a window and waits until it is on screen. Later changes to the data reach the open page
 * through a reload or a revision bump of the store. Hovering and choices are driven by calling the
 * widgets directly, and the outcome is read back as texts, colours and rectangles. The window owns
 * the page and the page works on the store, so teardown drops the window first.
 */
#include "graphs/CashflowGraphView.h"
#include "graphs/AllocationGraphView.h"
#include "widgets/ElidedLabel.h"
#include "graphs/BalanceGraphView.h"
#include "graphs/CashflowChart.h"
#include "graphs/CashflowSummary.h"
#include "graphs/GraphBody.h"
#include "graphs/GraphsView.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"
#include "themes/Theme.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "widgets/GraphTooltip.h"
#include "widgets/PictureExport.h"
#include "widgets/SegmentedPicker.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "support/WidgetShot.h"

#include <QtCharts/QAbstractAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vesmor;

namespace {

// The cash-flow graph page in a window, on 15 March 2024.
class CashflowGraphViewTest : public test::StoreFixture {
protected:
    // The base fixture comes first because sql(), the store and makeAccount() need it. The
    // categories are emptied so that Salary, flagged as income, is the one known name; the tests
    // count on names such as Rent or Food being treated as expenses.
    void SetUp() override
    {
        StoreFixture::SetUp();
        sql("DELETE FROM categories");
        store->db()->run("INSERT INTO categories(name, is_income) VALUES ('Salary', 1)");
        checking = makeAccount("Checking");
        window = std::make_unique<QWidget>();
        window->resize(1100, 720);
    }

    // The window takes the page with it. That has to happen while the store still exists, since
    // the page was built on a reference to it.
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }

    // Rows must be written before this call, as the reload is what brings them into the store. The
    // window owns the new page and shows it along with itself. The exposure check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    CashflowGraphView& show(GraphKind kind)
    {
        store->reload();
        view = new CashflowGraphView(*store, kind, window.get());
        view->setGeometry(0, 0, 1100, 720);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return *view;
    }

    // Handling one event can post another, such as a layout pass after a rebuild, hence several
    // rounds. processEvents() leaves objects given to deleteLater() alive, so their deletion is
    // sent by hand at the end.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asks the chart where the month lies and hovers there without a real mouse event, so the
    // result does not depend on the pointer or the window's place. The chart may select another
    // month than the one asked for, so tests read selectedDate() afterwards.
    void hover(const QDate& month)
    {
        CashflowChart* chart = view->chart();
        chart->hoverAt(chart->monthPosition(month));
    }

    // Joins each row's name and amount with one space, so that a row compares as a single string
    // such as "Rent $100.00".
    QStringList tooltipRows() const
    {
        QStringList rows;
        for (const GraphTooltip::Row& row : view->chart()->tooltip()->rows())
            rows << row.name + " " + row.amount;
        return rows;
    }

    // Reads the names from the bar sets, not from the legend's markers, so it also works while the
    // legend is hidden, as it is with a single category. The cast is unchecked: it holds as long
    // as the chart draws nothing but bar series.
    QStringList legend() const
    {
        QStringList names;
        const auto series = view->chart()->chart()->series();
        for (QAbstractSeries* one : series) {
            for (QBarSet* set : static_cast<QAbstractBarSeries*>(one)->barSets())
                names << set->label();
        }
        return names;
    }

    // Takes spending as a positive number of cents and stores it with the sign turned: 500 becomes
    // -500 in the account. A negative argument therefore makes a refund.
    void spend(const QString& date, qint64 cents, const QString& category)
    {
        makeTxn(checking, date, -cents, {}, category);
    }

    // Fixes what counts as today, and with it the months of the default range. The averages
    // expected below divide by twelve months, and a row from 2022 falls outside.
    test::FixedClock clock {QDateTime(QDate(2024, 3, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    std::unique_ptr<QWidget> window;
    // Owned by the window, so it must not be used once the window is reset.
    CashflowGraphView* view = nullptr;
    qint64 checking = 0;
};

TEST_F(CashflowGraphViewTest, APeriodWithoutBarsSaysSo)
{
    CashflowGraphView& page = show(GraphKind::expenses);
    EXPECT_FALSE(page.showsChart());
    EXPECT_EQ(page.findChild<QLabel*>("emptyGraph")->text(), "Nothing to show for this period.");

    // Spending and a refund that cancel out leave a month without bars.
    spend("2024-03-02", 500, "Food");
    spend("2024-03-03", -500, "Food");
    store->bumpRevision();
    settle();
    // One build for the first display and one for the revision: the two rows written before a
    // single bump cost one rebuild.
    EXPECT_EQ(page.rebuildCount(), 2);
    EXPECT_FALSE(page.showsChart());

    spend("2024-03-04", 700, "Food");
    store->bumpRevision();
    settle();
    EXPECT_TRUE(page.showsChart());
    // With a single category there is nothing to tell apart, so the legend stays away.
    EXPECT_FALSE(page.chart()->chart()->legend()->isVisible());
}

// On a big book the months are read beside the window: the page shows at once with a moving bar
// in place of the chart, and the bars follow when the months are in.
TEST_F(CashflowGraphViewTest, ABigBooksMonthsAreReadBesideTheWindow)
{
    spend("2024-03-02", 10000, "Rent");
    // An old row far along the ids: a book of that many rows is read beside the window.
    spend("2010-01-01", 100, "Food");
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    // Listens before the page is made, as the reading starts with the page and could otherwise
    // finish unheard.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    CashflowGraphView& page = show(GraphKind::expenses);
    auto* body = page.findChild<GraphBody*>();
    ASSERT_TRUE(body);
    // The reading may already be over when show() returns, so the moving bar is checked only while
    // it is still under way. The checks after this block hold in both cases.
    if (page.reading()) {
        EXPECT_TRUE(body->showsReading());
        ASSERT_TRUE(over.wait(20000));
        settle();
    }
    EXPECT_FALSE(page.reading());
    ASSERT_TRUE(page.showsChart());
    // Food is missing because its row from 2010 lies before the range shown; it is there only to
    // make the book count as big.
    EXPECT_EQ(legend(), (QStringList {"Rent"}));
}

// The pickers stand beside the title on a wide page and below it on the page of the narrowest
// window, whole either way: at 1024 pixels the range picker's "All" ran off the page's edge.
TEST_F(CashflowGraphViewTest, ThePickersStayWholeOnANarrowPage)
{
    CashflowGraphView& page = show(GraphKind::incomeExpenses);
    // Takes the first label found as the title, so the test depends on the order in which the page
    // makes its children.
    auto* title = page.findChild<QLabel*>();
    ASSERT_TRUE(title);
    // The same page is resized from wide to narrow, so this also covers the pickers moving while
    // the page is open.
    for (const int width : {1100, 650}) {
        SCOPED_TRACE(width);
        page.setGeometry(0, 0, width, 720);
        settle();
        for (QWidget* picker :
            {static_cast<QWidget*>(page.scopePicker()), static_cast<QWidget*>(page.rangePicker())}) {
            // A picker's own geometry is relative to its parent, which need not be the page, so
            // its corner is mapped to the page before the rectangles are compared.
            const QRect inPage(picker->mapTo(&page, QPoint(0, 0)), picker->size());
            EXPECT_TRUE(page.rect().contains(inPage)) << picker->objectName().toStdString();
        }
        const int pickersTop = page.rangePicker()->mapTo(&page, QPoint(0, 0)).y();
        const int titleBottom = title->mapTo(&page, QPoint(0, title->height())).y();
        // Covers both directions in one check: at 650 the pickers must lie below the title, and at
        // 1100 they must not.
        EXPECT_EQ(pickersTop >= titleBottom, width == 650);
    }
}

// On the page of the first window of a 1024 × 700 screen, a long breakdown scrolls in less
// room: the chart keeps its height and the table no longer lies over its legend.
TEST_F(CashflowGraphViewTest, ALongBreakdownLeavesTheChartWholeOnAShortPage)
{
    const char* categories[] = {"Rent", "Food", "Car", "Fun", "Gifts", "Books", "Pets", "Home", "Tax", "Gym"};
    // Ten different amounts, from $100.00 down to $55.00 in steps of $5.00, give the table enough
    // rows to need more room than a short page has.
    for (int i = 0; i < 10; ++i)
        spend("2024-03-02", 10000 - 500 * i, categories[i]);
    CashflowGraphView& page = show(GraphKind::expenses);
    // The table's height on the tall page is kept for the last check, which wants exactly the same
    // height back after the page has been short.
    const int tall = page.summary()->height();
    EXPECT_GT(tall, 200);
    page.setGeometry(0, 0, 635, 537);
    settle();
    // Gives a widget's rectangle in the page's coordinates, so that the chart and the table can be
    // compared whatever their parents are.
    const auto place
        = [&](const QWidget* widget) { return QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()); };
    EXPECT_GE(page.chart()->height(), 260);
    EXPECT_LT(place(page.chart()).bottom(), place(page.summary()).top());
    EXPECT_LE(place(page.summary()).bottom(), page.height());

    page.setGeometry(0, 0, 1100, 720);
    settle();
    EXPECT_EQ(page.summary()->height(), tall) << "a tall page shows as much of the table as before";
}

TEST_F(CashflowGraphViewTest, ExpensesStackByCategoryWithALegendAndAMonthTooltip)
{
    // The March amounts run from $100.00 for Rent down to $40.00 for Pets. Food has $90.00 in
    // March and $25.00 in January, so its $115.00 over the period passes Rent's $100.00, although
    // Rent leads in March itself.
    const char* categories[] = {"Rent", "Food", "Car", "Fun", "Gifts", "Books", "Pets"};
    for (int i = 0; i < 7; ++i)
        spend("2024-03-02", 10000 - 1000 * i, categories[i]);
    spend("2024-01-05", 2500, "Food");
    CashflowGraphView& page = show(GraphKind::expenses);
    ASSERT_TRUE(page.showsChart());
    EXPECT_NE(qobject_cast<QStackedBarSeries*>(page.chart()->chart()->series().value(0)), nullptr);
    EXPECT_TRUE(page.chart()->chart()->legend()->isVisible());
    // Food comes first by its sum over the period, January included.
    EXPECT_EQ(legend(), (QStringList {"Food", "Rent", "Car", "Fun", "Gifts", "Books", "Pets"}));

    hover(QDate(2024, 3, 1));
    ASSERT_EQ(page.chart()->selectedDate(), QDate(2024, 3, 1));
    GraphTooltip* tooltip = page.chart()->tooltip();
    ASSERT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->caption(), QLocale().toString(QDate(2024, 3, 1), "MMM yyyy"));
    // The rows follow the amounts of the hovered month, so Rent is first here even though Food
    // leads the legend. Six rows are listed and Pets, with $40.00, is left out, yet the total of
    // $490.00 still includes it.
    EXPECT_EQ(tooltipRows(), (QStringList {"Rent $100.00", "Food $90.00", "Car $80.00", "Fun $70.00",
                                 "Gifts $60.00", "Books $50.00"}));
    EXPECT_EQ(tooltip->total(), "$490.00");
    // The tooltip's geometry is compared with the chart's own rectangle: the card must not stick
    // out, even beside the last month.
    EXPECT_TRUE(page.chart()->rect().contains(tooltip->geometry()));
    test::widgetShot(*window, QStringLiteral("graph-expenses"));

    hover(QDate(2024, 1, 1));
    EXPECT_EQ(page.chart()->selectedDate(), QDate(2024, 1, 1));
    EXPECT_EQ(tooltipRows(), QStringList {"Food $25.00"});
    // With one category a total would only repeat its row, so none is given.
    EXPECT_TRUE(tooltip->total().isEmpty());

    // February has no data: from its middle, 1 March is nearer than 1 January.
    hover(QDate(2024, 2, 1));
    EXPECT_EQ(page.chart()->selectedDate(), QDate(2024, 3, 1));

    page.chart()->endHover();
    EXPECT_FALSE(page.chart()->selectedDate().has_value());
    EXPECT_FALSE(tooltip->isVisible());
}

TEST_F(CashflowGraphViewTest, IncomeAndExpensesStandSideBySideInThePositiveAndNegativeColours)
{
    makeTxn(checking, "2024-03-01", 100000, {}, "Salary");
    spend("2024-03-02", 40000, "Rent");
    spend("2024-02-02", 150000, "Rent");
    CashflowGraphView& page = show(GraphKind::incomeExpenses);
    // A stacked series is not a QBarSeries, so this cast also proves that the bars stand side by
    // side and not on top of each other.
    auto* bars = qobject_cast<QBarSeries*>(page.chart()->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(legend(), (QStringList {"Income", "Expenses"}));
    EXPECT_EQ(bars->barSets().at(0)->color(), page.chart()->colors().at(0));
    EXPECT_NE(bars->barSets().at(0)->color(), bars->barSets().at(1)->color());

    hover(QDate(2024, 3, 1));
    EXPECT_EQ(tooltipRows(), (QStringList {"Income $1,000.00", "Expenses $400.00"}));
    // Adding income to expenses would mean nothing, so the card has no total here even though it
    // has two rows.
    EXPECT_TRUE(page.chart()->tooltip()->total().isEmpty());

    // Over a year: 1,000.00 a month on average is 83.33; more out than in is a red net.
    CashflowSummary* summary = page.summary();
    ASSERT_EQ(summary->rowCount(), 3);
    EXPECT_EQ(summary->rowTexts(0), (QStringList {"Income", "$1,000.00", "$83.33"}));
    // March's $400.00 and February's $1,500.00 make $1,900.00, or $158.33 over twelve months. The
    // net is $1,000.00 less that, -$900.00, which is -$75.00 a month.
    EXPECT_EQ(summary->rowTexts(1), (QStringList {"Expenses", "$1,900.00", "$158.33"}));
    EXPECT_EQ(summary->rowTexts(2), (QStringList {"Net", "-$900.00", "-$75.00"}));
    EXPECT_EQ(summary->rowColor(2), summary->rowColor(1));
    test::widgetShot(*window, QStringLiteral("graph-income-expenses"));

    // Brings income to $1,900.00, level with the expenses. A net of exactly zero takes the income
    // colour, so the red begins below zero.
    makeTxn(checking, "2024-03-03", 90000, {}, "Salary");
    store->bumpRevision();
    settle();
    EXPECT_EQ(summary->rowTexts(2), (QStringList {"Net", "$0.00", "$0.00"}));
    EXPECT_EQ(summary->rowColor(2), summary->rowColor(0));
}

TEST_F(CashflowGraphViewTest, TheBreakdownListsSharesWithTheRestLastAndADashWithoutATotal)
{
    spend("2024-03-02", 20000, "Rent");
    spend("2024-03-02", 10000, "Food");
    // Seven small categories of $1.00 to $7.00 add $28.00, for a total of $328.00. Of the nine
    // categories, the eight largest keep rows of their own and the smallest goes into Other in row
    // 8, with Total after it.
    for (int i = 0; i < 7; ++i)
        spend("2024-03-03", 100 * (i + 1), QString("Small %1").arg(i));
    CashflowGraphView& page = show(GraphKind::expenses);
    CashflowSummary* summary = page.summary();
    ASSERT_EQ(summary->rowCount(), 10);
    // The monthly average is cut to whole cents, not rounded: $200.00 over twelve months is
    // 16.666, shown as $16.66. The share is rounded: 200 of 328 is 60.97 percent, shown as 61%.
    EXPECT_EQ(summary->rowTexts(0), (QStringList {"Rent", "$200.00", "$16.66", "61%"}));
    EXPECT_EQ(summary->rowTexts(8).first(), "Other");
    EXPECT_EQ(summary->rowTexts(9), (QStringList {"Total", "$328.00", "$27.33", ""}));
    EXPECT_EQ(summary->rowColor(8), page.chart()->colors().last());
    EXPECT_LE(summary->height(), 220 + 2);

    // A refund that cancels all the spending: every share reads as a dash.
    spend("2024-03-04", -32800, "Rent");
    store->bumpRevision();
    settle();
    ASSERT_TRUE(page.showsChart());
    // Made anew while shown, the table keeps the height of its rows.
    EXPECT_GT(summary->height(), 10 * summary->fontMetrics().height());
    // Stops before the last row: that is the Total line, whose share cell is empty and not a dash.
    for (int row = 0; row + 1 < summary->rowCount(); ++row)
        EXPECT_EQ(summary->rowTexts(row).last(), "\u2014") << row;
}

TEST_F(CashflowGraphViewTest, ThePickersChooseRangeAndAccounts)
{
    // Each of the two rows is kept out by one picker at first: the House repair is recent but its
    // account is outside the default scope, and the food is in scope but from 2022. The page
    // therefore starts empty.
    const qint64 house = makeAccount("House", "asset");
    makeTxn(house, "2024-03-02", -5000, {}, "Repairs");
    spend("2022-03-02", 7000, "Food");
    CashflowGraphView& page = show(GraphKind::expenses);
    EXPECT_FALSE(page.showsChart());

    // Looks the segment up in the list of ranges, so the click still finds "All" if the order of
    // the ranges changes.
    page.rangePicker()->segment(int(GraphRanges::all().indexOf(GraphRange::all)))->click();
    settle();
    EXPECT_EQ(page.request().range, GraphRange::all);
    EXPECT_EQ(page.data().expenseTotal, 7000);

    page.scopePicker()->setCurrentIndex(1);
    // QComboBox emits activated() only when a user picks an item, not for setCurrentIndex(), so
    // the test emits it itself.
    emit page.scopePicker()->activated(1);
    settle();
    EXPECT_EQ(page.request().scope, ScopeChoice::all);
    // The $70.00 for food and the $50.00 spent from House. Each choice has cost one rebuild on top
    // of the first.
    EXPECT_EQ(page.data().expenseTotal, 12000);
    EXPECT_EQ(page.rebuildCount(), 3);
}

TEST_F(CashflowGraphViewTest, TheGraphsFollowADarkTheme)
{
    installThemes();
    const auto dark = std::find_if(Theme::builtIns().cbegin(), Theme::builtIns().cend(),
        [](const Theme& theme) { return theme.id == QStringLiteral("navy-dark"); });
    ASSERT_NE(dark, Theme::builtIns().cend());
    // The theme store is shared by the whole process, so the standard theme is put back at the end
    // for the tests that follow.
    ThemeStore::shared().apply(*dark, false);
    spend("2024-03-02", 10000, "Rent");
    spend("2024-02-02", 4000, "Food");
    CashflowGraphView& page = show(GraphKind::expenses);
    QTest::qWait(200);
    const auto axes = page.chart()->chart()->axes(Qt::Vertical);
    ASSERT_FALSE(axes.isEmpty());
    // Lightness runs from 0 to 255, so a value above 128 means light text, as a dark background
    // needs.
    EXPECT_GT(axes.first()->labelsColor().lightness(), 128);
    EXPECT_GT(page.chart()->chart()->legend()->labelColor().lightness(), 128);
    hover(QDate(2024, 3, 1));
    test::widgetShot(*window, QStringLiteral("graph-expenses-navy-dark"));
    // Makes room for the allocation page in the same window. A deleted child leaves its parent's
    // list, so the window will not delete it again, but the fixture's pointer must not be used
    // from here on.
    delete view;
    makeTxn(makeAccount("Savings", "savings"), "2024-01-02", 50000);
    makeTxn(checking, "2024-01-02", 90000);
    store->reload();

    auto* allocation = new AllocationGraphView(*store, window.get());
    allocation->setGeometry(0, 0, 1100, 720);
    // The window is already visible, and a child added to a visible window stays hidden until it
    // is shown itself.
    allocation->show();
    settle();
    EXPECT_GT(allocation->findChild<QLabel*>("totalAssets")->palette().color(QPalette::WindowText).lightness(), 128);
    test::widgetShot(*window, QStringLiteral("graph-allocation-navy-dark"));
    ThemeStore::shared().apply(Theme::standard(), false);
    settle();
}

TEST_F(CashflowGraphViewTest, EveryGraphKindHasItsViewAndAnExportMenu)
{
    for (GraphKind kind : GraphKinds::all()) {
        GraphsView page(*store, kind);
        // Each kind is checked against all three view classes, so a kind that gets the wrong view
        // fails on the class it has as well as on the one it lacks.
        const bool cashflow
            = kind == GraphKind::expenses || kind == GraphKind::income || kind == GraphKind::incomeExpenses;
        EXPECT_EQ(qobject_cast<CashflowGraphView*>(page.graph()) != nullptr, cashflow);
        EXPECT_EQ(qobject_cast<AllocationGraphView*>(page.graph()) != nullptr, kind == GraphKind::assetAllocation);
        EXPECT_EQ(qobject_cast<BalanceGraphView*>(page.graph()) != nullptr,
            kind == GraphKind::accountBalance || kind == GraphKind::netWorth);
        if (auto* graph = qobject_cast<CashflowGraphView*>(page.graph())) {
            EXPECT_EQ(graph->request().kind, kind);
        }
        ASSERT_NE(page.pictureExport(), nullptr);
        EXPECT_EQ(page.pictureExport()->name(), GraphsView::exportName(kind));
    }
    GraphsView allocation(*store, GraphKind::assetAllocation);
    EXPECT_TRUE(allocation.pictureExport()->helpText().contains("asset allocation graph"));
}

// The allocation page in a window.
class AllocationGraphViewTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1000, 600);
    }

    // The same order as for the cash-flow page: the window and its page go before the store.
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }

    // Like the cash-flow page's show(): rows written before the call are picked up by the reload,
    // and the window owns the page.
    AllocationGraphView& show()
    {
        store->reload();
        view = new AllocationGraphView(*store, window.get());
        view->setGeometry(0, 0, 1000, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        return *view;
    }

    test::ScratchSettings settings;
    std::unique_ptr<QWidget> window;
    AllocationGraphView* view = nullptr;
};

TEST_F(AllocationGraphViewTest, WithoutAssetsSaysSoAndThePickerStillWorks)
{
    // The two accounts are left out for different reasons: a credit card is no asset even with
    // $500.00 in its favour, and the checking account is below zero.
    makeTxn(makeAccount("Card", "creditCard"), "2024-01-02", 50000);
    makeTxn(makeAccount("Overdrawn"), "2024-01-02", -100);
    AllocationGraphView& page = show();
    EXPECT_FALSE(page.showsChart());
    EXPECT_EQ(page.findChild<QLabel*>("emptyGraph")->text(), "No assets with a balance yet.");
    page.groupingPicker()->segment(1)->click();
    EXPECT_FALSE(page.byType());
    EXPECT_FALSE(page.showsChart());
}

TEST_F(AllocationGraphViewTest, ByTypeAndByAccountWithTheTotalInTheRing)
{
    makeTxn(makeAccount("Everyday"), "2024-01-02", 20000);
    makeTxn(makeAccount("Joint"), "2024-01-02", 10000);
    makeTxn(makeAccount("Rainy Day", "savings"), "2024-01-02", 10000);
    AllocationGraphView& page = show();
    ASSERT_TRUE(page.showsChart());
    EXPECT_EQ(page.centreText(), "$400.00");
    ASSERT_EQ(page.entryCount(), 2);
    // Everyday and Joint are both checking accounts and make $300.00 of $400.00, or 75%. By
    // account, Everyday alone is $200.00, or 50%.
    EXPECT_EQ(page.entryTexts(0), (QStringList {"Checking", "75.0%", "$300.00"}));
    EXPECT_EQ(page.entryTexts(1), (QStringList {"Savings", "25.0%", "$100.00"}));
    test::widgetShot(*window, QStringLiteral("graph-allocation"));

    page.groupingPicker()->segment(1)->click();
    ASSERT_EQ(page.entryCount(), 3);
    EXPECT_EQ(page.entryTexts(0), (QStringList {"Everyday", "50.0%", "$200.00"}));
    EXPECT_EQ(page.entryTexts(1).first(), "Joint");
    EXPECT_EQ(page.entryTexts(2).first(), "Rainy Day");

    // A change of the data file redraws at once.
    store->db()->exec("DELETE FROM transactions WHERE amount_cents = 20000");
    // The delete went straight to the database, so the store has to read it again. Everyday drops
    // to zero and loses its entry, which leaves two accounts of $100.00, each with half of
    // $200.00.
    store->reload();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.entryCount(), 2);
    EXPECT_EQ(page.entryTexts(0), (QStringList {"Joint", "50.0%", "$100.00"}));
    EXPECT_EQ(page.centreText(), "$200.00");
}

// Beside the ring on the first window of a 1024 screen the names keep the room that the amounts'
// column leaves empty: a name like "Brokerage" reads whole beside six-figure amounts.
TEST_F(AllocationGraphViewTest, NamesKeepTheRoomTheAmountsLeaveOnANarrowPage)
{
    makeTxn(makeAccount("Harbor Money Market", "moneyMarket"), "2024-01-02", 33050054);
    makeTxn(makeAccount("Pioneer Savings", "savings"), "2024-01-02", 2718071);
    makeTxn(makeAccount("Wallet", "cash"), "2024-01-02", 1903978);
    AllocationGraphView& page = show();
    view->setGeometry(0, 0, 620, 600);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.showsChart());
    const QList<ElidedLabel*> names = page.findChildren<ElidedLabel*>(QStringLiteral("name"));
    ASSERT_EQ(names.size(), 3);
    for (const ElidedLabel* name : names) {
        // A name shown in full needs no check. A shortened one must at least have had room for
        // "Brokerage", measured in the label's own font so that the limit follows the font in use.
        if (name->text() != name->fullText()) {
            EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(QStringLiteral("Brokerage")))
                << name->fullText().toStdString();
        }
    }
    // Amounts must not be cut at all, so each label has to be as wide as its whole text.
    for (const QLabel* amount : page.findChildren<QLabel*>(QStringLiteral("amount")))
        EXPECT_GE(amount->width(), amount->fontMetrics().horizontalAdvance(amount->text())) << amount->text().toStdString();
}

} // namespace
