#include "home/HomeDashboard.h"

#include "home/DashAmount.h"
#include "home/DashCard.h"
#include "home/HomeCards.h"
#include "home/MiniCalendarCard.h"
#include "home/MiniWeeksView.h"

#include "budget/BudgetChanges.h"
#include "database/BesideReading.h"
#include "database/Database.h"
#include "home/HomeStats.h"
#include "home/Insights.h"
#include "home/MiniCalendar.h"
#include "home/Reminders.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "widgets/ReadingBar.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vesmor;

namespace {

// The page on a file whose today is 2024-05-15.
class HomeDashboardTest : public test::StoreFixture {
protected:
    void TearDown() override
    {
        page.reset();
        StoreFixture::TearDown();
    }

    HomeDashboard& show()
    {
        page = std::make_unique<HomeDashboard>(
            *store, [this](const SidebarItem& item) { opened.append(item); });
        page->resize(900, 900);
        page->show();
        settle();
        return *page;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QStringList cardTitles() const
    {
        QStringList titles;
        for (const DashCard* card : page->findChildren<DashCard*>())
            titles << card->title();
        return titles;
    }

    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings scratch;
    std::unique_ptr<HomeDashboard> page;
    QList<SidebarItem> opened;
};

TEST_F(HomeDashboardTest, ShowsTheCardsOfTheAccountsThereAre)
{
    makeAccount("Checking");
    makeAccount("Visa", "creditCard");
    show();
    const QStringList titles = cardTitles();
    for (const char* shown : {"Bank Accounts", "Credit Cards", "Net Worth",
             "Income & Expenses \u2014 Year to Date", "Vesmor Insights", "Recent Transactions", "Reminders",
             "Income: Last 365 Days", "Debt Insights: Credit Cards", "Ratios"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(shown))) << shown;
    for (const char* absent : {"Investment Accounts", "Assets", "Liabilities", "Budget"})
        EXPECT_FALSE(titles.contains(QString::fromUtf8(absent))) << absent;
}

// The cards of a redraw stand in their places as soon as it is over: a paint before the next turn
// of the events showed the page with nothing but the small calendar.
TEST_F(HomeDashboardTest, ARedrawLeavesNoPageWithoutItsCards)
{
    makeAccount("Checking");
    show();
    const QRect calendarBefore = page->calendarCard()->geometry();
    page->reload();
    const QStringList titles = cardTitles();
    EXPECT_TRUE(titles.contains("Bank Accounts"));
    for (const DashCard* card : page->findChildren<DashCard*>()) {
        if (card->parent()) {
            EXPECT_TRUE(card->isVisible() && !card->geometry().isEmpty()) << card->title().toStdString();
        }
    }
    EXPECT_EQ(page->calendarCard()->geometry(), calendarBefore);
}

TEST_F(HomeDashboardTest, HiddenZeroBalancesTakeTheirCardsAlong)
{
    makeAccount("Checking");
    makeAccount("Visa", "creditCard");
    store->db()->run(
        "INSERT INTO transactions(account_id, date, amount_cents) VALUES (1, '2024-05-01', 500)");
    store->reload();
    show();
    AppSettings::setValue(HomeDashboard::hideZeroKey, true);
    settle();
    const QStringList titles = cardTitles();
    EXPECT_TRUE(titles.contains("Bank Accounts"));
    EXPECT_FALSE(titles.contains("Credit Cards"));
    EXPECT_FALSE(titles.contains("Debt Insights: Credit Cards"));
}

TEST_F(HomeDashboardTest, OneCommittedChangeReadsEverythingOnce)
{
    const qint64 checking = makeAccount("Checking");
    HomeDashboard& home = show();
    const int reads = home.reloadCount();
    const int calendarReads = home.calendarCard()->loadCount();
    makeTxn(checking, "2024-05-14", -2500, "Cafe");
    store->reload();
    settle();
    EXPECT_EQ(home.reloadCount(), reads + 1);
    EXPECT_EQ(home.calendarCard()->loadCount(), calendarReads + 1);
    ASSERT_EQ(home.data().recent.size(), 1);
    EXPECT_EQ(home.data().recent[0].payee, "Cafe");
    settle();
    EXPECT_EQ(home.reloadCount(), reads + 1);
}

TEST_F(HomeDashboardTest, ARecentTransactionOpensInItsRegisterWithTheWayBack)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 txn = makeTxn(checking, "2024-05-14", -2500, "Cafe");
    store->reload();
    show();
    auto* row = page->findChild<QAbstractButton*>(QStringLiteral("recentRow"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->toolTip(), "Open this transaction in Checking");
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    ASSERT_TRUE(store->highlightRequest());
    EXPECT_EQ(store->highlightRequest()->accountID, checking);
    EXPECT_EQ(store->highlightRequest()->txnID, txn);
    EXPECT_EQ(store->homeReturnAccount(), checking);
    EXPECT_EQ(opened, (QList<SidebarItem> {SidebarItem::accountOf(checking)}));
}

// The words of a card's link row, its title and its empty space all open the card's page, and so
// do Return and Space once the card has the keyboard focus.
TEST_F(HomeDashboardTest, TheInsightsAndBudgetCardsOpenTheirPagesByMouseAndKeyboard)
{
    makeAccount("Checking");
    store->db()->run("INSERT INTO categories(name) VALUES ('Food')");
    ASSERT_TRUE(addBudgetItem(*store, "Food", "General", BudgetFreq::monthly, std::nullopt, 40000,
        BudgetMonth::fromKey(QStringLiteral("2024-01")).value()));
    store->reload();
    show();
    const struct {
        const char* card;
        SidebarItem::Page page;
    } cards[] = {{"insightsCard", SidebarItem::Page::insights}, {"budgetCard", SidebarItem::Page::budget}};
    for (const auto& each : cards) {
        SCOPED_TRACE(each.card);
        auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(each.card));
        ASSERT_TRUE(button);
        auto* link = button->findChild<QLabel*>(QStringLiteral("dashLink"));
        auto* title = button->findChild<QLabel*>(QStringLiteral("dashCardTitle"));
        ASSERT_TRUE(link && title);
        const SidebarItem wanted = SidebarItem::of(each.page);
        for (QWidget* target : {static_cast<QWidget*>(link), static_cast<QWidget*>(title)}) {
            opened.clear();
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            settle();
            EXPECT_EQ(opened, (QList<SidebarItem> {wanted})) << target->objectName().toStdString();
        }
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            opened.clear();
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, key);
            settle();
            EXPECT_EQ(opened, (QList<SidebarItem> {wanted})) << key;
        }
    }
}

