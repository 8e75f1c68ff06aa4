// The eight output views, given outputs made by hand.

#include "reports/AccountsReportView.h"
#include "reports/CategoryReportView.h"
#include "reports/CategoryTreeModel.h"
#include "reports/CloudReportView.h"
#include "reports/DetailReportView.h"
#include "widgets/FlowLayout.h"
#include "reports/NetWorthReportView.h"
#include "reports/OverTimeReportView.h"
#include "reports/PayeeReportView.h"
#include "reports/ReportOutputView.h"
#include "reports/TaxReportView.h"

#include "support/ScratchSettings.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QAbstractItemModel>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Gathers the non-empty texts of the labels that would show if root were shown. Asking isVisibleTo
// rather than isVisible lets it work on views that were never put on screen.
QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

// Reads the display text of each cell in one row. A column without text, such as the bar in the
// category list, comes out as an empty string and still holds its place in the comparison.
QStringList rowTexts(const QAbstractItemModel* model, int row, const QModelIndex& parent = {})
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(parent); ++column)
        cells << model->index(row, column, parent).data().toString();
    return cells;
}

QStringList headers(const QAbstractItemModel* model)
{
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    return titles;
}

class ReportOutputViews : public ::testing::Test {
protected:
    test::ScratchSettings scratch;
};

TEST_F(ReportOutputViews, EveryEmptyOutputSaysSo)
{
    const QList<ReportOutput> outputs = {CategoryTrees {}, PayeeReport {}, OverTimeReport {},
        NetWorthReport {}, AccountsSummary {}, CloudReport {}, DetailReport {}};
    for (const ReportOutput& output : outputs) {
        // The view is made without a parent, so the test has to delete it; the unique_ptr does
        // that at the end of each round.
        std::unique_ptr<QWidget> view(reportOutputView(output, nullptr));
        // The whole list is compared, so a stray heading or total on an empty report fails too.
        // The index printed on failure tells which of the seven outputs it was.
        EXPECT_EQ(labelTexts(*view), QStringList {"No transactions match this report."})
            << int(output.index());
    }
    // The tax report is checked on its own because its empty state has two labels: the note and a
    // hint on how to fill the report.
    std::unique_ptr<QWidget> tax(reportOutputView(TaxReport {}, nullptr));
    EXPECT_EQ(labelTexts(*tax),
        QStringList({"No tax-related transactions in this report.",
            "Mark categories as tax-related (and give them a tax form) in Categories."}));
}

