// The data of a custom graph: lines summed by measure into series and periods, the cap at eight
// series, the cells of bar and line graphs, and the figures read from a real data file.

#include "graphs/CustomGraphData.h"
#include "graphs/CustomGraph.h"
#include "reports/ReportLines.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <limits>

using namespace vesmor;

namespace {

using Cell = CustomGraphData::Cell;
using TotalRow = CustomGraphData::TotalRow;

// One report line in short form. A test states just the fields it is about; the default date puts
// the other lines into March 2024, so they share one period.
struct Line {
    QString category;
    qint64 cents = 0;
    QString date = QStringLiteral("2024-03-05");
    QString payee = {};
    QString tag = {};
    QString account = QStringLiteral("Checking");
};

// Builds report lines without a data file. Ids count up from 1, and each line stands for its own
// transaction. Checking becomes account 1 and any other account name becomes 2, so a test can tell
// just two accounts apart by id.
ReportLineList listOf(const QList<Line>& lines)
{
    ReportLineList list;
    qint64 next = 0;
    for (const Line& each : lines) {
        ReportLine made;
        made.id = ++next;
        made.txnID = made.id;
        made.date = each.date;
        made.accountID = each.account == QLatin1String("Checking") ? 1 : 2;
        made.account = each.account;
        made.payee = each.payee;
        made.category = each.category;
        made.tag = each.tag;
        made.cents = each.cents;
        list.append(made);
    }
    return list;
}

// Starts from a new graph and replaces the four fields that shape the data. The filter stays as
// create() sets it, which matters only where the graph reads its own lines from the store.
CustomGraph graphOf(const QString& measure, const QString& groupBy, const QString& period = "month",
    const QString& style = "bars")
{
    CustomGraph graph = CustomGraph::create();
    graph.measure = measure;
    graph.groupBy = groupBy;
    graph.period = period;
    graph.style = style;
    return graph;
}

// Puts names, amounts and order into one text such as "Food 4200, Travel -2000", so a single
// comparison also fails when two rows change places.
QString totalsText(const QList<TotalRow>& totals)
{
    QStringList parts;
    for (const TotalRow& row : totals)
        parts << QStringLiteral("%1 %2").arg(row.name).arg(row.cents);
    return parts.join(", ");
}

// One line per kind: spending in two subcategories, a refund, income, and the three kinds of
// line without a category.
const QList<Line> mixed = {
    {"Food:Groceries", -1200},
    {"Food:Dining", -3000},
    {"Travel", 2000},
    {"Salary", 10000},
    {"", 500},
    {"", -400},
    {"", 0},
};

// Supplies the categories that decide whether a line is income or spending. Only Salary is income
// here; the other names are spending categories.
class CustomGraphBuild : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        sql("INSERT INTO categories(name, is_income) VALUES ('Food', 0), ('Food:Groceries', 0), "
            "('Food:Dining', 0), ('Travel', 0), ('Salary', 1)");
        // The rows above are written by plain SQL, behind the store's back, so the store has to
        // load them before a build can look up a category.
        store->reload();
    }

    // Hands the lines over directly, so the date range and accounts of the graph do not choose
    // among them. That is why tests can use dates from 1900 to 2030 with the default range.
    CustomGraphData build(const QList<Line>& lines, const CustomGraph& graph)
    {
        return CustomGraphs::build(*store, listOf(lines), graph);
    }
};

// Runs the same seven lines through each measure. Spending is 4200 - 2000 + 400 = 2600 and income
// is 10000 + 500 = 10500, which leaves a net of 7900.
TEST_F(CustomGraphBuild, MeasuresTakeTheirLinesWithTheirSigns)
{
    struct Case {
        QString measure;
        QString groupBy;
        QString totals;
    };
    // Rows are ordered by size without the sign: Travel at -2000 stands before Uncategorized at
    // 400. Subcategories are summed under their top category, so 1200 of Groceries and 3000 of
    // Dining make Food 4200.
    const QList<Case> cases = {
        // A refund counts against its spending category; a line without category and amount
        // counts as spending.
        {"expenses", "category", "Food 4200, Travel -2000, Uncategorized 400"},
        {"income", "category", "Salary 10000, Uncategorized 500"},
        {"net", "none", "Net 7900"},
        {"expenses", "none", "Expenses 2600"},
        {"income", "none", "Income 10500"},
        {"both", "category", "Income 10500, Expenses 2600"},
        // A measure the program does not know takes every line as it stands.
        {"Expenses", "category", "Salary 10000, Food -4200, Travel 2000, Uncategorized 100"},
        {"Expenses", "none", "Expenses 7900"},
    };
    for (const Case& c : cases) {
        const CustomGraphData data = build(mixed, graphOf(c.measure, c.groupBy));
        EXPECT_EQ(totalsText(data.totals), c.totals)
            << c.measure.toStdString() << " by " << c.groupBy.toStdString();
        // The count covers the lines handed in, also those the measure passes over: it is 7 for
        // income although just two lines are income.
        EXPECT_EQ(data.lineCount, mixed.size());
        QStringList names;
        for (const TotalRow& row : data.totals)
            names << row.name;
        EXPECT_EQ(data.names, names);
    }
}