// On a big book the insights are read beside the window: the page shows at once with the card
// saying nothing yet, neither a finding nor that there is none, and the findings follow.
// On a big book the year's figures, the insights and the small calendar's days are read beside
// the window: the page shows at once, the three cards of the year's figures with a moving bar, the
// insights card with no finding and the weeks without dots, and each follows when its reading is
// in.
TEST_F(HomeDashboardTest, TheFiguresAndInsightsOfABigBookFollowThePage)
{
    const qint64 checking = makeAccount("Checking");
    for (const char* day : {"2024-02-01", "2024-03-01", "2024-04-01", "2024-05-01"})
        makeTxn(checking, day, -4500, "Gym");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    QSignalSpy read(&besideReadings(), &BesideReadings::finished);
    show();
    const auto cardTexts = [this] {
        QStringList texts;
        if (auto* card = page->findChild<QAbstractButton*>(QStringLiteral("insightsCard"))) {
            for (const QLabel* label : card->findChildren<QLabel*>())
                texts << label->text();
        }
        return texts;
    };
    const auto cardsReading = [this] {
        QStringList titles;
        for (const DashCard* card : page->findChildren<DashCard*>()) {
            if (card->findChild<ReadingBar*>())
                titles << card->title();
        }
        return titles;
    };
    if (!page->data().stats) {
        EXPECT_EQ(cardsReading(),
            (QStringList {"Income & Expenses \u2014 Year to Date", "Income: Last 365 Days", "Ratios"}));
    }
    if (!page->data().insights) {
        EXPECT_FALSE(cardTexts().contains("Nothing needs your attention right now"));
        EXPECT_FALSE(cardTexts().contains("1 recurring payment you could schedule"));
    }
    while (!page->data().stats || !page->data().insights || page->calendarCard()->reading()) {
        ASSERT_TRUE(read.wait(20000));
        settle();
    }
    EXPECT_TRUE(cardsReading().isEmpty());
    EXPECT_EQ(*page->data().stats, homeStats(*store));
    const CalendarWindow& weeks = page->calendarCard()->window();
    EXPECT_EQ(
        page->calendarCard()->data().dots, loadMiniCalendar(*store, weeks.firstWeek, weeks.lastWeek).dots);
    EXPECT_TRUE(page->calendarCard()->data().dots.contains("2024-05-01"));
    EXPECT_TRUE(cardTexts().contains("1 recurring payment you could schedule"))
        << cardTexts().join(" / ").toStdString();
    EXPECT_TRUE(cardTexts().contains("1 to look at"));
}

