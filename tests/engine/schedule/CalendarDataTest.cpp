/*
 * Checks the calendar's entries, daily balances and percentage changes against rows written
 * straight into the database, with today fixed at 2024-05-15. The first tests call calendarData
 * with nothing kept and pin down what is listed, filtered and counted. The later ones pass a
 * CalendarOpeningCache or go through CalendarLoads, and compare the result with a fresh
 * calendarData call for the same window. Direct writes do not refresh the store, so a test that
 * needs its accounts, balances or revision to follow calls reload() or bumpRevision() after
 * writing.
 */
#include "schedule/CalendarData.h"

#include "database/BesideReading.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <QSignalSpy>
#include <QStringList>

using namespace vesmor;

namespace {

using Kind = CalendarEntry::Kind;

// Today is 2024-05-15 (TxnFixture).
class CalendarDataTest : public test::TxnFixture {
protected:
    // The three kinds matter: the checking and savings accounts take their balance from
    // transactions, while the investment account takes it from valuations.
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings", "savings");
        broker = makeAccount("Broker", "investment");
    }

    // A monthly series on `day` of the month, written straight into the file.
    void series(qint64 id, qint64 account, const QString& start, qint64 done, qint64 cents,
        const QString& payee, const QString& category = "Bills", const QString& tag = {})
    {
        // The values follow the column list, not the order of the helper's parameters. The day of
        // the month comes from the start date, so the first occurrence falls on the start itself,
        // and done_count says how many occurrences from there on are already entered.
        store->db()->run("INSERT INTO scheduled(id, account_id, payee, category, tag, amount_cents, freq, "
                         "day_of_month, start_date, done_count) VALUES (?,?,?,?,?,?,'Monthly',?,?,?)",
            {id, account, payee, category, tag, cents, QDate::fromString(start, Qt::ISODate).day(), start,
                done});
    }

    // The id is given by the caller because it shows up in the entry's id: valuation 3 becomes
    // "v3".
    void valuation(qint64 id, qint64 account, const QString& date, qint64 cents)
    {
        store->db()->run("INSERT INTO valuations(id, account_id, date, value_cents) VALUES (?,?,?,?)",
            {id, account, date, cents});
    }

    // Returns the new row's id, which the entry carries as "t" and the number. In a test's empty
    // table the ids run from 1, which is why tests can expect "t1" in the order they write.
    qint64 txn(qint64 account, const QString& date, qint64 cents, const QString& payee,
        const QString& category = {}, const QString& tag = {}, const QString& transfer = {})
    {
        return store->db()->run(
            "INSERT INTO transactions(account_id, date, payee, amount_cents, category, tag, "
            "transfer_account) VALUES (?,?,?,?,?,?,?)",
            {account, date, payee, cents, category, tag, transfer});
    }

    // Passes no cache, so what it returns is worked out without anything kept from an earlier
    // call. That makes it the yardstick for the tests of kept data.
    CalendarMonthData data(const QString& from, const QString& to, const ReportConfig& config = {},
        bool transactions = true, bool balances = true, bool investments = true)
    {
        return calendarData(*store, config, QDate::fromString(from, Qt::ISODate),
            QDate::fromString(to, Qt::ISODate), transactions, balances, investments);
    }

    // A day without entries gives an empty list. The order is the one calendarData gave, so
    // comparing lists checks the sorting too.
    static QStringList ids(const CalendarMonthData& data, const QString& day)
    {
        QStringList list;
        for (const CalendarEntry& entry : data.entries.value(day))
            list << entry.id;
        return list;
    }

    static QStringList allIDs(const CalendarMonthData& data)
    {
        // The days are sorted so that the list runs by date whatever order keys() gives; ISO dates
        // sort the same as text and as days.
        QStringList days = data.entries.keys();
        days.sort();
        QStringList list;
        for (const QString& day : days)
            list << ids(data, day);
        return list;
    }

    qint64 checking = 0;
    qint64 savings = 0;
    qint64 broker = 0;
};

