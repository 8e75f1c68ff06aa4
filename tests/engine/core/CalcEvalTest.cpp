/*
 * Feeds typed arithmetic to CalcEval::evaluate, which answers with an optional double: a number
 * for an expression it accepts, nothing for text it refuses. The cases go from operators, white
 * space and currency symbols through malformed text to the extremes of literal size, nesting depth
 * and input length. The fixture holds settings because the symbol that is dropped depends on the
 * stored currencyCode, which one test changes between evaluations.
 */
#include "core/CalcEval.h"
#include "prefs/AppSettings.h"
#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesmor;

namespace {

class CalcEvalTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

// Opens and closes equally often, so the result stays balanced: nested(2, "-(", "7", ")") gives
// "-(-(7))".
QString nested(int depth, const QString& open, const QString& inner, const QString& close)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

} // namespace

TEST_F(CalcEvalTest, EvaluatesArithmetic)
{
    // Equal operators group from the left: 10-4-3 is 3, where grouping from the right would give
    // 9, and 100/10/5 is 2 instead of 50.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.50*3+4", 41.5},
        {"12.50 × 3 + 4", 41.5},
        {"12.50x3+4", 41.5},
        {"12.50X3+4", 41.5},
        {"$1,234.50", 1234.5},
        {"$5 + €3", 8},
        {"10 ÷ 4", 2.5},
        {"7 − 2", 5}, // − U+2212
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"100/10/5", 2},
        {"-(2+3)", -5},
        {"--5", 5},
        {"+5", 5},
        {"+-+-5", 5},
        {"2*-3", -6},
        {"2--3", 5},
        {"-2*-(-3)", -6},
        {".5", 0.5},
        {"5.", 5},
        {"0/5", 0},
        {"((((1))))", 1},
        {"1\u00A0000", 1000}, // no-break space
        {"1\n000", 1000},
        {"1\r\n000", 1000},
        {"1\t+\t2", 3},
        {"\u20034\u3000*2", 8}, // em space, ideographic space
        {"0.1+0.2", 0.1 + 0.2},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = CalcEval::evaluate(QString::fromUtf8(c.text));
        ASSERT_TRUE(value.has_value()) << c.text;
        // The comparison is exact, which is why the last case expects 0.1 + 0.2 as a sum: in
        // doubles that is not the same value as 0.3.
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST_F(CalcEvalTest, RefusesMalformedExpressions)
{
    // A zero divisor is refused whether it is written, signed or computed, as in 1/(3-3).
    // Neighbouring parentheses do not imply a product, so 2(3) is refused too.
    const char* cases[] = {
        "1/0", "1/(3-3)", "1/-0", "1/0.000", "", "   ", "\n", "5-", "(5", "5)", "()", "2(3)", "(2)3", "1.2.3",
        "..", ".", "-.", "1e3", "10%", "=5", "abc", "5*", "*5", "/5", "5**2", "5//2", "2^3",
        "٥", // Arabic-Indic five
        "1０", // 1 followed by a full-width zero
        "½", // one half
        "2²", // 2 squared
        "5\u0301", // five with a combining accent
        "1+5\u0301+1",
        "＋5", // full-width plus
    };
    for (const char* text : cases)
        EXPECT_FALSE(CalcEval::evaluate(QString::fromUtf8(text)).has_value()) << text;
}

TEST_F(CalcEvalTest, WhiteSpaceIsDroppedPerCharacterAsTheUserSeesIt)
{
    // A combining mark on a space belongs to that space and goes with it.
    EXPECT_EQ(CalcEval::evaluate(QString::fromUtf8("1 \u03012")), 12);
    // On a tab it stands alone and is not white space.
    EXPECT_FALSE(CalcEval::evaluate(QString::fromUtf8("1\t\u03012")).has_value());
}