// On a big book the page comes together on two turns of the events, so that the window answers
// in between: the account cards at once, the right column with the small calendar's weeks on the
// next turn, and in the end the same cards as a small book's page. A redraw keeps the right
// column's cards until its turn.
TEST_F(HomeDashboardTest, ABigBooksPageComesTogetherOnTwoTurns)
{
    const qint64 checking = makeAccount("Checking");
    makeAccount("Visa", "creditCard");
    makeTxn(checking, "2024-05-01", -4500, "Gym");
    // An old row far along the ids: a book of that many rows is a big one.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    store->reload();
    QSignalSpy read(&besideReadings(), &BesideReadings::finished);
    page = std::make_unique<HomeDashboard>(*store, [](const SidebarItem&) {});
    const QStringList first = cardTitles();
    for (const char* shown : {"Bank Accounts", "Credit Cards", "Net Worth"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(first.contains("Recent Transactions"));
    EXPECT_EQ(page->calendarCard()->loadCount(), 0);

    page->resize(900, 900);
    page->show();
    settle();
    const QStringList whole = cardTitles();
    for (const char* shown : {"Bank Accounts", "Credit Cards", "Net Worth",
             "Income & Expenses \u2014 Year to Date", "Vesmor Insights", "Recent Transactions", "Reminders",
             "Income: Last 365 Days", "Debt Insights: Credit Cards", "Ratios"})
        EXPECT_TRUE(whole.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(whole.size(), 10);
    EXPECT_GE(page->calendarCard()->loadCount(), 1);
    EXPECT_TRUE(page->calendarCard()->isVisible());

    page->reload();
    EXPECT_EQ(cardTitles().size(), 10);
    for (const DashCard* card : page->findChildren<DashCard*>())
        EXPECT_TRUE(card->isVisible()) << card->title().toStdString();
    while (!page->data().stats || !page->data().insights || page->calendarCard()->reading()) {
        ASSERT_TRUE(read.wait(20000));
        settle();
    }
    settle();
    EXPECT_EQ(cardTitles(), whole);
}

// What the page looked like each time it logged in the "vesmor.startup" category: whether its
// year's figures, insights and small calendar's days were all in and drawn.
struct StartupLines {
    inline static HomeDashboard* page = nullptr;
    inline static QList<bool> wholeWhenLogged;
    inline static QtMessageHandler previous = nullptr;

    StartupLines()
    {
        wholeWhenLogged.clear();
        previous = qInstallMessageHandler(&StartupLines::take);
    }
    ~StartupLines()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        page = nullptr;
    }
    StartupLines(const StartupLines&) = delete;
    StartupLines& operator=(const StartupLines&) = delete;

    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (qstrcmp(context.category, "vesmor.startup") != 0) {
            if (previous)
                previous(type, context, message);
            return;
        }
        bool drawn = page && page->data().stats && page->data().insights
            && !page->calendarCard()->reading();
        for (const DashCard* card : page ? page->findChildren<DashCard*>() : QList<DashCard*>())
            drawn = drawn && !card->findChild<ReadingBar*>();
        wholeWhenLogged.append(drawn);
    }
};

// The start-up measurement waits for the page's one line saying it shows all it read: on a big
// book it comes once the figures read beside the window are in and drawn, never before, and not
// again after a later change. A normal run, without the category asked for, prints nothing.
TEST_F(HomeDashboardTest, TellsTheStartupMeasurementOnceWhenItShowsAllItRead)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-05-01", -4500, "Gym");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    store->reload();
    const StartupLines lines;
    QSignalSpy read(&besideReadings(), &BesideReadings::finished);
    const auto untilWhole = [&] {
        settle();
        while (!page->data().stats || !page->data().insights || page->calendarCard()->reading()) {
            ASSERT_TRUE(read.wait(20000));
            settle();
        }
        settle();
    };
    const auto showPage = [&] {
        page = std::make_unique<HomeDashboard>(*store, [](const SidebarItem&) {});
        StartupLines::page = page.get();
        page->resize(900, 900);
        page->show();
    };

    QLoggingCategory::setFilterRules(QStringLiteral("vesmor.startup.info=true"));
    showPage();
    untilWhole();
    EXPECT_EQ(StartupLines::wholeWhenLogged, QList<bool> {true});

    makeTxn(checking, "2024-05-14", -2500, "Bakery");
    store->reload();
    untilWhole();
    EXPECT_EQ(StartupLines::wholeWhenLogged, QList<bool> {true});

    page.reset();
    QLoggingCategory::setFilterRules(QString());
    showPage();
    untilWhole();
    EXPECT_EQ(StartupLines::wholeWhenLogged, QList<bool> {true});
}

