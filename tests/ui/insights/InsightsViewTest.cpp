/*
 * Runs the insights page in a hosted window and checks what it finds, shows and hands on. Each
 * test fills the book first, mostly through twoFindings(), and then calls show(), because the page
 * reads the store when it is built. The helpers then work on the newest page: they read a
 * section's list through its model and delegate, and click at the place where the delegate puts a
 * button. Following an insight leaves its traces in the store, which is how a page built later
 * knows what to highlight. Today is fixed, so the dates in the rows keep their distance from it.
 */
#include "insights/InsightsView.h"

#include "database/BesideReading.h"
#include "insights/InsightChip.h"
#include "insights/InsightRowDelegate.h"
#include "prefs/AppSettings.h"
#include "schedule/BoxedList.h"
#include "schedule/ScheduleSheet.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"
#include "widgets/ReadingBar.h"

#include "support/FixedClock.h"
#include "support/HostedPageFixture.h"
#include "support/ScratchSettings.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vesmor;

namespace {

// The page in a window with a dialog stack, on a file whose today is 2024-05-15.
class InsightsViewTest : public test::HostedPageFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since makeAccount() writes into the file it
        // opens.
        HostedPageFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // A file with one possible duplicate (Cafe) and one monthly payment to schedule (Gym).
    void twoFindings()
    {
        // The same payee and amount two days apart make the possible duplicate. Both ids are kept
        // because the insight's own id is built from them.
        cafeEarlier = makeTxn(checking, "2024-05-08", -450, "Cafe");
        cafeLater = makeTxn(checking, "2024-05-10", -450, "Cafe");
        // With the May row below, this makes four equal payments on the 3rd of each month from
        // February to May, which is what the recurring insight rests on.
        for (const char* day : {"2024-02-03", "2024-03-03", "2024-04-03"})
            makeTxn(checking, day, -4500, "Gym", "Health");
        gymNewest = makeTxn(checking, "2024-05-03", -4500, "Gym", "Health");
    }

    // Builds the page anew, as the window does whenever it switches to it.
    InsightsView& show()
    {
        // The page member is set again on each call, so the helpers always act on the newest page.
        // A test that calls show() twice should go on with the second reference.
        showHosted(QSize(1000, 800), [this] {
            page = new InsightsView(*store, [this](const SidebarItem& item) { opened.append(item); });
            return inColumn(page);
        });
        return *page;
    }

    // The buttons are painted by the row delegate and are not widgets, so their texts are asked of
    // the delegate for the row's index. The order is the one in which the delegate lists them.
    QStringList buttonTexts(InsightKind kind, int row = 0) const
    {
        QStringList texts;
        const QModelIndex index = page->list(kind)->model()->index(row, 0);
        for (const ButtonRowDelegate::Button& button : page->delegate(kind)->buttons(index))
            texts << button.text;
        return texts;
    }

    // Finds the button by its text, takes its position in the list as the index into the
    // delegate's rectangles, and clicks the centre of that rectangle on the viewport. This relies
    // on buttons() and buttonRects() using the same order. An unknown text gives -1 and ends this
    // helper, but not the test that called it.
    void clickButton(InsightKind kind, const QString& text, int row = 0)
    {
        FittedListView* list = page->list(kind);
        const QModelIndex index = list->model()->index(row, 0);
        const int button = int(buttonTexts(kind, row).indexOf(text));
        ASSERT_GE(button, 0) << text.toStdString();
        const QRect place = page->delegate(kind)->buttonRects(list->visualRect(index), index).at(button);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        settle();
    }

    // The answers stand in the order duplicate, price change, unusual repeat, recurring, so {true,
    // false, false, true} means that duplicates and repeating payments are on the page.
    QList<bool> sectionsShown() const
    {
        QList<bool> shown;
        for (InsightKind kind : {InsightKind::duplicate, InsightKind::priceChange, InsightKind::unusualRepeat,
                 InsightKind::recurring})
            shown << page->section(kind)->isVisible();
        return shown;
    }

    // Uses the same order of kinds as sectionsShown(), so the two lists can be read side by side.
    QStringList chips() const
    {
        QStringList texts;
        for (InsightKind kind : {InsightKind::duplicate, InsightKind::priceChange, InsightKind::unusualRepeat,
                 InsightKind::recurring})
            texts << page->chip(kind)->text();
        return texts;
    }

