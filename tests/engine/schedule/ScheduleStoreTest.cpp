/*
 * Checks how scheduled series are stored, entered, skipped, changed and deleted, by calling the
 * schedule functions on a test store and reading the database back. A test turns a transaction
 * draft and a rule into a series, then names an occurrence by series id, zero-based index and
 * date. The series' done count ties the calls together: entering or skipping moves it on, and the
 * next due day is worked out from it. Several refused or forced-to-fail calls are judged by what
 * they return and report, and by rows, done count and revision staying as they were.
 */
#include "schedule/Schedule.h"

#include "editor/TransactionEditing.h"

#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

#include <limits>

using namespace vesmor;

namespace {

class ScheduleStore : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }

    // Frequency, interval and end stay at the defaults of ScheduleRule. The test of adding a
    // series reads such a rule back as 'Monthly' with second day 15, so changing those defaults
    // changes what the tests built on this helper schedule.
    static ScheduleRule monthlyFrom(const QDate& start, int day = 1)
    {
        ScheduleRule rule;
        rule.start = start;
        rule.dayOfMonth = day;
        return rule;
    }

    // A series added the way the program adds one; returns its id.
    qint64 addSeries(const TxnDraft& draft, const ScheduleRule& rule)
    {
        // A function that returns a value can't use an ASSERT macro, so a refused add is recorded
        // as a failure and the code goes on.
        EXPECT_TRUE(addSchedule(*store, draft, rule)) << store->errorMessage().value_or("").toStdString();
        // The series added last has the highest id, as long as the test hasn't written a higher
        // one by hand. After a refused add this would name an earlier series.
        return scalar("SELECT MAX(id) FROM scheduled");
    }

    // Amounts are in cents, so -120000 is a payment of 1,200.00. With the default start,
    // occurrence 0 is due on 2024-01-01, occurrence 1 on 2024-02-01, and so on.
    qint64 rentSeries(const QDate& start = QDate(2024, 1, 1))
    {
        return addSeries(
            newDraft(checking, "2024-01-01", -120000, "Landlord", "Housing:Rent"), monthlyFrom(start));
    }

    // Reads the column itself, not the loaded item, because loading corrects bad counts: a stored
    // -4 comes back as 0.
    qint64 doneCount(qint64 id)
    {
        return scalar(QStringLiteral("SELECT done_count FROM scheduled WHERE id = %1").arg(id));
    }

    // Writes the row directly and takes the size from the bytes, so that the two agree. The
    // default content is five bytes long.
    void storeAttachment(qint64 txnID, const QByteArray& bytes = "lease")
    {
        store->db()->run("INSERT INTO attachments(txn_id, name, size, added, data) VALUES (?,?,?,?,?)",
            {txnID, QStringLiteral("lease.pdf"), qint64(bytes.size()), QStringLiteral("2024-01-02"), bytes});
    }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(ScheduleStore, AddStoresTheTemplateAndRuleAndReadsThemBack)
{
    TxnDraft draft = newDraft(checking, "2024-03-09", -4599, "Phone Co", "Utilities:Phone");
    draft.memo = "mobile";
    draft.tag = "family";
    draft.checkNo = "102";
    draft.cleared = "X";
    // The draft is dated March 9 and the rule starts on April 9. The stored start date must be the
    // rule's.
    ScheduleRule rule = monthlyFrom(QDate(2024, 4, 9), 9);
    rule.end = ScheduleEnd::count;
    rule.endCount = 6;
    // Read just before the call, because adding a series must count as exactly one change.
    const int before = store->revision();

    const qint64 id = addSeries(draft, rule);

    EXPECT_EQ(store->revision(), before + 1);
    const std::optional<ScheduledItem> item = schedule(*store, id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->accountID, checking);
    EXPECT_EQ(item->payee, "Phone Co");
    EXPECT_EQ(item->memo, "mobile");
    EXPECT_EQ(item->category, "Utilities:Phone");
    EXPECT_EQ(item->tag, "family");
    EXPECT_EQ(item->checkNo, "102");
    EXPECT_EQ(item->amountCents, -4599);
    EXPECT_EQ(item->splitsJSON, "[]");
    EXPECT_EQ(item->rule, rule);
    EXPECT_EQ(item->doneCount, 0);
    // Looks at the raw columns as well, since a writer and a reader that share a mistake would
    // still agree with each other. Frequency and second day weren't set above, so they show the
    // rule's defaults.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled WHERE start_date = '2024-04-09' AND end_mode = 'count' "
                     "AND freq = 'Monthly' AND second_day = 15"),
        1);
    EXPECT_EQ(schedules(*store, checking).size(), 1);
    EXPECT_TRUE(schedules(*store, savings).isEmpty());
}

