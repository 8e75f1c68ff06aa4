#include "editor/TypedDate.h"

#include "core/Blanks.h"

#include <QRegularExpression>

namespace vesmor::TypedDate {

namespace {

constexpr int firstYear = 1900;
constexpr int lastYear = 2200;

// Where a typed year, month and day stand in one form's match.
struct Form {
    QRegularExpression pattern;
    int year;
    int month;
    int day;
    bool twoDigitYear;
};

// Tried in this order; a form whose day falls outside the years allowed gives way to the next,
// so "1/2/24" is not taken as a day of the year 24 but comes through the two-digit form.
const QList<Form>& forms()
{
    static const QList<Form> table = {
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,4})$")), 3, 1, 2, false},
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2})$")), 3, 1, 2, true},
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})-([0-9]{1,4})$")), 3, 1, 2, false},
        {QRegularExpression(QStringLiteral("^([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})$")), 1, 2, 3, false},
    };
    return table;
}

// Qt would read "24" as 1924 whatever the day; people typing it today mean 2024.
int windowedYear(int twoDigits, const QDate& today)
{
    const int start = today.year() - 80;
    int year = start / 100 * 100 + twoDigits;
    if (year < start)
        year += 100;
    return year;
}

std::optional<QDate> read(const Form& form, const QString& text, const QDate& today)
{
    const QRegularExpressionMatch match = form.pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(form.year).toInt();
    if (form.twoDigitYear)
        year = windowedYear(year, today);
    const QDate day(year, match.captured(form.month).toInt(), match.captured(form.day).toInt());
    if (!day.isValid() || day.year() < firstYear || day.year() > lastYear)
        return std::nullopt;
    return day;
}

} // namespace

std::optional<QDate> parse(const QString& text, const QDate& today)
{
    const QString trimmed = Blanks::trimmed(text);
    for (const Form& form : forms()) {
        if (const std::optional<QDate> day = read(form, trimmed, today))
            return day;
    }
    return std::nullopt;
}

QString shown(const QDate& day)
{
    return day.isValid() ? day.toString(u"MM/dd/yyyy") : QString();
}

QString shownDay(const QString& isoDay)
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    return day.isValid() ? shown(day) : isoDay;
}

} // namespace vesmor::TypedDate