    // Noon on the fixed day; the newest row of twoFindings(), the later Cafe payment, is then five
    // days old.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings scratch;
    qint64 checking = 0;
    qint64 cafeEarlier = 0;
    qint64 cafeLater = 0;
    qint64 gymNewest = 0;
    InsightsView* page = nullptr;
    QList<SidebarItem> opened;
};

TEST_F(InsightsViewTest, ShowsEachKindInItsSectionWithTheButtonsThatFitIt)
{
    twoFindings();
    InsightsView& view = show();
    EXPECT_EQ(
        chips(), (QStringList {"Duplicates 1", "Price changes 0", "Unusual repeats 0", "To schedule 1"}));
    EXPECT_EQ(view.summaryCaption()->text(), "2 to look at");
    EXPECT_FALSE(view.note()->isVisible());
    // Nothing has been ignored yet, so there is nothing for this button to bring back.
    EXPECT_FALSE(view.showIgnoredButton()->isVisible());
    EXPECT_EQ(sectionsShown(), (QList<bool> {true, false, false, true}));
    EXPECT_EQ(view.sectionHeading(InsightKind::duplicate)->text(), "Possible duplicates (1)");
    EXPECT_EQ(
        view.sectionHeading(InsightKind::recurring)->text(), "Repeating payments you could schedule (1)");
    EXPECT_EQ(buttonTexts(InsightKind::duplicate), (QStringList {"Show Newer", "Show Earlier", "Ignore"}));
    EXPECT_EQ(
        buttonTexts(InsightKind::recurring), (QStringList {"Show Transaction", "Add Schedule…", "Ignore"}));
    EXPECT_EQ(view.list(InsightKind::recurring)->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
        "Click to see the transaction in its account");

    view.openScheduledButton()->click();
    EXPECT_EQ(opened, QList<SidebarItem> {SidebarItem::of(SidebarItem::Page::scheduled)});
}

// On a big book the two years are read beside the window: the page shows a moving bar, and
// neither "All clear" nor a count, until the insights are in.
TEST_F(InsightsViewTest, ABigBooksInsightsAreReadBesideTheWindow)
{
    twoFindings();
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Old");
    // Only the id is raised: the book still holds seven rows, so its size has to be judged by how
    // far the ids reach. The row's date in 2010 lies outside the two years read and adds no
    // insight.
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    // The spy starts before the page is built, so a reading that ends while show() settles is
    // still counted.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    InsightsView& view = show();
    auto* bar = view.findChild<ReadingBar*>();
    ASSERT_TRUE(bar);
    // So small a book is mostly read by the time the page has settled.
    EXPECT_TRUE(view.reading() || !over.isEmpty());
    // The signal comes from besideReadings(), not from the page, so one finish does not prove that
    // this page is done. The loop asks the page again after each one, and the wait is bounded at
    // 20 seconds.
    while (view.reading()) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(view.summaryCaption()->text().isEmpty());
        EXPECT_FALSE(view.note()->isVisible());
        ASSERT_TRUE(over.wait(20000));
        settle();
    }
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view.items().size(), 2);
    EXPECT_EQ(view.summaryCaption()->text(), "2 to look at");
}

TEST_F(InsightsViewTest, NothingFoundSaysAllClear)
{
    InsightsView& view = show();
    EXPECT_EQ(
        chips(), (QStringList {"Duplicates 0", "Price changes 0", "Unusual repeats 0", "To schedule 0"}));
    EXPECT_EQ(view.summaryCaption()->text(), "All clear");
    EXPECT_TRUE(view.note()->isVisible());
    EXPECT_EQ(view.note()->text(),
        "Nothing to report right now. Insights appear as Vesmor sees more of your transactions.");
    EXPECT_EQ(sectionsShown(), (QList<bool> {false, false, false, false}));

    // Refresh asks the engine again.
    twoFindings();
    // The rows were added after the page had been built; the same view has to find them, with no
    // second show().
    view.refreshButton()->click();
    EXPECT_EQ(view.items().size(), 2);
    EXPECT_EQ(view.summaryCaption()->text(), "2 to look at");
}

