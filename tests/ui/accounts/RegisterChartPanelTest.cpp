/*
 * Drives the register's chart panel over a few 2024 transactions and checks its trend lines,
 * spending ring and balance line. Visibility, kind and period are preferences, which every open
 * panel follows, whether a button or the test itself changes them. The category path and the
 * search belong to one panel, and a path chosen by the user is announced through pathChanged. The
 * last test draws ten years of data in two themes and counts pixels of the expected colours.
 */
#include "accounts/RegisterChartPanel.h"

#include "accounts/BalanceTrendChart.h"
#include "accounts/ChartCrumbBar.h"
#include "accounts/SpendingDonutPanel.h"
#include "graphs/RegisterChartPrefs.h"
#include "prefs/AppSettings.h"
#include "widgets/DonutChart.h"
#include "widgets/GlyphButton.h"
#include "widgets/GraphTooltip.h"
#include "widgets/SegmentedPicker.h"

#include "support/ScratchSettings.h"
#include "support/TxnFixture.h"
#include "support/WidgetShot.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace vesmor;

namespace {

// Today is 2024-05-15.
class RegisterChartPanelTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it starts the store that makeAccount and sql work
        // on.
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0), ('Food:Groceries', 0), "
            "('Auto', 0), ('Auto:Fuel', 0)");
        // The May rows add up to the figures used below: 50 + 20 + 30 + 10 = 110.00 spent, 900.00
        // earned, 790.00 net. The Kiosk row has no category, and the April row lies outside This
        // Month.
        makeTxn(checking, "2024-05-02", -5000, "Market", "Food:Groceries");
        makeTxn(checking, "2024-05-03", -2000, "Deli", "Food");
        makeTxn(checking, "2024-05-04", -3000, "Station", "Auto:Fuel");
        makeTxn(checking, "2024-05-05", -1000, "Kiosk");
        makeTxn(checking, "2024-05-06", 90000, "Employer", "Salary");
        makeTxn(checking, "2024-04-20", -700, "April", "Food");
        // makeTxn writes to the file without reloading the store, so one reload follows the whole
        // batch.
        store->reload();
    }

    std::unique_ptr<RegisterChartPanel> open(std::optional<qint64> account)
    {
        auto panel = std::make_unique<RegisterChartPanel>(*store, account);
        panel->resize(1100, 260);
        panel->show();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    static QStringList names(const QList<RegisterChart::Slice>& slices)
    {
        QStringList out;
        for (const RegisterChart::Slice& slice : slices)
            out << slice.name;
        return out;
    }

    // As a member it is in place before SetUp stores the data file's path and lasts until TearDown
    // has removed it.
    test::ScratchSettings settings;
    qint64 checking = 0;
};

TEST_F(RegisterChartPanelTest, TheThreePreferencesAreWrittenAndEveryOpenPanelFollowsThem)
{
    auto first = open(checking);
    auto second = open(std::nullopt);
    EXPECT_TRUE(first->card()->isVisible());
    EXPECT_EQ(first->periodMenu()->currentText(), "This Month");
    EXPECT_EQ(first->kindPicker()->current(), 0);
    EXPECT_TRUE(first->legend()->isVisible());

    first->hideButton()->click();
    EXPECT_EQ(AppSettings::boolValue("registerChartVisible"), false);
    for (RegisterChartPanel* panel : {first.get(), second.get()}) {
        EXPECT_FALSE(panel->card()->isVisible());
        EXPECT_TRUE(panel->collapsedRow()->isVisible());
    }
    // The second panel's button brings back the first panel's card too, since both follow the one
    // preference.
    second->showButton()->click();
    EXPECT_TRUE(first->card()->isVisible());

    first->kindPicker()->segment(1)->click();
    EXPECT_EQ(AppSettings::textValue("registerChartKind"), "donut");
    EXPECT_EQ(second->kindPicker()->current(), 1);
    EXPECT_TRUE(second->donut()->isVisible());

    first->periodMenu()->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it.
    Q_EMIT first->periodMenu()->activated(1);
    EXPECT_EQ(AppSettings::textValue("registerChartPeriod"), "Last Month");
    // The purchase of 20 April is the only row in last month, so the other panel must have loaded
    // anew.
    ASSERT_EQ(second->items().size(), 1);
    EXPECT_EQ(second->items().first().payee, "April");
}

