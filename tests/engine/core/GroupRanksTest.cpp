#include "core/GroupRanks.h"

#include <gtest/gtest.h>

namespace vesmor {
namespace {

// A ranking that gives up, for a column of more values than it may hold or for a row it cannot
// rank, keeps nothing of what it had, and takes nothing more: it is kept (and freed) with the
// store's caches until the next fresh start, and freeing a full one held the window for a second.
TEST(GroupRanksTest, ARankingThatGivesUpLetsGoOfEverythingItHeld)
{
    const auto date = QByteArrayView("2026-12-01");
    struct Case {
        const char* name;
        void (*giveUp)(GroupRanks&);
    };
    const Case cases[] = {
        {"one value past its budget", [](GroupRanks& ranks) { ranks.add(4, "2026-12-01", "Delta"); }},
        {"a row it never saw removed", [](GroupRanks& ranks) { ranks.remove(9, "2026-12-01", "Unknown"); }},
        {"a row it never saw moved",
            [](GroupRanks& ranks) { ranks.move(9, "2026-12-01", "2026-12-02", "Unknown"); }},
    };
    for (const Case& test : cases) {
        GroupRanks ranks(3);
        for (const char* value : {"Alpha", "Bravo", "Charlie"})
            ASSERT_NE(ranks.add(qint64(ranks.size() + 1), date, value), nullptr) << test.name;
        // An older row keeps Alpha, stale, once its latest goes.
        ranks.add(7, "2026-11-01", "Alpha");
        ranks.remove(1, date, "Alpha");
        ASSERT_FALSE(ranks.stale().isEmpty()) << test.name;
        test.giveUp(ranks);
        EXPECT_TRUE(ranks.refused()) << test.name;
        EXPECT_EQ(ranks.size(), 0) << test.name;
        EXPECT_TRUE(ranks.stale().isEmpty()) << test.name;
        EXPECT_EQ(ranks.add(10, date, "Echo"), nullptr) << test.name;
        EXPECT_EQ(ranks.size(), 0) << test.name << ": nothing is taken after giving up";
    }
}

// The ranks count each value's rows: a value goes with its last row, with nothing to read again,
// and a stale one takes the latest day and id its remaining rows were read to have.
TEST(GroupRanksTest, AValueGoesWithItsLastRowAndAStaleOneTakesItsLatestAsRead)
{
    GroupRanks ranks(10);
    const auto add = [&ranks](qint64 id, const char* date, const char* value) {
        if (QString* name = ranks.add(id, date, value))
            *name = QString::fromUtf8(value);
    };
    add(1, "2026-12-01", "Alpha");
    add(2, "2026-11-01", "Alpha");
    add(3, "2026-10-01", "Bravo");
    add(4, "2026-10-02", "Charlie");
    ranks.remove(3, "2026-10-01", "Bravo");
    EXPECT_TRUE(ranks.stale().isEmpty()) << "Bravo's last row went";
    EXPECT_EQ(ranks.top(5), (QStringList {"Alpha", "Charlie"}));

    ranks.remove(1, "2026-12-01", "Alpha");
    EXPECT_EQ(ranks.stale(), (QSet<QByteArray> {"Alpha"}));
    EXPECT_FALSE(ranks.setLatest("Charlie", "2026-10-02", 4)) << "not stale";
    ASSERT_TRUE(ranks.setLatest("Alpha", "2026-11-01", 2));
    EXPECT_TRUE(ranks.stale().isEmpty());
    add(5, "2026-10-15", "Charlie");
    EXPECT_EQ(ranks.top(5), (QStringList {"Alpha", "Charlie"}));
    add(6, "2026-11-01", "Charlie");
    EXPECT_EQ(ranks.top(5), (QStringList {"Charlie", "Alpha"})) << "same day, higher id";

    ranks.remove(2, "2026-11-01", "Alpha");
    EXPECT_EQ(ranks.top(5), (QStringList {"Charlie"}));
    EXPECT_TRUE(ranks.stale().isEmpty());
    EXPECT_FALSE(ranks.refused());
}

} // namespace
} // namespace vesmor
