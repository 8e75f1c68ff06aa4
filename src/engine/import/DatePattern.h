#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vesmor {

// A date reader for the patterns of CSV date columns, in Unicode pattern letters: "yyyy" four
// digits, "yy" two digits placed in the hundred years from 80 years ago, "MM" or "M" and "dd"
// or "d" one or two digits, "MMM" the month's English three-letter name in any letter case; any
// other character must stand as written. A pattern with other
// letters reads nothing. Only real calendar days are read: month 13 or day 40 is no date.
class DatePattern {
public:
    explicit DatePattern(const QString& pattern);
    // The reader with two-digit years placed around a given year instead of the current one.
    DatePattern(const QString& pattern, int currentYear);

    // The day of the text; a time after it ("2021-02-03 13:12", "…T13:12:05Z") is left out, as
    // exports that stamp each line with its moment mean that day.
    std::optional<QDate> read(QStringView text) const;

    // The text without such a time after its date; the text as it is when it has none.
    static QStringView withoutTime(QStringView text);

private:
    enum class Field { year4, year2, month, monthName, day, literal };
    struct Piece {
        Field field;
        QChar literal;
    };
    std::vector<Piece> pieces_;
    bool usable_ = true;
    int centuryStart_ = 0;
};

} // namespace vesmor