// Covers the names given to lines that lack a value and the way a value is split up. The category
// ":Food" counts as Food, giving 5000 + 100 = 5100, and a tag text of nothing but commas and
// spaces counts as no tag.
TEST_F(CustomGraphBuild, BreakdownsNameTheirSeries)
{
    const QList<Line> lines = {
        {"Food:Groceries", -5000, "2024-03-05", "Market", "Trip, Work"},
        {":Food", -100, "2024-03-06", "", ""},
        {"", -70, "2024-03-07", "Market", " , ,", "Savings"},
        {"Travel", -30, "2024-03-08", "Air", "trip"},
    };
    struct Case {
        QString groupBy;
        QString totals;
    };
    // The spending is 5200 in all, yet the tag totals add up to 10200, because the line of 5000 is
    // counted under both Trip and Work. Totals by tag therefore cannot be summed to get the
    // spending.
    const QList<Case> cases = {
        {"category", "Food 5100, Uncategorized 70, Travel 30"},
        {"payee", "Market 5070, (no payee) 100, Air 30"},
        {"account", "Checking 5130, Savings 70"},
        // Each tag of a line takes its whole amount; names keep their case.
        {"tag", "Trip 5000, Work 5000, No tag 170, trip 30"},
    };
    for (const Case& c : cases) {
        const CustomGraphData data = build(lines, graphOf("expenses", c.groupBy));
        EXPECT_EQ(totalsText(data.totals), c.totals) << c.groupBy.toStdString();
    }
}

// The refund of 300 in Travel lowers the expenses instead of making income: 1200 + 300 - 300 =
// 1200. As no line is income, there is no Income row, not even one of zero.
TEST_F(CustomGraphBuild, IncomeAndExpensesIgnoresTheBreakdownAndListsOnlyWhatIsThere)
{
    const CustomGraphData data
        = build({{"Food", -1200}, {"Travel", -300}, {"Travel", 300}}, graphOf("both", "payee"));
    EXPECT_EQ(data.names, QStringList {"Expenses"});
    EXPECT_EQ(totalsText(data.totals), "Expenses 1200");
}

// Turns the signs around, so that an amount in a case reads like the total expected from an
// expenses graph. A negative amount, such as -950 for J, becomes a refund of 950.
QList<Line> seriesOf(const QList<std::pair<QString, qint64>>& amounts)
{
    QList<Line> lines;
    for (const auto& [name, cents] : amounts)
        lines.append({name, -cents});
    return lines;
}

TEST_F(CustomGraphBuild, TheSmallestSeriesBeyondEightFoldIntoOtherListedLast)
{
    struct Case {
        const char* what;
        QList<std::pair<QString, qint64>> series;
        QString totals;
    };
    const QList<Case> cases = {
        {"eight series stay apart",
            {{"A", 800}, {"B", 700}, {"C", 600}, {"D", 500}, {"E", 400}, {"F", 300}, {"G", 200}, {"H", 100}},
            "A 800, B 700, C 600, D 500, E 400, F 300, G 200, H 100"},
        {"the rest goes last even when it is larger",
            {{"A", 1000}, {"B", 1000}, {"C", 1000}, {"D", 1000}, {"E", 1000}, {"F", 1000}, {"G", 1000},
                {"H", 1000}, {"I", 900}, {"J", -950}},
            "A 1000, B 1000, C 1000, D 1000, E 1000, F 1000, G 1000, H 1000, Other -50"},
        {"a small series named Other is part of the rest",
            {{"A", 800}, {"B", 700}, {"C", 600}, {"D", 500}, {"E", 400}, {"F", 300}, {"G", 200}, {"H", 100},
                {"Other", 50}, {"I", 40}},
            "A 800, B 700, C 600, D 500, E 400, F 300, G 200, H 100, Other 90"},
        // A kept category of that name keeps its own amount and place.
        {"a kept series named Other stays apart from the rest",
            {{"A", 800}, {"Other", 700}, {"C", 600}, {"D", 500}, {"E", 400}, {"F", 300}, {"G", 200},
                {"H", 100}, {"I", 50}, {"J", 40}},
            "A 800, Other 700, C 600, D 500, E 400, F 300, G 200, H 100, All others 90"},
    };
    for (const Case& c : cases) {
        const CustomGraphData data = build(seriesOf(c.series), graphOf("expenses", "category"));
        EXPECT_EQ(totalsText(data.totals), c.totals) << c.what;
        // The names and the totals have to match in number after folding too, so the row for the
        // rest must be entered in both lists.
        EXPECT_EQ(data.names.size(), data.totals.size()) << c.what;
    }
}

