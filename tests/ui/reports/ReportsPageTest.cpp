// The Reports page in a main window: opening reports from the catalogue and the saved list,
// saving, customising, deleting, and the report view's header and rebuilds.

#include "../window/MainWindowFixture.h"

#include "database/Database.h"
#include "reports/AccountsReportView.h"
#include "reports/CategoryReportView.h"
#include "reports/OverTimeReportView.h"
#include "reports/ReportCustomizeSheet.h"
#include "reports/ReportRows.h"
#include "reports/ReportView.h"
#include "reports/ReportsPage.h"
#include "reports/SavedReports.h"
#include "widgets/ElidedLabel.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "widgets/DialogMove.h"
#include "widgets/PictureExport.h"
#include "window/MainToolbar.h"

#include <QGraphicsView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace vesmor;

namespace {

using Page = SidebarItem::Page;

// Opens the Reports page in a real main window and works it with clicks. The helpers settle after
// each action, so that the page is up to date before a test looks at it.
class ReportsPageTest : public test::MainWindowFixture {
protected:
    // Year-to-date reports therefore run from 1/1/24 to 5/15/24, the range that the subtitles
    // below expect.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // A book without accounts shows the welcome page instead of any other.
    ReportsPage& open(ContentView& window)
    {
        // A test that needs particular accounts makes them beforehand, and they are left alone
        // here. Otherwise Cash is added, and the reload lets the store see it before the page is
        // chosen.
        if (store->accounts().isEmpty()) {
            makeAccount("Cash");
            store->reload();
        }
        window.setSelection(SidebarItem::of(Page::reports));
        settle();
        auto* page = qobject_cast<ReportsPage*>(area(window).router()->page());
        EXPECT_TRUE(page);
        return *page;
    }
    static void click(ReportRowList* list, int row)
    {
        // visualRect is in the viewport's coordinates, and the viewport is the widget that
        // receives an item view's mouse events, so the click goes there and not to the list
        // itself.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        settle();
    }
    // Waits for the report's output to be built.
    static QWidget* builtOutput(ReportView* view)
    {
        // Polls up to 20 times, 10 ms apart, so it gives up after about 200 ms. The result is null
        // if nothing was built by then, which callers have to check.
        for (int i = 0; i < 20 && !view->output(); ++i)
            QTest::qWait(10);
        return view->output();
    }
    static QStringList subtitles(ReportRowList* list)
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, 0).data(ReportRowModel::SubtitleRole).toString();
        return texts;
    }
};

TEST_F(ReportsPageTest, CatalogueAndAnEmptySavedList)
{
    ContentView& window = openWindow();
    ReportsPage& page = open(window);
    EXPECT_TRUE(page.emptyNote()->isVisibleTo(&page));
    EXPECT_FALSE(page.savedList()->isVisibleTo(&page));
    QStringList titles;
    for (int row = 0; row < page.catalogueList()->model()->rowCount(); ++row)
        titles << page.catalogueList()->model()->index(row, 0).data().toString();
    // The titles are in alphabetical order, and other tests open reports by row: 1 is Category
    // Summary, 4 is Payee Summary and 6 is Spending Over Time. A title added or renamed here can
    // shift those numbers.
    EXPECT_EQ(titles,
        QStringList({"Accounts Summary", "Category Summary", "Last Month", "Net Worth Over Time",
            "Payee Summary", "Spending Cloud", "Spending Over Time", "Tax Schedule", "This Month"}));
    EXPECT_EQ(subtitles(page.catalogueList()).at(5), "Your spending categories sized by amount");

    // Hovering a row tints it; leaving clears it.
    ReportRowList* list = page.catalogueList();
    QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(list->hoveredRow(), 2);
    // The leave event is sent by hand, so the test needn't move the pointer off the list. A
    // hovered row of -1 stands for none.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list, &leave);
    EXPECT_EQ(list->hoveredRow(), -1);
}

