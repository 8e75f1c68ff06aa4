/*
 * Converts amounts between whole cents in 64 bits and text, and holds the table of currencies.
 * Typed text enters through parse(), which tries the exact integer route of parsePlain() first and
 * then falls back to calculate(), where a floating-point result becomes cents in centsOfUnits().
 * Formatting works on the cents by integer arithmetic alone. Both formatWithSymbol() and
 * stripCurrency() depend on the currency chosen in the settings, which choice() reads again on
 * each call.
 */
#include "core/Money.h"

#include "core/Blanks.h"

#include "core/CalcEval.h"
#include "prefs/AppSettings.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace vesmor {

size_t qHash(const CurrencyChoice& choice, size_t seed) noexcept
{
    return qHashMulti(seed, choice.code, choice.name, choice.symbol);
}

} // namespace vesmor

namespace vesmor::Money {

namespace {

// Plain amounts are trimmed of spaces and tabs only; a line break is not part of an amount.
// Accumulates ASCII digits, leading zeros allowed; nothing on overflow.
std::optional<qint64> parseDigits(QStringView digits)
{
    // The caller must have checked that these are ASCII digits, as parsePlain() does. An empty
    // view gives 0, so ".50" has zero units.
    qint64 value = 0;
    for (QChar c : digits) {
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so the next step cannot overflow: after 922337203685477580 a
        // last digit of 7 still fits, an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool isAsciiDigits(QStringView piece)
{
    // An empty piece passes, which lets "5." and ".5" through; parsePlain() refuses the case where
    // both parts are empty.
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Every currency sign holds a letter, a "$" or a non-ASCII character, so text without any
// of them (the usual typed amount) needs no look-up of the chosen currency.
bool mayHoldCurrencySign(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'$' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            return true;
    }
    return false;
}

// Largest magnitude (exclusive, in units) of an expression's value that becomes cents.
constexpr double expressionLimit = 9e13;

} // namespace

QString format(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned negation keeps the smallest 64-bit value exact.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    quint64 units = magnitude / 100;
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);

    // 20 integer digits, 6 group separators, point, 2 fraction digits, sign.
    char16_t buffer[32];
    char16_t* const bufferEnd = buffer + std::size(buffer);
    // The text is built backwards from the end of the buffer, so p marks its first character
    // throughout.
    char16_t* p = bufferEnd;
    *--p = char16_t(u'0' + fraction % 10);
    *--p = char16_t(u'0' + fraction / 10);
    *--p = u'.';
    int digitsInGroup = 0;
    // The body runs at least once, so 5 cents gives "0.05" rather than ".05".
    do {
        // The comma waits until a fourth digit is due: 100000 cents gives "1,000.00", while 99999
        // gives "999.99" with no comma in front.
        if (digitsInGroup == 3) {
            *--p = u',';
            digitsInGroup = 0;
        }
        *--p = char16_t(u'0' + units % 10);
        units /= 10;
        ++digitsInGroup;
    } while (units != 0);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), bufferEnd - p);
}

QString formatWithSymbol(qint64 cents)
{
    QString text = format(cents);
    // The symbol goes after the minus: with "$", -1250 becomes "-$12.50".
    text.insert(cents < 0 ? 1 : 0, choice().symbol);
    return text;
}

QString formatEditable(qint64 cents)
{
    return format(cents).remove(u',');
}

std::optional<qint64> parsePlain(const QString& input)
{
    QString text = Blanks::trimmed(input);
    if (text.isEmpty())
        return std::nullopt;

    bool negative = false;
    // Parentheses mean a negative amount: "(12.50)" gives -1250. A minus inside them turns the
    // sign again.
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        text = text.mid(1, text.size() - 2);
        negative = true;
    }
    text.remove(u',');
    text = Blanks::trimmed(stripCurrency(text));

    // The sign is read only after the currency sign has gone, so "-$5" and "$-5" both give -500.
    if (text.startsWith(u'-'))
        negative = !negative;
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text.remove(0, 1);

    const QStringView view(text);
    const qsizetype point = view.indexOf(u'.');
    const QStringView integerPart = point < 0 ? view : view.left(point);
    const QStringView fractionPart = point < 0 ? QStringView() : view.mid(point + 1);
    if (fractionPart.contains(u'.'))
        return std::nullopt;
    if (!isAsciiDigits(integerPart) || !isAsciiDigits(fractionPart))
        return std::nullopt;
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;

    const std::optional<qint64> units = parseDigits(integerPart);
    if (!units)
        return std::nullopt;
    // Typed digits beyond the cent are cut, never rounded.
    int fraction = 0;
    // A missing digit counts as zero: "1.5" gives 50, "1.999" gives 99.
    for (qsizetype i = 0; i < 2; ++i)
        fraction = fraction * 10 + (i < fractionPart.size() ? fractionPart.at(i).unicode() - u'0' : 0);

    qint64 cents = 0;
    if (qMulOverflow(*units, qint64(100), &cents) || qAddOverflow(cents, qint64(fraction), &cents))
        return std::nullopt;
    // The cents are not negative here, so the negation cannot overflow.
    return negative ? -cents : cents;
}

