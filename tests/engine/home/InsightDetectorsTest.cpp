/*
 * Pins down the thresholds and wording of the detectors that look for duplicates, price changes,
 * unusual repeats and recurring payments in one payee's lines. The helpers build such a group from
 * days counted back from a fixed date, either entry by entry or from the gaps between lines, and a
 * detector gets the group together with the current moment. Cases mostly come in pairs on either
 * side of a limit, so moving a limit by one day or one cent breaks a test. The last test ties the
 * detectors to mayReport, the quick check that may skip a group but must not hide a finding.
 */
#include "home/InsightDetectors.h"

#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Fixed, because expected titles spell out dates counted back from it: 5 days ago is 05/10/2024.
const QDate today(2024, 5, 15);
// The time of day matters: a cutoff 90 days before noon falls at noon of that day, after the day
// has begun, so a line exactly 90 days old is already out.
const QDateTime noon(today, QTime(12, 0));

// Amounts are signed cents, payments negative and deposits positive.
struct Entry {
    int daysAgo;
    qint64 cents;
};

// One group of Gym lines in Checking, oldest first, ids 1, 2, 3 … in that order.
QList<InsightLine> gym(const QList<Entry>& entries)
{
    QList<InsightLine> lines;
    qint64 id = 0;
    for (const Entry& entry : entries) {
        InsightLine line;
        // Numbered from 1 in list order, so tests can predict the ids inside an insight's id, such
        // as "dup|2|3".
        line.id = ++id;
        line.accountID = 7;
        line.accountName = QStringLiteral("Checking");
        line.day = today.addDays(-entry.daysAgo);
        // The text and the QDate describe the same day; both must change together.
        line.date = line.day.toString(Qt::ISODate);
        line.payee = QStringLiteral("Gym");
        line.category = QStringLiteral("Health");
        line.cents = entry.cents;
        lines.append(line);
    }
    return lines;
}

// Lines spaced by the given gaps, the newest `newestDaysAgo` days back, all of one amount.
QList<InsightLine> spaced(const QList<int>& gaps, int newestDaysAgo = 5, qint64 cents = -1500)
{
    int daysAgo = newestDaysAgo;
    for (int gap : gaps)
        daysAgo += gap;
    QList<Entry> entries {{daysAgo, cents}};
    for (int gap : gaps) {
        daysAgo -= gap;
        entries.append({daysAgo, cents});
    }
    return gym(entries);
}

// Titles contain formatted money, so the settings must be in place before a detector runs.
// GoogleTest builds a new fixture for each test.
class Detectors : public ::testing::Test {
protected:
    test::ScratchSettings settings; // US dollars, whatever the user chose
};