TEST_F(ReportsPageTest, OpenSaveRenameGoBackAndDelete)
{
    const qint64 checking = makeAccount("Checking");
    test::addRow(*store->db(),
        {.account = checking, .date = "2024-05-02", .cents = -700, .payee = "Shop", .category = "Food"});
    // The transaction was written straight to the database, so the store has to read it again
    // before the window opens.
    store->reload();
    ContentView& window = openWindow();
    ReportsPage& page = open(window);

    click(page.catalogueList(), 1);
    ReportView* view = page.reportView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titleLabel()->text(), "Category Summary");
    EXPECT_EQ(view->subtitleLabel()->text(), "1/1/24 \u2013 5/15/24");
    // The two buttons take turns: Save Report shows while the configuration has no savedID, and
    // Saved takes its place once it has one.
    EXPECT_TRUE(view->saveButton()->isVisibleTo(view));
    EXPECT_FALSE(view->savedButton()->isVisibleTo(view));
    EXPECT_FALSE(view->periodPicker()->isVisibleTo(view));
    // The output is built after the view opens, so the test has to wait for it before checking its
    // type.
    EXPECT_TRUE(qobject_cast<CategoryReportView*>(builtOutput(view)));
    // The window's toolbar offers the export of this report while it is open.
    EXPECT_TRUE(view->exporter()->button()->isVisibleTo(&window));
    EXPECT_EQ(view->exporter()->button()->toolTip(),
        "Save this category summary as a picture or PDF, copy it, or print it");

    // Save Report asks for a name, with the title in the field.
    view->saveButton()->click();
    settle();
    // The dialog doesn't block the click that opened it, which is why the test can fill it in and
    // accept it from here.
    QInputDialog* alert = view->saveAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "Save Report");
    EXPECT_EQ(alert->textValue(), "Category Summary");
    alert->setTextValue("  Groceries and more \t");
    alert->accept();
    settle();
    // The spaces and the tab around the name are trimmed before it becomes the title.
    EXPECT_EQ(view->config().title, "Groceries and more");
    EXPECT_TRUE(view->config().savedID);
    EXPECT_TRUE(view->savedButton()->isVisibleTo(view));
    EXPECT_FALSE(view->saveButton()->isVisibleTo(view));
    EXPECT_EQ(store->statusMessage(), "Saved the report \u201cGroceries and more\u201d.");

    // Saved saves the current settings again under the same row, keeping its title.
    const qint64 id = *view->config().savedID;
    ReportConfig changed = view->config();
    changed.payees = {"Shop"};
    view->setConfig(changed);
    view->savedButton()->click();
    settle();
    // Reads the reports back from the store instead of trusting the view. value(0) gives a default
    // configuration when the list is empty, so a lost row fails the check without a crash.
    EXPECT_EQ(savedReports(*store).value(0).payees, QStringList {"Shop"});
    EXPECT_EQ(savedReports(*store).value(0).savedID, id);
    EXPECT_EQ(view->subtitleLabel()->text(), "1/1/24 \u2013 5/15/24 \u00b7 1 payees");

    view->backButton()->click();
    settle();
    EXPECT_FALSE(page.reportView());
    EXPECT_FALSE(page.emptyNote()->isVisibleTo(&page));
    // The saved list shows the report's type and dates, since the title is already the row's main
    // text. The payee filter, which the open report's subtitle mentions, is left out.
    EXPECT_EQ(subtitles(page.savedList()), QStringList {"Category Summary \u00b7 1/1/24 \u2013 5/15/24"});

    // A saved report opens as saved.
    click(page.savedList(), 0);
    ASSERT_TRUE(page.reportView());
    EXPECT_TRUE(page.reportView()->savedButton()->isVisibleTo(page.reportView()));
    page.reportView()->backButton()->click();
    settle();

    // Delete asks first; Cancel keeps it, Delete removes it and brings the note back.
    page.confirmDelete(page.saved().at(0));
    // The confirmation doesn't block either; it stays reachable through the page until press
    // answers it.
    ASSERT_TRUE(page.deleteConfirmation());
    EXPECT_EQ(page.deleteConfirmation()->text(), "Delete the saved report \u201cGroceries and more\u201d?");
    EXPECT_TRUE(press(page.deleteConfirmation(), "Cancel"));
    EXPECT_EQ(page.saved().size(), 1);
    page.confirmDelete(page.saved().at(0));
    EXPECT_TRUE(press(page.deleteConfirmation(), "Delete"));
    EXPECT_TRUE(page.saved().isEmpty());
    EXPECT_TRUE(page.emptyNote()->isVisibleTo(&page));
}

