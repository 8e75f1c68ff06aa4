// The Custom Graphs page in a main window: creating, saving, changing, reopening and deleting
// graphs, the header's choices, the chart with its hover card and the totals table under it.

#include "../window/MainWindowFixture.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphChart.h"
#include "graphs/CustomGraphHeader.h"
#include "graphs/CustomGraphHover.h"
#include "graphs/CustomGraphTotals.h"
#include "graphs/CustomGraphView.h"
#include "graphs/CustomGraphsPage.h"
#include "reports/ReportCustomizeSheet.h"
#include "reports/ReportRows.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "widgets/ChartStyle.h"
#include "widgets/DialogMove.h"
#include "widgets/GraphTooltip.h"
#include "widgets/PictureExport.h"
#include "widgets/ReadingBar.h"
#include "widgets/SegmentedPicker.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QXYSeries>

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace vesmor;

namespace {

using Page = SidebarItem::Page;

// Opens the page inside a real main window for tests about navigation, saving and deleting; tests
// about drawing and layout build a CustomGraphView of their own. The helpers end by settling the
// window, so a test can read the outcome at once.
class CustomGraphsPageTest : public test::MainWindowFixture {
protected:
    // Fixes today in May 2024, which puts the March and April rows of addSpending() inside a new
    // graph's default range.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // "Food:Dining" is a subcategory of Food, and the graphs below count it under Food. Salary
    // carries the income flag, which is what separates it from the spending.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        sql("INSERT INTO categories(name, is_income) VALUES ('Food', 0), ('Food:Dining', 0), ('Travel', 0), "
            "('Salary', 1)");
    }

    // A book without accounts shows the welcome page instead of any other.
    CustomGraphsPage& open(ContentView& window)
    {
        if (store->accounts().isEmpty()) {
            makeAccount("Cash");
            store->reload();
        }
        window.setSelection(SidebarItem::of(Page::customGraphs));
        settle();
        auto* page = qobject_cast<CustomGraphsPage*>(area(window).router()->page());
        EXPECT_TRUE(page);
        return *page;
    }

    // Spending in March and April, and one salary.
    void addSpending()
    {
        // By month and category this gives Food $10.00 in March and, through Food:Dining, $25.00
        // in April, then Travel $5.00 and Salary $900.00, both in April. Spending is therefore
        // $40.00 in all, and the expected tables and hover cards rest on these figures.
        const qint64 checking = makeAccount("Checking");
        test::addRow(*store->db(),
            {.account = checking,
                .date = "2024-03-02",
                .cents = -1000,
                .payee = "Market",
                .category = "Food"});
        test::addRow(*store->db(),
            {.account = checking,
                .date = "2024-04-09",
                .cents = -2500,
                .payee = "Bistro",
                .category = "Food:Dining"});
        test::addRow(*store->db(),
            {.account = checking, .date = "2024-04-20", .cents = -500, .payee = "Air", .category = "Travel"});
        test::addRow(*store->db(),
            {.account = checking,
                .date = "2024-04-25",
                .cents = 90000,
                .payee = "Employer",
                .category = "Salary"});
        // The rows went straight into the database, so the store has to read them before a page is
        // built on them.
        store->reload();
    }

    // Puts a row's title and subtitle into one string, so that a saved graph's whole entry is
    // compared at once.
    static QStringList rowTitles(const CustomGraphsPage& page)
    {
        QStringList titles;
        for (const ReportRowItem& row : page.savedList()->rowModel()->rows())
            titles << row.title + " | " + row.subtitle;
        return titles;
    }

    // Finds the item by its stored value, not by the text shown. setCurrentIndex() does not emit
    // activated(), which QComboBox keeps for choices made by a user, so it is emitted here by
    // hand. A value that is not in the picker gives index -1.
    static void choose(QComboBox* picker, const QString& value)
    {
        const int index = picker->findData(value);
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
        settle();
    }

    // Opens the sheet through the header's button, as a user would. The result is null when no
    // sheet came up or it holds something else, so callers assert on it first.
    static ReportCustomizeSheet* customize(CustomGraphView* view)
    {
        view->header()->customizeButton()->click();
        settle();
        return view->customizeSheet() ? qobject_cast<ReportCustomizeSheet*>(view->customizeSheet()->content())
                                      : nullptr;
    }
};