TEST_F(RegisterChartPanelTest, StoredValuesOutsideTheMenusStillWork)
{
    // This period is understood although the menu does not list it: no entry is selected, yet the
    // rows are filtered by it.
    AppSettings::setValue("registerChartPeriod", QStringLiteral("Year to Date"));
    // An unknown kind selects no segment and falls back to the line chart, here without the
    // legend.
    AppSettings::setValue("registerChartKind", QStringLiteral("bars"));
    auto panel = open(checking);
    EXPECT_EQ(panel->periodMenu()->currentIndex(), -1);
    EXPECT_EQ(panel->items().size(), 6); // April counts in the year to date
    EXPECT_EQ(panel->kindPicker()->current(), -1);
    EXPECT_TRUE(panel->lineChart()->isVisible());
    EXPECT_FALSE(panel->legend()->isVisible());

    // The panel is already open, so this also shows that a changed preference is taken up at once.
    AppSettings::setValue("registerChartPeriod", QStringLiteral("Fortnight"));
    EXPECT_EQ(panel->items().size(), 5); // read as This Month
    EXPECT_TRUE(panel->lineChart()->accessibleDescription().endsWith(", for This Month"));
}

TEST_F(RegisterChartPanelTest, AClosedCardLoadsNothingAndReopeningReloads)
{
    auto panel = open(checking);
    ASSERT_EQ(panel->items().size(), 5);
    RegisterChartPrefs::setVisible(false);
    makeTxn(checking, "2024-05-10", -100, "Later", "Food");
    // The insert went straight to the file, so the revision is bumped to announce it. A closed
    // card must not react: the count stays at 5 until the card is shown again, then becomes 6.
    store->bumpRevision();
    EXPECT_EQ(panel->items().size(), 5);
    RegisterChartPrefs::setVisible(true);
    EXPECT_EQ(panel->items().size(), 6);
}

// On a pane too short for the chart beside ten rows the chart stands aside, but the strip that
// brings it back stays; Show Chart then shows it there all the same, and no size goes below
// nothing on the way.
QStringList negativeSizeWarnings;

// Qt takes a plain function as message handler, which cannot capture anything, so the warnings go
// to a list at file level. Other messages are dropped while it is installed.
void keepNegativeSizeWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QStringLiteral("Negative size")))
        negativeSizeWarnings << message;
}

TEST_F(RegisterChartPanelTest, AChartThatStandsAsideCanAlwaysComeBack)
{
    negativeSizeWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepNegativeSizeWarnings);
    auto panel = open(checking);
    QWidget* hiddenRow = panel->findChild<QWidget*>(QStringLiteral("chartHiddenRow"));
    auto* show = panel->findChild<QToolButton*>(QStringLiteral("showChart"));
    auto* hide = panel->findChild<QToolButton*>(QStringLiteral("hideChart"));
    ASSERT_TRUE(hiddenRow && show && hide);

    QTest::mouseClick(hide, Qt::LeftButton);
    // Room is cut while the card is hidden by choice; the strip with the Show button must remain.
    panel->setRoom(60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(show->isVisible());

    // The preference now asks for the chart but the room is still 60, so the panel stands aside.
    // Hidden by choice and standing aside are separate states.
    RegisterChartPrefs::setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->standsAside());
    EXPECT_TRUE(show->isVisible()) << "the way back stays while the chart stands aside";

    // The room has not changed: an explicit click overrides the lack of it.
    QTest::mouseClick(show, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->standsAside());
    EXPECT_TRUE(hide->isVisible());
    EXPECT_FALSE(hiddenRow->isVisible());

    QTest::mouseClick(hide, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(show->isVisible());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(negativeSizeWarnings.isEmpty()) << negativeSizeWarnings.join('\n').toStdString();
}

