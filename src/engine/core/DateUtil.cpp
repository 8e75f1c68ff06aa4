#include "core/DateUtil.h"

namespace vesmor::DateUtil {

namespace {
std::function<QDateTime()>& testClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now()
{
    const std::function<QDateTime()>& clock = testClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().toLocalTime().date();
}

QString todayISO()
{
    return iso(today());
}

QString iso(const QDateTime& moment)
{
    return moment.isValid() ? iso(moment.toLocalTime().date()) : QString();
}

QString iso(const QDate& date)
{
    // The format overload always uses the C locale, so day strings sort as text in date order
    // whatever the user's language.
    return date.isValid() ? date.toString(u"yyyy-MM-dd") : QString();
}

void setClockForTesting(std::function<QDateTime()> clock)
{
    testClock() = std::move(clock);
}

} // namespace vesmor::DateUtil
