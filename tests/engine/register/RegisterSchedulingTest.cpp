/*
 * Checks how a register row becomes the target of a schedule dialog or save, and what saving that
 * target does to the stored series. A stored transaction yields a target with a draft and a
 * proposed monthly rule, and saving it adds a series. An occurrence row yields a target with the
 * id of its series and that series' own rule, and saving it changes the series in place. The
 * expected start dates depend on the test clock's today as well as on the transaction's date.
 */
#include "register/RegisterScheduling.h"

#include "core/DateUtil.h"
#include "register/RegisterQueries.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

class RegisterScheduling : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }

    qint64 checking = 0;
};

TEST_F(RegisterScheduling, AStoredTransactionRepeatsMonthlyFromAMonthLater)
{
    const qint64 id = makeTxn(checking, "2024-04-30", -89900, "Gym", "Health");
    const std::optional<ScheduleTarget> target = scheduleTargetFor(*store, row(id), {});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->title, "Gym");
    EXPECT_EQ(target->rule.frequency, ScheduleFrequency::monthly);
    // One month after 2024-04-30 is already past today, so no further month is added.
    EXPECT_EQ(target->rule.start, QDate(2024, 5, 30));
    EXPECT_EQ(target->rule.dayOfMonth, 30);
    // The weekday comes from the transaction's date, a Tuesday, and not from the start, since
    // 2024-05-30 is a Thursday.
    EXPECT_EQ(target->rule.weekday, 2);
    EXPECT_EQ(target->rule.secondDay, 15);
    EXPECT_EQ(target->rule.end, ScheduleEnd::never);
    ASSERT_TRUE(target->draft);
    EXPECT_EQ(target->draft->id, id);
    EXPECT_FALSE(target->scheduleID);

    ASSERT_TRUE(saveScheduleTarget(*store, *target, target->rule));
    // If nothing was saved, value(0) gives a default item and the payee check fails.
    const ScheduledItem series = schedules(*store, checking).value(0);
    EXPECT_EQ(series.payee, "Gym");
    EXPECT_EQ(series.category, "Health");
    EXPECT_EQ(series.amountCents, -89900);
    EXPECT_EQ(nextOccurrence(series), QDate(2024, 5, 30));
}

// Today is 2024-05-15: the series starts on the transaction's day of the month, at least a month
// after it and never before today, so an old transaction leaves nothing overdue.
TEST_F(RegisterScheduling, TheProposedStartIsTheFirstDayOfTheRhythmFromToday)
{
    const struct {
        const char* transaction;
        QDate start;
    } cases[] = {
        {"2019-01-22", QDate(2024, 5, 22)},
        {"2024-01-31", QDate(2024, 5, 31)},
        {"2023-02-28", QDate(2024, 5, 28)},
        {"2024-02-15", QDate(2024, 5, 15)}, // today itself is not overdue
        {"2024-04-14", QDate(2024, 6, 14)}, // the 14th of May has passed
        {"2024-05-15", QDate(2024, 6, 15)}, // never the transaction's own day
        {"2024-07-02", QDate(2024, 8, 2)}, // a transaction dated ahead
    };
    for (const auto& c : cases) {
        const qint64 id = makeTxn(checking, c.transaction, -100, "Rent");
        const std::optional<ScheduleTarget> target = scheduleTargetFor(*store, row(id), {});
        ASSERT_TRUE(target) << c.transaction;
        EXPECT_EQ(target->rule.start, c.start) << c.transaction;
        EXPECT_EQ(target->rule.dayOfMonth, QDate::fromString(c.transaction, Qt::ISODate).day()) << c.transaction;
        // Asks the rule for its first occurrence, so a start that the rule itself would skip
        // cannot hide an overdue date.
        EXPECT_GE(target->rule.occurrences(1).value(0), DateUtil::today()) << c.transaction;
    }
}

TEST_F(RegisterScheduling, ATransactionWithoutPayeeIsCalledTransaction)
{
    // The substitute title is for stored transactions; a series with an empty payee keeps its
    // empty title.
    const qint64 id = makeTxn(checking, "2024-03-05", -100);
    EXPECT_EQ(scheduleTargetFor(*store, row(id), {})->title, "Transaction");
}

TEST_F(RegisterScheduling, AnOccurrenceRowOpensItsSeriesRule)
{
    ScheduleRule rule;
    rule.start = QDate(2024, 5, 20);
    rule.dayOfMonth = 20;
    ASSERT_TRUE(addSchedule(*store, newDraft(checking, "2024-05-01", -500, ""), rule));
    RegisterQuery query;
    query.accountID = checking;
    const OccurrenceRows occurrences = registerOccurrences(*store, query, 45);
    // Without any occurrence this is a default Txn, which has no target, so the assertion below
    // stops the test.
    const Txn occurrence = occurrences.txns.value(0);

    const std::optional<ScheduleTarget> target = scheduleTargetFor(*store, occurrence, occurrences.ghosts);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->title, ""); // the series' payee as stored
    EXPECT_EQ(target->rule, rule);
    EXPECT_FALSE(target->draft);
    const qint64 seriesID = *target->scheduleID;

    ScheduleRule weekly = rule;
    weekly.frequency = ScheduleFrequency::weekly;
    ASSERT_TRUE(saveScheduleTarget(*store, *target, weekly));
    const ScheduledItem series = *schedule(*store, seriesID);
    EXPECT_EQ(series.rule.frequency, ScheduleFrequency::weekly);
    EXPECT_EQ(series.amountCents, -500);
    // A count of one shows that the save edited the series and added no second one.
    EXPECT_EQ(schedules(*store).size(), 1);

    // The occurrence and its ghosts are now stale: they still name the series, but the store no
    // longer has it, so no target may result.
    ASSERT_TRUE(deleteSchedule(*store, seriesID));
    EXPECT_FALSE(scheduleTargetFor(*store, occurrence, occurrences.ghosts));
}

TEST_F(RegisterScheduling, NothingToScheduleWithoutAUsableRow)
{
    EXPECT_FALSE(scheduleTargetFor(*store, std::nullopt, {}));
    Txn unknownOccurrence;
    // With no ghosts passed, nothing links this id to a series.
    unknownOccurrence.id = -5;
    EXPECT_FALSE(scheduleTargetFor(*store, unknownOccurrence, {}));
    Txn zero;
    EXPECT_FALSE(scheduleTargetFor(*store, zero, {}));
}

} // namespace
