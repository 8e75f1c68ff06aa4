/*
 * Turns a date pattern into a list of pieces once, at construction, then matches texts against
 * that list from left to right. Reading first cuts off a trailing time, then lets each piece
 * consume characters at one shared position. The first piece that fails ends the reading with no
 * date. What the pieces gathered becomes a date only if the whole text was used up and the
 * calendar has that day.
 */
#include "import/DatePattern.h"

#include "core/DateUtil.h"

#include <QRegularExpression>

namespace vesmor {

namespace {

bool isDigit(QChar c)
{
    // ASCII digits only, because the number reader takes a digit's value by subtracting the code
    // of '0'.
    return c >= u'0' && c <= u'9';
}

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The month (1 to 12) whose English three-letter name starts at `at`, in any letter case, as
// banks write "04 Nov 2009"; `at` moves past it. Nothing, and `at` unmoved, for anything else.
std::optional<int> monthName(QStringView text, qsizetype& at)
{
    static const char names[12][4]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    if (at + 3 > text.size())
        return std::nullopt;
    for (int month = 0; month < 12; ++month) {
        bool same = true;
        for (int i = 0; i < 3 && same; ++i)
            same = text[at + i].toLower() == QLatin1Char(names[month][i]);
        if (same) {
            // Only three letters are consumed, so in "November" the rest, "ember", is left for the
            // next piece to refuse.
            at += 3;
            return month + 1;
        }
    }
    return std::nullopt;
}

} // namespace

DatePattern::DatePattern(const QString& pattern)
    : DatePattern(pattern, DateUtil::today().year())
{
}

// The hundred years start 80 before the given one: 2024 gives 1944 to 2043.
DatePattern::DatePattern(const QString& pattern, int currentYear)
    : centuryStart_(currentYear - 80)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (!isPatternLetter(c)) {
            pieces_.push_back({Field::literal, c});
            ++i;
            continue;
        }
        // A run of one repeated letter is one field, so "ddMM" needs no separator to give two.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        i += run;
        // Case matters here, and so does length: "yyy", "MMMM" or "mm" makes the whole pattern
        // unusable.
        if (c == u'y' && run == 4)
            pieces_.push_back({Field::year4, {}});
        else if (c == u'y' && run == 2)
            pieces_.push_back({Field::year2, {}});
        else if (c == u'M' && run <= 2)
            pieces_.push_back({Field::month, {}});
        else if (c == u'M' && run == 3)
            pieces_.push_back({Field::monthName, {}});
        else if (c == u'd' && run <= 2)
            pieces_.push_back({Field::day, {}});
        else
            usable_ = false;
    }
}

QStringView DatePattern::withoutTime(QStringView text)
{
    // A blank or "T", hours and minutes, optional seconds with a fraction, an optional AM/PM and
    // an optional zone: UTC, an offset or letters.
    static const QRegularExpression time(QStringLiteral(
        "[ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?( ?[AaPp][Mm])?( ?(Z|[+-]\\d{2}:?\\d{2}|[A-Z]{2,5}))?$"));
    // Most cells hold a date alone: those are told at once, without the expression.
    if (!text.contains(u':'))
        return text;
    const QRegularExpressionMatch found = time.match(text);
    // A match at the very start would leave no date before it, so such a text is returned whole.
    if (!found.hasMatch() || found.capturedStart() == 0)
        return text;
    return text.first(found.capturedStart());
}

std::optional<QDate> DatePattern::read(QStringView text) const
{
    if (!usable_)
        return std::nullopt;
    text = withoutTime(text);
    int year = 0;
    int month = 0;
    int day = 0;
    qsizetype at = 0;
    // Reads between `least` and `most` digits, as many as there are.
    const auto number = [&](int least, int most) -> std::optional<int> {
        // Takes digits greedily and never retries with fewer: "dMyyyy" on "1122021" takes day 11
        // and month 22, then fails on the three digits "021".
        int value = 0;
        int count = 0;
        while (count < most && at < text.size() && isDigit(text[at])) {
            value = value * 10 + (text[at].unicode() - u'0');
            ++count;
            ++at;
        }
        if (count < least)
            return std::nullopt;
        return value;
    };
    for (const Piece& piece : pieces_) {
        std::optional<int> value;
        switch (piece.field) {
        case Field::literal:
            if (at >= text.size() || text[at] != piece.literal)
                return std::nullopt;
            ++at;
            // Skips the check after the switch, since a literal leaves `value` empty even when it
            // matched.
            continue;
        case Field::year4:
            value = number(4, 4);
            year = value.value_or(0);
            break;
        case Field::year2:
            value = number(2, 2);
            if (value) {
                // With a start of 1944, "44" gives 1944, while "43" gives 1943, which is too early
                // and becomes 2043.
                year = centuryStart_ - centuryStart_ % 100 + *value;
                if (year < centuryStart_)
                    year += 100;
            }
            break;
        case Field::month:
            value = number(1, 2);
            month = value.value_or(0);
            break;
        case Field::monthName:
            value = monthName(text, at);
            month = value.value_or(0);
            break;
        case Field::day:
            value = number(1, 2);
            day = value.value_or(0);
            break;
        }
        if (!value)
            return std::nullopt;
    }
    // Leftover characters refuse the text: "dd" takes "03" from "031" and leaves the "1".
    if (at != text.size())
        return std::nullopt;
    // A field the pattern lacks is still 0 here, so "MM/yyyy" yields no date, as day 0 is invalid.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace vesmor