// Twelve categories of 100 each are one series when the graph has no breakdown, as the cap applies
// to series and not to categories. With the breakdown they become eight series and the rest, nine
// names.
TEST_F(CustomGraphBuild, NothingIsFoldedWithoutABreakdown)
{
    QList<Line> lines;
    for (int i = 0; i < 12; ++i)
        lines.append({QStringLiteral("Cat%1").arg(i), -100});
    EXPECT_EQ(build(lines, graphOf("expenses", "none")).names, QStringList {"Expenses"});
    EXPECT_EQ(build(lines, graphOf("expenses", "category")).names.size(), 9);
}

// A period is known by its first day, which is also the date stored in the cell. The same line of
// 15 March is under 1 March in a monthly graph and under 1 January in a yearly one.
TEST_F(CustomGraphBuild, ALineFallsInTheMonthOrYearItStartsIn)
{
    const QList<Line> lines = {{"Food", -100, "2024-03-15"}};
    EXPECT_EQ(build(lines, graphOf("expenses", "none", "month")).cells,
        QList<Cell>({{QDate(2024, 3, 1), "Expenses", 100}}));
    EXPECT_EQ(build(lines, graphOf("expenses", "none", "year")).cells,
        QList<Cell>({{QDate(2024, 1, 1), "Expenses", 100}}));
}

// A drawn line needs a point in each month, so months without spending get a cell of 0. January
// 2020 to December 2024 is 5 * 12 = 60 months, and two series make 120 cells.
TEST_F(CustomGraphBuild, LineGraphsFillEveryPeriodBetweenTheFirstAndTheLast)
{
    const QList<Line> lines = {{"Food", -100, "2020-01-10"}, {"Travel", -50, "2024-12-01"}};
    const CustomGraphData drawn = build(lines, graphOf("expenses", "category", "month", "lines"));
    EXPECT_EQ(drawn.periodCount, 60);
    ASSERT_EQ(drawn.cells.size(), 120);
    // Cells run by period first and by series within it, with Food ahead of Travel because its
    // total is larger. With two series the cell of a month is at month * 2 + series, so index 119
    // is Travel in the sixtieth month.
    EXPECT_EQ(drawn.cells.at(0), (Cell {QDate(2020, 1, 1), "Food", 100}));
    EXPECT_EQ(drawn.cells.at(1), (Cell {QDate(2020, 1, 1), "Travel", 0}));
    EXPECT_EQ(drawn.cells.at(2), (Cell {QDate(2020, 2, 1), "Food", 0}));
    EXPECT_EQ(drawn.cells.at(119), (Cell {QDate(2024, 12, 1), "Travel", 50}));

    const CustomGraphData bars = build(lines, graphOf("expenses", "category", "month", "bars"));
    // Bars store just the two cells that have an amount, but the count of periods still spans the
    // gap. An average per month thus does not depend on the style of the graph.
    EXPECT_EQ(bars.periodCount, 60);
    EXPECT_EQ(
        bars.cells, QList<Cell>({{QDate(2020, 1, 1), "Food", 100}, {QDate(2024, 12, 1), "Travel", 50}}));
}