// Tab walks the report's controls in reading order and comes round to "‹ Reports" again; it
// never stops on the chart, where the focus could not be seen; the focused button wears a ring
// in the focus colour, not a one-pixel line.
// On the first window of a 1024 × 700 screen a report's header keeps everything in view: the
// title whole or ending in "…", and the controls below it where they do not fit beside it, each
// period whole.
TEST_F(ReportsPageTest, TheHeaderFitsTheFirstWindow)
{
    ContentView& window = openWindow();
    // Narrow enough that some headers must shorten the title or move their controls below it.
    window.resize(976, 620);
    ReportsPage& page = open(window);
    // Goes through the whole catalogue, because title lengths and controls differ from report to
    // report. Each round must end back on the list, or the next click would have no row to land
    // on.
    for (int row = 0; row < page.catalogueList()->model()->rowCount(); ++row) {
        click(page.catalogueList(), row);
        ReportView* view = page.reportView();
        ASSERT_TRUE(view);
        const ElidedLabel* title = view->titleLabel();
        const std::string name = title->fullText().toStdString();
        EXPECT_TRUE(title->text() == title->fullText() || title->text().endsWith(QStringLiteral("…"))) << name;
        // The label must be at least as wide as the text it draws, so that a title, shortened or
        // whole, isn't clipped at its edge.
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << name;
        for (const QWidget* widget : view->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(view))
                continue;
            // Maps the right edge of each visible widget, however deeply nested, into the view's
            // coordinates. The message names the report, class and object, since one loop covers
            // them all.
            EXPECT_LE(widget->mapTo(view, QPoint(widget->width(), 0)).x(), view->width())
                << name << ": " << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        // For reports without a period choice the picker is hidden, so its buttons are skipped
        // here.
        for (const QPushButton* segment : view->periodPicker()->findChildren<QPushButton*>()) {
            if (!segment->isVisibleTo(view))
                continue;
            EXPECT_GE(segment->width(), segment->sizeHint().width()) << name << ": " << segment->text().toStdString();
        }
        QTest::mouseClick(view->backButton(), Qt::LeftButton);
        settle();
    }
}