// Twice a month on one day would enter two transactions on that day every month.
TEST_F(ScheduleStore, TwiceAMonthOnOneDayIsRefused)
{
    ScheduleRule rule = monthlyFrom(QDate(2024, 4, 15), 15);
    rule.frequency = ScheduleFrequency::twiceMonth;
    rule.secondDay = 15;
    EXPECT_FALSE(addSchedule(*store, newDraft(checking, "2024-04-15", 210000, "Payroll"), rule));
    EXPECT_EQ(store->errorMessage().value_or(QString()),
        "Choose two different days of the month for a schedule that repeats twice a month.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled"), 0);

    // Days 15 and 30 differ, so the same rule is now accepted, and the update below has a stored
    // value to leave alone: the refused 15 must not replace the 30.
    rule.secondDay = 30;
    const qint64 id = addSeries(newDraft(checking, "2024-04-15", 210000, "Payroll"), rule);
    rule.secondDay = 15;
    EXPECT_FALSE(updateScheduleRule(*store, id, rule));
    EXPECT_EQ(schedule(*store, id)->rule.secondDay, 30);
}

TEST_F(ScheduleStore, SplitLinesTravelFromTheTransactionToEachEnteredOccurrence)
{
    TxnDraft draft = newDraft(checking, "2024-01-05", -10000, "Market");
    // The lines are -60, -40 and 0, which add up to the draft's -100.00. Amounts are kept as text,
    // so "-30.5 - 9.5" stays a sum in the series and turns into -4000 cents in the entered
    // transaction.
    draft.splits = {line("Food", "-60"), line("Home", "-30.5 - 9.5"), line({}, "0", "Savings")};
    // The quotation marks would end the JSON text early if they weren't escaped on the way in.
    draft.splits[0].memo = "weekly \"shop\"";
    draft.splits[1].tag = "house";
    const qint64 id = addSeries(draft, monthlyFrom(QDate(2024, 2, 5), 5));

    const QList<SplitDraft> stored = decodeSplits(schedule(*store, id)->splitsJSON);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].memo, "weekly \"shop\"");
    EXPECT_EQ(stored[1].amountText, "-30.5 - 9.5");
    EXPECT_EQ(stored[1].tag, "house");
    EXPECT_EQ(stored[2].transfer, "Savings");

    // Index 0 matches the done count of a new series. The date in the reference becomes the
    // transaction's date, in place of the draft's January 5.
    ASSERT_TRUE(payOccurrence(*store, {id, 0, QDate(2024, 2, 5)}));
    const QList<Txn> rows = rowsWhere("WHERE t.payee = 'Market'");
    // The zero transfer line is kept as the third split line, but it brings no second row with
    // this payee.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].date, "2024-02-05");
    EXPECT_EQ(rows[0].cleared, "");
    EXPECT_EQ(rows[0].splitCount, 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT amount_cents FROM splits WHERE txn_id = %1 AND category = 'Home'")
                         .arg(rows[0].id)),
        -4000);
    EXPECT_EQ(doneCount(id), 1);
}

TEST_F(ScheduleStore, AttachmentIsCopiedIntoTheSeriesAndIntoEveryEnteredOccurrence)
{
    const qint64 txn = makeTxn(checking, "2024-01-01", -120000, "Landlord");
    storeAttachment(txn);
    // The draft is built from a saved row, which is how the new series gets at the attachment
    // stored with that transaction.
    TxnDraft draft = draftFor(*store, row(txn));
    const qint64 id = addSeries(draft, monthlyFrom(QDate(2024, 2, 1)));

    EXPECT_TRUE(store->attachedScheduleIDs().contains(id));
    // The hex digits are the ASCII codes of "lease", so the content is compared and not just the
    // name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM schedule_attachments WHERE schedule_id = %1 AND "
                                    "name = 'lease.pdf' AND data = X'6C65617365'")
                         .arg(id)),
        1);

    ASSERT_TRUE(payOccurrence(*store, {id, 0, QDate(2024, 2, 1)}));
    const qint64 entered = scalar("SELECT MAX(id) FROM transactions");
    EXPECT_NE(entered, txn);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM attachments WHERE txn_id = %1").arg(entered)), 1);

    ASSERT_TRUE(deleteSchedule(*store, id));
    EXPECT_FALSE(store->attachedScheduleIDs().contains(id));
    EXPECT_EQ(count("schedule_attachments"), 0);
    // Deleting the series takes its own copy away and nothing else. The original transaction and
    // the entered one each keep their row and their attachment.
    EXPECT_EQ(count("attachments"), 2);
    EXPECT_EQ(count("transactions"), 2);
}