TEST_F(Detectors, DuplicatesAreNeighbouringEqualAmountsAFewDaysApartAndRecent)
{
    struct Case {
        const char* name;
        QList<Entry> entries;
        QStringList titles;
    };
    // Three days apart still pairs, four does not. Only the later line has to be recent: in the
    // case of 91 and 89 days the earlier one lies outside the window and is still named. Three
    // equal lines in a row give two findings that share the middle line, while a different amount
    // in between prevents a pair.
    const QList<Case> cases {
        {"three days apart", {{8, -2599}, {5, -2599}},
            {"Gym: $25.99 entered twice on 05/07/2024 and 05/10/2024"}},
        {"same day", {{5, -2599}, {5, -2599}}, {"Gym: $25.99 entered twice on 05/10/2024"}},
        {"deposits too", {{6, 5000}, {5, 5000}}, {"Gym: $50.00 entered twice on 05/09/2024 and 05/10/2024"}},
        {"four days apart", {{9, -2599}, {5, -2599}}, {}},
        {"different amounts", {{6, -2599}, {5, -2600}}, {}},
        {"zero amounts", {{6, 0}, {5, 0}}, {}},
        {"later one 90 days back", {{92, -100}, {90, -100}}, {}},
        {"later one 89 days back", {{91, -100}, {89, -100}},
            {"Gym: $1.00 entered twice on 02/14/2024 and 02/16/2024"}},
        {"three in a row", {{7, -100}, {6, -100}, {5, -100}},
            {"Gym: $1.00 entered twice on 05/08/2024 and 05/09/2024",
                "Gym: $1.00 entered twice on 05/09/2024 and 05/10/2024"}},
        {"only neighbours pair", {{7, -100}, {6, -300}, {5, -100}}, {}},
        {"one line", {{5, -100}}, {}},
    };
    for (const Case& c : cases) {
        QStringList titles;
        for (const Insight& insight : InsightDetectors::duplicates(gym(c.entries), noon))
            titles.append(insight.title);
        // Compares whole lists, so a surplus finding fails as well as a missing one.
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

TEST_F(Detectors, ADuplicateNamesTheLaterLineFirstAndIsKnownByBothIDs)
{
    // The unrelated first line takes id 1, which makes the pair 2 and 3 and shows that ids come
    // from the lines, not from positions within the pair.
    const QList<Insight> found
        = InsightDetectors::duplicates(gym({{20, -700}, {8, -2599}, {5, -2599}}), noon);
    ASSERT_EQ(found.size(), 1);
    const Insight& insight = found.first();
    // The id lists the earlier line first, the opposite of txnIDs below.
    EXPECT_EQ(insight.id, "dup|2|3");
    EXPECT_EQ(insight.kind, InsightKind::duplicate);
    EXPECT_EQ(insight.txnIDs, (QList<qint64> {3, 2}));
    EXPECT_EQ(insight.date, "2024-05-10");
    EXPECT_EQ(insight.accountID, 7);
    EXPECT_EQ(insight.detail,
        "Two entries in Checking with the same payee and amount a few days apart. If one is a mistake, "
        "delete it; if both are real, ignore this.");
    EXPECT_FALSE(insight.suggestedRule);
    EXPECT_FALSE(insight.suggestedDraft);
}

TEST_F(Detectors, APriceChangeNeedsThreeSteadyAmountsAndAClearChangeOfTheSameSign)
{
    struct Case {
        const char* name;
        QList<Entry> entries;
        QString title; // empty: no finding
    };
    // Steady means within 1 % here: 1010 against 1000 passes, 1011 does not. The change must reach
    // both a whole unit and 2 %: 1100 - 1000 = 100 is reported and 99 is not, while 100 on 6000 is
    // only 1.7 %. The old price in the title is 1000, not the 1010 that came just before the
    // change. A deposit may drop to zero, but a zero reference gives nothing to compare with.
    const QList<Case> cases {
        {"payment up", {{100, -1000}, {70, -1005}, {40, -1010}, {10, -1100}}, "Gym went up: $10.00 → $11.00"},
        {"deposit down", {{100, 500000}, {70, 500000}, {40, 500000}, {10, 450000}},
            "Gym went down: $5,000.00 → $4,500.00"},
        {"deposit to nothing", {{100, 5000}, {70, 5000}, {40, 5000}, {10, 0}},
            "Gym went down: $50.00 → $0.00"},
        {"only older lines count as steady",
            {{200, -9000}, {100, -1000}, {70, -1000}, {40, -1000}, {10, -1100}},
            "Gym went up: $10.00 → $11.00"},
        {"change under a unit", {{100, -1000}, {70, -1005}, {40, -1010}, {10, -1099}}, {}},
        {"change under 2 %", {{100, -6000}, {70, -6000}, {40, -6000}, {10, -6100}}, {}},
        {"deposit after payments", {{100, -1000}, {70, -1000}, {40, -1000}, {10, 1200}}, {}},
        {"payment after deposits", {{100, 1000}, {70, 1000}, {40, 1000}, {10, -1200}}, {}},
        {"not steady", {{100, -1000}, {70, -1011}, {40, -1000}, {10, -1200}}, {}},
        {"zero reference", {{100, 0}, {70, 0}, {40, 0}, {10, -1200}}, {}},
        {"three lines", {{70, -1000}, {40, -1000}, {10, -1200}}, {}},
        {"newest older than six months", {{300, -1000}, {250, -1000}, {220, -1000}, {190, -1200}}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<Insight> insight = InsightDetectors::priceChange(gym(c.entries), noon);
        // No finding becomes an empty string, which is what the cases without a title expect.
        EXPECT_EQ(insight ? insight->title : QString(), c.title) << c.name;
    }
}

TEST_F(Detectors, APriceChangeTellsTheOldAndNewAmountAndTheChange)
{
    const std::optional<Insight> insight
        = InsightDetectors::priceChange(gym({{100, -1000}, {70, -1005}, {40, -1010}, {10, -1100}}), noon);
    ASSERT_TRUE(insight);
    EXPECT_EQ(insight->id, "price|4");
    EXPECT_EQ(insight->kind, InsightKind::priceChange);
    EXPECT_EQ(insight->txnIDs, QList<qint64> {4});
    // The text gives one old amount for all three payments although they differ by up to 10 cents;
    // the increase is measured from it, 1100 - 1000.
    EXPECT_EQ(insight->detail,
        "The last three payments to Gym were $10.00. The one on 05/05/2024 in Checking was $11.00, an "
        "increase of $1.00.");
}

TEST_F(Detectors, AnUnusualRepeatCameMuchSoonerThanThePayeesUsualSpacing)
{
    struct Case {
        const char* name;
        QList<int> gaps;
        qint64 lastCents; // of the newest line; the others are -1500
        QString title;
    };
    // The usual spacing is 30 days and 40 % of that is 12, so a gap of 12 is just too long and 5
    // is short enough. Two days with an equal amount is left to the duplicate detector, so that
    // one pair is not reported twice; with another amount it counts here. A usual spacing of 6
    // days is too short to judge, and three lines are too few.
    const QList<Case> cases {
        {"five days after monthly", {30, 31, 30, 5}, -1500,
            "Gym came 5 days after the last one; usually about every 30 days"},
        {"one day, other amount", {30, 31, 30, 1}, -900,
            "Gym came 1 day after the last one; usually about every 30 days"},
        {"two days, other amount", {30, 31, 30, 2}, -900,
            "Gym came 2 days after the last one; usually about every 30 days"},
        {"two days, same amount is a duplicate", {30, 31, 30, 2}, -1500, {}},
        {"twelve days is not under 40 %", {30, 31, 30, 12}, -1500, {}},
        {"usual spacing under a week", {6, 6, 6, 1}, -900, {}},
        {"too few lines", {30, 5}, -900, {}},
    };
    for (const Case& c : cases) {
        QList<InsightLine> lines = spaced(c.gaps);
        // Only the newest amount is replaced, which keeps the spacing as it was and decides
        // whether the pair could also pass as a duplicate.
        lines.last().cents = c.lastCents;
        const std::optional<Insight> insight = InsightDetectors::unusualRepeat(lines, noon);
        EXPECT_EQ(insight ? insight->title : QString(), c.title) << c.name;
    }
}

TEST_F(Detectors, AnUnusualRepeatExplainsItselfAndMustBeRecent)
{
    QList<InsightLine> lines = spaced({30, 31, 30, 1});
    lines.last().cents = -900;
    const std::optional<Insight> insight = InsightDetectors::unusualRepeat(lines, noon);
    ASSERT_TRUE(insight);
    EXPECT_EQ(insight->id, "repeat|5");
    EXPECT_EQ(insight->detail,
        "5 entries for Gym in Checking, normally about 30 days apart. The one on 05/10/2024 came only 1 day "
        "after the one before. Worth a look if you were not expecting an extra one.");
    // The newest line must be less than 60 days old at noon: 60 is out, 59 is in.
    EXPECT_FALSE(InsightDetectors::unusualRepeat(spaced({30, 31, 30, 5}, 60), noon));
    EXPECT_TRUE(InsightDetectors::unusualRepeat(spaced({30, 31, 30, 5}, 59), noon));
}

TEST_F(Detectors, ARecurringPaymentNeedsASteadyCadenceOfAKnownLength)
{
    struct Case {
        const char* name;
        QList<int> gaps;
        QString phrase; // empty: no finding
    };
    // The typical gap must match a known length, and enough gaps must lie near it. Three near gaps
    // of four suffice and two do not; five of eight also fail, which is why three gaps of 37
    // reject a monthly group while three of 36 pass. So near means up to 6 days off at 30, and up
    // to 3 days off at 14. Two gaps alone are too few.
    const QList<Case> cases {
        {"weekly", {7, 7, 7}, "every week"},
        {"fortnightly", {14, 14, 14}, "every two weeks"},
        {"monthly", {31, 30, 31}, "every month"},
        {"quarterly", {91, 92, 91}, "every three months"},
        {"half-yearly", {182, 183, 182}, "twice a year"},
        {"yearly", {365, 366, 365}, "every year"},
        {"nine days", {9, 9, 9}, {}},
        {"twenty days", {20, 20, 20}, {}},
        {"sixty days", {60, 60, 60}, {}},
        {"under six days", {5, 5, 5}, {}},
        {"one gap of four far off", {30, 30, 30, 80}, "every month"},
        {"two gaps of four far off", {30, 30, 10, 80}, {}},
        {"monthly, a gap of 36 is near", {30, 30, 30, 30, 30, 36, 36, 36}, "every month"},
        {"monthly, a gap of 37 is not", {30, 30, 30, 30, 30, 37, 37, 37}, {}},
        {"fortnightly, a gap of 17 is near", {14, 14, 14, 14, 14, 17, 17, 17}, "every two weeks"},
        {"fortnightly, a gap of 18 is not", {14, 14, 14, 14, 14, 18, 18, 18}, {}},
        {"three lines", {30, 30}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<Insight> insight = InsightDetectors::recurring(spaced(c.gaps), noon);
        // All lines made by spaced have the same amount, so the title carries no "varies".
        EXPECT_EQ(insight ? insight->title : QString(),
            c.phrase.isEmpty() ? QString() : "Gym repeats " + c.phrase + " ($15.00)")
            << c.name;
    }
    // The limit for a 30-day cadence lies between 74 and 75 days since the newest line; after that
    // the payment is taken to have stopped.
    EXPECT_FALSE(InsightDetectors::recurring(spaced({30, 30, 30}, 75), noon)) << "newest too old";
    EXPECT_TRUE(InsightDetectors::recurring(spaced({30, 30, 30}, 74), noon));
}

TEST_F(Detectors, ARecurringPaymentSuggestsTheNextDateAndTheTypicalAmount)
{
    // The gaps are 31, 31 and 30 days, hence "about every 31 days". The single -1600 is outvoted
    // by three times -1500, so the draft takes -1500 and the title adds "varies".
    QList<InsightLine> lines = gym({{96, -1500}, {65, -1500}, {34, -1600}, {4, -1500}});
    const std::optional<Insight> insight = InsightDetectors::recurring(lines, noon);
    ASSERT_TRUE(insight);
    EXPECT_EQ(insight->id, "recur|7|gym");
    EXPECT_EQ(insight->title, "Gym repeats every month ($15.00, varies)");
    EXPECT_EQ(insight->detail,
        "4 entries in Checking, about every 31 days, the latest on 05/11/2024. Vesmor can add it as a "
        "scheduled transaction so it appears in the Calendar and on Home before it is due. Next expected: "
        "06/11/2024.");
    ASSERT_TRUE(insight->suggestedRule);
    EXPECT_EQ(insight->suggestedRule->frequency, ScheduleFrequency::monthly);
    // One calendar month after the latest entry of 05/11, not 31 days after it, which would
    // already be 06/11 here by coincidence of May's length.
    EXPECT_EQ(insight->suggestedRule->start, QDate(2024, 6, 11));
    EXPECT_EQ(insight->suggestedRule->dayOfMonth, 11);
    // Saturday is 7 in a week numbered from Sunday as 1, where QDate::dayOfWeek would give 6. It
    // comes from the latest entry; the start itself, June 11, is a Tuesday.
    EXPECT_EQ(insight->suggestedRule->weekday, 7); // 2024-05-11 was a Saturday
    EXPECT_EQ(insight->suggestedRule->end, ScheduleEnd::never);
    ASSERT_TRUE(insight->suggestedDraft);
    EXPECT_FALSE(insight->suggestedDraft->id);
    EXPECT_EQ(insight->suggestedDraft->accountID, 7);
    EXPECT_EQ(insight->suggestedDraft->date.date(), QDate(2024, 6, 11));
    EXPECT_EQ(insight->suggestedDraft->payee, "Gym");
    EXPECT_EQ(insight->suggestedDraft->category, "Health");
    EXPECT_EQ(insight->suggestedDraft->amountCents, -1500);

    // Of two amounts seen equally often the smaller payment wins; only the last six lines count.
    lines
        = gym({{184, -9000}, {153, -9000}, {122, -9000}, {95, -1200}, {64, -1000}, {34, -1200}, {4, -1000}});
    // The last six lines hold -9000, -1200 and -1000 twice each, and the smallest payment wins the
    // tie. Counting all seven would give -9000 three times and make it the typical amount.
    EXPECT_EQ(InsightDetectors::recurring(lines, noon)->suggestedDraft->amountCents, -1000);
    // A price that went up stays up: the schedule takes the latest amount, not the usual one.
    EXPECT_EQ(InsightDetectors::recurring(gym({{95, -999}, {64, -999}, {34, -999}, {4, -1299}}), noon)
                  ->suggestedDraft->amountCents,
        -1299);
    EXPECT_EQ(
        InsightDetectors::recurring(spaced({30, 30, 30}), noon)->title, "Gym repeats every month ($15.00)");
}

TEST_F(Detectors, TheMedianIsTheUpperMiddleValue)
{
    // The value at index size / 2 after sorting: for two values that is the larger one, and the
    // unsorted 31, 30, 2 gives 30. An empty list gives 0 rather than reading out of range.
    EXPECT_EQ(InsightDetectors::median({30, 31}), 31);
    EXPECT_EQ(InsightDetectors::median({31, 30, 2}), 30);
    EXPECT_EQ(InsightDetectors::median({12}), 12);
    EXPECT_EQ(InsightDetectors::median({}), 0);
}

TEST_F(Detectors, TheDayExactlyAtTheCutoffCountsOnlyAtMidnight)
{
    // At noon the cutoff is noon of the day 90 days back, past that day's start. At midnight the
    // two coincide, and the same pair is found.
    const QList<InsightLine> pair = gym({{91, -100}, {90, -100}});
    EXPECT_TRUE(InsightDetectors::duplicates(pair, noon).isEmpty());
    EXPECT_EQ(InsightDetectors::duplicates(pair, today.startOfDay()).size(), 1);
}

// The insights engine passes over a group when mayReport says no detector can report on it: that
// must never hide a finding. Groups of every size up to five, with the newest line on each side
// of every detector's cutoff, steady or with a changed, early or doubled newest line.
TEST_F(Detectors, AGroupPassedOverHasNothingToReport)
{
    const InsightDetectors::RecentDays recent = InsightDetectors::RecentDays::at(noon);
    int reportable = 0;
    // The values cluster around the cutoffs near 60, 75 and 90 days and six months, with 0 and 400
    // as clear cases.
    for (int newest : {0, 58, 59, 60, 61, 73, 74, 75, 76, 88, 89, 90, 91, 182, 183, 184, 185, 400}) {
        for (qint64 last : {-1500, -1800, -3000}) {
            for (int lastGap : {2, 30}) {
                // Built oldest first, with 30 days between the older lines and lastGap before the
                // newest. A gap of 2 makes the newest early, and with -1500 also a duplicate.
                const QList<Entry> all {{newest + lastGap + 90, -1500}, {newest + lastGap + 60, -1500},
                    {newest + lastGap + 30, -1500}, {newest + lastGap, -1500}, {newest, last}};
                for (qsizetype size = 1; size <= all.size(); ++size) {
                    // Takes lines from the end, so the newest stays in the group whatever its
                    // size.
                    const QList<InsightLine> lines = gym(all.mid(all.size() - size));
                    const bool found = !InsightDetectors::duplicates(lines, noon).isEmpty()
                        || InsightDetectors::priceChange(lines, noon)
                        || InsightDetectors::unusualRepeat(lines, noon)
                        || InsightDetectors::recurring(lines, noon);
                    const bool may = InsightDetectors::mayReport(size, lines.constLast().day, recent);
                    // Only one direction is required: a finding implies mayReport. It may say yes
                    // to a group without findings, which costs time but loses nothing.
                    EXPECT_TRUE(may || !found) << "newest " << newest << " days ago, " << size << " lines";
                    reportable += found ? 1 : 0;
                }
            }
        }
    }
    // Without findings the check above would hold for every group and prove nothing.
    EXPECT_GT(reportable, 0);
    // These keep mayReport from simply saying yes to all. A single line has no neighbour to
    // compare with, and three lines can only be duplicates, so 95 days is too old for them; four
    // lines may still show a price change at 180 days.
    EXPECT_FALSE(InsightDetectors::mayReport(5, today.addDays(-184), recent));
    EXPECT_TRUE(InsightDetectors::mayReport(4, today.addDays(-180), recent));
    EXPECT_FALSE(InsightDetectors::mayReport(3, today.addDays(-95), recent));
    EXPECT_FALSE(InsightDetectors::mayReport(1, today, recent));
    EXPECT_TRUE(InsightDetectors::mayReport(2, today.addDays(-80), recent));
}

} // namespace