// Transactions come by the size of their amount without its sign: 12000, 3000, 500. Scheduled
// occurrences follow even when they are larger, as the one of 90000 here.
TEST_F(CalendarDataTest, EntriesCarryTheirTextsAndSortOccurrencesLast)
{
    const qint64 small = txn(checking, "2024-05-20", -500, "Cafe");
    const qint64 big = txn(checking, "2024-05-20", 12000, "");
    const qint64 transfer = txn(checking, "2024-05-20", -3000, "", "[Savings]", {}, "Savings");
    series(3, checking, "2024-05-20", 0, -90000, "", "[Savings]");
    series(4, checking, "2024-05-20", 0, -100, "");

    const CalendarMonthData result = data("2024-05-20", "2024-05-20");
    const QList<CalendarEntry> day = result.entries.value("2024-05-20");
    // Has to stop the test on failure, because the lines below index the list up to 4.
    ASSERT_EQ(day.size(), 5);
    EXPECT_EQ(ids(result, "2024-05-20"),
        (QStringList {"t" + QString::number(big), "t" + QString::number(transfer),
            "t" + QString::number(small), "s3-0", "s4-0"}));
    // A transaction with neither payee nor transfer gets a placeholder text, while its number is
    // the plain row id.
    EXPECT_EQ(day[0],
        (CalendarEntry {"t" + QString::number(big), Kind::transaction, big, checking, "Checking",
            "2024-05-20", "(no payee)", 12000, false}));
    EXPECT_EQ(day[1].payee, "Transfer");
    EXPECT_TRUE(day[1].isTransfer);
    // An occurrence has no row of its own, so its number is made from the series and negated:
    // series 3 gives -(3 * 1048576 + 1) = -3145729 for its first occurrence. Being negative, it
    // cannot be taken for a transaction's id. The bracketed category is what makes it a transfer.
    EXPECT_EQ(day[3],
        (CalendarEntry {"s3-0", Kind::scheduled, -(3 * 1048576 + 1), checking, "Checking", "2024-05-20",
            "Transfer", -90000, true}));
    EXPECT_EQ(day[4].payee, "(scheduled)");
    EXPECT_FALSE(day[4].isTransfer);
}

// An occurrence that is due but not entered is listed on its own day, yet its money counts from
// today on. So the listed entries and the balance of a past day may differ on purpose.
TEST_F(CalendarDataTest, OpenOccurrencesCountOnTodayOrInTheOpening)
{
    txn(checking, "2024-01-10", 100000, "Opening");
    // Occurrences 0 (March, entered) and 1 (April, overdue) and 2 (15 May, today) onwards.
    series(1, checking, "2024-03-15", 1, -1000, "Rent");

    const CalendarMonthData around = data("2024-04-14", "2024-05-16");
    EXPECT_EQ(ids(around, "2024-04-15"), QStringList {"s1-1"}); // overdue: shown on its own day
    EXPECT_FALSE(around.entries.contains("2024-03-15"));
    EXPECT_EQ(around.balances.value("2024-04-15"), 100000); // … but not counted there
    EXPECT_EQ(around.balances.value("2024-05-14"), 100000);
    EXPECT_EQ(around.balances.value("2024-05-15"), 98000); // April's and May's both count today
    EXPECT_TRUE(around.hasActivity.contains("2024-04-15"));

    // After today the overdue one and May's sit in the opening; June's counts on its own day.
    const CalendarMonthData later = data("2024-06-01", "2024-06-30");
    EXPECT_FALSE(later.entries.contains("2024-04-15"));
    // 100000 less April's and May's 1000 each; June's is taken off on the 15th.
    EXPECT_EQ(later.balances.value("2024-06-01"), 98000);
    EXPECT_EQ(later.balances.value("2024-06-15"), 97000);

    // A stretch that ends before today shows the occurrence but keeps its balances.
    const CalendarMonthData past = data("2024-04-01", "2024-04-30");
    EXPECT_EQ(ids(past, "2024-04-15"), QStringList {"s1-1"});
    EXPECT_EQ(past.balances.value("2024-04-30"), 100000);
}

// The last three arguments of data() are entries, balances and value changes. Turning one off must
// not alter what the others give.
TEST_F(CalendarDataTest, SwitchesChooseWhatIsGathered)
{
    txn(checking, "2024-05-02", -700, "Shop");
    series(1, checking, "2024-05-20", 0, -1000, "Rent");

    // Changes and activity are worked out along with the balances, so they are empty as well.
    const CalendarMonthData noBalances = data("2024-05-01", "2024-05-31", {}, true, false, true);
    EXPECT_EQ(noBalances.entries.size(), 2);
    EXPECT_TRUE(noBalances.balances.isEmpty());
    EXPECT_TRUE(noBalances.changes.isEmpty());
    EXPECT_TRUE(noBalances.hasActivity.isEmpty());

    const CalendarMonthData noEntries = data("2024-05-01", "2024-05-31", {}, false, true, true);
    EXPECT_TRUE(noEntries.entries.isEmpty());
    // -700 for the shop and -1000 for the rent: the occurrence counts although no entries were
    // asked for. The 31 balances below show that days without rows get one too.
    EXPECT_EQ(noEntries.balances.value("2024-05-31"), -1700);
    EXPECT_EQ(noEntries.balances.size(), 31);
}