TEST_F(ScheduleStore, AFailedAttachmentCopyLeavesNoSeriesBehind)
{
    const qint64 txn = makeTxn(checking, "2024-01-01", -120000, "Landlord");
    storeAttachment(txn);
    // Sets a trigger that raises "forced failure" on the named event. It blocks the attachment
    // copy but not the series row, so an empty scheduled table shows that the add is undone as a
    // whole.
    failOn("INSERT ON schedule_attachments");
    const int before = store->revision();

    EXPECT_FALSE(addSchedule(*store, draftFor(*store, row(txn)), monthlyFrom(QDate(2024, 2, 1))));

    EXPECT_EQ(count("scheduled"), 0);
    EXPECT_EQ(store->errorMessage(), "forced failure");
    EXPECT_EQ(store->revision(), before);
}

TEST_F(ScheduleStore, AFailedDeleteKeepsTheSeriesWithItsAttachment)
{
    const qint64 txn = makeTxn(checking, "2024-01-01", -120000, "Landlord");
    storeAttachment(txn);
    const qint64 id = addSeries(draftFor(*store, row(txn)), monthlyFrom(QDate(2024, 2, 1)));
    // The delete concerns two tables. Blocking it on this one shows that the attachment copy can't
    // be lost while its series stays.
    failOn("DELETE ON scheduled");

    EXPECT_FALSE(deleteSchedule(*store, id));

    EXPECT_EQ(count("scheduled"), 1);
    EXPECT_EQ(count("schedule_attachments"), 1);
    EXPECT_TRUE(store->attachedScheduleIDs().contains(id));
}

TEST_F(ScheduleStore, EnteringATransferSeriesWritesThePartner)
{
    const qint64 id = addSeries(
        newDraft(checking, "2024-01-10", -5000, "Save", "[Savings]"), monthlyFrom(QDate(2024, 1, 10), 10));
    ASSERT_TRUE(payOccurrence(*store, {id, 0, QDate(2024, 1, 10)}));
    const QList<Txn> partner = rowsOf(savings);
    ASSERT_EQ(partner.size(), 1);
    EXPECT_EQ(partner[0].amountCents, 5000);
    EXPECT_EQ(partner[0].date, "2024-01-10");
    EXPECT_EQ(partner[0].transferAccount, "Checking");
}

// Entering is one change: the transaction and the done count arrive together or not at all.
TEST_F(ScheduleStore, EnteringThatFailsAnywhereLeavesTheOccurrenceDueAndNoTransaction)
{
    // One pass for each of the two writes that entering makes. In the second pass the transaction
    // insert itself is allowed, so an unchanged file shows that it was taken back.
    for (const QString event : {"INSERT ON transactions", "UPDATE ON scheduled"}) {
        SCOPED_TRACE(event.toStdString());
        const qint64 id = rentSeries();
        failOn(event);
        const int before = store->revision();
        // Taken once the series and the trigger exist, so a difference found later can come just
        // from payOccurrence.
        const QStringList file = dump();

        EXPECT_FALSE(payOccurrence(*store, {id, 0, QDate(2024, 1, 1)}));

        EXPECT_EQ(dump(), file);
        EXPECT_EQ(doneCount(id), 0);
        EXPECT_EQ(store->errorMessage(), "forced failure");
        EXPECT_EQ(store->revision(), before);
        // Left in place, this trigger would still stop the insert in the second pass, and the
        // failing update would not be tested. The message is cleared too, so that the next check
        // can't pass on the old text.
        sql("DROP TRIGGER forced_failure");
        store->setErrorMessage(std::nullopt);
    }
}