TEST_F(CalcEvalTest, UsesTheChosenCurrencySymbol)
{
    // No currency has been chosen yet, so "kr" stays in the text and its letters make the
    // expression invalid.
    EXPECT_FALSE(CalcEval::evaluate("kr 5 + 2").has_value());
    AppSettings::setValue("currencyCode", "NOK");
    EXPECT_EQ(CalcEval::evaluate("kr 5 + 2"), 7);
    AppSettings::setValue("currencyCode", "MXN");
    EXPECT_EQ(CalcEval::evaluate("Mex$5 x 2"), 10); // the x of the symbol goes with it
}

TEST_F(CalcEvalTest, LiteralsBeyondTheDoubleRange)
{
    // 10^400 is above the largest double, about 1.8 × 10^308, and is refused. The tiny literal
    // further down, 10^-401, is accepted and becomes zero.
    const QString huge = "1" + QString(400, '0');
    EXPECT_FALSE(CalcEval::evaluate(huge).has_value());
    EXPECT_EQ(CalcEval::evaluate("0." + QString(400, '0') + "1"), 0.0);
    const QString big = "1" + QString(300, '0');
    const std::optional<double> product = CalcEval::evaluate(big + "*" + big);
    ASSERT_TRUE(product.has_value());
    // Both factors fit but 10^600 does not, and the infinity is handed back as a value. A caller
    // that needs a finite number has to check for it.
    EXPECT_TRUE(std::isinf(*product));
}

TEST_F(CalcEvalTest, NestingHasALimit)
{
    EXPECT_EQ(CalcEval::evaluate(nested(100, "(", "7", ")")), 7);
    // An even count of minus signs cancels out, so a hundred of them leave 7 positive.
    EXPECT_EQ(CalcEval::evaluate(nested(100, "-(", "7", ")")), 7);
    EXPECT_EQ(CalcEval::evaluate(QString(100, '-') + "7"), 7);
    // The limit lies somewhere between 100 and 100000 levels. Unlimited recursion would run out of
    // stack here.
    EXPECT_FALSE(CalcEval::evaluate(nested(100000, "(", "7", ")")).has_value());
    EXPECT_FALSE(CalcEval::evaluate(QString(100000, '-') + "7").has_value());
    EXPECT_FALSE(CalcEval::evaluate(nested(100000, "+(", "7", ")")).has_value());
}

TEST_F(CalcEvalTest, BadInputGivesNothing)
{
    const QString cases[] = {
        QString(1 << 20, '('), QString(1 << 20, ')'), QString(1 << 20, '-'), QString(1 << 20, '.'),
        QString(1 << 20, 'x'), QString(1 << 20, ' '), QString(1 << 20, QChar(0x00A0)),
        QString(1 << 20, QChar(0x0301)), QString(1 << 20, '9') + "(", "1" + QString(1 << 20, QChar(0x0301)),
        QString(QChar(0)), QString("1") + QChar(0) + "+1", QString(QChar(0xD800)),
        QString(QChar(0xDFFF)) + "1", QString("1+") + QChar(0xD83D),
        QString::fromUtf8("𝟓"), // mathematical bold five
    };
    // The message gives the length, since printing the text itself could put a megabyte into the
    // log.
    for (const QString& text : cases)
        EXPECT_FALSE(CalcEval::evaluate(text).has_value()) << text.size();
}

TEST_F(CalcEvalTest, HugeValidInputsStayLinear)
{
    // A chain of equal operators is not nesting: 200000 additions pass although 100000 parentheses
    // are refused.
    QString sum = "0";
    QString product = "1";
    for (int i = 0; i < 200000; ++i) {
        sum += "+2";
        product += "*1";
    }
    EXPECT_EQ(CalcEval::evaluate(sum), 400000);
    EXPECT_EQ(CalcEval::evaluate(product), 1);
    EXPECT_EQ(CalcEval::evaluate(QString(1 << 20, ' ') + "1" + QString(1 << 20, ',')), 1);
    EXPECT_EQ(CalcEval::evaluate(QString(1 << 19, QChar(0x00A0)) + "3"), 3);
}
