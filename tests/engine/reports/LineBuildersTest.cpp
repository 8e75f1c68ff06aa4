// The builders that turn report lines into category trees, payees, periods, the cloud, the tax
// schedule and the detail listing, fed with lines made by hand.

#include "reports/CategoryReport.h"
#include "reports/DetailReport.h"
#include "reports/OverTimeReport.h"
#include "reports/PayeeReport.h"
#include "reports/ReportSums.h"
#include "reports/ReportsEngine.h"
#include "reports/SpendingCloud.h"
#include "reports/TaxSchedule.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <limits>

using namespace vesmor;

namespace {

// Ids rise in the order lines are made, across all tests of a run, so a test may rely on which of
// two lines has the higher id but not on the number itself. The transaction id starts equal to the
// line id. Passing {} for the date gives an empty day, not the default 2024-03-05.
ReportLine line(
    const QString& category, qint64 cents, const QString& date = "2024-03-05", const QString& payee = {})
{
    static qint64 next = 0;
    ReportLine made;
    made.id = ++next;
    made.txnID = made.id;
    made.date = date;
    made.accountID = 1;
    made.account = "Checking";
    made.payee = payee;
    made.category = category;
    made.cents = cents;
    return made;
}

// Lines go in through append one at a time, in the order given, so comparing toList() with the
// source shows whether the list hands back what it was fed.
ReportLineList listOf(const QList<ReportLine>& lines)
{
    ReportLineList list;
    for (const ReportLine& each : lines)
        list.append(each);
    return list;
}

// Node names with their own and total amounts, depth first: "Food 0/4200 [Dining 3000/3000 …]".
std::string outline(const QList<CatNode>& nodes);

// Siblings are written in the order the tree holds them, so one compared string checks the sorting
// as well as the sums. A leaf gets no brackets, which also shows that no empty branch was made.
QString outlineText(const QList<CatNode>& nodes)
{
    QStringList parts;
    for (const CatNode& node : nodes) {
        QString part = QStringLiteral("%1 %2/%3").arg(node.name).arg(node.own).arg(node.total);
        if (!node.children.isEmpty())
            part += " [" + outlineText(node.children) + "]";
        parts << part;
    }
    return parts.join(", ");
}

// Returned as std::string because GoogleTest prints that as plain text when an expectation fails.
std::string outline(const QList<CatNode>& nodes)
{
    return outlineText(nodes).toStdString();
}

class LineBuilders : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Salary:Bonus is flagged as spending beneath an income parent, which lets the tests tell
        // a category's own flag from an inherited one. The rows are written by plain SQL, so the
        // reload that follows is what brings them to the store.
        sql("INSERT INTO categories(name, is_income) VALUES ('Food', 0), ('Food:Groceries', 0), "
            "('Food:Dining', 0),"
            " ('Travel', 0), ('Salary', 1), ('Salary:Bonus', 0), ('Gifts', 1)");
        store->reload();
    }
};

// Spending trees hold payments as positive amounts: -3000 becomes 3000. Siblings run from the
// largest total down, so Dining comes before Groceries although it was listed second.
TEST_F(LineBuilders, CategoryTreesSplitSpendingFromIncome)
{
    CategoryTrees trees
        = buildCategories(*store, listOf({line("Food:Groceries", -1200), line("Food:Dining", -3000)}));
    EXPECT_EQ(outline(trees.spending), "Food 0/4200 [Dining 3000/3000, Groceries 1200/1200]");
    // Food has no amount of its own here, so optionalChildren() gives just its children, and a
    // leaf gives nothing at all rather than an empty list.
    EXPECT_EQ(outline(*trees.spending.first().optionalChildren()), outline(trees.spending.first().children));
    EXPECT_FALSE(trees.spending.first().children.first().optionalChildren());
    EXPECT_TRUE(trees.income.isEmpty());

    // Lines without a category are sorted by sign: 10000 goes to income and -4000 to spending.
    // Lines with a category follow its flag whatever their sign. Salary:Bonus is listed as
    // spending, so +100 lands there as -100; Salary:Extra is not listed and takes the income flag
    // of Salary; Gifts:Cash stays in income as -50.
    trees = buildCategories(*store,
        listOf({line("Food:Groceries", -1200), line("Food:Dining", -3000), line("Food", -500),
            line("Travel", 2000), line("", 10000), line("", -4000), line("Salary:Bonus", 100),
            line("Salary:Extra", 700), line("Gifts:Cash", -50)}));
    // Food totals 500 + 3000 + 1200 = 4700, with only the 500 as its own amount. The refund on
    // Travel makes it -2000, which sorts it last because order goes by signed total, not by size.
    EXPECT_EQ(outline(trees.spending),
        "Food 500/4700 [Dining 3000/3000, Groceries 1200/1200], Uncategorized 4000/4000, Salary 0/-100 "
        "[Bonus "
        "-100/-100], Travel -2000/-2000");
    EXPECT_EQ(outline(trees.income),
        "Uncategorized 10000/10000, Salary 0/700 [Extra 700/700], Gifts 0/-50 [Cash -50/-50]");
    EXPECT_EQ(trees.spendingTotal(), 4700 + 4000 - 100 - 2000);
    EXPECT_EQ(trees.incomeTotal(), 10000 + 700 - 50);
    // With an amount of its own, the parent gets an extra entry for it, so the entries shown add
    // up to its total: 500 + 3000 + 1200 = 4700. That entry comes first although it is the
    // smallest, and the control character in its id keeps it distinct from the id of a plain
    // "Food".
    const QList<CatNode> shown = *trees.spending.first().optionalChildren();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.first().name, "Food (no subcategory)");
    EXPECT_EQ(shown.first().own, 500);
    EXPECT_EQ(shown.first().id, QStringLiteral("Food\u0001own"));

    // A zero amount without a category counts as spending, and its node stays in the tree even
    // though it adds nothing.
    trees = buildCategories(*store, listOf({line("", 0)}));
    EXPECT_EQ(outline(trees.spending), "Uncategorized 0/0");
}