TEST_F(ScheduleStore, EnteringAnOccurrenceTwiceEntersItOnce)
{
    const qint64 id = rentSeries();
    // Once this occurrence is entered the done count is 1, and a reference with index 0 no longer
    // names the next one due.
    const GhostRef first {id, 0, QDate(2024, 1, 1)};
    ASSERT_TRUE(payOccurrence(*store, first));
    // A list that has not reloaded yet still offers the same occurrence.
    EXPECT_FALSE(payOccurrence(*store, first));
    EXPECT_FALSE(skipOccurrence(*store, first));
    EXPECT_EQ(count("transactions"), 1);
    EXPECT_EQ(doneCount(id), 1);
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(ScheduleStore, SkippingCountsEveryEarlierOccurrenceWithoutATransaction)
{
    const qint64 id = rentSeries();
    ASSERT_TRUE(skipOccurrence(*store, {id, 0, QDate(2024, 1, 1)}));
    EXPECT_EQ(doneCount(id), 1);
    const int before = store->revision();
    // With the count at 1, this passes over indexes 1 to 4 in one change. The new count is the
    // index plus one, 5, so occurrence 5 on June 1 is next.
    ASSERT_TRUE(skipOccurrence(*store, {id, 4, QDate(2024, 5, 1)}));
    EXPECT_EQ(doneCount(id), 5);
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(count("transactions"), 0);
    EXPECT_EQ(nextOccurrence(*schedule(*store, id)), QDate(2024, 6, 1));
}

TEST_F(ScheduleStore, ChangesToASeriesThatIsGoneAreReportedNotCounted)
{
    const int before = store->revision();
    EXPECT_FALSE(updateScheduleRule(*store, 99, monthlyFrom(QDate(2024, 1, 1))));
    EXPECT_EQ(store->errorMessage(),
        "This scheduled transaction was deleted meanwhile, so its new schedule wasn't saved.");
    EXPECT_FALSE(skipOccurrence(*store, {99, 0, QDate(2024, 1, 1)}));
    EXPECT_EQ(
        store->errorMessage(), "This scheduled transaction was deleted meanwhile, so nothing was skipped.");
    // The message from the refused skip has to go first, or the check after payOccurrence would
    // find it. Entering is refused silently, unlike the two calls above.
    store->setErrorMessage(std::nullopt);
    EXPECT_FALSE(payOccurrence(*store, {99, 0, QDate(2024, 1, 1)}));
    EXPECT_FALSE(store->errorMessage());
    EXPECT_EQ(store->revision(), before);
    EXPECT_EQ(count("transactions"), 0);
}

TEST_F(ScheduleStore, ANewRuleKeepsTheNextDueDay)
{
    const qint64 id = rentSeries();
    sql(QStringLiteral("UPDATE scheduled SET done_count = 3 WHERE id = %1").arg(id)); // next due April 1
    const int before = store->revision();

    // The count isn't simply carried over: it becomes the number of occurrences of the new rule
    // that lie before the old next due day.
    ASSERT_TRUE(updateScheduleRule(*store, id, monthlyFrom(QDate(2024, 1, 1), 15)));

    EXPECT_EQ(store->revision(), before + 1);
    const ScheduledItem item = *schedule(*store, id);
    EXPECT_EQ(item.rule.dayOfMonth, 15);
    EXPECT_EQ(item.doneCount, 3); // January to March on the 15th lie before April 1
    EXPECT_EQ(nextOccurrence(item), QDate(2024, 4, 15));
    EXPECT_EQ(item.payee, "Landlord");
    EXPECT_EQ(item.amountCents, -120000);
}

TEST_F(ScheduleStore, RecountedDoneCounts)
{
    // Both functions alter a monthly rule that starts on 2020-01-01. The stored count belongs to
    // the old rule, the expected one to the new rule.
    struct Case {
        const char* name;
        qint64 storedDone;
        std::function<void(ScheduleRule&)> oldRule;
        std::function<void(ScheduleRule&)> newRule;
        qint64 expected;
    };
    const auto endAfter = [](int n) {
        // n is captured by value, because the returned function runs after endAfter has returned.
        return [n](ScheduleRule& rule) {
            rule.end = ScheduleEnd::count;
            rule.endCount = n;
        };
    };
    // A finished series has no next due day to count up to. Its 12 occurrences, January to
    // December 2020, stay done, and 2021-01-01 is next. With an end after 0 there was no
    // occurrence at all, so the stored 3 drops to 0.
    const QList<Case> cases {
        {"nothing done stays nothing done", 0, [](ScheduleRule&) {},
            [](ScheduleRule& r) { r.frequency = ScheduleFrequency::weekly; }, 0},
        // A later end on a finished series brings the new occurrences due.
        {"finished after 12, extended to 24", 12, endAfter(12), endAfter(24), 12},
        {"finished after 12, now open-ended", 12, endAfter(12), [](ScheduleRule&) {}, 12},
        {"finished, with nothing ever due", 3, endAfter(0), [](ScheduleRule&) {}, 0},
        // Far more than a few hundred done occurrences must all stay done.
        {"daily, 1000 done, every other day from now on", 1000,
            [](ScheduleRule& r) { r.frequency = ScheduleFrequency::daily; },
            [](ScheduleRule& r) {
                r.frequency = ScheduleFrequency::daily;
                // Index 1000 of the daily rule is 2022-09-27. Every other day from the same start,
                // days 0, 2 and so on up to 998 lie before it, which makes 500.
                r.interval = 2;
            },
            500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleRule oldRule = monthlyFrom(QDate(2020, 1, 1));
        c.oldRule(oldRule);
        const qint64 id = addSeries(newDraft(checking, "2020-01-01", -100, c.name), oldRule);
        sql(QStringLiteral("UPDATE scheduled SET done_count = %1 WHERE id = %2").arg(c.storedDone).arg(id));
        // Starts from the plain monthly rule again and not from the old rule, which is why an
        // empty change means open-ended.
        ScheduleRule newRule = monthlyFrom(QDate(2020, 1, 1));
        c.newRule(newRule);
        ASSERT_TRUE(updateScheduleRule(*store, id, newRule));
        EXPECT_EQ(doneCount(id), c.expected);
    }
}

TEST_F(ScheduleStore, UnreadableStoredValuesFallBackWithoutFailing)
{
    // Written by hand, because a ScheduleRule can't hold an unknown frequency name or a text that
    // is no date.
    sql(QStringLiteral(
        "INSERT INTO scheduled(id, account_id, payee, freq, interval, day_of_month, weekday, "
        "start_date, end_mode, end_count, end_date, done_count, second_day) VALUES "
        "(5, %1, 'Odd', 'fortnightly', 9999999999, -7, 9, 'someday', '', -1, '2024-13-01', -4, 40)")
            .arg(checking));
    const std::optional<ScheduledItem> item = schedule(*store, 5);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rule.frequency, ScheduleFrequency::monthly);
    EXPECT_EQ(item->rule.end, ScheduleEnd::never);
    // Text that is no date reads as the fixture's today, 2024-05-15. That goes for "someday" and
    // for a month 13.
    EXPECT_EQ(item->rule.start, QDate(2024, 5, 15));
    EXPECT_EQ(item->rule.endDate, QDate(2024, 5, 15));
    // 9999999999 doesn't fit an int and is held at the largest one. The day -7, weekday 9 and
    // second day 40 do fit and come back as stored, so code that uses a rule has to cope with
    // them.
    EXPECT_EQ(item->rule.interval, std::numeric_limits<int>::max());
    EXPECT_EQ(item->rule.dayOfMonth, -7);
    EXPECT_EQ(item->rule.weekday, 9);
    EXPECT_EQ(item->rule.secondDay, 40);
    EXPECT_EQ(item->doneCount, 0);
    EXPECT_FALSE(nextOccurrence(*item)); // no month has day −7
}

TEST_F(ScheduleStore, DecodingSplitLinesRejectsAnythingButTextMembers)
{
    // One bad line drops the whole list: in the last text the first line is good, but the null
    // memo in the second leaves nothing.
    for (const QString text : {"[]", "", "not json", "{\"category\":\"Food\"}", "[1]",
             "[{\"category\":\"Food\",\"amount\":5}]", "[{\"category\":\"Food\"}, {\"memo\":null}]"}) {
        EXPECT_TRUE(decodeSplits(text).isEmpty()) << text.toStdString();
    }
    const QList<SplitDraft> lines
        = decodeSplits("[{\"amount\":\"12.50\",\"category\":\"Food\",\"extra\":\"x\"}]");
    // An unknown member is passed over, and a missing one gives empty text.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].category, "Food");
    EXPECT_EQ(lines[0].amountText, "12.50");
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_FALSE(lines[0].isAuto);
    EXPECT_EQ(encodeSplits({}), "[]");
}

TEST_F(ScheduleStore, WithoutAnOpenFileNothingHappens)
{
    // Added while the file is still open, so the calls below get an id that was real and are
    // refused for want of a database. None of them leaves a message.
    const qint64 id = rentSeries();
    store->setDatabase(nullptr);
    EXPECT_TRUE(schedules(*store).isEmpty());
    EXPECT_FALSE(schedule(*store, id));
    EXPECT_FALSE(addSchedule(*store, newDraft(checking, "2024-01-01", -1), ScheduleRule()));
    EXPECT_FALSE(updateScheduleRule(*store, id, ScheduleRule()));
    EXPECT_FALSE(skipOccurrence(*store, {id, 0, QDate(2024, 1, 1)}));
    EXPECT_FALSE(payOccurrence(*store, {id, 0, QDate(2024, 1, 1)}));
    EXPECT_FALSE(deleteSchedule(*store, id));
    EXPECT_FALSE(store->errorMessage());
}

} // namespace