// The filters act on what is listed. A balance that followed them would no longer be the balance
// of the accounts, so it has to be the same in every case below.
TEST_F(CalendarDataTest, FiltersNarrowEntriesButNeverBalances)
{
    txn(checking, "2024-05-02", -100, "Grocer", "Food:Groceries", "Weekly, Home");
    txn(checking, "2024-05-03", -200, "Diner", "Food", "travel");
    const qint64 split = txn(checking, "2024-05-04", -300, "Store");
    // The split count marks the row as split and the two lines add up to its -300; the categories
    // to match are then those of the lines.
    store->db()->run("UPDATE transactions SET split_count = 2 WHERE id = ?", {split});
    store->db()->run(
        "INSERT INTO splits(txn_id, category, amount_cents) VALUES (?, 'Home', -100), (?, 'Food', -200)",
        {split, split});
    series(7, checking, "2024-05-20", 0, -500, "Move", "[Savings]", "home");
    // The first valuation has nothing to be compared with and makes no entry, so v2 is the one
    // seen in the unfiltered case.
    valuation(1, broker, "2024-05-01", 1000);
    valuation(2, broker, "2024-05-05", 1500);

    const auto config = [](QStringList categories, QStringList payees, QStringList tags, bool all) {
        ReportConfig c;
        c.categories = categories;
        c.payees = payees;
        c.tags = tags;
        c.tagMatchAll = all;
        return c;
    };
    const QString t1 = "t1", t2 = "t2", t3 = "t3";
    struct Case {
        const char* name;
        ReportConfig config;
        QStringList expected;
    };
    // Value changes carry no category, payee or tag, so v2 drops out as soon as a filter is set.
    // Tags match by part and in any case, "week" finding "Weekly, Home", whereas a category has to
    // match whole: "Food" leaves out t1 in "Food:Groceries".
    const QList<Case> cases {
        {"none", config({}, {}, {}, false), {t1, t2, t3, "v2", "s7-0"}},
        {"exact category, split lines too", config({"Food"}, {}, {}, false), {t2, t3}},
        {"a parent does not take its children", config({"Food:Groceries"}, {}, {}, false), {t1}},
        {"an empty category takes scheduled transfers", config({""}, {}, {}, false), {"s7-0"}},
        {"payee", config({}, {"Diner"}, {}, false), {t2}},
        {"tag contained, any case", config({}, {}, {"HOME"}, false), {t1, "s7-0"}},
        {"any of two tags", config({}, {}, {"home", "trav"}, false), {t1, t2, "s7-0"}},
        {"all of two tags", config({}, {}, {"home", "week"}, true), {t1}},
    };
    for (const Case& c : cases) {
        const CalendarMonthData result = data("2024-05-01", "2024-05-31", c.config);
        EXPECT_EQ(allIDs(result), c.expected) << c.name;
        // The three transactions make -600, the occurrence on the 20th -500 and the broker's last
        // value 1500, so the month ends at 400 under any of the filters.
        EXPECT_EQ(result.balances.value("2024-05-31"), -600 - 500 + 1500) << c.name;
        EXPECT_TRUE(result.hasActivity.contains("2024-05-03")) << c.name;
    }
}