TEST_F(ReportsPageTest, TabReachesEveryControlOfAReportWithAVisibleRing)
{
    installThemes(); // the program's style, which draws the ring
    const qint64 checking = makeAccount("Checking");
    // One purchase in each of three months, all within the year to date, gives the report
    // something to show.
    for (const char* day : {"2024-03-02", "2024-04-02", "2024-05-02"})
        test::addRow(*store->db(),
            {.account = checking, .date = day, .cents = -700, .payee = "Shop", .category = "Food"});
    store->reload();
    ContentView& window = openWindow();
    ReportsPage& page = open(window);
    click(page.catalogueList(), 1);
    ReportView* view = page.reportView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(builtOutput(view));
    settle();

    // The focus is given with the reason a Tab press would give, so that the button treats it as
    // keyboard focus.
    view->backButton()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops {view->backButton()};
    // Each Tab goes to whatever holds the focus at that moment. The walk ends when it comes round
    // to the first button; the limit of 80 presses stops it if the focus gets caught in a smaller
    // circle.
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        if (now == view->backButton())
            break;
        stops.append(now);
    }
    // The list starts with one entry, so a walk that never returns ends with 81. A walk that
    // returns passes with up to 79 stops.
    ASSERT_LT(stops.size(), 80) << "Tab never came back to \u2039 Reports";
    // indexOf gives -1 for a button that was never reached. As back is 0, asking for a larger
    // customize index also proves that Tab stopped there.
    const qsizetype back = stops.indexOf(view->backButton());
    const qsizetype customize = stops.indexOf(view->customizeButton());
    const qsizetype save = stops.indexOf(view->saveButton());
    EXPECT_EQ(back, 0);
    EXPECT_GT(customize, back);
    EXPECT_GT(save, customize);
    // The report itself follows Save Report; the toolbar's Export keeps its place in the toolbar.
    ASSERT_LT(save + 1, stops.size());
    // The stop after Save Report has to lie inside the report view; a toolbar button in that place
    // would fail.
    EXPECT_TRUE(view->isAncestorOf(stops.at(save + 1))) << stops.at(save + 1)->objectName().toStdString();
    for (QWidget* stop : stops) {
        EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
        // A chart view is a QGraphicsView, so this one cast catches it without naming the chart
        // class.
        EXPECT_FALSE(qobject_cast<QGraphicsView*>(stop)) << "the chart took the focus";
    }

    view->customizeButton()->setFocus(Qt::TabFocusReason);
    settle();
    // Grabs the focused button as a picture, so that the ring is judged by the pixels really
    // drawn.
    const QImage ringed = view->customizeButton()->grab().toImage();
    const QColor ring = ThemePaint::focusRing(view->customizeButton()->palette());
    int ringPixels = 0;
    for (int y = 0; y < ringed.height(); ++y) {
        // A contrast below 1.2 counts as the ring's colour, which lets in pixels slightly blended
        // at the edges.
        for (int x = 0; x < ringed.width(); ++x)
            ringPixels += ThemePaint::contrast(ringed.pixelColor(x, y), ring) < 1.2 ? 1 : 0;
    }
    const QSize size = view->customizeButton()->size();
    // A line one pixel wide covers about 2 * (width + height) pixels and one of two pixels about
    // twice that, so a factor of 3 tells them apart. For a button of 100 by 30 the figures are 260
    // and 520, and the bar is 390.
    EXPECT_GE(ringPixels, 3 * (size.width() + size.height())) << "a ring about two pixels wide";
}

TEST_F(ReportsPageTest, AFailedFirstSaveKeepsSaveReport)
{
    ContentView& window = openWindow();
    ReportsPage& page = open(window);
    click(page.catalogueList(), 4);
    ReportView* view = page.reportView();
    ASSERT_TRUE(view);
    // The trigger makes each insert into saved_reports fail with the text "disk full". Being
    // temporary, it exists only on the connection that created it and goes when that closes.
    sql("CREATE TEMP TRIGGER no_saves BEFORE INSERT ON saved_reports BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    // Saves directly under a name, without going through the name dialog.
    view->saveCurrent("Mine");
    // A failed save must leave the view as it was: no id, Save Report still on offer, and the old
    // title instead of "Mine". The trigger's text arrives as the store's error, and no success
    // message appears.
    EXPECT_FALSE(view->config().savedID);
    EXPECT_TRUE(view->saveButton()->isVisibleTo(view));
    EXPECT_TRUE(store->statusMessage().isEmpty());
    EXPECT_EQ(store->errorMessage(), QStringLiteral("disk full"));
    EXPECT_EQ(view->config().title, "Payee Summary");
}

TEST_F(ReportsPageTest, CustomisingRenamesSavesAndRebuilds)
{
    const qint64 checking = makeAccount("Checking");
    ContentView& window = openWindow();
    ReportsPage& page = open(window);
    click(page.catalogueList(), 6);
    ReportView* view = page.reportView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->periodPicker()->isVisibleTo(view));
    QWidget* first = builtOutput(view);
    ASSERT_TRUE(qobject_cast<OverTimeReportView*>(first));

    // A change of the data file anywhere rebuilds the open report.
    test::addRow(
        *store->db(), {.account = checking, .date = "2024-05-02", .cents = -700, .category = "Food"});
    store->reload();
    settle();
    QWidget* second = view->output();
    // Only the addresses are compared. The first output may be gone by now, so it must not be used
    // again.
    EXPECT_NE(second, first);

    // Customize… opens the sheet; OK with the type's own title saves nothing.
    view->customizeButton()->click();
    settle();
    auto* sheet = qobject_cast<ReportCustomizeSheet*>(view->customizeSheet()->content());
    ASSERT_TRUE(sheet);
    sheet->okButton()->click();
    settle();
    EXPECT_FALSE(view->config().savedID);
    EXPECT_TRUE(view->saveButton()->isVisibleTo(view));

    // A name of its own saves it at once, without a status message.
    view->customizeButton()->click();
    settle();
    // The sheet is fetched again after each opening; the pointer from the previous one must not be
    // reused once OK has closed it.
    sheet = qobject_cast<ReportCustomizeSheet*>(view->customizeSheet()->content());
    ASSERT_TRUE(sheet);
    sheet->nameField()->setText("Food trend");
    sheet->okButton()->click();
    settle();
    EXPECT_EQ(view->config().title, "Food trend");
    EXPECT_TRUE(view->config().savedID);
    EXPECT_TRUE(view->savedButton()->isVisibleTo(view));
    EXPECT_TRUE(store->statusMessage().isEmpty());
    // The export name follows the new title as well.
    EXPECT_EQ(view->exporter()->name(), "Food trend");

    // The period picker sets the grouping; the previous output stays until the new one is in.
    QWidget* beforePeriod = view->output();
    // The third button is the yearly one, so this depends on the order in which the picker creates
    // its buttons.
    auto* yearly = view->periodPicker()->findChildren<QPushButton*>().at(2);
    yearly->click();
    EXPECT_EQ(view->config().period, "year");
    // Checked before settle on purpose: the configuration has changed at once, while the old
    // output is still in place. Settling first would hide that step.
    EXPECT_EQ(view->output(), beforePeriod);
    settle();
    EXPECT_NE(view->output(), beforePeriod);
}