TEST_F(HomeDashboardTest, ADayOfTheSmallCalendarOpensTheCalendarOnIt)
{
    makeAccount("Checking");
    show();
    MiniWeeksView* weeks = page->calendarCard()->weeks();
    const QDate day(2024, 5, 9);
    const QRect cell = weeks->cellRect(day);
    ASSERT_TRUE(weeks->viewport()->rect().contains(cell.center()));
    QTest::mouseClick(weeks->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(store->calendarFocus, day);
    EXPECT_EQ(opened, (QList<SidebarItem> {SidebarItem::of(SidebarItem::Page::calendar)}));
}

TEST_F(HomeDashboardTest, TheSmallCalendarNamesTheMonthGoneTo)
{
    makeAccount("Checking");
    const auto title
        = [](int year, int month) { return QLocale().toString(QDate(year, month, 1), "MMMM yyyy"); };
    {
        // 1 January 2026 is a Thursday: its week's Wednesday lies in December.
        test::FixedClock january {QDateTime(QDate(2026, 1, 15), QTime(12, 0))};
        show();
        MiniCalendarCard* card = page->calendarCard();
        EXPECT_EQ(card->title(), title(2026, 1));
        card->nextMonth();
        card->goToToday();
        EXPECT_EQ(card->title(), title(2026, 1));
        EXPECT_EQ(card->weeks()->topWeek(), CalendarWeeks::weekID(QDate(2026, 1, 1)));
        // One press back from December lands in November, not October.
        card->previousMonth();
        EXPECT_EQ(card->title(), title(2025, 12));
        card->previousMonth();
        EXPECT_EQ(card->title(), title(2025, 11));
        page.reset();
    }
    test::FixedClock june {QDateTime(QDate(2025, 6, 10), QTime(12, 0))};
    show();
    MiniCalendarCard* card = page->calendarCard();
    // The user scrolls the week of Sunday 29 June to the top: its Wednesday is in July.
    MiniWeeksView* weeks = card->weeks();
    const int target = CalendarWeeks::weekID(QDate(2025, 6, 29));
    weeks->verticalScrollBar()->setValue((target - weeks->firstWeek()) * MiniWeeksView::rowHeight);
    EXPECT_EQ(card->title(), title(2025, 7));
}

// The top row of the small calendar may hold the last days of a month whose weeks have all but
// gone: the header names the month of the weeks in view.
TEST_F(HomeDashboardTest, TheSmallCalendarNamesTheMonthOfTheWeeksInView)
{
    test::FixedClock june {QDateTime(QDate(2025, 6, 10), QTime(12, 0))};
    makeAccount("Checking");
    show();
    MiniCalendarCard* card = page->calendarCard();
    MiniWeeksView* weeks = card->weeks();
    // Sunday 27 April: the week's Wednesday is 30 April, the five rows below it are May's.
    const int target = CalendarWeeks::weekID(QDate(2025, 4, 27));
    weeks->verticalScrollBar()->setValue((target - weeks->firstWeek()) * MiniWeeksView::rowHeight);
    EXPECT_EQ(card->title(), QLocale().toString(QDate(2025, 5, 1), "MMMM yyyy"));
    // The month buttons go on from the month named.
    card->nextMonth();
    EXPECT_EQ(card->title(), QLocale().toString(QDate(2025, 6, 1), "MMMM yyyy"));
}

// A wheel turned while the pointer passes over the small calendar is left to the page around it
// (which scrolls), not taken to run the weeks; once the weeks have the focus they take it.
TEST_F(HomeDashboardTest, TheWheelOverTheSmallCalendarIsLeftToThePage)
{
    makeAccount("Checking");
    HomeDashboard& home = show();
    MiniWeeksView* weeks = home.calendarCard()->weeks();
    const int topWeek = weeks->topWeek();
    const QString title = home.calendarCard()->title();
    const QPoint inside = weeks->viewport()->rect().center();
    const auto turn = [&] {
        QWheelEvent wheel(inside, weeks->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(weeks->viewport(), &wheel);
        settle();
        return wheel.isAccepted();
    };
    ASSERT_FALSE(weeks->hasFocus());
    EXPECT_FALSE(turn()) << "left for the page";
    EXPECT_EQ(weeks->topWeek(), topWeek);
    EXPECT_EQ(home.calendarCard()->title(), title);
    weeks->setFocus();
    ASSERT_TRUE(weeks->hasFocus());
    turn();
    EXPECT_GT(weeks->topWeek(), topWeek) << "with the focus the weeks run";
}

TEST_F(HomeDashboardTest, TheSmallCalendarLoadsMonthsAroundTodayAndGrowsWhenScrolled)
{
    test::FixedClock march {QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    makeAccount("Checking");
    show();
    MiniCalendarCard* card = page->calendarCard();
    EXPECT_EQ(card->window().firstWeek, CalendarWeeks::weekID(QDate(2025, 11, 1)));
    EXPECT_EQ(card->window().lastWeek, CalendarWeeks::weekID(QDate(2026, 9, 1)));
    EXPECT_EQ(card->weeks()->topWeek(), CalendarWeeks::weekID(QDate(2026, 3, 1)));

    const int loads = card->loadCount();
    const int first = card->window().firstWeek;
    card->weeks()->verticalScrollBar()->setValue(2 * MiniWeeksView::rowHeight);
    EXPECT_EQ(card->window().firstWeek, first - 26);
    EXPECT_EQ(card->weeks()->topWeek(), first + 2);
    EXPECT_EQ(card->loadCount(), loads + 1);
}

TEST_F(HomeDashboardTest, DayTooltipsListTheDaysReminders)
{
    const qint64 checking = makeAccount("Checking");
    store->db()->run("INSERT INTO scheduled(account_id, payee, amount_cents, freq, day_of_month, start_date) "
                     "VALUES (?, 'Rent', -120000, 'Monthly', 20, '2024-05-20'),"
                     "       (?, 'Salary', 250000, 'Monthly', 20, '2024-05-20')",
        {checking, checking});
    store->bumpRevision();
    show();
    settle();
    EXPECT_EQ(dayTooltip(page->calendarCard()->data().reminders, QDate(2024, 5, 20)),
        "Rent: -$1,200.00\nSalary: $2,500.00");
    EXPECT_TRUE(page->calendarCard()->data().dots.value("2024-05-20").expense);
}

TEST_F(HomeDashboardTest, AmountsTakeTheNegativeColourWhateverTheirTint)
{
    struct Case {
        const char* currency;
        qint64 cents;
        std::optional<TextRole> tint;
        const char* text;
        TextRole role;
    };
    const Case cases[] = {
        {"USD", -5, std::nullopt, "-$0.05", TextRole::negative},
        {"USD", -5, TextRole::positive, "-$0.05", TextRole::negative},
        {"USD", 0, std::nullopt, "$0.00", TextRole::primary},
        {"USD", 0, TextRole::accent, "$0.00", TextRole::accent},
        {"USD", 123456, std::nullopt, "$1,234.56", TextRole::primary},
        {"SEK", -1200, std::nullopt, "-kr 12.00", TextRole::negative},
    };
    for (const Case& c : cases) {
        AppSettings::setValue("currencyCode", QString::fromLatin1(c.currency));
        DashAmount amount(c.cents, false, c.tint);
        EXPECT_EQ(amount.text(), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(textRole(&amount), c.role) << c.text;
    }
}

TEST_F(HomeDashboardTest, RemindersBeyondFifteenAreCounted)
{
    const auto moreLine = [](int count) {
        QList<Reminder> list;
        for (int i = 0; i < count; ++i)
            list << Reminder {QUuid::createUuid(), QDate(2024, 5, 16), "Lunch", -1000, false};
        std::unique_ptr<DashCard> card(HomeCards::remindersCard(list));
        const auto* more = card->findChild<QLabel*>("moreReminders");
        return std::pair {
            int(card->findChildren<QWidget*>("reminderRow").size()), more ? more->text() : QString()};
    };
    EXPECT_EQ(moreLine(15), (std::pair {15, QString()}));
    EXPECT_EQ(moreLine(16), (std::pair {15, QString("+ 1 more")}));
    EXPECT_EQ(moreLine(40), (std::pair {15, QString("+ 25 more")}));

    std::unique_ptr<DashCard> empty(HomeCards::remindersCard({}));
    QStringList texts;
    for (const QLabel* label : empty->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("No upcoming reminders"));
}

} // namespace