TEST_F(CalendarDataTest, ValueChangesAndValuationBalances)
{
    // The deposit is listed as an entry but does not move the balance, which for this account
    // comes from its valuations alone.
    txn(broker, "2024-05-03", 99999, "Ignored deposit");
    valuation(1, broker, "2024-04-20", 10000); // before the stretch: the opening value
    valuation(2, broker, "2024-05-02", 10000); // unchanged: no entry
    valuation(3, broker, "2024-05-04", 12500);
    valuation(5, broker, "2024-05-04", 12000); // same day: the last one wins
    const qint64 kept = makeAccount("Kept", "investment");
    valuation(4, kept, "2024-05-03", 700); // first value of the account: no entry

    const CalendarMonthData result = data("2024-05-01", "2024-05-05");
    // Of the five valuations two make entries; v1 lies before the window, v2 repeats the value
    // before it and v4 is its account's first.
    EXPECT_EQ(allIDs(result), (QStringList {"t1", "v3", "v5"}));
    const CalendarEntry change = result.entries.value("2024-05-04").value(0);
    EXPECT_EQ(change,
        (CalendarEntry {
            "v3", Kind::investment, 0, broker, "Broker", "2024-05-04", "Broker value", 2500, false}));
    // The second valuation of a day is compared with the one just before it, not with the day
    // before: 12000 - 12500 = -500.
    EXPECT_EQ(result.entries.value("2024-05-04").value(1).amountCents, -500);
    EXPECT_EQ(result.balances.value("2024-05-01"), 10000);
    // The broker's 10000 and the 700 that the other account gets on this day.
    EXPECT_EQ(result.balances.value("2024-05-03"), 10700);
    EXPECT_EQ(result.balances.value("2024-05-04"), 12700);
    // The change is measured on the total: from 10700 to 12000 + 700 = 12700 is 2000, about 18.7
    // percent.
    EXPECT_DOUBLE_EQ(result.changes.value("2024-05-04"), 2000.0 / 10700.0 * 100.0);
    EXPECT_DOUBLE_EQ(result.changes.value("2024-05-01"), 0.0);

    // Without value changes the v entries go, but the balances still follow the valuations.
    const CalendarMonthData hiddenChanges = data("2024-05-01", "2024-05-05", {}, true, true, false);
    EXPECT_EQ(allIDs(hiddenChanges), QStringList {"t1"});
    EXPECT_EQ(hiddenChanges.balances.value("2024-05-04"), 12700);
}

TEST_F(CalendarDataTest, CountedAccountsDecideBalancesAndChanges)
{
    txn(checking, "2024-05-02", 1000, "Pay");
    txn(savings, "2024-05-03", 500, "Interest");
    // The flag is written past the store, so the reload after it is needed for the store's account
    // to be hidden.
    store->db()->run("UPDATE accounts SET hide_reports = 1 WHERE id = ?", {savings});
    store->reload();

    const CalendarMonthData visible = data("2024-05-01", "2024-05-03");
    EXPECT_EQ(allIDs(visible), QStringList {"t1"});
    // A percentage of zero has no meaning and would divide by zero; the change reads 0 instead.
    EXPECT_DOUBLE_EQ(visible.changes.value("2024-05-02"), 0.0); // from a zero total
    EXPECT_EQ(visible.balances.value("2024-05-03"), 1000);

    ReportConfig withHidden;
    withHidden.includeHidden = true;
    const CalendarMonthData all = data("2024-05-01", "2024-05-03", withHidden);
    EXPECT_EQ(all.balances.value("2024-05-03"), 1500);
    // With the hidden account counted the total goes from 1000 to 1500, which is 50 percent.
    EXPECT_DOUBLE_EQ(all.changes.value("2024-05-03"), 50.0);

    ReportConfig none;
    // A list that is set but empty means no account at all, unlike the unset one of a default
    // config, which takes the visible accounts.
    none.accountIDs = QList<qint64> {};
    const CalendarMonthData nothing = data("2024-05-01", "2024-05-03", none);
    EXPECT_TRUE(nothing.entries.isEmpty());
    EXPECT_EQ(nothing.balances.value("2024-05-03"), 0);
    EXPECT_TRUE(nothing.hasActivity.isEmpty());

    // A window that ends before it starts has no days and so no balances.
    EXPECT_TRUE(data("2024-05-03", "2024-05-01").balances.isEmpty());
}

