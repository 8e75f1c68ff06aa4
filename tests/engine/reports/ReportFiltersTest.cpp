/*
 * Checks which days, accounts and transactions a report takes in. The first tests turn date
 * options into first and last days and match stored texts to options; the later ones write ledger
 * rows and compare the items that reportItems gives for a scope. FollowedReportItems keeps such
 * items between readings and brings them up to date, so a fresh reportItems call serves as the
 * yardstick after each change. On a book with high row ids it reads on the side, and the caller
 * has to ask again once the reading has finished.
 */
#include "reports/ReportFilters.h"

#include "reports/FollowedReportItems.h"

#include "core/DateUtil.h"
#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FollowedChanges.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <vector>

using namespace vesmor;

namespace {

QDateTime noonOn(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

// One option on one day with the bounds it should give. Both days are included in the range.
struct BoundsCase {
    QDate now;
    DateOption option;
    const char* from; // nullptr: open
    const char* to;
};

// Turns a null pointer into an open side, so the table can be compared directly with the optional
// days in DayBounds.
std::optional<QString> day(const char* text)
{
    return text ? std::optional<QString>(QString::fromLatin1(text)) : std::nullopt;
}

TEST(DateOptionBounds, EveryOptionOnFixedDays)
{
    // Besides an ordinary day, these are days where going back a month or a year meets an edge:
    // the start of a year, the 31st before a shorter month, and 29 February.
    const QDate may15(2024, 5, 15);
    const QDate newYear(2024, 1, 1);
    const QDate leapMarch31(2024, 3, 31);
    const QDate march31(2023, 3, 31);
    const QDate leapDay(2024, 2, 29);
    using enum DateOption;
    // Ranges of days count today, so last7 on 15 May starts on the 9th: seven days, not eight. The
    // last 12 months begin on the same day a year before, or on 28 February when there is no 29th.
    // Last month from 31 March covers February whole, with its length taken from the year. Options
    // named to date end today, while this month, quarter and year run to their last day.
    const BoundsCase cases[] = {
        {may15, all, nullptr, nullptr},
        {may15, thisMonth, "2024-05-01", "2024-05-31"},
        {may15, thisQuarter, "2024-04-01", "2024-06-30"},
        {may15, thisYear, "2024-01-01", "2024-12-31"},
        {may15, lastMonth, "2024-04-01", "2024-04-30"},
        {may15, lastQuarter, "2024-01-01", "2024-03-31"},
        {may15, lastYear, "2023-01-01", "2023-12-31"},
        {may15, monthToDate, "2024-05-01", "2024-05-15"},
        {may15, quarterToDate, "2024-04-01", "2024-05-15"},
        {may15, ytd, "2024-01-01", "2024-05-15"},
        {may15, last7, "2024-05-09", "2024-05-15"},
        {may15, last14, "2024-05-02", "2024-05-15"},
        {may15, last30, "2024-04-16", "2024-05-15"},
        {may15, last60, "2024-03-17", "2024-05-15"},
        {may15, last90, "2024-02-16", "2024-05-15"},
        {may15, last12, "2023-05-15", "2024-05-15"},

        {newYear, lastYear, "2023-01-01", "2023-12-31"},
        {newYear, lastMonth, "2023-12-01", "2023-12-31"},
        {newYear, lastQuarter, "2023-10-01", "2023-12-31"},
        {newYear, monthToDate, "2024-01-01", "2024-01-01"},
        {newYear, ytd, "2024-01-01", "2024-01-01"},
        {newYear, last7, "2023-12-26", "2024-01-01"},

        {leapMarch31, lastMonth, "2024-02-01", "2024-02-29"},
        {march31, lastMonth, "2023-02-01", "2023-02-28"},
        {leapMarch31, thisQuarter, "2024-01-01", "2024-03-31"},
        {leapMarch31, lastQuarter, "2023-10-01", "2023-12-31"},
        {leapDay, last12, "2023-02-28", "2024-02-29"},
        {leapDay, thisMonth, "2024-02-01", "2024-02-29"},
    };
    for (const BoundsCase& c : cases) {
        // The last second of the day is used, so a result that slips into the next day would show
        // up here.
        const DayBounds bounds = DateOptions::bounds(c.option, {}, {}, QDateTime(c.now, QTime(23, 59, 59)));
        const QString label = DateOptions::rawValue(c.option) + " on " + DateUtil::iso(c.now);
        EXPECT_EQ(bounds.from, day(c.from)) << label.toStdString();
        EXPECT_EQ(bounds.to, day(c.to)) << label.toStdString();
    }
}

TEST(DateOptionBounds, NowComesFromTheProgramClockByDefault)
{
    // The clock is shared by the whole program, so it is put back before the result is checked and
    // does not reach the tests that follow.
    DateUtil::setClockForTesting([] { return noonOn(2024, 5, 15); });
    const DayBounds bounds = DateOptions::bounds(DateOption::thisMonth, {}, {});
    DateUtil::setClockForTesting({});
    EXPECT_EQ(bounds, (DayBounds {"2024-05-01", "2024-05-31"}));
}

// The filter needs its days in order, or a range given backwards would match nothing. The title
// only repeats the two days as they were entered, and options other than custom ignore them.
TEST(DateOptionBounds, CustomDatesAreSortedButTheTitleKeepsTheirOrder)
{
    const QDate first(2024, 5, 1);
    const QDate last(2024, 5, 31);
    const QDateTime now = noonOn(2024, 5, 15);
    const DayBounds expected {"2024-05-01", "2024-05-31"};
    EXPECT_EQ(DateOptions::bounds(DateOption::custom, first, last, now), expected);
    EXPECT_EQ(DateOptions::bounds(DateOption::custom, last, first, now), expected);
    EXPECT_EQ(DateOptions::title(DateOption::custom, last, first), QString::fromUtf8("5/31/24 – 5/1/24"));
    EXPECT_EQ(DateOptions::title(DateOption::lastMonth, last, first), "Last Month");
}

TEST(DateOptionBounds, WithoutAValidDayNothingIsFiltered)
{
    // An invalid now leaves both sides open, so the report shows everything instead of nothing.
    EXPECT_EQ(DateOptions::bounds(DateOption::thisMonth, {}, {}, QDateTime()), DayBounds {});
    EXPECT_EQ(DateOptions::bounds(DateOption::last7, {}, {}, QDateTime()), DayBounds {});
    // A custom range missing one date is open on that side only.
    EXPECT_EQ(DateOptions::bounds(DateOption::custom, {}, QDate(2024, 5, 1), noonOn(2024, 5, 15)),
        (DayBounds {std::nullopt, "2024-05-01"}));
}

TEST(DateOptionRawValues, RoundTripExactlyAndRejectNearMisses)
{
    ASSERT_EQ(DateOptions::all().size(), 17);
    for (DateOption option : DateOptions::all())
        EXPECT_EQ(DateOptions::fromRaw(DateOptions::rawValue(option)), option);
    EXPECT_EQ(DateOptions::rawValue(DateOption::custom), QString::fromUtf8("Custom Dates\u2026"));
    EXPECT_EQ(DateOptions::rawValue(DateOption::ytd), "Year to Date");
    // Texts have to match to the character: three full stops are not the ellipsis sign, and case
    // and outer blanks count.
    for (const char* miss : {"Custom Dates...", "this month", "", " All Dates", "All Dates ", "ytd"})
        EXPECT_EQ(DateOptions::fromRaw(QString::fromUtf8(miss)), std::nullopt) << miss;
}

TEST(DateOptionRawValues, SectionsHoldEveryOptionOnceInMenuOrder)
{
    QList<DateOption> flattened;
    QList<qsizetype> sizes;
    for (const QList<DateOption>& section : DateOptions::sections()) {
        flattened += section;
        sizes.append(section.size());
    }
    // Joining the sections must give the full list in the same order, so an option that is added
    // has to go into both. The sizes make up the 17 options: 1 + 3 + 3 + 3 + 6 + 1.
    EXPECT_EQ(flattened, DateOptions::all());
    EXPECT_EQ(sizes, (QList<qsizetype> {1, 3, 3, 3, 6, 1}));
}

TEST(ListFilters, RawValuesAndScopeKinds)
{
    EXPECT_EQ(ScopeChoices::rawValue(ScopeChoice::banking), "All Banking & Investing");
    EXPECT_EQ(ScopeChoices::fromRaw("All Accounts"), ScopeChoice::all);
    // No list of kinds means no limit by kind. Banking, in contrast, names the kinds it accepts,
    // and asset is not among them.
    EXPECT_EQ(ScopeChoices::kinds(ScopeChoice::all), std::nullopt);
    const QStringList banking = ScopeChoices::kinds(ScopeChoice::banking).value_or(QStringList());
    ASSERT_EQ(banking.size(), 18);
    EXPECT_EQ(banking.first(), "checking");
    EXPECT_EQ(banking.last(), "simple");
    EXPECT_FALSE(banking.contains("asset"));

    QStringList types;
    for (TxnTypeFilter filter : TxnTypeFilters::all())
        types << TxnTypeFilters::rawValue(filter);
    EXPECT_EQ(types, (QStringList {"Any Type", "Payments", "Deposits", "Transfers"}));
    QStringList statuses;
    for (StatusFilter filter : StatusFilters::all())
        statuses << StatusFilters::rawValue(filter);
    EXPECT_EQ(statuses, (QStringList {"Any Status", "Not Cleared", "Cleared", "Reconciled"}));
    EXPECT_EQ(StatusFilters::fromRaw("Not Cleared"), StatusFilter::notCleared);
    EXPECT_EQ(TxnTypeFilters::fromRaw("payments"), std::nullopt);
}

TEST(ReportItemDisplay, DayTextsBecomeShortDatesOthersStayAsStored)
{
    // Only a complete ISO day is rewritten; a month without its leading zero and a missing day
    // leaves the text as it was stored.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05", "03/05/24"},
        {"2024-3", "2024-3"},
        {"", ""},
        {"someday", "someday"},
    };
    for (const auto& [date, shown] : cases) {
        ReportItem item;
        item.date = date;
        EXPECT_EQ(item.displayDate(), shown) << date;
    }
}

class ItemsOfAScope : public test::StoreFixture {
protected:
    // Sorted, because the tests using it do not depend on the order of items. A split transaction
    // would appear once for each of its lines.
    QList<qint64> txnIDs(const ReportItems& items)
    {
        QList<qint64> ids;
        for (const ReportItem& item : items)
            ids.append(item.txnID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(ItemsOfAScope, SplitLinesReplaceTheirTransactionAndTransfersNeverCount)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    // An ordinary row gives one item with its own fields; the expected item below has them all,
    // down to the check number.
    const qint64 plain = test::addRow(db,
        {.account = checking,
            .date = "2024-05-02",
            .cents = -1200,
            .payee = "Cafe",
            .memo = "lunch",
            .category = "Food",
            .tag = "work",
            .check = "7"});
    // Money moved between own accounts is neither spent nor earned, so this row must give no item.
    test::addRow(db, {.account = checking, .date = "2024-05-03", .cents = -5000, .transfer = "Savings"});
    // The parent row itself gives no item. Of its -9000 the two category lines bring in -4000, and
    // the -5000 that went to Savings is dropped like any other transfer.
    const qint64 split = test::addRow(db,
        {.account = checking,
            .date = "2024-05-04",
            .cents = -9000,
            .payee = "Market",
            .memo = "weekly",
            .splitCount = 3});
    test::addSplit(db, {.txn = split, .cents = -3000, .category = "Food"});
    // A split line's own memo wins over that of its transaction. The line before has none and
    // takes "weekly" from the parent, but its missing tag stays empty.
    test::addSplit(db, {.txn = split, .cents = -1000, .category = "Home", .memo = "soap", .tag = "house"});
    test::addSplit(db, {.txn = split, .cents = -5000, .transfer = "Savings"});

    const ReportItems items = reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 3);
    // An item's id is its place in the list, not a key from the database.
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].id, i);
    EXPECT_EQ(items[0],
        (ReportItem {
            0, plain, "2024-05-02", "7", "Cafe", "Food", "work", -1200, "Checking", "lunch", false}));
    EXPECT_EQ(items[1],
        (ReportItem {1, split, "2024-05-04", "", "Market", "Food", "", -3000, "Checking", "weekly", true}));
    EXPECT_EQ(items[2],
        (ReportItem {
            2, split, "2024-05-04", "", "Market", "Home", "house", -1000, "Checking", "soap", true}));
}

