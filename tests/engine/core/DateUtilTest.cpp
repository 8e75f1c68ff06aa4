/*
 * Checks that DateUtil writes days as year-month-day text, dates a moment by the local time zone,
 * and takes today from a replaceable clock. Zone, default locale and clock belong to the whole
 * process, so TearDown resets them before another test runs.
 */
#include "core/DateUtil.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

using namespace vesmor;

namespace {

// Runs the test in a given local time zone and language, restoring both afterwards.
class DateUtilTest : public ::testing::Test {
protected:
    void SetUp() override { savedTz_ = qgetenv("TZ"); }
    void TearDown() override
    {
        DateUtil::setClockForTesting({});
        // A null array means TZ was not set at all, which differs from set but empty.
        if (savedTz_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedTz_);
        tzset();
        QLocale::setDefault(QLocale::c());
    }
    void useTimeZone(const char* zone)
    {
        qputenv("TZ", zone);
        // The C library keeps its zone data until tzset reads TZ again.
        tzset();
    }

private:
    QByteArray savedTz_;
};

} // namespace

TEST_F(DateUtilTest, DayStringsAreFixedFormatWhateverTheLanguage)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(DateUtil::iso(QDate(2024, 3, 7)), "2024-03-07");
    EXPECT_EQ(DateUtil::iso(QDate(987, 12, 31)), "0987-12-31");
    EXPECT_EQ(DateUtil::iso(QDate()), "");
    EXPECT_EQ(DateUtil::iso(QDateTime()), "");
}

TEST_F(DateUtilTest, MomentsAreDatedInLocalTime)
{
    useTimeZone("America/New_York");
    // 02:30 UTC on the 8th is 21:30 on the 7th in New York, five hours behind.
    const QDateTime lateEvening(QDate(2024, 3, 8), QTime(2, 30), QTimeZone::utc());
    EXPECT_EQ(DateUtil::iso(lateEvening), "2024-03-07");
    useTimeZone("Pacific/Auckland");
    EXPECT_EQ(DateUtil::iso(QDateTime(QDate(2024, 3, 7), QTime(12, 0), QTimeZone::utc())), "2024-03-08");
}

TEST_F(DateUtilTest, TodayFollowsTheInjectedClock)
{
    useTimeZone("Europe/Berlin");
    DateUtil::setClockForTesting(
        [] { return QDateTime(QDate(2023, 12, 31), QTime(23, 30), QTimeZone::utc()); });
    // 23:30 UTC is already 00:30 on New Year's Day in Berlin.
    EXPECT_EQ(DateUtil::today(), QDate(2024, 1, 1));
    EXPECT_EQ(DateUtil::todayISO(), "2024-01-01");

    // An empty function brings the system clock back.
    DateUtil::setClockForTesting({});
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = DateUtil::now();
    EXPECT_GE(now, before);
    EXPECT_LT(before.secsTo(now), 5);
}