TEST_F(CalendarDataTest, AKeptOpeningFollowsTheFirstDayAndTheRevision)
{
    txn(checking, "2023-01-10", 1000, "Old");
    txn(checking, "2024-02-10", 200, "Winter");
    txn(checking, "2024-04-10", 30, "Spring");
    CalendarOpeningCache cache;
    // Loads a window of one day through the shared cache and returns that day's balance. No rows
    // fall on the days used, so this is the opening itself.
    const auto opening = [&](const QString& from) {
        return calendarData(*store, {}, QDate::fromString(from, Qt::ISODate),
            QDate::fromString(from, Qt::ISODate), true, true, true, &cache)
            .balances.value(from);
    };
    // The first day moves back twice and then forward past the start. A kept opening used for the
    // wrong day would show at once, as 30, 200 and 1000 drop out or return: 1230, 1200, 1000,
    // 1230.
    const struct {
        const char* from;
        qint64 balance;
    } moves[] = {{"2024-05-01", 1230}, {"2024-03-01", 1200}, {"2023-06-01", 1000}, {"2024-06-01", 1230}};
    for (const auto& move : moves) {
        EXPECT_EQ(opening(move.from), move.balance) << move.from;
        // The cache must name the day its sums belong to, or the next move would start from the
        // wrong one.
        EXPECT_EQ(cache.fromISO, move.from);
    }

    // The window is the same as in the last load, so the new revision is what tells that the kept
    // opening is out of date; 1230 becomes 1234.
    txn(checking, "2024-01-01", 4, "Late entry");
    store->bumpRevision();
    EXPECT_EQ(opening("2024-06-01"), 1234);
    EXPECT_EQ(cache.revision, store->revision());
}

// Near today the opening sums start from the store's summed balances; they must agree with the
// sums of every row before the first day, on either side of today and with rows still to come.
TEST_F(CalendarDataTest, OpeningsFromTheStoresBalancesAgreeWithTheWholeTable)
{
    txn(checking, "2019-01-10", 100000, "Opening");
    txn(savings, "2019-02-10", 5000, "Opening");
    for (int month = 1; month <= 12; ++month) {
        const QString day = QStringLiteral("2024-%1-05").arg(month, 2, 10, QLatin1Char('0'));
        // The two rows of a month come to -700 together. From openings of 105000 in all, the
        // window that starts on 1 March therefore opens at 105000 - 2 * 700 = 103600.
        txn(checking, day, -1000 - month, "Rent");
        txn(savings, day, 300 + month, "Interest");
    }
    txn(broker, "2024-04-01", 999, "Ignored");
    store->reload();
    // The windows start before today, on it, the day after and well past it, since rows dated
    // after today also count in the store's summed balances.
    const struct {
        const char* from;
        const char* to;
    } windows[] = {{"2024-03-01", "2024-06-30"}, {"2024-05-15", "2024-05-31"}, {"2024-05-16", "2024-08-31"},
        {"2024-07-01", "2024-12-31"}};
    for (const auto& window : windows) {
        const CalendarMonthData fresh = data(window.from, window.to);
        // A write the store has not read yet makes its balances stale: the whole table decides.
        store->db()->run("UPDATE accounts SET name = name WHERE id = ?", {checking});
        const CalendarMonthData whole = data(window.from, window.to);
        // Two empty results would compare equal and prove nothing.
        EXPECT_FALSE(fresh.balances.isEmpty()) << window.from;
        EXPECT_EQ(fresh.balances, whole.balances) << window.from;
        // Brings the store up to date with the write above, so the next window's first load can
        // start from its balances again.
        store->reload();
    }
}

// A window that grows earlier moves its kept opening by the rows it has just read, and a window
// around today takes its opening from the store's balances less those rows: both must give what
// a load without anything kept gives.
TEST_F(CalendarDataTest, AGrownWindowAndOneAroundTodayAgreeWithAFreshLoad)
{
    // The rows sit on both sides of the day the window will grow to: 30 November belongs in the
    // opening, 1 December in the window. Counting either twice or not at all changes the sums
    // below.
    txn(checking, "2023-01-10", 100000, "Opening");
    txn(checking, "2023-11-30", 70, "Eve");
    txn(savings, "2023-12-01", 5000, "Opening");
    txn(checking, "2023-12-01", -300, "First day");
    txn(checking, "2024-02-29", -1200, "Rent");
    txn(savings, "2024-05-15", 40, "Interest");
    txn(checking, "2024-05-16", -9, "Tomorrow");
    txn(broker, "2024-03-01", 999, "Ignored");
    store->reload();

    CalendarOpeningCache cache;
    // Called for its effect on the cache; the result is not needed. The next call starts three
    // months earlier with the same end.
    calendarData(*store, {}, QDate(2024, 3, 1), QDate(2024, 6, 30), true, true, true, &cache);
    const CalendarMonthData grown
        = calendarData(*store, {}, QDate(2023, 12, 1), QDate(2024, 6, 30), true, true, true, &cache);
    EXPECT_EQ(cache.fromISO, "2023-12-01");
    // The opening of 100000 + 70 plus that day's own rows of 5000 and -300 gives 104770. The
    // broker's transaction is not in it, nor in the end figure of 103601.
    EXPECT_EQ(grown.balances.value("2023-12-01"), 100000 + 70 + 5000 - 300);
    EXPECT_EQ(grown.balances.value("2024-06-30"), 100000 + 70 + 5000 - 300 - 1200 + 40 - 9);

    // A write the store has not read yet: the whole table decides the opening.
    store->db()->run("UPDATE accounts SET name = name WHERE id = ?", {checking});
    const CalendarMonthData whole = data("2023-12-01", "2024-06-30");
    EXPECT_EQ(grown, whole);
    store->reload();
    EXPECT_EQ(data("2023-12-01", "2024-06-30"), whole);
}

