/*
 * Checks reminders(), which turns rows of the scheduled table into dated entries, with the clock
 * held still by the fixture. A test writes its series straight into the table by SQL, asks for a
 * window of days and compares the dates, payees and overdue flags that come back. The SQL bypasses
 * the app's own editing, so frequency, start date, day of month and done count must agree with one
 * another in the test data itself.
 */
#include "home/Reminders.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

// Today is 2024-05-15 (TxnFixture); Home lists reminders up to 2024-05-29.
class RemindersTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // The done count is how many occurrences from the start date on have been entered already. The
    // weekday is stored as 2 for all series, so a Weekly one should start on a Monday.
    void series(qint64 id, const QString& freq, const QString& start, qint64 done, const QString& payee,
        qint64 cents = -1000, int dayOfMonth = 1)
    {
        store->db()->run("INSERT INTO scheduled(id, account_id, payee, amount_cents, freq, day_of_month, "
                         "weekday, start_date, "
                         "done_count) VALUES (?,?,?,?,?,?,?,?,?)",
            {id, checking, payee, cents, freq, dayOfMonth, 2, start, done});
    }

    static QStringList days(const QList<Reminder>& list)
    {
        QStringList texts;
        for (const Reminder& reminder : list)
            texts << reminder.date.toString(Qt::ISODate);
        return texts;
    }

    const QDate homeEnd {2024, 5, 29};
    qint64 checking = 0;
};

TEST_F(RemindersTest, OccurrencesDoneAreLeftOutAndPastOnesAreOverdue)
{
    // Monthly on the 10th from January; January to March were entered.
    series(1, "Monthly", "2024-01-10", 3, "Rent", -120000, 10);
    // Three done occurrences use up 10 January, February and March, so 10 April is the first one
    // left; 10 June lies past the window.
    const QList<Reminder> list = reminders(*store, std::nullopt, homeEnd);
    EXPECT_EQ(days(list), (QStringList {"2024-04-10", "2024-05-10"}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].overdue);
    EXPECT_EQ(list[0].payee, "Rent");
    EXPECT_EQ(list[0].cents, -120000);
    EXPECT_NE(list[0].id, list[1].id);
}

TEST_F(RemindersTest, TheLastDayIsIncludedAndTodayIsNotOverdue)
{
    series(1, "Monthly", "2024-05-14", 0, "Lunch", -1000, 14);
    series(2, "Monthly", "2024-05-15", 0, "Gym", -1000, 15);
    series(3, "Weekly", "2024-05-20", 0, "Club"); // Mondays
    series(4, "Monthly", "2024-05-28", 0, "Late", -1000, 28);
    // 27 May 2024 is a Monday, so the weekly series lands on the last day of the window, while the
    // series of the 28th misses it by one day.
    const QList<Reminder> list = reminders(*store, std::nullopt, QDate(2024, 5, 27));
    EXPECT_EQ(days(list), (QStringList {"2024-05-14", "2024-05-15", "2024-05-20", "2024-05-27"}));
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list[0].overdue); // yesterday
    EXPECT_FALSE(list[1].overdue); // today
}

TEST_F(RemindersTest, SameDayFollowsSeriesIdAndEmptyPayeesAreNamed)
{
    // Series 7 goes in before series 3, so insertion order can't pass for the order by id.
    series(7, "Monthly", "2024-05-20", 0, "", -500, 20);
    series(3, "Monthly", "2024-05-20", 0, " ", -700, 20);
    const QList<Reminder> list = reminders(*store, std::nullopt, homeEnd);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].payee, " ");
    EXPECT_EQ(list[1].payee, "Scheduled transaction");
}

TEST_F(RemindersTest, AnOldDailySeriesStillShowsTheComingDays)
{
    // Two years of unentered days: the overdue ones must not crowd out the next two weeks.
    series(1, "Daily", "2022-05-15", 0, "Coffee", -400);
    const QList<Reminder> home = reminders(*store, std::nullopt, homeEnd);
    ASSERT_EQ(home.size(), remindersPerSeries);
    EXPECT_EQ(home.last().date, homeEnd);
    EXPECT_TRUE(days(home).contains("2024-05-15"));

    // A window that starts late spends nothing on the days before it.
    const QList<Reminder> month = reminders(*store, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(month.size(), 31);
    EXPECT_EQ(month.first().date, QDate(2024, 5, 1));
    EXPECT_EQ(month.last().date, QDate(2024, 5, 31));
}

TEST_F(RemindersTest, AWindowBeyondTheAllowanceKeepsTheDaysNearestToday)
{
    series(1, "Daily", "2024-01-01", 0, "Coffee", -400);
    const QList<Reminder> list = reminders(*store, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(list.size(), remindersPerSeries);
    // From 40 days before today to 39 after it, 2024-04-05 to 2024-06-23, makes 80 days, the whole
    // allowance.
    EXPECT_EQ(list.first().date, QDate(2024, 5, 15).addDays(-40));
    EXPECT_EQ(list.last().date, QDate(2024, 5, 15).addDays(39));
}

TEST_F(RemindersTest, NoFileGivesNothing)
{
    store->setDatabase(nullptr);
    EXPECT_TRUE(reminders(*store, std::nullopt, homeEnd).isEmpty());
}

} // namespace
