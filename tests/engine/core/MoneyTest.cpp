/*
 * Checks Money, which keeps amounts as whole cents in 64 bits, in both directions: cents to
 * grouped text, and typed text to cents. Parsing has two levels: parsePlain takes a single amount,
 * and parse also accepts an expression when the text is not a plain amount. Both drop the symbol
 * of the currency stored under currencyCode, so tests write that setting before they call. The
 * remaining tests cover the currency table, hostile or very long input, and totals that leave the
 * 64-bit range.
 */
#include "core/Money.h"
#include "prefs/AppSettings.h"
#include "support/ScratchSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace vesmor;

namespace {

// The lowest value is one further from zero than the highest, so it cannot be negated as a signed
// number. Several tests use it for that reason.
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

// An independent rendering of an amount: the decimal digits of the magnitude from the
// standard library, grouped by walking from the left.
QString referenceFormat(qint64 cents)
{
    const bool negative = cents < 0;
    // Subtracting in unsigned arithmetic wraps round to the right magnitude even for int64Min,
    // where a signed negation would overflow.
    const unsigned long long magnitude
        = negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    std::string digits = std::to_string(magnitude);
    // Pads to at least three digits, so one is left for the units: 5 becomes "005", which splits
    // into "0" and "05".
    digits.insert(0, 3 - std::min<size_t>(digits.size(), 3), '0');
    const std::string units = digits.substr(0, digits.size() - 2);
    std::string grouped;
    for (size_t i = 0; i < units.size(); ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three:
        // in "1234" that is so at index 1, which gives "1,234".
        if (i > 0 && (units.size() - i) % 3 == 0)
            grouped += ',';
        grouped += units[i];
    }
    return QString::fromStdString((negative ? "-" : "") + grouped + "." + digits.substr(digits.size() - 2));
}

class MoneyTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

} // namespace

TEST_F(MoneyTest, FormatsWithTwoDecimalsAndGrouping)
{
    // For -5 the whole units are zero, so the minus has to come from the cents themselves and not
    // from the units.
    const struct {
        qint64 cents;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1, "0.01"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-100, "-1.00"},
        {99999, "999.99"},
        {100000, "1,000.00"},
        {-123456, "-1,234.56"},
        {123456789, "1,234,567.89"},
        {int64Max, "92,233,720,368,547,758.07"},
        {int64Min, "-92,233,720,368,547,758.08"},
        {int64Min + 1, "-92,233,720,368,547,758.07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::format(c.cents), QString::fromLatin1(c.text)) << c.cents;
}

TEST_F(MoneyTest, FormatIsExactAcrossTheWholeRange)
{
    // Beyond 2^53 a double no longer holds every integer, so formatting by way of a double would
    // fail near these two anchors.
    QList<qint64> anchors = {0, int64Min, int64Max, qint64(1) << 53, -(qint64(1) << 53)};
    // The bound keeps the multiplication in range: the last anchor is 10^17, and the step after it
    // makes 10^18, which still fits and ends the loop.
    for (qint64 power = 1; power <= int64Max / 10; power *= 10) {
        anchors << power << -power;
    }
    for (qint64 anchor : anchors) {
        for (qint64 delta = -1000; delta <= 1000; ++delta) {
            qint64 cents = 0;
            // Next to int64Min and int64Max part of the window falls outside the range, and those
            // sums are skipped.
            if (qAddOverflow(anchor, delta, &cents))
                continue;
            ASSERT_EQ(Money::format(cents), referenceFormat(cents)) << cents;
        }
    }
}

TEST_F(MoneyTest, FormatMatchesTheUsEnglishLocaleInTheEverydayRange)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Below 10^12 cents a double holds every amount closely enough to round to the cent.
    for (qint64 cents = -999'999'999'999; cents < 999'999'999'999; cents += 7'777'777'777 + cents % 97) {
        // The remainder in the loop's step is at most 96 either way, so the step stays positive
        // while the final digits keep changing.
        ASSERT_EQ(Money::format(cents), english.toString(double(cents) / 100.0, 'f', 2)) << cents;
    }
}

