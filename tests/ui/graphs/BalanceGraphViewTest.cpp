/*
 * Drives the balance graph page through its widgets and compares the text, menus and series it
 * ends up with against literal values. A test writes its accounts and transactions first, in
 * cents, then calls show(), which loads them into the store and builds the page. From there it
 * changes the selection by ticking picker items, triggering menu actions or typing into the save
 * sheet, and reads the result from the summary, the chart data or the stored settings. Much of the
 * page's work is queued, so settle() has to run between a change and the checks that depend on it.
 */
#include "graphs/BalanceGraphView.h"
#include "graphs/BalanceChart.h"
#include "graphs/BalanceSummary.h"
#include "graphs/GraphAccountPicker.h"
#include "graphs/GraphBody.h"
#include "graphs/GraphsView.h"
#include "graphs/SaveGroupSheet.h"
#include "widgets/PictureExport.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/DialogMove.h"
#include "widgets/GraphTooltip.h"

#include "support/FixedClock.h"
#include "support/HostedPageFixture.h"
#include "support/ScratchSettings.h"
#include "support/WidgetShot.h"

#include <QtCharts/QChart>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace vesmor;

namespace {

// The balance graph page inside a window with a dialog stack, on 15 May 2024.
class BalanceGraphViewTest : public test::HostedPageFixture {
protected:
    // Reloads the store before the page is built, so that rows the test has just written are there
    // when the page first reads its balances. The helpers below go through the view pointer set
    // here, so they can be called only after show().
    BalanceGraphView& show(BalanceGraphMode mode)
    {
        store->reload();
        showHosted(QSize(1100, 720), [&] { return view = new BalanceGraphView(*store, mode); });
        settle();
        return *view;
    }

    // Runs what the page has queued. Several rounds are needed because handling one event can post
    // another. Deferred deletions are sent by hand, since processEvents() outside a running event
    // loop leaves them waiting.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // The chart lets go of the drawings of removed axes later, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asks for visibility relative to the page, so the answer does not depend on whether the
    // window itself is on screen.
    bool showsEmptyText() const { return view->findChild<QLabel*>("emptyGraph")->isVisibleTo(view); }

    // The picker's rows: group headers as "[x] Banking", accounts indented.
    QStringList pickerRows() const
    {
        QStringList rows;
        // Works in accounts mode only: a net worth page has no picker, so picker() is null there.
        auto* model = static_cast<QStandardItemModel*>(view->picker()->tree()->model());
        for (int g = 0; g < model->rowCount(); ++g) {
            QStandardItem* group = model->item(g);
            // A group counts as ticked only when it is fully checked; a partly checked one reads
            // "[ ]", the same as an empty one.
            rows << (group->checkState() == Qt::Checked ? "[x] " : "[ ] ") + group->text();
            for (int r = 0; r < group->rowCount(); ++r) {
                // The balance sits in the second column of the account's row, hence child(r, 1).
                rows << (group->child(r)->checkState() == Qt::Checked ? "  [x] " : "  [ ] ")
                        + group->child(r)->text() + " " + group->child(r, 1)->text();
            }
        }
        return rows;
    }

    // Searches groups and accounts alike by their exact text and returns the first match, or null
    // when there is none.
    QStandardItem* pickerItem(const QString& text) const
    {
        auto* model = static_cast<QStandardItemModel*>(view->picker()->tree()->model());
        const QList<QStandardItem*> found = model->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Sets the check state on the model item, so the page hears of it through the model. The text
    // must name an existing row, because the item is used without a null check. Ticking a group's
    // name ticks the accounts under it.
    void tick(const QString& text, bool on)
    {
        pickerItem(text)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        settle();
    }

    // Flattens a menu for comparison: a separator becomes "-", and a disabled action gets " (off)"
    // after its text.
    QStringList menuTexts(QMenu* menu) const
    {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                texts << "-";
            else
                texts << action->text() + (action->isEnabled() ? "" : " (off)");
        }
        return texts;
    }

    // Matches the action's bare text, without the " (off)" that menuTexts() adds. Returns null
    // when no action has it.
    QAction* menuAction(QMenu* menu, const QString& text) const
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // The save sheet if it is the topmost dialog, otherwise null, so a null result after settle()
    // means that the sheet has closed.
    SaveGroupSheet* sheet() const
    {
        return host->stack().isEmpty() ? nullptr
                                       : qobject_cast<SaveGroupSheet*>(host->stack().constLast().view.data());
    }

