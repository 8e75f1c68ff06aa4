#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace vesmor::DateUtil {

// The current moment; the real clock unless a test has put its own in place.
QDateTime now();

// Today's date in local time, from now().
QDate today();

// Today's day string "yyyy-MM-dd".
QString todayISO();

// The local day string "yyyy-MM-dd" of a moment; "" for an invalid one.
QString iso(const QDateTime& moment);

// The day string "yyyy-MM-dd" of a date; "" for an invalid one.
QString iso(const QDate& date);

// The date of a text written exactly "yyyy-MM-dd", an invalid date for any other text: stored day
// texts read without the cost of a date parser, for the many rows of a big book.
QDate plainDay(QByteArrayView text);

// Makes now() return what the given function returns, so that logic depending on today can
// be tested on fixed days; an empty function restores the real clock. Not thread-safe: set
// it before the code under test runs.
void setClockForTesting(std::function<QDateTime()> clock);

} // namespace vesmor::DateUtil