TEST_F(MoneyTest, FormatWithSymbolPutsTheSymbolAfterTheMinusSign)
{
    EXPECT_EQ(Money::formatWithSymbol(123456), "$1,234.56");
    AppSettings::setValue("currencyCode", "EUR");
    EXPECT_EQ(Money::formatWithSymbol(-123456), QString::fromUtf8("-€1,234.56"));
    // The space in "CHF 5.00" belongs to the symbol. Nothing is put between "$" and its digits.
    AppSettings::setValue("currencyCode", "CHF");
    EXPECT_EQ(Money::formatWithSymbol(-500), "-CHF 5.00");
    EXPECT_EQ(Money::formatWithSymbol(0), "CHF 0.00");
    EXPECT_EQ(Money::formatWithSymbol(int64Min), "-CHF 92,233,720,368,547,758.08");
}

TEST_F(MoneyTest, ParsePlainAcceptsTypedAmounts)
{
    // Decimals after the second are cut, not rounded: 12.345 gives 1234 and 1.999 gives 199.
    // Commas are ignored wherever they stand, so "1,,2,3,4" reads as 1234. Parentheses negate what
    // is inside them, sign included, which makes "(-5)" positive.
    const struct {
        const char* text;
        qint64 cents;
    } cases[] = {
        {"12", 1200},
        {" 12.5 ", 1250},
        {"\t12.5\t", 1250},
        {"12.345", 1234},
        {"1.999", 199},
        {"1,234.56", 123456},
        {"1,,2,3,4", 123400},
        {"(5.00)", -500},
        {"-5", -500},
        {"+5", 500},
        {"(-5)", 500},
        {"( 5 )", -500},
        {"$5", 500},
        {"5 $", 500},
        {"-$5", -500},
        {"$-5", -500},
        {"€12", 1200},
        {".5", 50},
        {"5.", 500},
        {"-.5", -50},
        {"-0", 0},
        {"007", 700},
        {"\u00A07\u00A0", 700}, // no-break spaces around
        {"0000000000000000000000000000012.30", 1230},
        {"92233720368547758.07", int64Max},
        {"-92233720368547758.07", -int64Max},
        {"92233720368547758.0799", int64Max},
    };
    for (const auto& c : cases) {
        const std::optional<qint64> cents = Money::parsePlain(QString::fromUtf8(c.text));
        ASSERT_TRUE(cents.has_value()) << c.text;
        EXPECT_EQ(*cents, c.cents) << c.text;
    }
}

TEST_F(MoneyTest, ParsePlainRefusesWhatIsNotAPlainAmount)
{
    // Spaces and tabs are dropped at the ends, but line breaks are not, and neither is a space
    // between digits or after a sign. Only one sign may stand before the digits.
    const char* cases[] = {
        "",
        "   ",
        ".",
        "-",
        "+",
        "()",
        "1.2.3",
        "1e3",
        "- 5",
        "5-",
        "--5",
        "+-5",
        "(5",
        "5)",
        "1 234",
        "12a",
        "12*3",
        "5\n",
        "\n5",
        "٥", // Arabic-Indic five
        "５", // full-width five
        "½", // one half
        "5\u0301", // five with a combining accent
        "92233720368547758.08", // one cent above the 64-bit range
        "92233720368547759",
        "-92233720368547758.08", // the smallest 64-bit value is out of reach by design
        "99999999999999999999999999",
    };
    for (const char* text : cases)
        EXPECT_FALSE(Money::parsePlain(QString::fromUtf8(text)).has_value()) << text;
}