TEST_F(CustomGraphsPageTest, ANewGraphIsKeptOnlyWhenSavedAndReopensAfterARestart)
{
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(page.newButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.savedHeading()->isVisibleTo(&page));
    EXPECT_FALSE(page.savedList()->isVisibleTo(&page));

    // A new graph that goes back unsaved leaves nothing behind.
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->header()->title()->text(), "Custom Graph");
    EXPECT_EQ(view->header()->subtitle()->text(), view->graph().config.rangeText() + " \u00b7 all accounts");
    EXPECT_TRUE(view->header()->saveButton()->isVisibleTo(view));
    EXPECT_FALSE(view->header()->savedLabel()->isVisibleTo(view));
    // Changes the graph before leaving it, so the checks below show that even an edited graph is
    // dropped when it was not saved.
    choose(view->header()->measurePicker(), "income");
    view->header()->backButton()->click();
    settle();
    EXPECT_FALSE(page.graphView());
    EXPECT_TRUE(CustomGraphStore::load().isEmpty());
    EXPECT_FALSE(page.savedHeading()->isVisibleTo(&page));

    // Save Graph asks for the name, stores the graph under it and turns into the Saved label;
    // saving again keeps one entry.
    page.newButton()->click();
    settle();
    view = page.graphView();
    view->header()->saveButton()->click();
    settle();
    QInputDialog* alert = view->saveAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "Save Graph");
    EXPECT_EQ(alert->textValue(), "Custom Graph");
    EXPECT_TRUE(CustomGraphStore::load().isEmpty()) << "nothing is kept before the name is given";
    // The blanks around the name are there on purpose: the list further down expects "Spending by
    // month" without them.
    alert->setTextValue("  Spending by month ");
    alert->accept();
    settle();
    EXPECT_FALSE(view->header()->saveButton()->isVisibleTo(view));
    EXPECT_TRUE(view->header()->savedLabel()->isVisibleTo(view));
    // The button is hidden by now, so the second save is asked for directly. It must replace the
    // stored entry, not add another.
    view->saveGraph();
    ASSERT_EQ(CustomGraphStore::load().size(), 1);
    // Noted before going back, because the view is gone after that. The reopened graph is
    // recognised by this id.
    const QString id = view->graph().id;
    view->header()->backButton()->click();
    settle();
    EXPECT_TRUE(page.savedHeading()->isVisibleTo(&page));
    // The subtitle says Expenses, the measure a new graph starts with. The income chosen earlier
    // belonged to the graph that was thrown away.
    EXPECT_EQ(rowTitles(page),
        QStringList {"Spending by month | Expenses \u00b7 " + CustomGraph::create().config.rangeText()});

    // Another window, as after a restart, lists it and opens it as saved.
    windows.clear();
    settle();
    ContentView& again = openWindow();
    CustomGraphsPage& reopened = open(again);
    ASSERT_EQ(reopened.saved().size(), 1);
    EXPECT_EQ(reopened.saved().first().id, id);
    const QRect row = reopened.savedList()->visualRect(reopened.savedList()->model()->index(0, 0));
    // A real click on the middle of the row. Item views receive their mouse events on the
    // viewport, so it is sent there and not to the list itself.
    QTest::mouseClick(reopened.savedList()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    settle();
    ASSERT_TRUE(reopened.graphView());
    EXPECT_EQ(reopened.current()->id, id);
    EXPECT_TRUE(reopened.graphView()->header()->savedLabel()->isVisibleTo(reopened.graphView()));
}

TEST_F(CustomGraphsPageTest, ASavedGraphIsStoredOnceForEachChange)
{
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    // Saves at once under the present title, without the question for a name that the header's
    // button raises.
    view->saveGraph();
    settle();
    ASSERT_TRUE(view->isSaved());
    // Attached after the first save, so the counts below hold nothing but the changes that follow.
    QSignalSpy saves(view, &CustomGraphView::saveRequested);

    view->header()->periodPicker()->segment(1)->click();
    settle();
    EXPECT_EQ(saves.size(), 1);
    EXPECT_EQ(CustomGraphStore::load().first().period, "year");

    // The sheet changes the name of a graph that is already saved, which is one more store and not
    // a second graph. The page's current graph and the name of an exported picture follow the new
    // title.
    ReportCustomizeSheet* sheet = customize(view);
    ASSERT_TRUE(sheet);
    // A graph is found again among the custom graphs, not the saved reports.
    EXPECT_EQ(sheet->nameNote()->text(),
        "Change the name to save this graph and find it again under Custom Graphs.");
    sheet->nameField()->setText("Dining out");
    sheet->okButton()->click();
    settle();
    EXPECT_EQ(saves.size(), 2);
    EXPECT_EQ(CustomGraphStore::load().first().config.title, "Dining out");
    EXPECT_EQ(page.current()->config.title, "Dining out");
    EXPECT_EQ(view->exporter()->name(), "Dining out");

    // Choosing what is already chosen is no change.
    view->header()->periodPicker()->segment(1)->click();
    settle();
    EXPECT_EQ(saves.size(), 2);
}

