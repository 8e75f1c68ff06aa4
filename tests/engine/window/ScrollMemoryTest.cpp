#include "window/ScrollMemory.h"
#include "window/PageMemory.h"

#include <gtest/gtest.h>

using namespace vesmor;
using namespace std::chrono_literals;

namespace {

using Clock = ScrollMemory::Clock;
using Area = ScrollMemory::Area;
using Move = ScrollMemory::Move;

Area area(double documentHeight, double visibleHeight = 400, double width = 600)
{
    return Area {true, QSizeF(width, documentHeight), QSizeF(width, visibleHeight)};
}

class ScrollMemoryTest : public ::testing::Test {
protected:
    // Starts the probe on `key` at time zero.
    void start(const QString& key = "page-budget")
    {
        ASSERT_TRUE(probe.update(key, &memory));
        ASSERT_TRUE(probe.begin(t0));
    }

    PageMemory memory;
    ScrollMemory probe;
    const Clock::time_point t0 = Clock::time_point(1000h);
};

} // namespace

TEST_F(ScrollMemoryTest, APageShownForTheFirstTimeRestoresNothingAndRecordsAtOnce)
{
    start();
    const ScrollMemory::Tick tick = probe.tick({area(2000), area(900)}, t0 + 100ms);
    EXPECT_TRUE(tick.moves.isEmpty());
    EXPECT_FALSE(tick.finished); // the restore period runs to its end

    EXPECT_TRUE(probe.record(1, QPointF(0, 120), t0 + 500ms));
    EXPECT_EQ(memory.scroll.value("page-budget").value(1), QPointF(0, 120));
}

TEST_F(ScrollMemoryTest, ASavedOffsetWaitsUntilTheRowsHaveLoaded)
{
    memory.scroll["page-budget"][0] = QPointF(0, 1500);
    start();

    // Rows still loading: the document is too short for the saved place.
    EXPECT_TRUE(probe.tick({area(500)}, t0 + 100ms).moves.isEmpty());
    // Scrolling meanwhile is not recorded: it would overwrite the remembered place.
    EXPECT_FALSE(probe.record(0, QPointF(0, 0), t0 + 250ms));
    EXPECT_EQ(memory.scroll["page-budget"][0], QPointF(0, 1500));

    // Within a point of the end is room enough; the offset is clamped to what is possible.
    EXPECT_EQ(probe.tick({area(1899.5)}, t0 + 300ms).moves, QList<Move>({{0, QPointF(0, 1499.5)}}));
    // Restored once only.
    EXPECT_TRUE(probe.tick({area(1899.5)}, t0 + 400ms).moves.isEmpty());
    EXPECT_TRUE(probe.record(0, QPointF(0, 800), t0 + 600ms));
    EXPECT_EQ(memory.scroll["page-budget"][0], QPointF(0, 800));
}

TEST_F(ScrollMemoryTest, AtTheDeadlineTheOffsetIsClampedToWhatIsPossible)
{
    memory.scroll["page-budget"][0] = QPointF(50, 5000);
    start();

    EXPECT_TRUE(probe.tick({area(1000)}, t0 + 3000ms).moves.isEmpty()); // not yet past
    const ScrollMemory::Tick late = probe.tick({area(1000)}, t0 + 3001ms);
    EXPECT_EQ(late.moves, QList<Move>({{0, QPointF(0, 600)}}));
    EXPECT_TRUE(late.finished);
}

TEST_F(ScrollMemoryTest, NegativeSavedOffsetsAreClampedToTheTop)
{
    memory.scroll["page-budget"][0] = QPointF(-20, -10);
    start();
    EXPECT_EQ(probe.tick({area(1000)}, t0 + 100ms).moves, QList<Move>({{0, QPointF(0, 0)}}));
}

TEST_F(ScrollMemoryTest, AViewWithoutContentKeepsTheTimerRunning)
{
    memory.scroll["page-budget"][0] = QPointF(0, 200);
    start();
    const ScrollMemory::Tick tick = probe.tick({Area {}}, t0 + 5s);
    EXPECT_TRUE(tick.moves.isEmpty());
    EXPECT_FALSE(tick.finished);

    // After the deadline anything scrolled is recorded, restored or not.
    EXPECT_TRUE(probe.record(0, QPointF(0, 10), t0 + 5s));
}

TEST_F(ScrollMemoryTest, ANewKeyStartsAgainWithItsOwnOffsets)
{
    memory.scroll["acct-42-Transactions"][0] = QPointF(0, 300);
    memory.scroll["acct-42-Spending"][0] = QPointF(0, 80);
    start("acct-42-Transactions");
    EXPECT_EQ(probe.tick({area(2000)}, t0 + 100ms).moves, QList<Move>({{0, QPointF(0, 300)}}));

    EXPECT_FALSE(probe.update(QString("acct-42-Transactions"), &memory)); // same key: nothing to do
    ASSERT_TRUE(probe.update(QString("acct-42-Spending"), &memory));
    ASSERT_TRUE(probe.begin(t0 + 10s));
    EXPECT_FALSE(probe.record(0, QPointF(0, 5), t0 + 10s + 50ms)); // not restored yet
    EXPECT_EQ(probe.tick({area(2000)}, t0 + 10s + 100ms).moves, QList<Move>({{0, QPointF(0, 80)}}));
    EXPECT_EQ(memory.scroll["acct-42-Transactions"][0], QPointF(0, 300));
}

TEST_F(ScrollMemoryTest, WithoutAKeyOrMemoryNothingHappens)
{
    memory.scroll["page-budget"][0] = QPointF(0, 300);
    EXPECT_FALSE(probe.update(std::nullopt, &memory)); // off from the start
    EXPECT_FALSE(probe.begin(t0));
    EXPECT_TRUE(probe.tick({area(2000)}, t0 + 100ms).moves.isEmpty());
    EXPECT_FALSE(probe.record(0, QPointF(0, 5), t0 + 5s));

    EXPECT_TRUE(probe.update(QString("page-budget"), nullptr));
    EXPECT_FALSE(probe.isOn());
    EXPECT_FALSE(probe.begin(t0));
    EXPECT_FALSE(probe.record(0, QPointF(0, 5), t0 + 5s));
    EXPECT_EQ(memory.scroll["page-budget"][0], QPointF(0, 300));
}