// Blanks around each part of a path are trimmed and empty parts dropped, so both spellings reach
// Food:Groceries: 1200 + 300 = 1500. Text made of blanks alone counts as no category.
TEST_F(LineBuilders, CategoryTextTypedUntidilyCountsInTheNodeItNames)
{
    const CategoryTrees trees = buildCategories(
        *store, listOf({line("Food : Groceries", -1200), line(" Food::Groceries ", -300), line("  ", -50)}));
    EXPECT_EQ(outline(trees.spending), "Food 0/1500 [Groceries 1500/1500], Uncategorized 50/50");
    // buildTree leaves signs as given. The two spellings are separate entries on the way in and
    // meet in one node: 100 + 1 = 101.
    EXPECT_EQ(
        outline(buildTree({{"Salary : Bonus", 100}, {"Salary:Bonus", 1}})), "Salary 0/101 [Bonus 101/101]");
}

// Names are matched with their case, so Shop and shop stay apart. Payments and deposits are summed
// separately for each payee, and an empty name gets the row "(no payee)".
TEST_F(LineBuilders, PayeesByNetAmount)
{
    const PayeeReport report = buildPayees(listOf({line("", -1000, {}, "Shop"), line("", -500, {}, "Shop"),
        line("", 300, {}, "Shop"), line("", -100, {}, "shop"), line("", 0, {}, ""),
        line("", 5000, {}, "Employer"), line("", -5000, {}, "Refunds"), line("", 5000, {}, "Refunds")}));
    // Rows run by the size of the net amount without its sign: 5000, then 1200 for Shop (-1500 +
    // 300), then 100, then the two that net to zero. The zero line still counts as one line for
    // its payee.
    const QList<PayeeRow> expected = {
        {"Employer", 1, 0, 5000},
        {"Shop", 3, -1500, 300},
        {"shop", 1, -100, 0},
        {"(no payee)", 1, 0, 0},
        {"Refunds", 2, -5000, 5000},
    };
    EXPECT_EQ(report.rows, expected);
    EXPECT_EQ(report.net(), 5000 - 1200 - 100);
    EXPECT_TRUE(buildPayees(ReportLineList()).rows.isEmpty());
}