TEST_F(RegisterChartPanelTest, PropertyAndDebtAccountsChartTheirBalance)
{
    const qint64 house = makeAccount("House", "asset");
    const qint64 mortgage = makeAccount("Mortgage", "mortgage");
    makeTxn(house, "2024-01-01", 30000000);
    // A debt is stored as a negative balance and charted as a positive amount owed. 25000000 cents
    // give 250000; the payments of 1000 and 500 on 1 May bring that to 248500.
    makeTxn(mortgage, "2024-01-01", -25000000);
    makeTxn(mortgage, "2024-05-01", 100000);
    makeTxn(mortgage, "2024-05-01", 50000);
    store->reload();

    auto home = open(house);
    EXPECT_TRUE(home->showsBalance());
    EXPECT_EQ(home->titleLabel()->text(), "Balance over time");
    EXPECT_FALSE(home->kindPicker()->isVisible());
    EXPECT_FALSE(home->legend()->isVisible());
    // All before this month: the opening point alone.
    ASSERT_EQ(home->balance().size(), 1);
    // Chart values are in currency units, so 30000000 cents become 300000. The point is dated on
    // the first day of the period, not on the January transaction.
    EXPECT_EQ(home->balance().first(), (RegisterChart::BalancePoint {QDate(2024, 5, 1), 300000}));

    auto loan = open(mortgage);
    EXPECT_EQ(loan->titleLabel()->text(), "Amount owed over time");
    ASSERT_EQ(loan->balance().size(), 2);
    EXPECT_EQ(loan->balance().at(0).value, 250000);
    EXPECT_EQ(loan->balance().at(1).value, 248500); // one point for the day's two payments
    EXPECT_EQ(loan->lineChart()->accessibleName(), "Amount owed over time");
    EXPECT_EQ(loan->lineChart()->accessibleDescription(), "$248,500.00 as of May 1, 2024, for This Month");

    // A credit card counts as a spending account here, so it keeps the choice between trend and
    // ring.
    auto card = open(makeAccount("Card", "creditCard"));
    EXPECT_FALSE(card->showsBalance());
    EXPECT_TRUE(card->kindPicker()->isVisible());
}

TEST_F(RegisterChartPanelTest, TheTrendChartsDaysAndItsSelectionFollowsThePointer)
{
    auto panel = open(checking);
    BalanceTrendChart* chart = panel->lineChart();
    // 1 to 15 May, one bucket a day.
    ASSERT_EQ(chart->dates().size(), 15);
    EXPECT_EQ(chart->dates().first(), QDate(2024, 5, 1));
    EXPECT_EQ(chart->accessibleName(), "Income, expenses and net over time");
    EXPECT_EQ(chart->accessibleDescription(),
        "Total income 900.00, total expenses 110.00, net 790.00, for This Month");
    EXPECT_FALSE(chart->valueLabels().isEmpty());

    chart->setFocus();
    // With no day marked yet, the first Right marks the first day; the next one moves on to 2 May.
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(chart->markedDate(), QDate(2024, 5, 1));
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(chart->markedDate(), QDate(2024, 5, 2));
    ASSERT_TRUE(chart->tooltip()->isVisible());
    // 2 May holds only the 50.00 purchase: the expense row shows it as a positive amount, the net
    // row as a negative one.
    EXPECT_EQ(chart->tooltip()->rows().at(1).amount, "$50.00");
    EXPECT_EQ(chart->tooltip()->rows().at(2).amount, "-$50.00");
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart->tooltip()->isVisible());

    const QPoint middle = chart->rect().center();
    QTest::mouseMove(chart->viewport(), middle);
    // With the direct call the mark does not depend on when the simulated mouse move is delivered.
    chart->hoverAt(middle);
    ASSERT_TRUE(chart->markedDate().has_value());
    // The mark snaps to a charted day and does not fall between two.
    EXPECT_TRUE(chart->dates().contains(*chart->markedDate()));

    AppSettings::setValue("registerChartPeriod", QStringLiteral("Last 90 Days"));
    // Daily buckets would come to about 90; grouped by week they are about 13.
    EXPECT_LT(chart->dates().size(), 20); // weeks
}