TEST_F(MoneyTest, ParseFallsBackToExpressions)
{
    // Expressions are rounded to the nearest cent, unlike plain amounts: 2/3 is 66.67 cents and
    // gives 67, while a typed 1.999 would lose its last digit. The order of the two attempts
    // matters for "(1,000)", which as an expression would be positive.
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"=12*3", 3600},
        {"12*3", 3600},
        {"==12", 1200},
        {"1/3", 33},
        {"2/3", 67},
        {"-2/3", -67},
        {"0.125*1", 13}, // half a cent rounds away from zero
        {"-0.125*1", -13},
        {"$5 + $3", 800},
        {"(1,000)", -100000}, // a plain amount before it is an expression
        {"92233720368547758.07", int64Max}, // plain amounts are not held to the expression bound
        {"89999999999999*1", 8999999999999900},
        {"90000000000000*1", std::nullopt},
        {"-90000000000000*1", std::nullopt},
        {"1/0", std::nullopt},
        {"", std::nullopt},
        {"=", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
    };
    // Comparing optionals covers both outcomes: an expected nullopt matches only a refusal, so a
    // refusal can't pass for zero.
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(QString::fromUtf8(c.text)), c.cents) << c.text;
}

TEST_F(MoneyTest, ParseRefusesNonFiniteExpressions)
{
    // The product of two such numbers is infinite, and CalcEval returns it as a value. It has to
    // be caught before the conversion to cents, because converting an infinity or NaN to an
    // integer is undefined in C++.
    const QString huge = "1" + QString(300, '0');
    EXPECT_FALSE(Money::parse(huge + "*" + huge).has_value());
    EXPECT_FALSE(Money::parse(huge + "*" + huge + "-" + huge + "*" + huge).has_value()); // inf - inf
}

TEST_F(MoneyTest, CurrencyTableAndChoice)
{
    // Size and positions are fixed here, so adding or reordering currencies means changing this
    // test as well.
    ASSERT_EQ(Money::currencies().size(), 20);
    EXPECT_EQ(Money::currencies().first(), (CurrencyChoice {"USD", "US Dollar", "$"}));
    EXPECT_EQ(Money::currencies().last(), (CurrencyChoice {"ILS", "Israeli Shekel", QString::fromUtf8("₪")}));
    EXPECT_EQ(Money::currencies()[10],
        (CurrencyChoice {"PLN", QString::fromUtf8("Polish Złoty"), QString::fromUtf8("zł ")}));

    EXPECT_EQ(Money::choice().code, "USD");
    AppSettings::setValue("currencyCode", "SEK");
    EXPECT_EQ(Money::choice(), (CurrencyChoice {"SEK", "Swedish Krona", "kr "}));
    AppSettings::setValue("currencyCode", "NOK");
    EXPECT_EQ(Money::choice().name, "Norwegian Krone");
    // Codes match exactly: lower case or a leading space makes them unknown, and an unknown code
    // falls back to USD.
    for (const char* unknown : {"XYZ", "usd", "", " EUR"}) {
        AppSettings::setValue("currencyCode", unknown);
        EXPECT_EQ(Money::choice().code, "USD") << unknown;
    }
    AppSettings::setValue("currencyCode", 978); // a number is not a code
    EXPECT_EQ(Money::choice().code, "USD");
}

TEST_F(MoneyTest, EveryChosenSymbolIsStripped)
{
    for (const CurrencyChoice& currency : Money::currencies()) {
        AppSettings::setValue("currencyCode", currency.code);
        // The trailing space of a symbol such as "kr " is not part of what is removed, so "kr 12"
        // leaves " 12".
        EXPECT_EQ(Money::stripCurrency(currency.symbol + "12"), currency.symbol.endsWith(' ') ? " 12" : "12")
            << qPrintable(currency.code);
        EXPECT_EQ(Money::parse("-" + currency.symbol + "1,234.50"), -123450) << qPrintable(currency.code);
    }
}

TEST_F(MoneyTest, StripCurrencyRemovesTheChosenSymbolAsAWhole)
{
    // The chosen symbol goes as a unit: "C$5" becomes "C5" under USD, but "C$1,234.50" loses both
    // characters under CAD. The euro sign is removed under CAD too, though it is not the chosen
    // symbol. Letters must match in case, so "KR 5" stays whole under SEK.
    const struct {
        const char* code;
        const char* text;
        const char* stripped;
    } cases[] = {
        {"USD", "$5 + $3", "5 + 3"},
        {"USD", "kr 5", "kr 5"},
        {"USD", "C$5", "C5"},
        {"CAD", "C$1,234.50", "1,234.50"},
        {"CAD", "€12", "12"},
        {"SEK", "kr 5", " 5"},
        {"SEK", "KR 5", "KR 5"},
        {"MXN", "Mex$5", "5"},
        {"CNY", "CN¥5", "5"},
        {"CHF", "CHF 12", " 12"},
        {"ZAR", "R 7", " 7"},
        {"INR", "₹9", "9"},
    };
    for (const auto& c : cases) {
        AppSettings::setValue("currencyCode", c.code);
        EXPECT_EQ(Money::stripCurrency(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped))
            << c.code << " " << c.text;
    }
}

