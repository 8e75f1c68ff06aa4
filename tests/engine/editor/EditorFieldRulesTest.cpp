/*
 * Checks the rules behind single editor fields by calling static functions with text and comparing
 * what they return: typed dates, category suggestions and amounts entered as calculations. No
 * window or data file is involved. Dates are read against a fixed day, suggestions come from a
 * pool of names given by each test, and a calculation passes from the edited text through its
 * preview to the committed amount. The calculation tests share a fixture for their settings.
 */
#include "editor/CalcEntry.h"
#include "editor/CategoryCompletion.h"
#include "editor/TypedDate.h"
#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Handed to the parser in place of the clock, so that two-digit years fall between 1944 and 2043
// whenever the tests run.
const QDate today(2024, 5, 15);

// An empty optional becomes a word, so a failed comparison prints both sides and no empty value is
// dereferenced.
std::string show(const std::optional<QDate>& day)
{
    return day ? day->toString(u"yyyy-MM-dd").toStdString() : "nothing";
}

} // namespace

TEST(TypedDate, ReadsTheFourFormsWithinTheAllowedYears)
{
    // Both year limits are included: 1/1/1900 and 12/31/2200 are read, the day before and the day
    // after are not. 2/29 passes because 2024 is a leap year.
    const struct {
        const char* typed;
        const char* day; // "" when the text is no day
    } cases[] = {
        {"3/5/2024", "2024-03-05"}, {"03/05/2024", "2024-03-05"}, {"3/5/24", "2024-03-05"},
        {"3-5-2024", "2024-03-05"}, {"2024-03-05", "2024-03-05"}, {"  3/5/2024\t", "2024-03-05"},
        {"3-5-24", ""}, // no hyphenated two-digit form
        {"12/31/1899", ""}, {"1/1/2201", ""}, {"1/1/1900", "1900-01-01"}, {"12/31/2200", "2200-12-31"},
        {"2/30/2024", ""}, {"2/29/2024", "2024-02-29"}, {"13/1/2024", ""}, {"3/5", ""}, {"", ""},
        {"3/5/2024x", ""}, {"٣/٥/٢٠٢٤", ""}, // digits of other scripts are not read
    };
    for (const auto& c : cases) {
        const std::optional<QDate> day = TypedDate::parse(QString::fromUtf8(c.typed), today);
        EXPECT_EQ(show(day), *c.day ? c.day : "nothing") << c.typed;
    }
}

TEST(TypedDate, TwoDigitYearsFallInTheHundredYearsFromEightyYearsAgo)
{
    // Qt on its own reads "yy" as 19yy; people typing 24 today mean 2024.
    EXPECT_EQ(show(TypedDate::parse("1/2/24", today)), "2024-01-02");
    // Counted from 2024 the span is 1944 to 2043, so 43 and 44 lie at its two ends, a century
    // apart.
    EXPECT_EQ(show(TypedDate::parse("1/2/43", today)), "2043-01-02");
    EXPECT_EQ(show(TypedDate::parse("1/2/44", today)), "1944-01-02");
    EXPECT_EQ(show(TypedDate::parse("1/2/99", today)), "1999-01-02");
    EXPECT_EQ(show(TypedDate::parse("1/2/00", today)), "2000-01-02");
    // The span moves with the day passed in: from 2190 it begins in 2110, so 30 means 2130.
    EXPECT_EQ(show(TypedDate::parse("1/2/30", QDate(2190, 1, 1))), "2130-01-02");
}

TEST(TypedDate, ShownWithTwoDigitMonthAndDay)
{
    EXPECT_EQ(TypedDate::shown(QDate(2024, 3, 5)), "03/05/2024");
    // A null date gives empty text, which parse in turn reads as no day.
    EXPECT_EQ(TypedDate::shown(QDate()), "");
}

TEST(CategoryCompletion, RanksBeginningThenLevelThenAnywhere)
{
    const QStringList pool {"Food", "Food:Groceries", "Groceries", "Playground", "Travel"};
    EXPECT_EQ(CategoryCompletion::matches(pool, "gro"),
        (QStringList {"Groceries", "Food:Groceries", "Playground"}));
    EXPECT_EQ(CategoryCompletion::matches(pool, " GRO\t"), CategoryCompletion::matches(pool, "gro"));
    // Food:Groceries begins with the text too, yet a full match with one pool entry, whatever its
    // case, empties the whole list.
    EXPECT_TRUE(CategoryCompletion::matches(pool, "food").isEmpty()) << "the text already names Food";
    EXPECT_TRUE(CategoryCompletion::matches(pool, "zzz").isEmpty());
    // A lower rank sorts first: 1 when a level after a colon begins with the text, 2 when it is
    // found elsewhere, 3 when it is absent. Both arguments are given in lower case here.
    EXPECT_EQ(CategoryCompletion::rank("food:groceries", "gro"), 1);
    EXPECT_EQ(CategoryCompletion::rank("a::groceries", "gro"), 1);
    EXPECT_EQ(CategoryCompletion::rank("playground", "gro"), 2);
    EXPECT_EQ(CategoryCompletion::rank("travel", "gro"), 3);
}

TEST(CategoryCompletion, BlankTextListsTheFirstTwelveAndMatchesStopAtTen)
{
    QStringList pool;
    for (int i = 0; i < 20; ++i)
        pool << QStringLiteral("Cat %1").arg(i, 2, 10, QLatin1Char('0'));
    // Blank text and typed text have separate limits: 12 of the 20 names here, 10 below.
    EXPECT_EQ(CategoryCompletion::matches(pool, "  "), pool.mid(0, 12));
    EXPECT_EQ(CategoryCompletion::matches(pool, "cat"), pool.mid(0, 10));
    EXPECT_EQ(CategoryCompletion::matches({"b", "A"}, ""), (QStringList {"b", "A"}))
        << "pool order, unsorted";
}