TEST_F(ReportsPageTest, Subtitles)
{
    // One row of the table: a report type and date option, whether accounts are chosen, how many
    // filters of each kind to add, and the subtitle expected.
    struct Case {
        ReportType type;
        DateOption option;
        bool accounts;
        int categories;
        int tags;
        int payees;
        const char* subtitle;
    };
    // With all dates, an accounts summary reads "As of today" where other types read "All dates".
    // This month runs to its last day, 5/31/24, while year to date stops at the clock's day,
    // 5/15/24. Filters follow in a fixed order, and those with a count of zero are left out.
    const Case cases[] = {
        {ReportType::accountsSummary, DateOption::all, false, 0, 0, 0, "As of today"},
        {ReportType::accountsSummary, DateOption::thisMonth, false, 0, 0, 0, "5/1/24 \u2013 5/31/24"},
        {ReportType::payeeSummary, DateOption::all, false, 0, 0, 0, "All dates"},
        {ReportType::payeeSummary, DateOption::ytd, true, 0, 1, 2,
            "1/1/24 \u2013 5/15/24 \u00b7 selected accounts \u00b7 1 tags \u00b7 2 payees"},
        {ReportType::thisMonth, DateOption::thisMonth, false, 3, 0, 0,
            "5/1/24 \u2013 5/31/24 \u00b7 3 categories"},
    };
    for (const Case& c : cases) {
        ReportConfig config = ReportConfig::forType(c.type);
        config.setDateOption(c.option);
        if (c.accounts)
            config.accountIDs = QList<qint64> {1};
        // The filters are filled with plain numbers as names, since only how many there are
        // reaches the subtitle.
        for (int i = 0; i < c.categories; ++i)
            config.categories << QString::number(i);
        for (int i = 0; i < c.tags; ++i)
            config.tags << QString::number(i);
        for (int i = 0; i < c.payees; ++i)
            config.payees << QString::number(i);
        // subtitle is called on the class with just a configuration, so no window or view is
        // opened. fromUtf8 is needed because the expected texts hold dashes and dots outside
        // ASCII.
        EXPECT_EQ(ReportView::subtitle(config), QString::fromUtf8(c.subtitle)) << c.subtitle;
    }
}

} // namespace