TEST_F(MoneyTest, ParsePlainFollowsTheChosenCurrency)
{
    // The same text is refused under the default currency and accepted once SEK is stored, so the
    // choice is looked up again between calls.
    EXPECT_FALSE(Money::parsePlain("kr 5").has_value());
    AppSettings::setValue("currencyCode", "SEK");
    EXPECT_EQ(Money::parsePlain("kr 5"), 500);
    EXPECT_EQ(Money::parsePlain("(kr 1,234.50)"), -123450);
    EXPECT_EQ(Money::parse("kr 5 * 2"), 1000);
}

// Readers of typed and imported text must survive anything: none of these may crash, hang
// or produce an amount.
TEST_F(MoneyTest, BadInputGivesNothing)
{
    const QString megabyteDigits(1 << 20, '9');
    const QString cases[] = {
        megabyteDigits, "." + megabyteDigits + ".", QString(1 << 20, '('), QString(1 << 20, ')'),
        QString(100000, '-') + "5", QString(100000, '(') + "5" + QString(100000, ')'), QString(1 << 20, ' '),
        QString(1 << 20, '='), QString(1 << 20, '$'), QString(1 << 20, QChar(0x0301)),
        "5" + QString(1 << 20, QChar(0x0301)), QString(QChar(0)), QString("5") + QChar(0) + "0",
        QString(QChar(0xD800)), QString("5") + QChar(0xDC00), QString(QChar(0xD800)) + QChar(0xD800) + "5",
        QString::fromUtf8("𝟓"), // mathematical bold five, outside the BMP
        QString::fromUtf8("Ⅷ"), // Roman numeral eight
    };
    // Both levels are tried, because text refused by parsePlain goes on to the expression
    // evaluator, which has to refuse it as well.
    for (const QString& text : cases) {
        EXPECT_FALSE(Money::parsePlain(text).has_value()) << text.size();
        EXPECT_FALSE(Money::parse(text).has_value()) << text.size();
    }
}

TEST_F(MoneyTest, LongButValidExpressionsStillWork)
{
    QString sum = "1";
    for (int i = 0; i < 100000; ++i)
        sum += "+1";
    // One plus 100000 ones is 100001 units, or 10000100 cents.
    EXPECT_EQ(Money::parse(sum), 10000100);
    EXPECT_EQ(Money::parsePlain(QString(1 << 20, ',') + "5"), 500);
}

TEST(MoneyTotals, ATotalThatLeavesTheRangeIsNoneAndSaysSo)
{
    // These tests use TEST without the fixture, as sums and totals carry no currency symbol.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    // An empty list adds up to zero, which is a total, and not to nullopt, which stands for a
    // total outside the range.
    const struct {
        QList<qint64> amounts;
        std::optional<qint64> total;
    } cases[] = {
        {{}, 0},
        {{1250, -250}, 1000},
        {{most, 1}, std::nullopt},
        {{least, -1}, std::nullopt},
        {{most, 1, -1}, most}, // a passing excess does not count, only the total
        {{least, most}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::sum(c.amounts), c.total);
    // The result would be 2^63, one more than the highest 64-bit value.
    EXPECT_EQ(Money::difference(0, least), std::nullopt);
    EXPECT_EQ(Money::difference(-5, 10), -15);
    EXPECT_EQ(Money::formatTotal(std::nullopt), "Too large");
    EXPECT_EQ(Money::formatTotal(-123456), "-1,234.56");
}