TEST(CategoryCompletion, EqualRanksSortByLowerCaseThenKeepPoolOrder)
{
    // All four begin with the text, so lower case decides: "dining", "dining out", "dinner". The
    // two spellings of "dining out" are then equal and stay in pool order.
    const QStringList pool {"dining", "Dinner", "DINING OUT", "Dining out"};
    EXPECT_EQ(CategoryCompletion::matches(pool, "din"),
        (QStringList {"dining", "DINING OUT", "Dining out", "Dinner"}));
}

TEST(CategoryCompletion, NewCategoryIsAnyNameOutsideThePoolButNotATransfer)
{
    const QStringList pool {"Groceries", "Food:Dining"};
    EXPECT_TRUE(CategoryCompletion::isNewCategory(pool, "Gifts"));
    EXPECT_FALSE(CategoryCompletion::isNewCategory(pool, "groceries"));
    // Blanks around the name and its case are ignored, so this is the existing Food:Dining.
    EXPECT_FALSE(CategoryCompletion::isNewCategory(pool, " food:dining "));
    EXPECT_FALSE(CategoryCompletion::isNewCategory(pool, "[Savings]"));
    EXPECT_FALSE(CategoryCompletion::isNewCategory(pool, " \t"));
}

class CalcEntryTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

TEST_F(CalcEntryTest, EqualsBeginsACalculationWithOneEqualsInFront)
{
    const struct {
        const char* before;
        const char* typed;
        const char* text;
        bool calculating;
        // Holds the text as it stood before the calculation, commas and blanks included.
        const char* began; // "-" when no calculation began with this change
    } cases[] = {
        {"", "=", "=", true, ""},
        {"12", "12=", "=12", true, "12"},
        {"1,234.50", "=", "=1234.50", true, "1,234.50"},
        {"  ", "=", "=", true, "  "},
        {"=12", "=12+", "=12+", true, "-"},
        {"=12", "=12=", "=12", true, "-"},
        {"=12", "12", "12", false, "-"},
        {"12", "123", "123", false, "-"},
        {"5", "==", "=5", true, "5"},
    };
    // An equals sign typed at the end moves to the front, so "12=" becomes "=12". When "="
    // replaces the whole text, the former amount is carried in without its comma. In a calculation
    // already begun, a second one is dropped.
    for (const auto& c : cases) {
        const CalcEntry::Edit edit = CalcEntry::edited(c.before, c.typed);
        EXPECT_EQ(edit.text, c.text) << c.before << " → " << c.typed;
        EXPECT_EQ(edit.calculating, c.calculating) << c.typed;
        EXPECT_EQ(edit.began.value_or("-"), c.began) << c.typed;
    }
}

TEST_F(CalcEntryTest, CommitsRoundedResultsWithinBounds)
{
    EXPECT_EQ(CalcEntry::committed("=12.50*3+4"), "41.50");
    EXPECT_EQ(CalcEntry::committed("=1234.5"), "1234.50");
    // Half a cent rounds away from zero on both sides: 0.125 gives 0.13 and -0.125 gives -0.13.
    EXPECT_EQ(CalcEntry::committed("=0.125"), "0.13");
    EXPECT_EQ(CalcEntry::committed("=-0.125"), "-0.13");
    EXPECT_EQ(CalcEntry::committed("=5/0"), std::nullopt);
    EXPECT_EQ(CalcEntry::committed("=9e13"), std::nullopt);
    // The limit itself is refused with either sign; half a unit below it still commits.
    EXPECT_EQ(CalcEntry::committed("=90000000000000"), std::nullopt);
    EXPECT_EQ(CalcEntry::committed("=-90000000000000"), std::nullopt);
    EXPECT_EQ(CalcEntry::committed("=89999999999999.5"), "89999999999999.50");
    EXPECT_EQ(CalcEntry::committed("12"), std::nullopt) << "nothing to calculate";
}

TEST_F(CalcEntryTest, PreviewShowsTheResultOrAHint)
{
    EXPECT_EQ(CalcEntry::preview("=12.50*3+4").text, "= 41.50");
    EXPECT_TRUE(CalcEntry::preview("=12.50*3+4").isResult);
    // The preview groups thousands, while the committed text of the same calculation is 1234.50
    // without a comma.
    EXPECT_EQ(CalcEntry::preview("=1234.5").text, "= 1,234.50");
    EXPECT_EQ(CalcEntry::preview("=").text, "Type a calculation");
    EXPECT_EQ(CalcEntry::preview("= \t").text, "Type a calculation");
    // An unfinished calculation shows an ellipsis and is not marked as a result.
    EXPECT_EQ(CalcEntry::preview("=5+").text, "…");
    EXPECT_FALSE(CalcEntry::preview("=5+").isResult);
}

TEST_F(CalcEntryTest, KeypadResultLine)
{
    EXPECT_EQ(CalcEntry::keypadResult("12.5×3"), "37.50");
    EXPECT_EQ(CalcEntry::keypadResult("1234.5"), "1,234.50");
    EXPECT_EQ(CalcEntry::keypadResult(""), "");
    EXPECT_EQ(CalcEntry::keypadResult("5+"), "…");
    // Twenty nines exceed the limit for results, so the line shows the same ellipsis as for an
    // unfinished entry.
    EXPECT_EQ(CalcEntry::keypadResult(QString(20, u'9')), "…");
}