TEST_F(CustomGraphsPageTest, TheCustomiseSheetSavesAnUnsavedGraphOnlyUnderANameOfItsOwn)
{
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();

    ReportCustomizeSheet* sheet = customize(view);
    ASSERT_TRUE(sheet);
    // Changes the dates and leaves the name alone. The graph on the page takes the new dates, but
    // without a new name nothing is stored.
    sheet->state().option = DateOption::all;
    sheet->okButton()->click();
    settle();
    EXPECT_EQ(view->graph().config.dateRaw, "All Dates");
    EXPECT_TRUE(CustomGraphStore::load().isEmpty());
    EXPECT_FALSE(view->isSaved());

    // A change of a choice on an unsaved graph stores nothing either.
    choose(view->header()->measurePicker(), "net");
    EXPECT_TRUE(CustomGraphStore::load().isEmpty());

    // Opens the sheet a second time, as the first one closed with its OK button.
    sheet = customize(view);
    ASSERT_TRUE(sheet);
    sheet->nameField()->setText("Trips");
    sheet->okButton()->click();
    settle();
    ASSERT_EQ(CustomGraphStore::load().size(), 1);
    // The measure was chosen while the graph was still unsaved. Giving a name stores the graph as
    // it stands, earlier changes included.
    EXPECT_EQ(CustomGraphStore::load().first().measure, "net");
    EXPECT_TRUE(view->isSaved());
    EXPECT_EQ(view->header()->title()->text(), "Trips");
}

TEST_F(CustomGraphsPageTest, IncomeAgainstExpensesSetsTheBreakdownAsideAndKeepsIt)
{
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    choose(view->header()->breakdownPicker(), "payee");
    // Income against expenses always has the same two lines, so a breakdown has no use and its
    // picker is disabled. The choice stays in the graph, which is why "payee" is back once the
    // measure is expenses again.
    choose(view->header()->measurePicker(), "both");
    EXPECT_FALSE(view->header()->breakdownPicker()->isEnabled());
    EXPECT_EQ(view->graph().groupBy, "payee");
    choose(view->header()->measurePicker(), "expenses");
    EXPECT_TRUE(view->header()->breakdownPicker()->isEnabled());
    EXPECT_EQ(view->header()->breakdownPicker()->currentData().toString(), "payee");
}

TEST_F(CustomGraphsPageTest, DeletingAsksFirstAndRemovesEveryGraphWithThatId)
{
    CustomGraph first = CustomGraph::create();
    first.config.title = "Alpha";
    // A copy keeps the id, so Alpha and Beta are two entries with the same id. The untitled graph
    // comes from a second create() and has an id of its own.
    CustomGraph twin = first;
    twin.config.title = "Beta";
    CustomGraph other = CustomGraph::create();
    other.config.title = "";
    // Written before the window opens, so the page finds the graphs when it loads. The order is
    // mixed on purpose: the page lists them by title, with the empty title first, then Alpha, then
    // Beta.
    CustomGraphStore::write({twin, other, first});
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    ASSERT_EQ(page.saved().size(), 3);
    EXPECT_EQ(page.saved().at(0).config.title, "");

    // Asking alone must remove nothing, and neither may Cancel. An untitled graph is named by an
    // empty pair of quotes.
    page.confirmDelete(page.saved().at(0));
    ASSERT_TRUE(page.deleteConfirmation());
    EXPECT_EQ(page.deleteConfirmation()->text(), "Delete the saved graph \u201c\u201d?");
    EXPECT_TRUE(press(page.deleteConfirmation(), "Cancel"));
    EXPECT_EQ(page.saved().size(), 3);

    page.confirmDelete(page.saved().at(1));
    EXPECT_EQ(page.deleteConfirmation()->text(), "Delete the saved graph \u201cAlpha\u201d?");
    EXPECT_TRUE(press(page.deleteConfirmation(), "Delete"));
    // Deleting goes by id, so confirming it for Alpha also removes Beta, and only the untitled
    // graph is left, both on the page and in the store.
    ASSERT_EQ(page.saved().size(), 1);
    EXPECT_EQ(page.saved().first().id, other.id);
    EXPECT_EQ(CustomGraphStore::load().size(), 1);
}