TEST_F(ItemsOfAScope, HiddenAccountsOnlyWhenAskedForByIdAndFiltersApply)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 hidden = makeAccount("Hidden");
    const qint64 house = makeAccount("House", "asset");
    sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(hidden));
    const qint64 early = test::addRow(db, {.account = checking, .date = "2024-04-30", .cents = -100});
    const qint64 inMay = test::addRow(db, {.account = checking, .date = "2024-05-01", .cents = -200});
    const qint64 hiddenRow = test::addRow(db, {.account = hidden, .date = "2024-05-02", .cents = -300});
    const qint64 houseRow = test::addRow(db, {.account = house, .date = "2024-05-03", .cents = -400});

    // Without an account named, one hidden from reports is left out. Asking for it by id, as in
    // the next check, still shows its rows.
    EXPECT_EQ(txnIDs(reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt)),
        (QList<qint64> {early, inMay, houseRow}));
    EXPECT_EQ(txnIDs(reportItems(*store, hidden, std::nullopt, std::nullopt, std::nullopt)),
        (QList<qint64> {hiddenRow}));
    // The asset account is not of a banking kind, so its row drops out.
    EXPECT_EQ(txnIDs(reportItems(*store, std::nullopt, ScopeChoices::kinds(ScopeChoice::banking),
                  std::nullopt, std::nullopt)),
        (QList<qint64> {early, inMay}));
    // An empty list of kinds accepts no account at all, unlike nullopt, which accepts them all.
    EXPECT_EQ(txnIDs(reportItems(*store, std::nullopt, QStringList(), std::nullopt, std::nullopt)),
        QList<qint64> {});
    // With the same day as start and end, the row on that day is still found.
    EXPECT_EQ(
        txnIDs(reportItems(*store, checking, std::nullopt, QString("2024-05-01"), QString("2024-05-01"))),
        (QList<qint64> {inMay}));
}