    // Expected sample dates and changes over the range depend on today's date, so the clock must
    // stand still.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    BalanceGraphView* view = nullptr;
};

TEST_F(BalanceGraphViewTest, NetWorthSumsAssetsAndDebtsWithASummaryAndATooltip)
{
    // Both rows lie before the graphed range, so the first and last balances agree and the change
    // is zero: 120000 - 50000 = 70000 cents, shown as $700.00 twice.
    makeTxn(makeAccount("Card", "creditCard"), "2019-01-02", -50000);
    makeTxn(makeAccount("Checking"), "2019-01-02", 120000);
    BalanceGraphView& page = show(BalanceGraphMode::netWorth);
    EXPECT_EQ(page.picker(), nullptr);
    ASSERT_FALSE(showsEmptyText());
    EXPECT_EQ(
        page.summary()->rowTexts(0), (QStringList {"Net Worth", "$700.00", "$700.00", "$0.00", "+0.0%"}));
    EXPECT_EQ(
        page.summary()->rowTexts(1), (QStringList {"Assets", "$1,200.00", "$1,200.00", "$0.00", "+0.0%"}));
    EXPECT_EQ(page.summary()->rowTexts(2), (QStringList {"Debts", "-$500.00", "-$500.00", "$0.00", "+0.0%"}));
    EXPECT_TRUE(page.chart()->chart()->legend()->isVisible());

    // Hovering over the middle of the plot picks a sample date and lists the three lines there.
    const QRectF plot = page.chart()->chart()->plotArea();
    // The plot's centre is in the chart item's coordinates while hoverAt() takes the widget's, so
    // the point goes by way of the scene.
    page.chart()->hoverAt(page.chart()->mapFromScene(page.chart()->chart()->mapToScene(plot.center())));
    ASSERT_TRUE(page.chart()->selectedDate().has_value());
    EXPECT_TRUE(page.data().dates.contains(*page.chart()->selectedDate()));
    GraphTooltip* tooltip = page.chart()->tooltip();
    ASSERT_TRUE(tooltip->isVisible());
    // Stops the test here if a row is missing, since at(2) below would read past the end.
    ASSERT_EQ(tooltip->rows().size(), 3);
    EXPECT_EQ(tooltip->rows().at(2).name, "Debts");
    EXPECT_EQ(tooltip->rows().at(2).amount, "-$500.00");
    EXPECT_TRUE(page.chart()->rect().contains(tooltip->geometry()));
    test::widgetShot(*window, QStringLiteral("graph-net-worth"));
    page.chart()->endHover();
    EXPECT_FALSE(tooltip->isVisible());
}

// Beside the account list on the narrowest window, the summary gives its amounts in their short
// form, whole, rather than cut to a figure that reads as another; a wide page shows them in full.
TEST_F(BalanceGraphViewTest, ANarrowSummaryShortensItsAmountsWhole)
{
    const qint64 checking = makeAccount("Checking");
    // The later row falls inside the range: 252757553 - 40000000 = 212757553 cents, so the summary
    // runs from $2,527,575.53 to $2,127,575.53 with a change of -$400,000.00.
    makeTxn(checking, "2019-01-02", 252757553);
    makeTxn(checking, "2024-05-02", -40000000);
    BalanceGraphView& page = show(BalanceGraphMode::accounts);
    page.setSelectedNames({"Checking"});
    settle();
    const auto amountTexts = [&] {
        QStringList texts;
        for (const QLabel* label : page.summary()->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1Char('$')))
                texts << label->text();
        }
        // Sorting makes the comparison independent of the order in which the labels are found; "$"
        // sorts before "-", so the negative change comes last.
        texts.sort();
        return texts;
    };
    EXPECT_EQ(amountTexts(), (QStringList {"$2,127,575.53", "$2,527,575.53", "-$400,000.00"}));
    window->resize(635, 620);
    // The host is given the new size directly as well, so the page is laid out at the narrow
    // width.
    host->setGeometry(QRect(0, 0, 635, 620));
    settle();
    EXPECT_EQ(amountTexts(), (QStringList {"$2.1M", "$2.5M", "-$400K"}));
    EXPECT_EQ(page.summary()->rowTexts(0).at(1), "$2,527,575.53") << "the row still holds the full amount";
    // The page's minimum must fit as well, or its layout would ask for more than the narrow window
    // has.
    EXPECT_LE(page.minimumSizeHint().width(), 635);
}