std::optional<qint64> parse(const QString& input)
{
    QString text = input;
    text.remove(u'=');
    // The order matters: plain "1.999" is cut to 199 cents, whereas "1.999+0" is calculated and
    // rounded to 200.
    if (const std::optional<qint64> cents = parsePlain(text))
        return cents;
    return calculate(text);
}

std::optional<qint64> calculate(const QString& expression)
{
    const std::optional<double> value = CalcEval::evaluate(expression);
    if (!value)
        return std::nullopt;
    return centsOfUnits(*value);
}

std::optional<qint64> centsOfUnits(double units)
{
    // Below 9e13 units the cents stay under 2^53, where a double still holds every whole number.
    if (!std::isfinite(units) || std::fabs(units) >= expressionLimit)
        return std::nullopt;
    // std::round rounds half away from zero; the bound keeps the product inside 64 bits.
    return static_cast<qint64>(std::round(units * 100.0));
}

bool withinAmountBound(qint64 cents)
{
    // The same bound in cents, for amounts that came another way: parsePlain() itself checks only
    // for 64-bit overflow.
    constexpr qint64 limit = static_cast<qint64>(expressionLimit) * 100;
    return cents > -limit && cents < limit;
}

const QList<CurrencyChoice>& currencies()
{
    // The first row is what choice() falls back to for an unknown code. Symbols such as "kr "
    // carry their own blank, since formatWithSymbol() adds none.
    static const QList<CurrencyChoice> table = {
        {"USD", "US Dollar", "$"},
        {"CAD", "Canadian Dollar", "C$"},
        {"AUD", "Australian Dollar", "A$"},
        {"NZD", "New Zealand Dollar", "NZ$"},
        {"EUR", "Euro", QString::fromUtf8("€")},
        {"GBP", "British Pound", QString::fromUtf8("£")},
        {"CHF", "Swiss Franc", "CHF "},
        {"SEK", "Swedish Krona", "kr "},
        {"NOK", "Norwegian Krone", "kr "},
        {"DKK", "Danish Krone", "kr "},
        {"PLN", QString::fromUtf8("Polish Złoty"), QString::fromUtf8("zł ")},
        {"CZK", "Czech Koruna", QString::fromUtf8("Kč ")},
        {"MXN", "Mexican Peso", "Mex$"},
        {"BRL", "Brazilian Real", "R$"},
        {"ZAR", "South African Rand", "R "},
        {"INR", "Indian Rupee", QString::fromUtf8("₹")},
        {"CNY", "Chinese Yuan", QString::fromUtf8("CN¥")},
        {"HKD", "Hong Kong Dollar", "HK$"},
        {"SGD", "Singapore Dollar", "S$"},
        {"ILS", "Israeli Shekel", QString::fromUtf8("₪")},
    };
    return table;
}

CurrencyChoice choice()
{
    const QString code = AppSettings::currencyCode();
    for (const CurrencyChoice& row : currencies()) {
        if (row.code == code)
            return row;
    }
    return currencies().first();
}

QString stripCurrency(const QString& input)
{
    static const QString fixedSigns[] = {
        QStringLiteral("$"),
        QString::fromUtf8("€"),
        QString::fromUtf8("£"),
        QString::fromUtf8("¥"),
        QString::fromUtf8("₹"),
        QString::fromUtf8("₪"),
    };
    if (!mayHoldCurrencySign(input))
        return input;
    QString text = input;
    // Trimmed so that "kr5" matches as well as "kr 5". The chosen symbol must go before the fixed
    // signs: with "C$" chosen, removing "$" first would leave the "C" of "C$5" behind.
    const QString chosen = choice().symbol.trimmed();
    if (!chosen.isEmpty())
        text.remove(chosen);
    for (const QString& sign : fixedSigns)
        text.remove(sign);
    return text;
}

} // namespace vesmor::Money
