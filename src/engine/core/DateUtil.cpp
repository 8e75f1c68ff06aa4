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

QDate plainDay(QByteArrayView text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    const auto number = [&text](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for a month or day out of range
}

void setClockForTesting(std::function<QDateTime()> clock)
{
    testClock() = std::move(clock);
}

} // namespace vesmor::DateUtil
