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
        {"a row it never saw moved", [](GroupRanks& ranks) { ranks.move(9, "2026-12-01", "2026-12-02", "Unknown"); }},
    };
    for (const Case& test : cases) {
        GroupRanks ranks(3);
        for (const char* value : {"Alpha", "Bravo", "Charlie"})
            ASSERT_NE(ranks.add(qint64(ranks.size() + 1), date, value), nullptr) << test.name;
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

} // namespace
} // namespace vesmor