TEST_F(CustomGraphsPageTest, TheTotalsTableMatchesTheChart)
{
    addSpending();
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    EXPECT_TRUE(view->chart()->isVisibleTo(view));
    EXPECT_EQ(view->data().names, QStringList({"Food", "Travel"}));
    EXPECT_TRUE(view->chart()->chart()->legend()->isVisible());

    // Each series' total in the table is the sum of its cells in the chart.
    QHash<QString, qint64> charted;
    // Adds up the chart's cells per series, so that Food's March and April cells make one sum. A
    // name missing from the chart would read as zero and fail against its row in the table.
    for (const CustomGraphData::Cell& cell : view->data().cells)
        charted[cell.series] += cell.cents;
    for (const CustomGraphData::TotalRow& row : view->data().totals)
        EXPECT_EQ(charted.value(row.name), row.cents) << row.name.toStdString();
    // The first entry is the line of headings. The average divides by the two months with data, so
    // Food's $35.00 gives $17.50. The shares are 87.5 and 12.5 percent, both rounded up, so they
    // show as 88% and 13% and need not add up to 100.
    EXPECT_EQ(view->totals()->rowsText(),
        QList<QStringList>({{"", "Total", "Per month", "%"}, {"Food", "$35.00", "$17.50", "88%"},
            {"Travel", "$5.00", "$2.50", "13%"}, {"Total", "$40.00", "$20.00", ""}}));

    // Income against expenses: no shares and no total line; one series, no legend.
    choose(view->header()->measurePicker(), "both");
    EXPECT_EQ(view->totals()->rowsText(),
        QList<QStringList>({{"", "Total", "Per month", "%"}, {"Income", "$900.00", "$450.00", ""},
            {"Expenses", "$40.00", "$20.00", ""}}));
    choose(view->header()->measurePicker(), "income");
    EXPECT_FALSE(view->chart()->chart()->legend()->isVisible());
    // The headings and the income line: a single series gets no total line, as that would only
    // repeat it.
    EXPECT_EQ(view->totals()->rowsText().size(), 2);
}

// On a big book the graph's months are read beside the window: the page shows a moving bar in
// place of the chart, and the chart follows when they are in.
TEST_F(CustomGraphsPageTest, ABigBooksGraphIsReadBesideTheWindow)
{
    addSpending();
    // An old row far along the ids: a book of that many rows is read beside the window.
    sql("UPDATE transactions SET id = 300000 WHERE date = '2024-03-02'");
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    // Set up before the graph is made, since the reading begins with it and might end before
    // anyone listens.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    ASSERT_TRUE(view);
    // So small a book is mostly read by the time the page has settled.
    EXPECT_TRUE(view->reading() || !over.isEmpty());
    // The signal comes from an object shared by all such readings, so one arrival need not be this
    // graph's. The view is asked again after each, and while it still reads, the bar must stand in
    // for the chart.
    while (view->reading()) {
        EXPECT_TRUE(view->findChild<ReadingBar*>()->isVisibleTo(view));
        EXPECT_FALSE(view->chart()->isVisibleTo(view));
        ASSERT_TRUE(over.wait(20000));
        settle();
    }
    EXPECT_TRUE(view->chart()->isVisibleTo(view));
    EXPECT_EQ(view->data().names, QStringList({"Food", "Travel"}));
    // The data read beside the window must equal what a direct build from the store gives, so a
    // book's size changes only how it is read.
    EXPECT_EQ(view->data(), CustomGraphs::build(*store, view->graph()));
}