TEST_F(RegisterChartPanelTest, AnEmptyPeriodSaysSo)
{
    auto panel = open(makeAccount("Empty"));
    EXPECT_TRUE(panel->lineChart()->emptyLabel()->isVisible());
    RegisterChartPrefs::setKind("donut");
    EXPECT_EQ(panel->donut()->emptyLabel()->text(), "No spending in this period.");
    // With a search set, the empty ring says that nothing matches, not that nothing was spent.
    panel->setSearch("pizza");
    EXPECT_EQ(panel->donut()->emptyLabel()->text(), "No spending in this period matches.");
}

TEST_F(RegisterChartPanelTest, TheRingDrillsLevelByLevelAndWritesThePath)
{
    RegisterChartPrefs::setKind("donut");
    auto panel = open(checking);
    QSignalSpy written(panel.get(), &RegisterChartPanel::pathChanged);
    SpendingDonutPanel* donut = panel->donut();
    // Subcategories are summed into their top category and the largest comes first: Food 50 + 20 =
    // 70, Auto 30, Uncategorized 10.
    EXPECT_EQ(names(donut->slices()), (QStringList {"Food", "Auto", "Uncategorized"}));
    EXPECT_EQ(donut->totalLabel()->text(), "$110.00");
    // 70 of 110 is 63.6 percent, shown rounded as 64%.
    EXPECT_EQ(donut->tooltip("Food"), (std::array<QString, 3> {"Food", "$70.00 (64%)", "2 Transactions & Splits"}));
    // A name that is no slice of the ring gives just that name with two blank lines.
    EXPECT_EQ(donut->tooltip("Rent"), (std::array<QString, 3> {"Rent", "", ""}));
    EXPECT_FALSE(panel->crumbBar()->isVisible());

    // Lines without a category open no level of their own.
    panel->choose("Uncategorized");
    EXPECT_TRUE(written.isEmpty());

    QTest::mouseClick(donut->rows().first(), Qt::LeftButton);
    // QTRY_COMPARE keeps running the event loop until the signal has come, so the drill may follow
    // after the click returns.
    QTRY_COMPARE(written.size(), 1);
    EXPECT_EQ(panel->path(), QStringList {"Food"});
    // Inside Food, the slice called Food is the 20.00 booked on the category itself, beside 50.00
    // for Groceries.
    EXPECT_EQ(names(donut->slices()), (QStringList {"Groceries", "Food"}));
    EXPECT_TRUE(panel->crumbBar()->isVisible());
    EXPECT_TRUE(panel->crumbBar()->backButton()->isEnabled());

    panel->choose("Food"); // the spending on Food itself
    EXPECT_EQ(written.size(), 1);
    panel->choose("Groceries");
    EXPECT_EQ(panel->path(), (QStringList {"Food", "Groceries"}));
    // The path has two levels but only the one above the current level gets a button.
    ASSERT_EQ(panel->crumbBar()->levelButtons().size(), 1);
    panel->crumbBar()->levelButtons().first()->click();
    EXPECT_EQ(panel->path(), QStringList {"Food"});
    panel->crumbBar()->backButton()->click();
    EXPECT_TRUE(panel->path().isEmpty());
    // Returning to the top is announced as well, with an empty path.
    EXPECT_EQ(written.last().first().toStringList(), QStringList());
}

TEST_F(RegisterChartPanelTest, ASearchNamingACategoryStartsTheRingThere)
{
    RegisterChartPrefs::setKind("donut");
    auto panel = open(checking);
    QSignalSpy written(panel.get(), &RegisterChartPanel::pathChanged);
    panel->setSearch(" groceries ");
    // Blanks around the search text and its letter case do not matter, and the match is given as
    // its full path from the top category.
    EXPECT_EQ(panel->effectivePath(), (QStringList {"Food", "Groceries"}));
    EXPECT_TRUE(panel->crumbBar()->isVisible());
    // This level comes from the search and not from a chosen path, so there is no step to go back.
    EXPECT_FALSE(panel->crumbBar()->backButton()->isEnabled());

    panel->setSearch("food");
    EXPECT_EQ(names(panel->donut()->slices()), (QStringList {"Groceries", "Food"}));
    // Choosing below a level that the search opened announces the whole path, Food included.
    panel->choose("Groceries");
    EXPECT_EQ(written.last().first().toStringList(), (QStringList {"Food", "Groceries"}));

    panel->setPath({"Auto"});
    EXPECT_EQ(panel->effectivePath(), QStringList {"Auto"}); // a chosen path wins
}