// A single mistyped year must not make a line graph grow without bound. The span from January 1900
// to December 2030 is counted as 131 * 12 = 1572 months, while the cells end after linePeriodLimit
// months.
TEST_F(CustomGraphBuild, LineGraphsStopWalkingAfterTheLimitButCountTheWholeSpan)
{
    const QList<Line> lines = {{"Food", -100, "1900-01-10"}, {"Food", -50, "2030-12-01"}};
    const CustomGraphData data = build(lines, graphOf("expenses", "none", "month", "lines"));
    EXPECT_EQ(data.periodCount, 131 * 12);
    ASSERT_EQ(data.cells.size(), CustomGraphs::linePeriodLimit);
    // There is one series, so one cell stands for one month. The first cell is month 0, hence the
    // last one lies linePeriodLimit - 1 months after January 1900.
    EXPECT_EQ(data.cells.last().period, QDate(1900, 1, 1).addMonths(CustomGraphs::linePeriodLimit - 1));
}

// The 40 of the line dated "junk" has no period to go to, so the totals show 140 while the cells
// add up to 100. The unreadable date does not widen the span either.
TEST_F(CustomGraphBuild, ALineWithoutAReadableDateCountsOnlyInTheTotals)
{
    const CustomGraphData data
        = build({{"Food", -100, "2024-03-05"}, {"Food", -40, "junk"}}, graphOf("expenses", "category"));
    EXPECT_EQ(totalsText(data.totals), "Food 140");
    EXPECT_EQ(data.cells, QList<Cell>({{QDate(2024, 3, 1), "Food", 100}}));
    EXPECT_EQ(data.periodCount, 1);
}

// The purchase and the refund cancel out. Food stays in the totals with 0, but gets no bar, and
// Salary is passed over by the measure while still being one of the three lines counted.
TEST_F(CustomGraphBuild, BarsLeaveOutZeroAmounts)
{
    const CustomGraphData data
        = build({{"Food", -100}, {"Food", 100}, {"Salary", 500}}, graphOf("expenses", "category"));
    EXPECT_EQ(totalsText(data.totals), "Food 0");
    EXPECT_TRUE(data.cells.isEmpty());
    EXPECT_EQ(data.lineCount, 3);
}

TEST_F(CustomGraphBuild, SumsTooLargeGiveAnEmptyGraphAndAMessage)
{
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Each amount fits on its own and only their sum overflows. The result has no series or cells
    // instead of a wrapped number, yet it still tells how many lines there were.
    const CustomGraphData data = build({{"Salary", huge}, {"Salary", huge}}, graphOf("income", "none"));
    EXPECT_TRUE(data.names.isEmpty());
    EXPECT_TRUE(data.cells.isEmpty());
    EXPECT_EQ(data.lineCount, 2);
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->contains("too large"));
    // Negating the smallest amount does not fit either.
    store->setErrorMessage(std::nullopt);
    // No sum is needed for this failure: the smallest qint64 is one further from zero than the
    // largest, so a single line overflows when an expense is turned positive. The earlier message
    // was cleared so that this build has to set its own.
    build({{"Food", std::numeric_limits<qint64>::min()}}, graphOf("expenses", "none"));
    EXPECT_TRUE(store->errorMessage().has_value());
}

// The id has the form of seconds with one decimal, a bar and the series name. The start of the day
// depends on the local time zone, so the expected number is computed instead of written out.
TEST_F(CustomGraphBuild, CellIdsNameThePeriodInSecondsAndTheSeries)
{
    const Cell cell {QDate(2024, 3, 1), "Food", 1};
    EXPECT_EQ(cell.id(),
        QString::number(double(QDate(2024, 3, 1).startOfDay().toSecsSinceEpoch()), 'f', 1) + "|Food");
    EXPECT_TRUE(cell.id().contains(".0|"));
}