// On a big book the balances are read beside the window: the page shows at once with a moving
// bar in place of the chart, and the chart with its summary follows when they are in.
TEST_F(BalanceGraphViewTest, ABigBooksBalancesAreReadBesideTheWindow)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2019-01-02", 120000);
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", 0);
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    // The spy is connected before the page exists, because the reading can start, and even finish,
    // inside show().
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    BalanceGraphView& page = show(BalanceGraphMode::netWorth);
    auto* body = page.findChild<GraphBody*>();
    ASSERT_TRUE(body);
    // The reading may already be over when show() returns. Waiting for the signal then would run
    // into the timeout, so the in-between state is checked only while it lasts.
    if (page.reading()) {
        EXPECT_TRUE(body->showsReading());
        EXPECT_TRUE(page.findChild<QWidget*>("readingBar")->isVisibleTo(&page));
        ASSERT_TRUE(over.wait(20000));
        settle();
    }
    EXPECT_FALSE(page.reading());
    EXPECT_TRUE(body->showsChart());
    EXPECT_EQ(
        page.summary()->rowTexts(0), (QStringList {"Net Worth", "$1,200.00", "$1,200.00", "$0.00", "+0.0%"}));
}

TEST_F(BalanceGraphViewTest, GrowingDebtsReadAsALoss)
{
    const qint64 card = makeAccount("Card", "creditCard");
    makeTxn(card, "2019-01-02", -50000);
    // The second debt is inside the range: the debts go from -50000 to -150000 cents, a change of
    // -100000. Measured against the size of the starting figure, 100000 / 50000, that is -200.0%.
    makeTxn(card, "2024-03-02", -100000);
    makeTxn(makeAccount("Checking"), "2019-01-02", 120000);
    BalanceGraphView& page = show(BalanceGraphMode::netWorth);
    EXPECT_EQ(page.summary()->rowTexts(2),
        (QStringList {"Debts", "-$500.00", "-$1,500.00", "-$1,000.00", "-200.0%"}));
    EXPECT_EQ(page.summary()->rowTexts(0)[3], "-$1,000.00") << "net worth falls by what is owed";
    // The expected colour is worked out from the current theme and the summary's own palette, so
    // the check does not tie itself to one fixed colour.
    const QColor loss = ThemePaint::readableText(
        ThemePaint::negative(ThemeStore::shared().effective()), page.summary()->palette());
    int painted = 0;
    for (const QLabel* cell : page.summary()->findChildren<QLabel*>()) {
        // "-$1,000.00" occurs twice, for debts and for net worth, and "-200.0%" once. Net worth's
        // own share differs, as it starts from $700.00, so three cells match.
        if (cell->text() == "-$1,000.00" || cell->text() == "-200.0%") {
            EXPECT_EQ(cell->palette().color(QPalette::WindowText), loss) << cell->text().toStdString();
            ++painted;
        }
    }
    EXPECT_EQ(painted, 3) << "the debts' change and share, and net worth's change";
}

TEST_F(BalanceGraphViewTest, APaletteChangeRedrawsTheSummaryWithoutDeletingCellsItStillReaches)
{
    makeTxn(makeAccount("Checking"), "2019-01-02", 120000);
    BalanceGraphView& page = show(BalanceGraphMode::netWorth);
    // A QPointer turns null when its object is destroyed, which lets the test tell a cell that
    // still exists from one already deleted.
    const QPointer<QLabel> oldCell = page.summary()->findChild<QLabel*>();
    ASSERT_FALSE(oldCell.isNull());

    // The application hands the palette to every widget from a list it made first: a cell deleted
    // while that runs would be reached after it is gone (the program crashed on a theme change).
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    // setPalette() has returned but no deferred deletion has run yet, so the old cell must still
    // exist; settle() then lets it go.
    EXPECT_FALSE(oldCell.isNull());
    settle();
    EXPECT_TRUE(oldCell.isNull());
    EXPECT_EQ(
        page.summary()->rowTexts(0), (QStringList {"Net Worth", "$1,200.00", "$1,200.00", "$0.00", "+0.0%"}));
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setPalette(before);
    settle();
}