TEST_F(LineBuilders, PeriodKeysAndLabels)
{
    struct Case {
        const char* day;
        const char* period;
        const char* key;
        const char* label;
    };
    // Keys are cut from the text of the day, not from a checked date, so months 00 and 13 survive
    // in the key and only the label pulls them into range, as Jan and Dec. A quarter whose month
    // cannot be read becomes Q1, an unknown period works as month, and text too short for a month
    // is its own key and label.
    const Case cases[] = {
        {"2024-05-17", "month", "2024-05", "May 2024"},
        {"2024-05-17", "weekly", "2024-05", "May 2024"},
        {"2024-05-17", "quarter", "2024 Q2", "2024 Q2"},
        {"2024-12-01", "quarter", "2024 Q4", "2024 Q4"},
        {"2024-xx-01", "quarter", "2024 Q1", "2024 Q1"},
        {"2024-05-17", "year", "2024", "2024"},
        {"2024-00-01", "month", "2024-00", "Jan 2024"},
        {"2024-13-01", "month", "2024-13", "Dec 2024"},
        {"24", "month", "24", "24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(periodKey(c.day, c.period), c.key) << c.day << " " << c.period;
        EXPECT_EQ(periodLabel(periodKey(c.day, c.period)), c.label) << c.day;
    }
}

TEST_F(LineBuilders, SpendingOverTimeTopSevenAndOther)
{
    // In January the uncategorised deposit is income and the payment is spending. In March Food
    // nets 1000 - 300 = 700 of spending and Salary nets 90000 - 100 = 89900 of income. February
    // has no lines and so gets no period row.
    QList<ReportLine> lines = {line("", 5000, "2024-01-10"), line("", -2000, "2024-01-11"),
        line("Food:Groceries", -1000, "2024-03-01"), line("Food", 300, "2024-03-02"),
        line("Salary", -100, "2024-03-03"), line("Salary", 90000, "2024-03-04")};
    OverTimeReport report = buildOverTime(*store, listOf(lines), "month");
    EXPECT_EQ(report.periods,
        (QList<PeriodRow> {{"2024-01", "Jan 2024", 2000, 5000}, {"2024-03", "Mar 2024", 700, 89900}}));
    QStringList points;
    for (const SeriesPoint& point : report.points)
        points << QStringLiteral("%1 %2 %3").arg(point.label, point.category).arg(point.value);
    // Points cover spending by top-level category, so Food:Groceries and Food share one and Salary
    // has none. Their values are in whole units, not cents: 700 becomes 7.
    EXPECT_EQ(points, QStringList({"Jan 2024 Uncategorized 20", "Mar 2024 Food 7"}));

    // Nine categories: the two smallest over the whole report share "Other" in every period.
    lines.clear();
    for (int i = 1; i <= 9; ++i)
        lines << line(QStringLiteral("C%1").arg(i), -100 * i, "2024-02-01")
              << line(QStringLiteral("C%1").arg(i), -1, "2024-04-01");
    // This gives back the cent C9 spent in April, so C9 nets to zero in the second quarter and
    // must have no point there.
    lines << line("C9", 1, "2024-04-02");
    report = buildOverTime(*store, listOf(lines), "quarter");
    points.clear();
    for (const SeriesPoint& point : report.points)
        points << QStringLiteral("%1 %2 %3").arg(point.label, point.category).arg(point.value);
    // C1 and C2 have the smallest totals, 101 and 201, and are merged: 100 + 200 makes 3 in Q1, 1
    // + 1 makes 0.02 in Q2. Seven names are kept for the report as a whole, so C9 missing from Q2
    // does not free a place there, and Other stays last even where it equals C3.
    EXPECT_EQ(points,
        QStringList(
            {"2024 Q1 C9 9", "2024 Q1 C8 8", "2024 Q1 C7 7", "2024 Q1 C6 6", "2024 Q1 C5 5", "2024 Q1 C4 4",
                "2024 Q1 C3 3", "2024 Q1 Other 3", "2024 Q2 C8 0.01", "2024 Q2 C7 0.01", "2024 Q2 C6 0.01",
                "2024 Q2 C5 0.01", "2024 Q2 C4 0.01", "2024 Q2 C3 0.01", "2024 Q2 Other 0.02"}));
    // Points of the same period still need ids of their own.
    EXPECT_NE(report.points.at(0).id, report.points.at(1).id);
    EXPECT_TRUE(buildOverTime(*store, ReportLineList(), "month").periods.isEmpty());
}

TEST_F(LineBuilders, CloudOfTopLevelSpending)
{
    // Subcategories are added to their top-level word: 9000 + 1000 = 10000 for Food. The
    // uncategorised deposit of 400 is not set against the payment of 100, so that word keeps 100.
    QList<CloudWord> words = buildCloud(*store,
        listOf({line("Food:Groceries", -9000), line("Food:Dining", -1000), line("Travel", -2500),
            line("Gifts", -700), line("Salary", -800), line("", 400), line("", -100), line("Refund", 300)}));
    // Income categories, refunds that outweigh payments and uncategorised deposits make no word.
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words.at(0), (CloudWord {"Food", 10000, 51, 0}));
    EXPECT_EQ(words.at(1), (CloudWord {"Travel", 2500, 32, 1}));
    EXPECT_EQ(words.at(2).name, "Uncategorized");
    EXPECT_EQ(words.at(2).cents, 100);

    QList<ReportLine> many;
    // This makes 61 categories from 1000 down to 940, one more than the cloud holds, so W60 with
    // the smallest amount is the one left out.
    for (int i = 0; i <= 60; ++i)
        many << line(QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')), -(1000 - i));
    words = buildCloud(*store, listOf(many));
    ASSERT_EQ(words.size(), 60);
    EXPECT_EQ(words.last().name, "W59");
}

TEST_F(LineBuilders, TaxSectionsByForm)
{
    // Medical:Dental is listed without the tax flag beneath a flagged parent, and Tuition has the
    // flag but no form. Unlike SetUp, no reload follows this insert.
    sql("INSERT INTO categories(name, is_tax, tax_form) VALUES ('Charity', 1, 'Schedule A'), ('Medical', 1, "
        "'Schedule A'),"
        " ('Tuition', 1, ''), ('Medical:Dental', 0, '')");
    const QList<TaxSection> sections = buildTax(*store,
        listOf({line("Medical", -5000), line("Medical:Dental", -700), line("Charity", -100),
            line("Charity", -50), line("Tuition", -900), line("Tuition", 900), line("Food", -1)}));
    // A category counts by its own flag, so the 700 for Medical:Dental is not added to Medical.
    // Amounts keep their sign. Tuition stays listed though -900 + 900 is zero, and the section for
    // categories without a form comes first.
    const QList<TaxSection> expected = {
        {"No tax form assigned", {{"Tuition", 0}}},
        {"Schedule A", {{"Charity", -150}, {"Medical", -5000}}},
    };
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(sections.last().total(), -5150);
    EXPECT_TRUE(buildTax(*store, ReportLineList()).isEmpty());
}

TEST_F(LineBuilders, DetailGroupsByCategoryThenDay)
{
    // The order in which these are made sets their ids, so first has a lower id than second on the
    // same day. That id decides between them when the day does not.
    const ReportLine late = line("Food", -1, "2024-03-09");
    const ReportLine first = line("Food", -2, "2024-03-05");
    const ReportLine second = line("Food", -3, "2024-03-05");
    const ReportLine early = line("Food", -4, "2024-03-01");
    const ReportLine none = line("", 7, "2024-03-02");
    const ReportLine groceries = line("Food:Groceries", -5, "2024-03-02");
    // Listed out of order, the later number first on the same day.
    const DetailReport report = buildDetail(listOf({late, second, none, first, groceries, early}));
    ASSERT_EQ(report.groups.size(), 3);
    // Groups go by the full category text, so Food:Groceries is not counted in Food: -1 - 2 - 3 -
    // 4 = -10. The report total takes in the other groups as well: -10 - 5 + 7 = -8.
    EXPECT_EQ(report.groups.at(0).category, "Food");
    EXPECT_EQ(report.groups.at(0).lines.toList(), (QList<ReportLine> {early, first, second, late}));
    EXPECT_EQ(report.groups.at(0).total, -10);
    EXPECT_EQ(report.groups.at(1).category, "Food:Groceries");
    EXPECT_EQ(report.groups.at(2).category, "Uncategorized");
    EXPECT_EQ(report.groups.at(2).lines.toList(), QList<ReportLine> {none});
    EXPECT_EQ(report.total, -8);
}

TEST_F(LineBuilders, DetailOfAGroupKeepsEveryLinesNumber)
{
    // Numbers in turn at first, then out of turn: the list keeps each as given.
    ReportLine one = line("Food", -1, "2024-03-09");
    one.id = 1;
    ReportLine two = line("Travel", -2, "2024-03-05");
    two.id = 2;
    ReportLine late = line("Food", -3, "2024-03-05");
    late.id = 9;
    ReportLine three = line("Food", -4, "2024-03-05");
    three.id = 3;
    const ReportLineList list = listOf({one, two, late, three});
    EXPECT_EQ(list.toList(), (QList<ReportLine> {one, two, late, three}));

    const DetailReport report = buildDetail(list);
    ASSERT_EQ(report.groups.size(), 2);
    // This refers to lines held inside the report, so the report has to outlive both this name and
    // the second buildDetail call that reads from it.
    const ReportLineList& food = report.groups.at(0).lines;
    EXPECT_EQ(food.toList(), (QList<ReportLine> {three, late, one}));
    // A group's lines listed again give the same group.
    const DetailReport again = buildDetail(food);
    ASSERT_EQ(again.groups.size(), 1);
    EXPECT_EQ(again.groups.at(0).lines.toList(), food.toList());
    EXPECT_EQ(again.groups.at(0).total, -8);
    EXPECT_EQ(report.groups.at(1).lines.toList(), QList<ReportLine> {two});
}

TEST_F(LineBuilders, NumbersBeyondThirtyTwoBitsComeBackWhole)
{
    // The 32-bit limits are kept in 64-bit variables so that one step past them, as in widest + 1,
    // is worked out without overflow.
    const qint64 narrowest = std::numeric_limits<qint32>::min();
    const qint64 widest = std::numeric_limits<qint32>::max();
    struct Case {
        qint64 txnID;
        qint64 cents;
    };
    const Case cases[] = {
        {narrowest, widest},
        {narrowest + 1, narrowest},
        {widest, widest + 1},
        {widest + 1, -(qint64(1) << 40)},
        {std::numeric_limits<qint64>::max(), narrowest - 1},
        {std::numeric_limits<qint64>::min(), 5},
        {7, -7},
    };
    QList<ReportLine> lines;
    qint64 total = 0;
    for (const Case& each : cases) {
        // All lines share a day and a category, so their rising ids alone decide the order. The
        // transaction ids, which jump from the highest to the lowest possible, must not affect it.
        ReportLine made = line("Food", each.cents, "2024-03-05");
        made.txnID = each.txnID;
        lines << made;
        total += each.cents;
    }
    const ReportLineList list = listOf(lines);
    EXPECT_EQ(list.toList(), lines);
    const DetailReport report = buildDetail(list);
    ASSERT_EQ(report.groups.size(), 1);
    EXPECT_EQ(report.groups.at(0).lines.toList(), lines);
    EXPECT_EQ(report.groups.at(0).total, total);
}

TEST_F(LineBuilders, LongListReadsBackEveryLineInOrderAlsoWhenCopied)
{
    // Long enough to fill many chunks and the large blocks they are cut from.
    constexpr int count = 70000;
    ReportLineList list;
    for (int i = 0; i < count; ++i) {
        // Every fifth amount is shifted far beyond 32 bits while the others stay small, and every
        // seventh transaction id is raised by two to the power of 40. Wide and narrow values thus
        // alternate in changing patterns along the list.
        ReportLine made = line(i % 3 == 0 ? "Food" : "Travel", i % 5 == 0 ? qint64(i) << 33 : -i,
            QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        made.id = i + 1;
        made.txnID = i % 7 == 0 ? (qint64(1) << 40) + i : i;
        list.append(made);
    }
    // Works out the expected values again from the index with the same formulas as the loop above,
    // so any change to one must be made to the other.
    const auto matches = [](const ReportLineList& lines, int i) {
        const ReportLine read = lines.at(i);
        return read.id == i + 1 && read.txnID == (i % 7 == 0 ? (qint64(1) << 40) + i : i)
            && read.cents == (i % 5 == 0 ? qint64(i) << 33 : -i)
            && read.date == QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
            && read.category == (i % 3 == 0 ? "Food" : "Travel");
    };
    // Appending to the copy must neither lengthen the original nor disturb the lines that both
    // hold, so both are read through from start to end afterwards.
    ReportLineList copy = list;
    copy.append(line("Rent", -1));
    ASSERT_EQ(list.size(), count);
    ASSERT_EQ(copy.size(), count + 1);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(matches(list, i)) << i;
        ASSERT_TRUE(matches(copy, i)) << i;
    }
    EXPECT_EQ(copy.at(count).category, "Rent");
}

TEST_F(LineBuilders, SumsThatDoNotFitAreReportedNotWrapped)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    // Each case overflows at a different step: a payee's sum of most + 1, the sign change of the
    // lowest number when it becomes spending, and the report total of two groups that each fit
    // alone.
    EXPECT_THROW(buildPayees(listOf({line("", most, {}, "A"), line("", 1, {}, "A")})), ReportOverflow);
    EXPECT_THROW(
        buildCategories(*store, listOf({line("Food", std::numeric_limits<qint64>::min())})), ReportOverflow);
    EXPECT_THROW(buildDetail(listOf({line("Food", most), line("Travel", 1)})), ReportOverflow);

    // Through buildReport the same overflow does not reach the caller as an exception. The output
    // still holds the report type that was asked for, only empty, and the reason is left as the
    // store's error message.
    const qint64 account = makeAccount("Checking");
    makeTxn(account, "2024-05-01", most, "A", "Food");
    makeTxn(account, "2024-05-02", most, "A", "Food");
    ReportConfig config = ReportConfig::forType(ReportType::payeeSummary);
    // All dates are chosen so that both rows count whatever day the test runs on.
    config.setDateOption(DateOption::all);
    const ReportOutput output = buildReport(*store, config);
    ASSERT_TRUE(std::holds_alternative<PayeeReport>(output));
    EXPECT_TRUE(std::get<PayeeReport>(output).rows.isEmpty());
    EXPECT_TRUE(store->errorMessage().value_or("").startsWith("The amounts in this report are too large"));
}

} // namespace