TEST_F(CustomGraphBuild, TheFilterOfTheGraphPicksTheLinesOfTheDataFile)
{
    // The graph keeps its range of the last 12 months, which is measured from the clock. Fixed at
    // May 2024, it takes in the rows of March and April 2024 and leaves out the one of 2020.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    makeTxn(checking, "2024-03-05", -1200, "Market", "Food:Groceries");
    makeTxn(checking, "2024-04-05", 300000, "Employer", "Salary");
    makeTxn(savings, "2024-04-20", -800, "Market", "Food:Dining");
    makeTxn(checking, "2020-01-01", -999, "Old", "Food");

    CustomGraph graph = graphOf("expenses", "account");
    graph.config.accountIDs = QList<qint64> {checking};
    const CustomGraphData checkingOnly = CustomGraphs::build(*store, graph);
    // The salary passes the account filter and is counted, although an expenses graph does not sum
    // it.
    EXPECT_EQ(checkingOnly.lineCount, 2);
    EXPECT_EQ(totalsText(checkingOnly.totals), "Checking 1200");

    // No list at all means no limit by account. An empty list is a different filter, which the
    // subtitle reports as 0 accounts.
    graph.config.accountIDs.reset();
    graph.measure = "both";
    const CustomGraphData both = CustomGraphs::build(*store, graph);
    EXPECT_EQ(both.lineCount, 3);
    EXPECT_EQ(totalsText(both.totals), "Income 300000, Expenses 2000");
    // Within a month Income comes before Expenses, the order of the totals. March has no income
    // and therefore no Income cell.
    EXPECT_EQ(both.cells,
        QList<Cell>({{QDate(2024, 3, 1), "Expenses", 1200}, {QDate(2024, 4, 1), "Income", 300000},
            {QDate(2024, 4, 1), "Expenses", 800}}));
    EXPECT_EQ(both.periodCount, 2);

    graph.config.payees = QStringList {"Nobody"};
    const CustomGraphData none = CustomGraphs::build(*store, graph);
    EXPECT_EQ(none.lineCount, 0);
    EXPECT_TRUE(none.names.isEmpty());
    // Even without a line the number of periods is one and not zero.
    EXPECT_EQ(none.periodCount, 1);
}

// On a big book a graph's months are read beside the window, all dates' as the year a new graph
// starts with: nothing is at hand until they are in, and then the graph is what a whole reading
// gives, a change made meanwhile included. A change of this month is then read at once, however
// far the graph reaches.
TEST_F(CustomGraphBuild, ABigBooksGraphIsReadBesideTheWindow)
{
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    makeTxn(checking, "2024-03-05", -1200, "Market", "Food:Groceries");
    makeTxn(checking, "2023-04-05", 300000, "Employer", "Salary");
    makeTxn(savings, "2022-04-20", -800, "Market", "Food:Dining");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Old", "Food");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    for (const QString& range : {QStringLiteral("All Dates"), CustomGraph::create().config.dateRaw}) {
        SCOPED_TRACE(range.toStdString());
        CustomGraph graph = graphOf("both", "account");
        graph.config.dateRaw = range;
        const bool allDates = range == "All Dates";
        // Reads the graph afresh for comparison. It refers to the graph of the current round, so
        // it uses the same range as the reading at hand.
        const auto whole = [&] {
            // Inside a transaction nothing is kept nor taken from what is kept.
            Database::Transaction transaction(*store->db());
            return CustomGraphs::build(*store, graph);
        };

        // Set up before the first request, as that request starts the reading and its end could
        // otherwise go by unseen.
        QSignalSpy over(&besideReadings(), &BesideReadings::finished);
        EXPECT_FALSE(CustomGraphs::buildAtHand(*store, graph).has_value());
        // Made after the reading started, whether or not it has finished by now.
        makeTxn(savings, "2021-07-01", -450, "Market", "Food");
        std::optional<CustomGraphData> atHand;
        // The end of a reading is no promise that the graph is at hand, since the row just added
        // may call for another one. So it is asked again after each signal, and the test fails if
        // none comes within 20 seconds.
        while (!(atHand = CustomGraphs::buildAtHand(*store, graph)))
            ASSERT_TRUE(over.wait(20000));
        EXPECT_EQ(*atHand, whole());
        // Fixed figures hold in the first round only, as each round adds two rows. There the five
        // rows give expenses of 1200 + 800 + 100 + 450 = 2550.
        if (allDates) {
            EXPECT_EQ(atHand->lineCount, 5);
            EXPECT_EQ(totalsText(atHand->totals), "Income 300000, Expenses 2550");
        }

        // The whole reading inside a transaction left nothing kept: the months are read beside again.
        while (!CustomGraphs::buildAtHand(*store, graph))
            ASSERT_TRUE(over.wait(20000));
        // By the fixed clock this is the current month. The next call has to give a graph without
        // any wait, which a loop like the one above would hide.
        makeTxn(checking, "2024-05-02", -70, "Market", "Food");
        atHand = CustomGraphs::buildAtHand(*store, graph);
        ASSERT_TRUE(atHand.has_value());
        EXPECT_EQ(*atHand, whole());
    }
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

} // namespace
