// The small calendar's dots, summed in SQL, held against the dots of the calendar's own entries
// on a generated book with scheduled series, transfers, rows of zero and hidden accounts.

#include "home/MiniCalendar.h"

#include "book/BookGenerator.h"
#include "core/DateUtil.h"
#include "database/BesideReading.h"
#include "database/Database.h"
#include "schedule/CalendarData.h"
#include "schedule/CalendarSettings.h"
#include "schedule/CalendarWeeks.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace vesmor;

namespace {

class MiniCalendarDots : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};

    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 4000}));
        Database& db = *store->db();
        const qint64 first
            = db.query<qint64>("SELECT MIN(id) FROM accounts", {}, [](const Database::Row& row) {
                    return row.int64(0);
                }).value(0);
        db.run("UPDATE accounts SET hide_reports = 1 WHERE id = ?", {first + 1});
        db.run("INSERT INTO transactions(account_id, date, payee, amount_cents) VALUES (?, '2025-06-03', "
               "'Zero', 0), "
               "(?, '2025-06-29', 'Zero', 0)",
            {first, first});
        const struct {
            const char* freq;
            qint64 cents;
            const char* category;
        } series[] = {
            {"Weekly", -2500, "Food"},
            {"Monthly", 180000, "Salary"},
            {"Monthly", -50000, "[Savings]"},
            {"Monthly", 0, ""},
            {"Yearly", -12000, "Insurance"},
        };
        for (const auto& s : series) {
            db.run("INSERT INTO scheduled(account_id, payee, amount_cents, freq, day_of_month, start_date, "
                   "category) "
                   "VALUES (?, 'Series', ?, ?, 7, '2024-11-15', ?)",
                {first, s.cents, QString::fromLatin1(s.freq), QString::fromLatin1(s.category)});
        }
        store->reload();
    }

    QHash<QString, DayDots> dotsOfEntries(const ReportConfig& config, const QDate& from, const QDate& to)
    {
        return dayDots(calendarData(*store, config, from, to, true, false, false));
    }
};

TEST_F(MiniCalendarDots, SameAsTheDotsOfTheCalendarsEntries)
{
    CalendarWindow window;
    window.setup(CalendarWeeks::firstOfMonth(QDate(2025, 6, 30)));
    const QDate from = CalendarWeeks::weekStart(window.firstWeek);
    const QDate to = CalendarWeeks::weekStart(window.lastWeek).addDays(6);

    const MiniCalendarData mini = loadMiniCalendar(*store, window.firstWeek, window.lastWeek);
    ASSERT_FALSE(mini.dots.isEmpty());
    EXPECT_EQ(mini.dots, dotsOfEntries(CalendarSettings::config(), from, to));

    ReportConfig hiddenToo = CalendarSettings::config();
    hiddenToo.includeHidden = true;
    const auto kindsOf = [&](const ReportConfig& config) {
        QHash<QString, DayDots> dots;
        const auto kinds = calendarDayKinds(*store, config, from, to);
        EXPECT_TRUE(kinds.has_value());
        for (auto day = kinds->cbegin(); kinds && day != kinds->cend(); ++day)
            dots.insert(day.key(), DayDots {day->expense, day->income, day->transfer});
        return dots;
    };
    EXPECT_EQ(kindsOf(hiddenToo), dotsOfEntries(hiddenToo, from, to));

    ReportConfig oneAccount = CalendarSettings::config();
    oneAccount.accountIDs = QList<qint64> {store->accounts().first().id};
    EXPECT_EQ(kindsOf(oneAccount), dotsOfEntries(oneAccount, from, to));

    ReportConfig noAccount = CalendarSettings::config();
    noAccount.accountIDs = QList<qint64> {};
    EXPECT_EQ(kindsOf(noAccount), dotsOfEntries(noAccount, from, to));
}

TEST_F(MiniCalendarDots, AFilterByPayeeLeavesTheDotsToTheEntries)
{
    ReportConfig byPayee = CalendarSettings::config();
    byPayee.payees = {QStringLiteral("Series")};
    EXPECT_FALSE(calendarDayKinds(*store, byPayee, QDate(2025, 6, 1), QDate(2025, 6, 30)).has_value());
}

// On a big book the days of the weeks are read beside the window: nothing is at hand until they
// are in, and then the weeks are what a whole reading gives, a change made meanwhile included. A
// change of this month is then read at once.
TEST_F(MiniCalendarDots, ABigBooksDaysAreReadBesideTheWindow)
{
    Database& db = *store->db();
    const qint64 account = db.query<qint64>("SELECT MIN(id) FROM accounts", {}, [](const Database::Row& row) {
                                 return row.int64(0);
                             }).value(0);
    const auto spend = [&](const char* day, qint64 cents) {
        db.run("INSERT INTO transactions(account_id, date, payee, amount_cents) VALUES (?, ?, 'Late', ?)",
            {account, QString::fromLatin1(day), cents});
    };
    // An old row far along the ids: a book of that many rows is read beside the window.
    db.run("UPDATE transactions SET id = 300000 WHERE id = (SELECT MIN(id) FROM transactions)");
    CalendarWindow window;
    window.setup(CalendarWeeks::firstOfMonth(QDate(2025, 6, 30)));
    const auto whole = [&] {
        // Inside a transaction nothing is kept nor taken from what is kept.
        Database::Transaction transaction(db);
        return loadMiniCalendar(*store, window.firstWeek, window.lastWeek);
    };
    const auto atHand = [&] { return loadMiniCalendarAtHand(*store, window.firstWeek, window.lastWeek); };

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(atHand().has_value());
    // Made after the reading started, whether or not it has finished by now: a day of March
    // without money in gets some.
    const QHash<QString, DayDots> before = whole().dots;
    QDate day(2025, 3, 1);
    while (before.value(DateUtil::iso(day)).income)
        day = day.addDays(1);
    ASSERT_EQ(day.month(), 3);
    spend(DateUtil::iso(day).toLatin1().constData(), 900);
    std::optional<MiniCalendarData> read;
    while (!(read = atHand()))
        ASSERT_TRUE(over.wait(20000));
    const MiniCalendarData fresh = whole();
    EXPECT_EQ(read->dots, fresh.dots);
    EXPECT_EQ(read->reminders.size(), fresh.reminders.size());
    EXPECT_TRUE(read->dots.value(DateUtil::iso(day)).income);

    // The whole reading inside a transaction left nothing kept: the days are read beside again.
    while (!atHand())
        ASSERT_TRUE(over.wait(20000));
    // So is the one month a change touched: on a big book it is thousands of rows.
    spend("2025-06-21", -900);
    EXPECT_FALSE(atHand().has_value());
    while (!(read = atHand()))
        ASSERT_TRUE(over.wait(20000));
    EXPECT_EQ(read->dots, whole().dots);
    EXPECT_TRUE(read->dots.value(QStringLiteral("2025-06-21")).expense);
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

} // namespace