TEST_F(InsightsViewTest, FollowingAnInsightAndComingBackHighlightsIt)
{
    twoFindings();
    show();
    // A duplicate's id names the earlier transaction first and the later one second, so a swapped
    // pair would be another insight.
    const QString duplicateID = QStringLiteral("dup|%1|%2").arg(cafeEarlier).arg(cafeLater);
    clickButton(InsightKind::duplicate, "Show Earlier");
    EXPECT_EQ(opened, QList<SidebarItem> {SidebarItem::accountOf(checking)});
    ASSERT_TRUE(store->highlightRequest());
    EXPECT_EQ(store->highlightRequest()->txnID, cafeEarlier);
    // The store keeps both the account that was opened and the insight it was opened from; the
    // next page needs the id to find the row again.
    EXPECT_EQ(store->insightsReturn(), (InsightsReturn {checking, duplicateID}));
    EXPECT_EQ(store->insightsSpot, duplicateID);

    // A click anywhere else on a row shows its first transaction.
    FittedListView* list = page->list(InsightKind::duplicate);
    // The point lies 40 pixels in and 12 down from the row's corner, away from the buttons. The
    // row's first transaction is the newer one, as with its first button, Show Newer.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
        list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(40, 12));
    EXPECT_EQ(store->highlightRequest()->txnID, cafeLater);

    // The window builds the page anew on the way back ("Back to Insights").
    InsightsView& back = show();
    // Building the page uses up the request: both values are gone from the store, so a further
    // visit would not highlight the row again.
    EXPECT_FALSE(store->insightsReturn());
    EXPECT_FALSE(store->insightsSpot);
    // The highlight is timed: not there yet when the page has settled, on after 600 ms, and gone
    // 2600 ms later. The waits leave room on both sides, so a change to the page's delays has to
    // keep within them.
    EXPECT_TRUE(back.flash().isEmpty());
    QTest::qWait(600);
    EXPECT_EQ(back.flash(), duplicateID);
    QTest::qWait(2600);
    EXPECT_TRUE(back.flash().isEmpty());
}

TEST_F(InsightsViewTest, IgnoringHidesAnInsightUntilShowIgnored)
{
    twoFindings();
    InsightsView& view = show();
    clickButton(InsightKind::duplicate, "Ignore");
    EXPECT_EQ(sectionsShown(), (QList<bool> {false, false, false, true}));
    EXPECT_TRUE(view.showIgnoredButton()->isVisible());
    EXPECT_EQ(view.showIgnoredButton()->text(), "Show Ignored (1)");

    view.showIgnoredButton()->click();
    settle();
    EXPECT_EQ(sectionsShown(), (QList<bool> {true, false, false, true}));
    EXPECT_FALSE(view.showIgnoredButton()->isVisible());
}

TEST_F(InsightsViewTest, SchedulingARepeatingPaymentTakesItOffTheList)
{
    twoFindings();
    InsightsView& view = show();
    clickButton(InsightKind::recurring, "Add Schedule…");
    ASSERT_TRUE(view.scheduleSheet()->isPresented());
    auto* sheet = qobject_cast<ScheduleSheet*>(view.scheduleSheet()->content());
    ASSERT_TRUE(sheet);
    // The start is 30 days after the newest payment on May 3, so June 2 and not June 3. The gaps
    // between the four payments are 29, 31 and 30 days.
    EXPECT_EQ(sheet->rule().start, QDate(2024, 6, 2));
    sheet->saveButton()->click();
    settle();
    EXPECT_EQ(store->statusMessage(), "“Gym” is now a scheduled transaction.");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM scheduled WHERE payee = 'Gym' AND amount_cents = -4500 AND category "
               "= 'Health'"),
        1);
    // The saved schedule covers the Gym payments, so the page drops that insight by itself while
    // the duplicate stays.
    EXPECT_EQ(sectionsShown(), (QList<bool> {true, false, false, false}));
}

TEST_F(InsightsViewTest, WithInsightsOffOnlyRefreshAndShowIgnoredRemain)
{
    twoFindings();
    // Nothing is ignored through the page in this test, so the count of 1 on the button can come
    // only from this stored row.
    sql("INSERT INTO insight_dismissals(key, dismissed) VALUES ('price|1', '2024-05-01')");
    // Set before show(), so the page is built with insights already off, although twoFindings()
    // has left two to find.
    AppSettings::setValue(QStringLiteral("smartInsights"), false);
    InsightsView& view = show();
    EXPECT_FALSE(view.chipsRow()->isVisible());
    EXPECT_EQ(
        view.note()->text(), "Insights are turned off. Turn them on in Settings ▸ General ▸ Smart Features.");
    EXPECT_EQ(sectionsShown(), (QList<bool> {false, false, false, false}));
    EXPECT_TRUE(view.refreshButton()->isVisible());
    EXPECT_EQ(view.showIgnoredButton()->text(), "Show Ignored (1)");
    EXPECT_TRUE(view.showIgnoredButton()->isVisible());
}

} // namespace