TEST_F(RegisterChartPanelTest, TheTrendToolbarShowsTheRegisterFilterWithAWayOut)
{
    auto panel = open(checking);
    EXPECT_FALSE(panel->filterChip()->isVisible());
    panel->setPath({"Food", "Groceries"});
    ASSERT_TRUE(panel->filterChip()->isVisible());
    EXPECT_EQ(panel->filterLabel()->text(), "Register shows only Food:Groceries");
    // The spy is created after setPath, so the single signal counted is the one from the button.
    QSignalSpy written(panel.get(), &RegisterChartPanel::pathChanged);
    panel->showAllButton()->click();
    EXPECT_EQ(written.size(), 1);
    EXPECT_TRUE(panel->path().isEmpty());
    EXPECT_FALSE(panel->filterChip()->isVisible());
}

// How many pixels of the picture are close to `color`.
int pixelsNear(const QImage& picture, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            // The differences of the three channels are added up: 10 + 15 + 10 = 35 counts as
            // near, 20 + 15 + 10 = 45 does not. This lets slightly blended edge pixels count.
            if (std::abs(seen.red() - color.red()) + std::abs(seen.green() - color.green())
                    + std::abs(seen.blue() - color.blue())
                < 40)
                ++count;
        }
    }
    return count;
}

TEST_F(RegisterChartPanelTest, TenYearsOfAnAccountAreDrawnInEveryTheme)
{
    const qint64 mortgage = makeAccount("Mortgage", "mortgage");
    makeTxn(mortgage, "2014-06-01", -30000000);
    // July 2014 to May 2024 makes 119 payments; with the opening loan of June 2014 that gives the
    // 120 balance points expected below.
    for (QDate day(2014, 7, 1); day <= QDate(2024, 5, 1); day = day.addMonths(1)) {
        makeTxn(mortgage, day.toString(Qt::ISODate), 180000);
        makeTxn(checking, day.toString(Qt::ISODate), 450000, "Employer", "Salary");
        // Spending falls on the 10th and varies with the month, from 1290.00 in January to 2280.00
        // in December, so the line is not flat.
        makeTxn(checking, day.addDays(9).toString(Qt::ISODate), -120000 - day.month() * 9000, "Market", "Food");
    }
    store->reload();
    RegisterChartPrefs::setPeriod("All Dates");
    installThemes();
    for (const QString& id : {QStringLiteral("standard"), QStringLiteral("navy-dark")}) {
        const auto theme = std::find_if(
            Theme::builtIns().cbegin(), Theme::builtIns().cend(), [&](const Theme& t) { return t.id == id; });
        ASSERT_NE(theme, Theme::builtIns().cend());
        // The theme is applied before this round's panels are built.
        ThemeStore::shared().apply(*theme, false);

        auto loan = open(mortgage);
        EXPECT_EQ(loan->balance().size(), 120);
        const QImage owed = test::widgetShot(*loan, QStringLiteral("chart-strip-balance-") + id);
        EXPECT_GT(pixelsNear(owed, ThemePaint::info(*theme)), 100) << id.toStdString();

        auto trend = open(checking);
        EXPECT_GT(trend->lineChart()->dates().size(), 100); // months
        const QImage lines = test::widgetShot(*trend, QStringLiteral("chart-strip-trend-") + id);
        EXPECT_GT(pixelsNear(lines, ThemePaint::positive(*theme)), 100) << id.toStdString();

        // The panel already open switches to the ring through the preference, so the same widget
        // is pictured in both forms.
        RegisterChartPrefs::setKind("donut");
        EXPECT_GT(pixelsNear(test::widgetShot(*trend, QStringLiteral("chart-strip-donut-") + id),
                      ThemePaint::paletteColor(0)),
            100);
        // The next theme's round checks the trend lines first and needs this kind back.
        RegisterChartPrefs::setKind("trend");
    }
    // The theme store is shared by the whole process, so the standard theme is put back for the
    // tests that follow.
    ThemeStore::shared().apply(Theme::standard(), false);
}

} // namespace