// On the page of the narrowest window the period and style pickers move below the others; before,
// the four pickers' row was squeezed and "Break down by" lay over the measure picker.
TEST_F(CustomGraphsPageTest, ThePickersStayWholeOnANarrowPage)
{
    // Built on its own, without page or main window, so that the test sets the width itself.
    CustomGraphView view(*store, CustomGraph::create(), false);
    view.show();
    CustomGraphHeader* header = view.header();
    const QList<QWidget*> pickers {
        header->measurePicker(), header->breakdownPicker(), header->periodPicker(), header->stylePicker()};
    // The pickers may sit in different containers, so their corners are mapped to the view before
    // the rectangles are compared.
    const auto place = [&view](const QWidget* widget) {
        return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
    };
    for (const int width : {1100, 640}) {
        SCOPED_TRACE(width);
        view.setGeometry(0, 0, width, 700);
        settle();
        for (qsizetype i = 0; i < pickers.size(); ++i) {
            EXPECT_TRUE(view.rect().contains(place(pickers.at(i)))) << i;
            // Starts after i, so each pair is compared once and no picker with itself: six pairs
            // for the four pickers.
            for (qsizetype j = i + 1; j < pickers.size(); ++j)
                EXPECT_FALSE(place(pickers.at(i)).intersects(place(pickers.at(j)))) << i << " " << j;
        }
        for (const QLabel* label : header->findChildren<QLabel*>()) {
            // Finds the label through the picker it belongs to and not by its text, so a change of
            // wording does not break the check.
            if (label->buddy() == header->breakdownPicker()) {
                EXPECT_FALSE(place(label).intersects(place(header->measurePicker())));
            }
        }
        const bool below = place(header->periodPicker()).top() >= place(header->measurePicker()).bottom();
        // One check for both widths: the period picker must be below the measure picker at 640 and
        // must not be at 1100.
        EXPECT_EQ(below, width == 640);
    }
}

// A graph of ten years names a period every few months, each label whole, and the pointer still
// finds the periods at its two ends. Before, every month had a category of its own on the axis, too narrow
// for its label, which was drawn as an ellipsis.
TEST_F(CustomGraphsPageTest, ALongGraphNamesItsPeriodsInFull)
{
    const qint64 checking = makeAccount("Checking");
    // The two rows set the ends of the axis. May 2014 to April 2024 is 8 months in 2014, 108 in
    // the nine full years and 4 in 2024, together the 120 periods expected below.
    test::addRow(
        *store->db(), {.account = checking, .date = "2014-05-02", .cents = -1000, .category = "Food"});
    test::addRow(
        *store->db(), {.account = checking, .date = "2024-04-09", .cents = -2500, .category = "Travel"});
    store->reload();
    CustomGraph graph = CustomGraph::create();
    graph.config.dateRaw = "All Dates";
    // Lines and bars are both drawn, each in a new view, since both styles have to share out their
    // labels along the axis.
    for (const QString style : {"lines", "bars"}) {
        SCOPED_TRACE(style.toStdString());
        graph.style = style;
        CustomGraphView view(*store, graph, false);
        view.setGeometry(0, 0, 1024, 700);
        view.show();
        settle();
        CustomGraphChart* chart = view.chart();
        ASSERT_EQ(chart->axisPeriods().size(), 120);
        const auto axes = chart->chart()->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* periods = qobject_cast<QCategoryAxis*>(axes.first());
        ASSERT_TRUE(periods);
        const QStringList labels = periods->categoriesLabels();
        EXPECT_GE(labels.size(), 2);
        // Allows at most one label for every 80 pixels: a chart 960 pixels wide may carry 12
        // labels for its 120 months.
        EXPECT_LE(labels.size(), chart->width() / 80);
        QStringList whole;
        // Collects the full label of each period. A shortened label on the axis would not be among
        // them, which is how the loop below notices one.
        for (const QDate& period : chart->axisPeriods())
            whole << CustomGraphs::periodLabel(period, false);
        EXPECT_EQ(labels.first(), whole.first());
        for (const QString& label : labels)
            EXPECT_TRUE(whole.contains(label)) << label.toStdString();

        // The first and last periods are the ones a mistake at the edges of the axis would lose,
        // so the hover is tried exactly there.
        for (const QDate& period : {QDate(2014, 5, 1), QDate(2024, 4, 1)}) {
            chart->hoverAt(chart->positionOf(period));
            EXPECT_EQ(chart->selectedDate(), period);
        }
    }
}