// A page keeps the rows it read and reads only the days a moved window adds: every window must
// show what a load with nothing kept shows, on the days at the kept ends too.
TEST_F(CalendarDataTest, KeptRowsGiveWhatAFreshLoadGives)
{
    txn(checking, "2024-01-31", 10, "Edge before", "Food", "trip");
    txn(checking, "2024-02-01", 20, "First kept", "Food");
    txn(savings, "2024-02-15", 30, "Middle", "Pay", "trip");
    txn(checking, "2024-02-29", 40, "Last kept", "Food", "home");
    // Not a date, but as text it sorts after "2024-02-29" and before "2024-03-01". It lies between
    // a window that ends on the 29th and the days a later window adds, where it could be lost or
    // read twice.
    txn(checking, "2024-02-29x", 50, "After the kept end by its text");
    txn(checking, "2024-03-01", 60, "Edge after", {}, "trip");
    txn(savings, "2024-04-10", 70, "Later");
    ReportConfig tagged;
    tagged.tags = {"trip"};
    // The order matters, as a load meets what the one before it kept: the window grows to the
    // left, then to the right, then shrinks, gets a filter while growing at either end, and last
    // jumps to a month apart from the rest.
    const struct {
        const char* from;
        const char* to;
        const ReportConfig* config;
    } loads[] = {{"2024-02-01", "2024-02-29", nullptr}, {"2024-01-01", "2024-02-29", nullptr},
        {"2024-01-01", "2024-03-31", nullptr}, {"2024-02-15", "2024-03-15", nullptr},
        {"2024-02-15", "2024-04-30", &tagged}, {"2024-01-15", "2024-04-30", &tagged},
        {"2024-06-01", "2024-06-30", nullptr}};
    CalendarOpeningCache cache;
    for (const auto& load : loads) {
        const ReportConfig config = load.config ? *load.config : ReportConfig {};
        const QDate from = QDate::fromString(load.from, Qt::ISODate);
        const QDate to = QDate::fromString(load.to, Qt::ISODate);
        // The left side uses the cache and the right side has none. Whole results are compared, so
        // entries, balances, changes and activity must agree.
        EXPECT_EQ(calendarData(*store, config, from, to, true, true, true, &cache),
            calendarData(*store, config, from, to, true, true, true))
            << load.from << " to " << load.to;
    }
    // The window is the one kept last, so without the new revision the rows at hand would seem
    // complete. A size of 1 shows that the row was read, and read once.
    txn(checking, "2024-06-02", 80, "New");
    store->bumpRevision();
    EXPECT_EQ(calendarData(*store, {}, QDate(2024, 6, 1), QDate(2024, 6, 30), true, true, true, &cache)
                  .entries.value("2024-06-02")
                  .size(),
        1);
}

TEST_F(CalendarDataTest, AFailedReadMarksTheDataInsteadOfShowingWrongBalances)
{
    txn(checking, "2024-05-02", 1000, "Pay");
    // Makes the reading of valuations fail, which balances need even when value changes are not
    // asked for.
    sql("DROP TABLE valuations;");

    const CalendarMonthData result = data("2024-05-01", "2024-05-03", {}, true, true, false);
    EXPECT_FALSE(result.failure.isEmpty());
    // No balances at all, since sums without the valuations would look right and be wrong.
    EXPECT_TRUE(result.balances.isEmpty());
    EXPECT_EQ(allIDs(result), QStringList {"t1"}); // what was read is still shown

    // With balances and value changes both off the missing table is not read, so there is no
    // failure to report.
    EXPECT_TRUE(data("2024-05-01", "2024-05-03", {}, true, false, false).failure.isEmpty());
}

