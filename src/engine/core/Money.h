#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// One row of the currency table: the code stored in the preferences, the English name
// shown in pickers, and the symbol put in front of amounts (some symbols end with a space
// that belongs to them).
struct CurrencyChoice {
    QString code;
    QString name;
    QString symbol;

    bool operator==(const CurrencyChoice&) const = default;
};

size_t qHash(const CurrencyChoice& choice, size_t seed = 0) noexcept;

} // namespace vesmor

namespace vesmor::Money {

// "1,234.56" / "-0.05": two fraction digits, "," grouping, no currency symbol. Exact for
// every 64-bit value.
QString format(qint64 cents);

// "-1234.56": the text written back into an amount field, without grouping so that it can be
// edited and read back as it is.
QString formatEditable(qint64 cents);

// The amount text with the chosen currency's symbol after the minus sign: "-€1,234.56".
QString formatWithSymbol(qint64 cents);

// Cents of a plainly typed amount ("(1,234.50)", "-$5", ".5"), or nothing when the text is
// not one or does not fit in 64 bits.
std::optional<qint64> parsePlain(const QString& text);

// Cents of a typed amount or of a calculator expression ("=12*3"): what amount fields use.
// An expression counts only when its value is finite and below 9e13 units in magnitude.
std::optional<qint64> parse(const QString& text);

// Cents of a calculator expression alone (no "="), rounded half away from zero; nothing when it
// does not evaluate, is not finite or reaches 9e13 units in magnitude.
std::optional<qint64> calculate(const QString& expression);

// Cents of a value in units, rounded half away from zero, when the value is finite and below
// 9e13 in magnitude (the bound of a calculated amount); nothing otherwise.
std::optional<qint64> centsOfUnits(double units);

// Whether cents stay within the bound of a calculated amount (below 9e13 units).
bool withinAmountBound(qint64 cents);

// The twenty currencies the program offers, in the order the Settings window lists them;
// the first row is the fall-back.
const QList<CurrencyChoice>& currencies();

// The currency in force, read from the preferences on every call.
CurrencyChoice choice();

// The text without currency signs: the chosen currency's symbol first, so that "C$" or
// "CN¥" goes as a whole, then "$", "€", "£", "¥", "₹" and "₪".
QString stripCurrency(const QString& text);

} // namespace vesmor::Money