TEST_F(ReportOutputViews, CategoryColumnsShareOfTheirTotal)
{
    // Each node carries its own cents, its children and the total of both. For Food that is 500 +
    // 3000 + 1200 = 4700.
    CatNode dining {"Food:Dining", "Dining", 3000, {}, 3000};
    CatNode groceries {"Food:Groceries", "Groceries", 1200, {}, 1200};
    CatNode food {"Food", "Food", 500, {dining, groceries}, 4700};
    CatNode refunds {"Refunds", "Refunds", -150, {}, -150};
    const CategoryTrees trees {{food, refunds}, {}};
    CategoryReportView view(trees);
    EXPECT_TRUE(labelTexts(view).contains("Income minus spending"));
    // Spending is 4700 - 150 = 4550 and income is nothing, so income minus spending is -45.50.
    EXPECT_TRUE(labelTexts(view).contains("-45.50"));
    const QAbstractItemModel* spending = view.spendingList()->model();
    ASSERT_EQ(spending->rowCount(), 2);
    // Shares are taken of the column's net total, 4550. Food is 4700 / 4550 = 103.3% and Refunds
    // is -150 / 4550 = -3.3%, so a row may pass 100% while the column still adds up to 100%.
    EXPECT_EQ(rowTexts(spending, 0), QStringList({"Food", "", "103.3%", "47.00"}));
    EXPECT_EQ(rowTexts(spending, 1), QStringList({"Refunds", "", "-3.3%", "-1.50"}));
    // The bar doesn't follow the share beyond its ends: Food at 103.3% fills it exactly, and the
    // negative Refunds row leaves it empty.
    EXPECT_DOUBLE_EQ(
        spending->index(0, CategoryTreeModel::bar).data(CategoryTreeModel::BarRole).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(
        spending->index(1, CategoryTreeModel::bar).data(CategoryTreeModel::BarRole).toDouble(), 0.0);
    // A negative amount is drawn in the theme's negative colour. A positive one returns no colour
    // at all, which leaves the choice to the view's palette.
    EXPECT_EQ(spending->index(1, CategoryTreeModel::amount).data(Qt::ForegroundRole).value<QColor>(),
        ThemePaint::negative(ThemeStore::shared().effective()));
    EXPECT_FALSE(spending->index(0, CategoryTreeModel::amount).data(Qt::ForegroundRole).isValid());
    // Opening Food shows its own bookings first, then its subcategories, all shares of the column.
    const QModelIndex foodRow = spending->index(0, 0);
    // Three rows for two subcategories: the extra one holds the 500 booked on Food itself. Shares
    // are still of 4550 and not of Food's 4700, so it shows 500 / 4550 = 11.0%, and Dining 3000 /
    // 4550 = 65.9%.
    ASSERT_EQ(spending->rowCount(foodRow), 3);
    EXPECT_EQ(rowTexts(spending, 0, foodRow), QStringList({"Food (no subcategory)", "", "11.0%", "5.00"}));
    EXPECT_EQ(rowTexts(spending, 1, foodRow).at(2), "65.9%");
    // A category without children gets no "(no subcategory)" row either, so there is nothing to
    // open.
    EXPECT_EQ(spending->rowCount(spending->index(1, 0)), 0);
    EXPECT_FALSE(view.spendingList()->isExpanded(foodRow));
    // The income column is there with nothing in it.
    EXPECT_EQ(view.incomeList()->model()->rowCount(), 0);
    EXPECT_TRUE(labelTexts(view).contains("Income"));

    // A total of zero gives an empty text instead of a division by zero.
    EXPECT_EQ(CategoryTreeModel::shareText(5, 0), "");
    EXPECT_EQ(CategoryTreeModel::shareText(125, 1000), "12.5%");
}

TEST_F(ReportOutputViews, PayeeTableAndCount)
{
    // Three transactions with payments of -1500 and deposits of 300 cents give a net of -1200.
    // With a single payee the overall net is the same figure, -12.00.
    PayeeReportView view(PayeeReport {{{"Shop", 3, -1500, 300}}});
    const QAbstractItemModel* model = view.table()->model();
    EXPECT_EQ(headers(model), QStringList({"Payee", "Count", "Payments", "Deposits", "Net"}));
    EXPECT_EQ(rowTexts(model, 0), QStringList({"Shop", "3", "-15.00", "3.00", "-12.00"}));
    EXPECT_TRUE(labelTexts(view).contains("1 payees"));
    EXPECT_TRUE(labelTexts(view).contains("-12.00"));
}

TEST_F(ReportOutputViews, SpendingOverTimeStacksCategoriesPerPeriod)
{
    // The periods are in cents but the chart's points are in whole units: January's 2000 cents of
    // spending are the points 15 + 5.
    const OverTimeReport report {{{"2024-01", "Jan 2024", 2000, 5000}, {"2024-02", "Feb 2024", 0, 700}},
        {{QUuid::createUuid(), "Jan 2024", "Food", 15}, {QUuid::createUuid(), "Jan 2024", "Other", 5}}};
    OverTimeReportView view(report);
    EXPECT_EQ(headers(view.table()->model()),
        QStringList({"Period", "Spending", "Income", "Income \u2212 Spending"}));
    EXPECT_EQ(rowTexts(view.table()->model(), 0), QStringList({"Jan 2024", "20.00", "50.00", "30.00"}));
    EXPECT_EQ(rowTexts(view.table()->model(), 1).at(3), "7.00");
    // value(0) yields null when the chart has no series, so the check below fails cleanly instead
    // of reading past the end.
    auto* series = qobject_cast<QStackedBarSeries*>(view.chart()->series().value(0));
    ASSERT_TRUE(series);
    ASSERT_EQ(series->barSets().size(), 2);
    EXPECT_EQ(series->barSets().at(0)->label(), "Food");
    EXPECT_EQ(series->barSets().at(0)->at(0), 15);
    // Food has a point only in January, so its bar set holds one value although the table lists
    // two periods.
    EXPECT_EQ(series->barSets().at(0)->count(), 1);
}

TEST_F(ReportOutputViews, NetWorthTableNewestFirst)
{
    // The months go in oldest first and the table turns them round. Debts are held as negative
    // cents, so net worth is a plain sum: 1000 + (-300) = 700 for January.
    NetWorthReportView view({{"2024-01", "Jan 2024", 1000, -300}, {"2024-02", "Feb 2024", 2000, 0}});
    const QAbstractItemModel* model = view.table()->model();
    EXPECT_EQ(headers(model), QStringList({"Month", "Assets", "Debts", "Net Worth"}));
    EXPECT_EQ(rowTexts(model, 0), QStringList({"Feb 2024", "20.00", "0.00", "20.00"}));
    EXPECT_EQ(rowTexts(model, 1), QStringList({"Jan 2024", "10.00", "-3.00", "7.00"}));
    EXPECT_EQ(view.chart()->series().size(), 2);
}

TEST_F(ReportOutputViews, AccountsSummaryColumnsFollowTheStart)
{
    AccountsSummary summary;
    summary.asOf = "2024-05-15";
    // The account has no start balance (nullopt), so the table shows only names and end balances,
    // with the header hidden and the narrower limit of 720. Group, kind and account each take a
    // row, followed by Net Worth.
    summary.groups = {{"Banking", "Banking", {{"checking", "Checking", {{1, "Main", 7500, std::nullopt}}}}}};
    AccountsReportView plain(summary);
    EXPECT_TRUE(plain.table()->horizontalHeader()->isHidden());
    EXPECT_EQ(plain.table()->maximumWidth(), 720);
    QStringList rows;
    for (int row = 0; row < plain.table()->model()->rowCount(); ++row)
        rows << rowTexts(plain.table()->model(), row).join('|');
    EXPECT_EQ(rows, QStringList({"Banking|75.00", "Checking|75.00", "Main|75.00", "Net Worth|75.00"}));

    // One start balance is enough to bring in the Start, Change and End columns, the header and
    // the wider limit. Change is end minus start: 7500 - 10000 = -2500.
    summary.groups[0].kinds[0].rows[0].startCents = 10000;
    AccountsReportView dated(summary);
    EXPECT_FALSE(dated.table()->horizontalHeader()->isHidden());
    EXPECT_EQ(dated.table()->maximumWidth(), 900);
    EXPECT_EQ(headers(dated.table()->model()), QStringList({"", "Start", "Change", "End"}));
    EXPECT_EQ(rowTexts(dated.table()->model(), 2), QStringList({"Main", "100.00", "-25.00", "75.00"}));
}

TEST_F(ReportOutputViews, FlowLayoutWrapsAndReportsItsWidestRow)
{
    QWidget block;
    auto* flow = new FlowLayout(14, &block);
    for (int width : {300, 300, 200}) {
        auto* item = new QWidget;
        item->setFixedSize(width, 20);
        flow->addWidget(item);
    }
    // With gaps of 14, two items take 300 + 14 + 300 = 614. The third would need 828, so at 700 it
    // wraps, and the height is 20 + 14 + 20 = 54. A width of 0 gives this same answer and doesn't
    // put each item on its own row.
    EXPECT_EQ(flow->measure(0), QSize(614, 54));
    EXPECT_EQ(flow->measure(700), QSize(614, 54));
    EXPECT_EQ(flow->measure(1000), QSize(828, 20));
    // An item wider than the space keeps a row of its own.
    EXPECT_EQ(flow->measure(250), QSize(300, 88));
    flow->setGeometry(QRect(0, 0, 700, 100));
    EXPECT_EQ(flow->itemAt(1)->geometry().topLeft(), QPoint(314, 0));
    // The wrapped item starts again at the left edge, one row height and one gap down: 20 + 14 =
    // 34.
    EXPECT_EQ(flow->itemAt(2)->geometry().topLeft(), QPoint(0, 34));
}

TEST_F(ReportOutputViews, CloudWordsSizedAndColoured)
{
    // Each word has a name, cents, a point size and an index into the chart palette. The view
    // takes the size as given.
    CloudReportView view({{"Food", 10000, 51, 0}, {"Travel", 2500, 32, 1}});
    view.resize(800, 400);
    view.show();
    // The positions checked below exist only once the window has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QList<QLabel*> words = view.wordLabels();
    ASSERT_EQ(words.size(), 2);
    EXPECT_DOUBLE_EQ(words.at(0)->font().pointSizeF(), 51);
    EXPECT_EQ(words.at(1)->toolTip(), "Travel: 25.00");
    // The word keeps its chart colour's hue, deepened where the light page would wash it out.
    const QColor ink = words.at(1)->palette().color(QPalette::WindowText);
    EXPECT_EQ(ink, ThemePaint::readableText(ThemePaint::paletteColor(1), words.at(1)->palette()));
    // Deepening should change the lightness and hardly the hue, so up to 8 degrees of drift are
    // allowed.
    EXPECT_NEAR(ink.hslHue(), ThemePaint::paletteColor(1).hslHue(), 8);
    // The block of rows sits in the middle.
    const QRect block = view.block()->geometry();
    EXPECT_NEAR(block.center().x(), view.width() / 2, 12);
}

TEST_F(ReportOutputViews, TaxSectionsWithTheirTotals)
{
    TaxReportView view({{"Schedule A", {{"Charity", -150}, {"Medical", -5000}}}});
    QStringList rows;
    for (int row = 0; row < view.table()->model()->rowCount(); ++row)
        rows << rowTexts(view.table()->model(), row).join('|');
    // Each section's heading row carries the sum of its lines: -150 - 5000 = -5150, shown as
    // -51.50.
    EXPECT_EQ(rows, QStringList({"Schedule A|-51.50", "Charity|-1.50", "Medical|-50.00"}));
}

TEST_F(ReportOutputViews, DetailKeepsTheCategoryHeaderPinned)
{
    DetailReport report;
    for (const QString& category : {QStringLiteral("Food"), QStringLiteral("Travel")}) {
        DetailGroup group;
        group.category = category;
        // The expression day % 28 + 1 keeps each date within March: day 1 gives the 2nd, day 28
        // the 1st and day 40 the 13th. Forty lines of -100 make the group's total of -4000.
        for (int day = 1; day <= 40; ++day)
            group.lines.append(
                ReportLine {day, day, QStringLiteral("2024-03-%1").arg(day % 28 + 1, 2, 10, QLatin1Char('0')),
                    1, "Checking", "Payee " + QString::number(day), category, "", -100, "memo"});
        group.total = -4000;
        report.groups << group;
    }
    report.total = -8000;
    DetailReportView view(report);
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QAbstractItemModel* model = view.table()->model();
    // Two groups, each with a header row and 40 lines: 2 * 41 = 82. Food's header is row 0 and
    // Travel's is row 41.
    EXPECT_EQ(model->rowCount(), 82);
    EXPECT_EQ(rowTexts(model, 0), QStringList({"Food", "", "", "", "-40.00"}));
    EXPECT_EQ(rowTexts(model, 1), QStringList({"03/02/24", "Payee 1", "Checking", "memo", "-1.00"}));
    EXPECT_TRUE(labelTexts(view).contains("Total"));
    EXPECT_TRUE(labelTexts(view).contains("-80.00"));

    // Scrolled into the second category, its header is the one pinned at the top.
    view.table()->scrollTo(model->index(60, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.pinnedHeader()->isVisible());
    EXPECT_TRUE(labelTexts(*view.pinnedHeader()).contains("Travel"));
    EXPECT_EQ(view.pinnedHeader()->y(), 0);

    // A wide list gives the payee and the account their full widths; on a narrow one (the first
    // window of a 1024 screen) they give up room so that the memo keeps a readable width.
    const QHeaderView* columns = view.table()->horizontalHeader();
    // Each tuple is a view width with the least widths expected for payee and account. The memo
    // must keep 140 at both sizes.
    for (const auto& [width, payee, account] : {std::tuple {1000, 220, 160}, std::tuple {620, 140, 100}}) {
        view.resize(width, 300);
        QCoreApplication::processEvents();
        EXPECT_GE(columns->sectionSize(1), payee) << width;
        EXPECT_GE(columns->sectionSize(2), account) << width;
        EXPECT_GE(columns->sectionSize(3), 140) << width << ": the memo";
        // The right edge of the last column, the amount, must stay inside the viewport, or it
        // would be cut off or need sideways scrolling.
        EXPECT_LE(columns->sectionPosition(4) + columns->sectionSize(4), view.table()->viewport()->width()) << width;
    }
}

} // namespace