TEST_F(BalanceGraphViewTest, NetWorthOfAnEmptyFileSaysSo)
{
    show(BalanceGraphMode::netWorth);
    EXPECT_TRUE(showsEmptyText());
    EXPECT_EQ(view->findChild<QLabel*>("emptyGraph")->text(), "No data yet.");
}

TEST_F(BalanceGraphViewTest, TickingAccountsDrawsThemAndRemembersTheTickedNames)
{
    const qint64 checking = makeAccount("Checking");
    makeAccount("Savings", "savings");
    const qint64 broker = makeAccount("Broker", "investment");
    makeAccount("Pension", "ira");
    makeTxn(checking, "2024-01-02", 10000);
    // The broker's balance comes from a valuation instead of transactions: 500000 cents show as
    // $5,000.00 in the picker.
    store->db()->run(
        "INSERT INTO valuations(account_id, date, value_cents) VALUES (?, '2024-04-01', 500000)", {broker});
    BalanceGraphView& page = show(BalanceGraphMode::accounts);
    EXPECT_TRUE(showsEmptyText());
    EXPECT_EQ(view->findChild<QLabel*>("emptyGraph")->text(), "Check one or more accounts to graph them.");
    EXPECT_EQ(pickerRows(),
        (QStringList {"[ ] Banking", "  [ ] Checking $100.00", "  [ ] Savings $0.00", "[ ] Investing",
            "  [ ] Broker $5,000.00", "  [ ] Pension $0.00"}));
    EXPECT_FALSE(view->findChild<QPushButton*>("clearSelection")->isEnabled());

    tick("Checking", true);
    EXPECT_FALSE(showsEmptyText());
    EXPECT_EQ(page.data().series.first().name, "Checking");
    EXPECT_EQ(page.summary()->rowTexts(0).first(), "Checking");

    // Ticking the group adds Broker and Pension to Checking, which makes three. The names are
    // stored in alphabetical order, not in the order of ticking.
    tick("Investing", true);
    EXPECT_EQ(
        AppSettings::textList("graph.selectedAccounts"), (QStringList {"Broker", "Checking", "Pension"}));
    EXPECT_EQ(page.data().series.first().name, "Combined (3 accounts)");
    EXPECT_EQ(view->findChild<QLabel*>("selectedCount")->text(), "3 selected");
    tick("Pension", false);
    // With one of its two accounts unticked the group is no longer fully checked, while Broker
    // keeps its tick.
    EXPECT_EQ(pickerRows().at(3), "[ ] Investing");
    EXPECT_EQ(pickerRows().at(4), "  [x] Broker $5,000.00");

    // Separate lines; a second page starts from the stored names.
    const int before = page.rebuildCount();
    // The second button of the combine picker switches from one combined line to a line for each
    // account.
    view->findChild<QWidget*>("combinePicker")->findChildren<QPushButton*>().at(1)->click();
    settle();
    EXPECT_EQ(page.rebuildCount(), before + 1);
    // Five years are sampled at month ends; the broker has no value before its first one.
    ASSERT_EQ(page.data().series.size(), 2);
    EXPECT_EQ(page.data().series.at(0).name, "Broker");
    // The valuation is dated 1 April 2024, so the first month end that has a value is 30 April.
    EXPECT_EQ(page.data().series.at(0).points.first().date, QDate(2024, 4, 30));
    EXPECT_EQ(page.data().series.at(1).name, "Checking");
    // Each rebuild replaces the axes instead of adding to them.
    EXPECT_EQ(page.chart()->chart()->axes().size(), 2);
    BalanceGraphView second(*store, BalanceGraphMode::accounts);
    EXPECT_EQ(second.request().selectedNames, (QSet<QString> {"Broker", "Checking"}));
    test::widgetShot(*window, QStringLiteral("graph-accounts"));

    // A change in the data file rebuilds; nothing else does.
    const int rebuilt = page.rebuildCount();
    // The page already shows five years, so choosing that range again must not rebuild anything.
    page.setRange(GraphRange::fiveYears);
    EXPECT_EQ(page.rebuildCount(), rebuilt);
    makeTxn(checking, "2024-05-01", 100);
    store->reload();
    // Read without settle(): the page rebuilds within reload() itself.
    EXPECT_EQ(page.rebuildCount(), rebuilt + 1);
}