// An edit that changes only amounts gives the same lines their new points and the money axis
// the reach they need, as drawing the graph afresh would.
TEST_F(CustomGraphsPageTest, AnEditMovesTheLinesAndTheirAxis)
{
    addSpending();
    CustomGraph graph = CustomGraph::create();
    // Takes in all dates, so the range cannot shift between the two drawings that are compared.
    graph.config.dateRaw = "All Dates";
    graph.style = "lines";
    CustomGraphView view(*store, graph, false);
    view.setGeometry(0, 0, 1024, 700);
    view.show();
    settle();
    // Takes down what is drawn now: the points of each line and the labels of the money axis. The
    // cast relies on the graph being in the "lines" style, whose series are QXYSeries.
    const auto drawn = [&view] {
        QList<QList<QPointF>> lines;
        for (QAbstractSeries* series : view.chart()->chart()->series())
            lines << static_cast<QXYSeries*>(series)->points();
        return std::pair(lines, ChartStyle::moneyLabels(view.chart()->chart()));
    };
    const auto [before, labelsBefore] = drawn();
    ASSERT_EQ(before.size(), 2);

    // Raises the April meal from $25.00 to $2,500.00. The months and categories stay the same, so
    // there are still two lines and only their values move.
    sql("UPDATE transactions SET amount_cents = -250000 WHERE payee = 'Bistro'");
    store->reload();
    settle();
    const auto [after, labelsAfter] = drawn();
    ASSERT_EQ(view.data().names, QStringList({"Food", "Travel"}));
    // A point is the period's place on the axis and the amount in whole units, not cents: March is
    // 0 with 1000 cents as 10, and April is 1 with 250000 cents as 2500.
    EXPECT_EQ(after.at(0), QList<QPointF>({{0, 10}, {1, 2500}}));
    EXPECT_EQ(after.at(1), before.at(1));
    // The old axis ended near $25.00 and could not hold the new point, so its labels have to
    // change.
    EXPECT_NE(labelsAfter, labelsBefore);

    // A view made after the edit has no earlier axis to carry over, so equal labels show that the
    // edited view kept nothing of its old reach.
    CustomGraphView fresh(*store, graph, false);
    fresh.setGeometry(0, 0, 1024, 700);
    fresh.show();
    settle();
    EXPECT_EQ(ChartStyle::moneyLabels(fresh.chart()->chart()), labelsAfter);
}

TEST_F(CustomGraphsPageTest, AMessageSaysWhyNothingIsDrawn)
{
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    // The book has an account but no transactions yet, so the message speaks of transactions that
    // do not match.
    EXPECT_TRUE(view->emptyMessage()->isVisibleTo(view));
    EXPECT_EQ(view->emptyMessage()->text(), "No transactions match these choices.");

    const qint64 checking = makeAccount("Checking");
    test::addRow(
        *store->db(), {.account = checking, .date = "2024-04-09", .cents = -2500, .category = "Food"});
    store->reload();
    settle();
    EXPECT_FALSE(view->emptyMessage()->isVisibleTo(view));
    // Now there is a transaction, but it is spending, so a graph of income stays empty for another
    // reason and gives another message.
    choose(view->header()->measurePicker(), "income");
    EXPECT_TRUE(view->emptyMessage()->isVisibleTo(view));
    EXPECT_EQ(view->emptyMessage()->text(), "Nothing to show for these choices.");

    // A graph without a title still needs a name for its exported picture and falls back to
    // "Custom Graph".
    CustomGraph untitled = view->graph();
    untitled.config.title.clear();
    EXPECT_EQ(CustomGraphView::exportName(untitled), "Custom Graph");
}

TEST_F(CustomGraphsPageTest, TheHoverCardListsThePeriodAndGoesWithAChangeOfTheData)
{
    addSpending();
    ContentView& window = openWindow();
    CustomGraphsPage& page = open(window);
    page.newButton()->click();
    settle();
    CustomGraphView* view = page.graphView();
    CustomGraphChart* chart = view->chart();
    // The axis runs from the first month with data to the last, so it has two periods and not the
    // whole range.
    ASSERT_EQ(chart->axisPeriods(), QList<QDate>({QDate(2024, 3, 1), QDate(2024, 4, 1)}));

    chart->hoverAt(chart->positionOf(QDate(2024, 4, 1)));
    ASSERT_EQ(chart->selectedDate(), QDate(2024, 4, 1));
    EXPECT_TRUE(chart->tooltip()->isVisible());
    QStringList rows;
    for (const GraphTooltip::Row& row : chart->tooltip()->rows())
        rows << row.name + " " + row.amount;
    // April alone: the meal counts under Food, and $25.00 and $5.00 make $30.00. March's $10.00
    // for Food must not slip in.
    EXPECT_EQ(rows, QStringList({"Food $25.00", "Travel $5.00", "Total $30.00"}));

    const int before = view->rebuildCount();
    // Nothing in the data has changed, yet a new revision is enough to draw the graph again. The
    // selection and the card go with the old drawing, so the card cannot show figures that are out
    // of date.
    store->bumpRevision();
    settle();
    EXPECT_EQ(view->rebuildCount(), before + 1);
    EXPECT_FALSE(chart->selectedDate().has_value());
    EXPECT_FALSE(chart->tooltip()->isVisible());
}

} // namespace