// A page keeps its items between readings; after every kind of change they are still the items
// a reading of the file gives, each numbered by its place.
TEST_F(ItemsOfAScope, KeptItemsFollowEveryChange)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    // The amounts differ from row to row, so the SQL in the steps below can pick out a single row
    // by its amount.
    test::addRow(db, {.account = checking, .date = "2024-01-10", .cents = -10, .payee = "Cafe", .category = "Food"});
    test::addRow(db, {.account = checking, .date = "2024-02-10", .cents = -20, .category = "Rent"});
    test::addRow(db, {.account = savings, .date = "2024-03-10", .cents = -40, .category = "Food"});
    test::addRow(db, {.account = checking, .date = "2024-05-10", .cents = -80, .category = "Fees"});
    // Compared as sets: no order is promised, and a kept list takes changed items in at its end.
    const auto sorted = [](const ReportItems& kept) {
        QList<ReportItem> items = kept.toList();
        for (qsizetype i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].id, i);
        std::sort(items.begin(), items.end(), [](const ReportItem& a, const ReportItem& b) {
            return std::tie(a.txnID, a.category, a.amountCents) < std::tie(b.txnID, b.category, b.amountCents);
        });
        for (ReportItem& item : items)
            item.id = 0;
        return items;
    };
    struct Scope {
        std::optional<QStringList> kinds;
        std::optional<QString> from;
        std::optional<QString> to;
    };
    // The scopes are the whole book, a closed range from February to April, and banking accounts
    // from January on. A change can thus enter one scope while leaving another alone.
    const Scope scopes[] = {{std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, QString("2024-02-01"), QString("2024-04-30")},
        {ScopeChoices::kinds(ScopeChoice::banking), QString("2024-01-01"), std::nullopt}};
    // One follower for each scope, kept through all the steps. Making new ones for a step would
    // only test a first reading.
    FollowedReportItems followed[std::size(scopes)];
    // Brings each follower up to date and compares it with a fresh reading of the same scope. The
    // message names the scope and the change after which they differed.
    const auto expectAsRead = [&](const char* after) {
        for (size_t i = 0; i < std::size(scopes); ++i) {
            const Scope& scope = scopes[i];
            EXPECT_EQ(sorted(followed[i].read(*store, std::nullopt, scope.kinds, scope.from, scope.to)),
                sorted(reportItems(*store, std::nullopt, scope.kinds, scope.from, scope.to)))
                << "scope " << i << " after " << after;
        }
    };
    // The steps build on each other and cannot be reordered freely: several find their row by an
    // amount that an earlier step has set. The first one changes nothing, which makes the
    // followers read their scopes once before there is anything to follow.
    const test::FollowedChange transactions[] = {
        {"nothing", [] {}},
        {"a new row", [&] { test::addRow(db, {.account = checking, .date = "2024-03-20", .cents = -160}); }},
        {"a row moved into and out of a range",
            [&] {
                // In the range from February to April, the first row leaves by moving to June and
                // the second enters by moving from May to April.
                sql("UPDATE transactions SET date = '2024-06-01' WHERE amount_cents = -20");
                sql("UPDATE transactions SET date = '2024-04-01' WHERE amount_cents = -80");
            }},
        {"a row's category and amount changed in place",
            [&] { sql("UPDATE transactions SET category = 'Rent', amount_cents = -11 WHERE amount_cents = -10"); }},
        {"a row split",
            [&] {
                // The row of -40 is replaced by its two lines, -30 and -10. Marking the parent as
                // split and adding the lines are separate writes, but the items are read only
                // after both.
                const qint64 split = scalar("SELECT id FROM transactions WHERE amount_cents = -40");
                sql(QStringLiteral("UPDATE transactions SET split_count = 2 WHERE id = %1").arg(split));
                test::addSplit(db, {.txn = split, .cents = -30, .category = "Fees"});
                test::addSplit(db, {.txn = split, .cents = -10, .category = "Food", .memo = "bread"});
            }},
        {"a split line changed", [&] { sql("UPDATE splits SET category = 'Home' WHERE amount_cents = -30"); }},
        {"a row made a transfer", [&] { sql("UPDATE transactions SET transfer_account = 'Savings' WHERE amount_cents = -160"); }},
        {"a row deleted", [&] { sql("DELETE FROM transactions WHERE amount_cents = -80"); }},
        {"an account renamed", [&] { sql("UPDATE accounts SET name = 'Daily' WHERE name = 'Checking'"); }},
    };
    const test::FollowedChange accountsAndOutside[] = {
        {"an account hidden from reports",
            [&] { sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(savings)); }},
        {"another connection's commit",
            [&] {
                // A second connection writes to the same file, so this change does not pass
                // through the store's own connection. It looks for -11, the amount set by an
                // earlier step.
                Database elsewhere(store->dataPath());
                elsewhere.run("UPDATE transactions SET amount_cents = -12 WHERE amount_cents = -11");
            }},
        {"a reading inside a transaction that was rolled back",
            [&] {
                // The transaction is never committed and is rolled back when the scope ends. The
                // follower has by then read the row of -999, so its next reading must drop a row
                // that no longer exists.
                Database::Transaction rolledBack(db);
                test::addRow(db, {.account = checking, .date = "2024-02-15", .cents = -999});
                followed[0].read(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            }},
    };
    // As a loan the account leaves the third scope.
    const std::vector<test::FollowedChange> steps = test::inOrder({transactions,
        test::accountWrites(*store, savings, QStringLiteral("Reserve"), AccountKind::loanAuto),
        accountsAndOutside});
    // Comparing after each step, not just at the end, shows which change was missed and keeps
    // later steps from covering it up.
    for (const auto& step : steps) {
        step.change();
        expectAsRead(step.after);
    }
}