TEST_F(BalanceGraphViewTest, SavingApplyingAndDeletingGroups)
{
    makeAccount("Checking");
    makeAccount("IRA", "ira");
    makeAccount("Broker", "investment");
    BalanceGraphView& page = show(BalanceGraphMode::accounts);
    // This pointer is used through the whole test, so the page has to refill the same menu when
    // groups change instead of replacing it.
    QMenu* menu = page.picker()->groupsButton()->menu();
    EXPECT_EQ(menuTexts(menu), (QStringList {"-", "Save Selection as Group… (off)"}));

    tick("Investing", true);
    page.openSaveGroup();
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->findChild<QLabel*>("sheetTitle")->text(), "Save 2 selected accounts as a group");
    auto* name = sheet()->findChild<QLineEdit*>("groupName");
    // A name of spaces only counts as empty: the button stays off and Return leaves the sheet
    // open.
    QTest::keyClicks(name, "   ");
    EXPECT_FALSE(sheet()->findChild<QPushButton*>("saveButton")->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    ASSERT_NE(sheet(), nullptr);
    // The keys land after the three spaces already typed, so the field holds spaces on both sides
    // of the name, and the group is stored as plain "Retirement".
    QTest::keyClicks(name, "Retirement ");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(GraphPrefs::groups(), (QList<SavedGroup> {{"Retirement", {"Broker", "IRA"}}}));

    tick("Checking", true);
    // Saves the current three accounts without going through the sheet. The menu lists
    // "Everything" first although it was saved second, because groups are ordered by name.
    EXPECT_TRUE(page.commitGroup("Everything"));
    settle();
    EXPECT_EQ(menuTexts(menu),
        (QStringList {"Everything", "Retirement", "-", "Delete Group", "-", "Save Selection as Group…"}));
    // Applying a group replaces the ticked set.
    menuAction(menu, "Retirement")->trigger();
    settle();
    EXPECT_EQ(page.request().selectedNames, (QSet<QString> {"Broker", "IRA"}));
    // "Delete Group" opens a submenu with an action for each group, so the name is looked up
    // there; the same name in the main menu would apply the group instead.
    QMenu* remove = menuAction(menu, "Delete Group")->menu();
    menuAction(remove, "Everything")->trigger();
    settle();
    EXPECT_EQ(GraphPrefs::groups(), (QList<SavedGroup> {{"Retirement", {"Broker", "IRA"}}}));

    view->findChild<QPushButton*>("clearSelection")->click();
    settle();
    EXPECT_TRUE(page.request().selectedNames.isEmpty());
    EXPECT_TRUE(showsEmptyText());
}

TEST_F(BalanceGraphViewTest, EachGraphKindHasItsOwnView)
{
    const std::pair<GraphKind, const char*> balanceKinds[] = {
        {GraphKind::accountBalance, "Account Balance Graph"},
        {GraphKind::netWorth, "Net Worth Graph"},
    };
    for (const auto& [kind, name] : balanceKinds) {
        GraphsView page(*store, kind);
        auto* balance = qobject_cast<BalanceGraphView*>(page.graph());
        ASSERT_NE(balance, nullptr) << name;
        // Compares two truths, so it holds both ways: net worth mode for the net worth kind, and
        // another mode for the account balance kind.
        EXPECT_EQ(balance->request().mode == BalanceGraphMode::netWorth, kind == GraphKind::netWorth);
        EXPECT_EQ(GraphsView::exportName(kind), name);
        // Every graph page offers its picture under that name.
        auto* exporter = page.findChild<PictureExport*>();
        ASSERT_NE(exporter, nullptr) << name;
        EXPECT_EQ(exporter->name(), name);
    }
    // The name comes from the kind alone, without a page being built.
    EXPECT_EQ(GraphsView::exportName(GraphKind::assetAllocation), "Asset Allocation Graph");
}

} // namespace