// A big book's loads are read beside the window: nothing is at hand meanwhile, and then what a
// whole reading at once gives, for windows that reuse what the page kept, with a filter, and
// after changes the store takes in while a reading runs. A small book's are read at once.
TEST_F(CalendarDataTest, ABigBooksLoadsAreReadBesideTheWindowAsAWholeReadingGivesThem)
{
    txn(checking, "2023-12-20", 100000, "Opening", "Pay");
    txn(savings, "2024-01-31", 5000, "Opening", "Pay", "trip");
    txn(checking, "2024-02-29", -1200, "Rent", "Home", "home");
    txn(checking, "2024-04-10", -300, "Market", "Food", "trip");
    txn(savings, "2024-05-15", 40, "Interest", "Pay");
    txn(checking, "2024-05-20", -9, "Tomorrow", "Food");
    series(1, checking, "2024-03-03", 1, -500, "Phone");
    valuation(1, broker, "2024-01-05", 10000);
    valuation(2, broker, "2024-04-05", 12500);
    store->reload();

    CalendarLoads loads;
    // Gives an empty optional while a reading is still under way, and starts one where it is
    // needed.
    const auto load = [&](const ReportConfig& config, const QDate& from, const QDate& to) {
        return loads.atHand(*store, config, from, to, true, true, true);
    };
    // The book is small, so the first request already has its data and no reading is left running.
    EXPECT_TRUE(load({}, QDate(2024, 3, 1), QDate(2024, 3, 31)).has_value());
    EXPECT_FALSE(loads.reading());

    // A row far along the ids: a book of that many rows is read beside the window.
    txn(checking, "2010-01-01", -100, "Long ago");
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();

    // Has to exist before a reading starts, or its end could go unnoticed and the wait below would
    // last until its time limit.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    // Asks until the data is at hand and waits for the end of a reading in between. wait() runs
    // the event loop, which a finished reading needs to hand over its result. It asks again after
    // each signal because the signal does not say which window it was for.
    const auto inOnceRead = [&](const ReportConfig& config, const QDate& from, const QDate& to) {
        std::optional<CalendarMonthData> atHand;
        while (!(atHand = load(config, from, to)))
            EXPECT_TRUE(over.wait(20000));
        return *atHand;
    };
    ReportConfig tagged;
    tagged.tags = {"trip"};
    // The windows grow to the left and to the right, then take a filter, then shrink to one month
    // without it. The loads object is the same throughout, so what one window kept is there for
    // the next.
    const struct {
        QDate from;
        QDate to;
        const ReportConfig* config;
    } windows[] = {{QDate(2024, 3, 1), QDate(2024, 3, 31), nullptr},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), nullptr}, {QDate(2024, 1, 1), QDate(2024, 6, 30), nullptr},
        {QDate(2024, 2, 1), QDate(2024, 6, 30), &tagged}, {QDate(2024, 5, 1), QDate(2024, 5, 31), nullptr}};
    for (const auto& window : windows) {
        const ReportConfig config = window.config ? *window.config : ReportConfig {};
        // Even a window inside the days already kept is not at hand on the first request; that
        // request starts the reading the next lines look for.
        EXPECT_FALSE(load(config, window.from, window.to).has_value());
        EXPECT_TRUE(loads.reading());
        const CalendarMonthData beside = inOnceRead(config, window.from, window.to);
        EXPECT_FALSE(loads.reading());
        // Guards the comparison below against two results that are both empty.
        EXPECT_FALSE(beside.balances.isEmpty());
        EXPECT_EQ(beside, calendarData(*store, config, window.from, window.to, true, true, true))
            << window.from.toString(Qt::ISODate).toStdString();
    }

    // Changes taken in while a reading runs: what comes in is the file as it is now.
    const QDate from(2024, 4, 1);
    const QDate to(2024, 5, 31);
    // Starts a reading of the book as it stands, which the writes below then make out of date. One
    // new row lies in the window and one before it, so both the entries and the opening have to
    // follow.
    EXPECT_FALSE(load({}, from, to).has_value());
    txn(checking, "2024-05-02", -777, "Meanwhile");
    txn(savings, "2023-06-01", 250, "Before the window");
    store->reload();
    const CalendarMonthData afterChanges = inOnceRead({}, from, to);
    EXPECT_EQ(afterChanges, calendarData(*store, {}, from, to, true, true, true));
    // The row was neither missed by the reading that began before it nor added a second time by a
    // later one.
    EXPECT_EQ(afterChanges.entries.value("2024-05-02").size(), 1);
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

} // namespace
