#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The dates typed into a date cell: month first, as people write them here.
namespace vesmor::TypedDate {

// The text read as a day: "3/5/2024", "03/05/2024", "3/5/24", "3-5-2024" or "2024-03-05", with
// blanks around it ignored. Only days of the years 1900 to 2200 count. A two-digit year is put
// in the hundred years that begin 80 years before `today`'s year.
std::optional<QDate> parse(const QString& text, const QDate& today);

// The day as the cell shows it: "03/05/2024".
QString shown(const QDate& day);

// A stored day text "yyyy-MM-dd" in the same form, so that every text naming a day reads as the
// register does; a text that is no such day is returned as it is.
QString shownDay(const QString& isoDay);

} // namespace vesmor::TypedDate