// On a big book a scope to be read whole is read beside the window: nothing is at hand until the
// reading is over, asking again meanwhile starts no second one, and the items then are those a
// reading of the file gives, with the changes made meanwhile. A failed reading beside is made
// again at once instead of beside again and again.
TEST_F(ItemsOfAScope, AScopeReadBesideTheWindowTakesInWhatChangedMeanwhile)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    test::addRow(db, {.account = checking, .date = "2024-01-10", .cents = -10, .category = "Food"});
    test::addRow(db, {.account = checking, .date = "2024-02-10", .cents = -20, .category = "Rent"});
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = test::addRow(db, {.account = checking, .date = "2010-01-01", .cents = -5});
    // Just three rows exist at this point, so it is the high id, not their count, that makes the
    // book pass for a big one.
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    // Describes items without their ids and in sorted order, because a kept list may hold the same
    // items at other places than a fresh one.
    const auto described = [](const ReportItems& items) {
        QStringList all;
        for (const ReportItem& item : items)
            all << QStringLiteral("%1 %2 %3").arg(item.txnID).arg(item.amountCents).arg(item.category);
        all.sort();
        return all;
    };

    FollowedReportItems followed;
    // The spy has to be listening before the first request, or a reading that finishes quickly
    // would go unnoticed.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    // No value means the items are still being read, which is different from an empty list for a
    // scope without rows.
    EXPECT_FALSE(followed.readAtHand(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    // Asked again, the reading is waited for, or taken in when a tiny book's is over already.
    followed.readAtHand(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // Made after the reading started, whether or not it has finished by now.
    test::addRow(db, {.account = checking, .date = "2024-03-10", .cents = -40, .category = "Fees"});
    sql("UPDATE transactions SET category = 'Home' WHERE amount_cents = -20");
    // Waiting runs the event loop until the end of the reading is signalled. Exactly one signal,
    // though items were asked for twice, shows that the second request started no reading of its
    // own.
    ASSERT_TRUE(over.wait(20000));
    EXPECT_EQ(over.size(), 1);
    const std::optional<ReportItems> items
        = followed.readAtHand(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(described(*items),
        described(reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt)));
    // Three rows from the start and the one added meanwhile. The comparison above also covers the
    // category that was changed to Home.
    EXPECT_EQ(described(*items).size(), 4);

    // Another scope, whose reading beside the window fails: where the file was, a new connection
    // finds an empty book. The store's own connection still reads the scope.
    // Its journal files go along, or a new connection would find them beside an empty file.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // The journal files exist only in some states of the database, so a missing one is passed
        // over. They keep their suffix, so the moved files still belong together by name.
        if (QFile::exists(store->dataPath() + suffix))
            ASSERT_TRUE(
                QFile::rename(store->dataPath() + suffix, path(QStringLiteral("Moved.vsm") + suffix)));
    }
    // Forgets the signal of the first reading, so that what is counted from here belongs to the
    // second.
    over.clear();
    EXPECT_FALSE(
        followed.readAtHand(*store, std::nullopt, std::nullopt, QString("2024-01-01"), std::nullopt));
    ASSERT_TRUE(over.wait(20000));
    // After the failure this call reads through the store's own connection and has its items at
    // once. That readingBeside() is false proves that no new reading was started on the side.
    const std::optional<ReportItems> again
        = followed.readAtHand(*store, std::nullopt, std::nullopt, QString("2024-01-01"), std::nullopt);
    EXPECT_FALSE(followed.readingBeside());
    ASSERT_TRUE(again.has_value());
    // The start of 2024 leaves out the row from 2010, so three of the four remain.
    EXPECT_EQ(described(*again).size(), 3);
    EXPECT_EQ(described(*again),
        described(reportItems(*store, std::nullopt, std::nullopt, QString("2024-01-01"), std::nullopt)));
    // The failed reading was made good, so nothing about it should be shown as an error.
    EXPECT_FALSE(store->errorMessage().has_value());
}

TEST_F(ItemsOfAScope, AFailingQueryShowsTheErrorAndGivesNothing)
{
    makeAccount("Checking");
    // Rows without splits could still be read, but a report missing part of its lines would look
    // complete. The failure therefore gives no items at all and a message that names the table.
    sql("DROP TABLE splits");
    EXPECT_TRUE(reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt).isEmpty());
    EXPECT_TRUE(store->errorMessage().value_or("").contains("splits"));
}

TEST_F(ItemsOfAScope, IncomeIsDecidedByTheNearestListedAncestor)
{
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Salary:Bonus', 0), ('Gifts', 0), "
        "('Gifts:Received', 1)");
    store->reload();
    const QSet<QString> known(store->categoryNames().begin(), store->categoryNames().end());
    struct Case {
        const char* path;
        QSet<QString> known;
        bool income;
    };
    // The search goes up the path to the nearest name that is known and takes its flag.
    // Salary:Bonus:Q1 stops at Salary:Bonus and is not income, while Salary:Overtime goes on to
    // Salary and is. With no names known, the flag of Salary:Bonus itself is passed over and
    // Salary decides. A path with nothing listed on it, or an empty one, is not income.
    const Case cases[] = {
        {"Salary:Bonus", {}, true},
        {"Salary:Bonus", known, false},
        {"Salary:Bonus:Q1", known, false},
        {"Salary:Overtime", known, true},
        {"Gifts:Received:Cash", known, true},
        {"Gifts:Other", known, false},
        {"Unlisted", {}, false},
        {"", known, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isIncomeCategory(*store, c.path, c.known), c.income)
            << c.path << " known " << c.known.size();
}

} // namespace
