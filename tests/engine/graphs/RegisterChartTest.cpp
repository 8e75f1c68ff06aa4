/*
 * Checks the figures behind the register's chart: category slices of spending, income and expense
 * buckets over time, and an account's balance series. Report items carry cents and a date text;
 * buckets and balance points turn the cents into currency units, while slices stay in cents. The
 * slices and buckets are tested on small hand-made lists, then against PlainChart, a slower and
 * simpler reckoning, on a generated book. The remaining tests cover the choice of category path,
 * period, title, labels and stored preferences.
 */
#include "graphs/RegisterChart.h"
#include "graphs/RegisterChartPrefs.h"
#include "prefs/AppSettings.h"

#include "book/BookGenerator.h"
#include "core/Money.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

ReportItem item(const QString& date, qint64 cents)
{
    ReportItem result;
    result.date = date;
    result.amountCents = cents;
    return result;
}

TEST(RegisterChartPath, TheChosenPathWinsElseTheSearchNamesACategory)
{
    // The spaces around Air are deliberate input: levels are compared and returned trimmed, so the
    // search air still finds Travel, Air.
    const QStringList names {"Food", "Food:Groceries", "Auto:Fuel", "Home:Fuel", "Travel: Air "};
    const struct {
        QStringList path;
        QString search;
        QStringList expected;
    } cases[] = {
        {{}, " food\t", {"Food"}},
        {{}, "groceries", {"Food", "Groceries"}},
        {{}, "fuel", {}}, // two categories end in Fuel
        {{}, "auto", {"Auto"}}, // a top level of a longer path
        {{}, "air", {"Travel", "Air"}},
        {{}, "", {}},
        {{}, "nothing", {}},
        {{"Home"}, "groceries", {"Home"}},
    };
    // The search is trimmed and matched without regard to case against the levels of the names.
    // Auto is found although no category bears that name alone, and a match that fits two paths
    // gives an empty path instead of a guess.
    for (const auto& c : cases)
        EXPECT_EQ(RegisterChart::effectivePath(c.path, c.search, names), c.expected)
            << c.search.toStdString();
    // Empty levels are dropped and the others trimmed, so a doubled colon does not make a blank
    // level.
    EXPECT_EQ(RegisterChart::parts("A::B : C"), (QStringList {"A", "B", "C"}));
}

TEST(RegisterChartPeriod, AnUnknownStoredPeriodIsThisMonth)
{
    EXPECT_EQ(RegisterChart::period("Last 90 Days"), DateOption::last90);
    EXPECT_EQ(RegisterChart::period("Year to Date"), DateOption::ytd);
    EXPECT_EQ(RegisterChart::period("Fortnight"), DateOption::thisMonth);
}

TEST(RegisterChartKinds, PropertyAndDebtChartTheirBalanceOwedKindsTheAmountOwed)
{
    auto of = [](AccountKind kind) {
        Account account;
        account.kind = kind;
        return std::optional<Account>(account);
    };
    // The choice of chart and its title are separate questions: a mortgage charts its balance
    // under the title of an amount owed, a credit card has the same title without the balance
    // chart, and no account at all gives the plain title.
    EXPECT_TRUE(RegisterChart::showsBalance(of(AccountKind::asset)));
    EXPECT_TRUE(RegisterChart::showsBalance(of(AccountKind::mortgage)));
    EXPECT_FALSE(RegisterChart::showsBalance(of(AccountKind::creditCard)));
    EXPECT_FALSE(RegisterChart::showsBalance(std::nullopt));
    EXPECT_EQ(RegisterChart::title(of(AccountKind::asset)), "Balance");
    EXPECT_EQ(RegisterChart::title(of(AccountKind::loanStudent)), "Amount owed");
    EXPECT_EQ(RegisterChart::title(of(AccountKind::creditCard)), "Amount owed");
    EXPECT_EQ(RegisterChart::title(std::nullopt), "Balance");
}

TEST(RegisterChartBuckets, SizeFollowsTheSpanAndEmptyBucketsFillTheGaps)
{
    // The argument is a number of days and both limits belong to the smaller size: 35 days still
    // go by day and 120 still by week.
    EXPECT_EQ(RegisterChart::bucketSize(35), RegisterChart::BucketSize::day);
    EXPECT_EQ(RegisterChart::bucketSize(36), RegisterChart::BucketSize::week);
    EXPECT_EQ(RegisterChart::bucketSize(120), RegisterChart::BucketSize::week);
    EXPECT_EQ(RegisterChart::bucketSize(121), RegisterChart::BucketSize::month);

    const QDate today(2024, 5, 10);
    const DayBounds may {QString("2024-05-01"), QString("2024-05-31")};
    // The two lines on 2 May are not netted: 5000 cents become 50 of income and -2000 become 20 of
    // expenses. The zero amount adds nothing, and the line with an unreadable date is left out.
    const QList<RegisterChart::Bucket> days
        = RegisterChart::buckets({item("2024-05-02", 5000), item("2024-05-02", -2000), item("2024-05-03", 0),
                                     item("2024-05-20", -1000), item("bad", 99)},
            may, today);
    // 1 to 10 May, then the future-dated line alone.
    ASSERT_EQ(days.size(), 11);
    EXPECT_EQ(days.first(), (RegisterChart::Bucket {QDate(2024, 5, 1), 0, 0}));
    EXPECT_EQ(days.at(1), (RegisterChart::Bucket {QDate(2024, 5, 2), 50, 20}));
    EXPECT_EQ(days.at(2), (RegisterChart::Bucket {QDate(2024, 5, 3), 0, 0}));
    // Filling stops at today, 10 May, though the period runs to the 31st; the 20th has a bucket
    // because a line falls on it, and the days between have none.
    EXPECT_EQ(days.last(), (RegisterChart::Bucket {QDate(2024, 5, 20), 0, 10}));

    // A year is well over 120 days, so the buckets are months, each dated on its first day. June
    // 2023 to May 2024 makes twelve, with the empty ones filled in.
    const DayBounds year {QString("2023-06-01"), QString("2024-05-31")};
    const QList<RegisterChart::Bucket> months
        = RegisterChart::buckets({item("2023-07-15", 100), item("2024-05-09", -100)}, year, today);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.at(1).date, QDate(2023, 7, 1));
    EXPECT_EQ(months.at(1).income, 1.0);

    // With no readable line left the result is empty, not a row of zero buckets.
    EXPECT_TRUE(RegisterChart::buckets({item("bad", 1)}, may, today).isEmpty());
}

TEST(RegisterChartNearest, TheEarlierOfTwoEquallyNearDatesWins)
{
    const QList<QDate> dates {QDate(2024, 5, 1), QDate(2024, 5, 3), QDate(2024, 5, 9)};
    // 2 May is one day from both the 1st and the 3rd, so index 0 wins. In the next check 7 May is
    // four days from the 3rd but two from the 9th, and an empty list gives -1.
    EXPECT_EQ(RegisterChart::nearest(dates, QDate(2024, 5, 2)), 0);
    EXPECT_EQ(RegisterChart::nearest(dates, QDate(2024, 5, 7)), 2);
    EXPECT_EQ(RegisterChart::nearest({}, QDate(2024, 5, 7)), -1);
}

// Spending is passed as negative cents; a positive amount in an expense category acts as a refund.
ReportItem spent(const QString& category, qint64 cents, const QString& payee = {})
{
    ReportItem result = item("2024-05-02", cents);
    result.category = category;
    result.payee = payee;
    return result;
}

class RegisterChartSlices : public test::StoreFixture { };

TEST_F(RegisterChartSlices, SpendingByTheNextLevelLargestFirst)
{
    sql("INSERT INTO categories(name, description, is_income, is_tax) VALUES ('Salary', '', 1, 0), "
        "('Food', '', 0, 0), ('Food:Groceries', '', 0, 0), ('Auto:Fuel', '', 0, 0)");
    // The categories were inserted by SQL behind the store's back, so it has to reload before
    // slices can tell income from spending.
    store->reload();
    const QList<ReportItem> items {spent("Food:Groceries", -5000, "Corner Shop"), spent("Food", -2000),
        spent("Auto:Fuel", -3000, "Fuel Stop"), spent("", -1000), spent("Salary", 900000),
        spent("Auto:Fuel", 500, "Fuel Stop refund")};
    using S = RegisterChart::Slice;
    // Food is 5000 + 2000 = 7000 from two lines, and the refund brings Auto down to 3000 - 500 =
    // 2500 while still counting as a line. Salary is income and stays out. A slice can be drilled
    // into when at least one of its lines lies deeper.
    const QList<S> top = RegisterChart::slices(*store, items, {}, {});
    EXPECT_EQ(top,
        (QList<S> {{"Food", 7000, 2, true}, {"Auto", 2500, 2, true}, {"Uncategorized", 1000, 1, false}}));
    // Each share is rounded by itself: of 10500 cents, 7000 is 66.7, 2500 is 23.8 and 1000 is 9.5
    // percent. The results 67, 24 and 10 add up to 101.
    EXPECT_EQ(RegisterChart::shares(top), (QList<int> {67, 24, 10}));

    // Inside Food, the line filed on Food itself becomes a slice under the parent's name, which
    // cannot be drilled into.
    const QList<S> food = RegisterChart::slices(*store, items, {"Food"}, {});
    EXPECT_EQ(food, (QList<S> {{"Groceries", 5000, 1, true}, {"Food", 2000, 1, false}}));
    EXPECT_EQ(RegisterChart::slices(*store, items, {}, "fuel stop"), (QList<S> {{"Auto", 2500, 2, true}}));
    EXPECT_TRUE(RegisterChart::slices(*store, items, {"Travel"}, {}).isEmpty());
    EXPECT_EQ(RegisterChart::shares({}), QList<int> {});
}

// The strip's figures as they were first worked out: item by item, each day text read and each
// category decided for every item. Days and months only: their buckets need no locale.
struct PlainChart {
    // The word must already be in lower case, since it is looked for in lowered text; an empty
    // word matches each line. The prefix must hold trimmed levels, because it is compared with
    // them exactly.
    static QList<RegisterChart::Slice> slices(
        const AppStore& store, const QList<ReportItem>& items, const QStringList& prefix, const QString& word)
    {
        const QSet<QString> known(store.categoryNames().cbegin(), store.categoryNames().cend());
        QList<RegisterChart::Slice> made;
        for (const ReportItem& item : items) {
            // A line without a category passes this test and can end up under Uncategorized.
            if (!item.category.isEmpty() && isIncomeCategory(store, item.category, known))
                continue;
            const QString text = QStringList {item.payee, item.memo, item.category, item.tag, item.account,
                Money::format(item.amountCents)}
                                     .join(QLatin1Char(' '))
                                     .toLower();
            if (!text.contains(word))
                continue;
            QStringList levels;
            for (const QString& piece : item.category.split(QLatin1Char(':'), Qt::SkipEmptyParts))
                if (!piece.trimmed().isEmpty())
                    levels.append(piece.trimmed());
            // The size is tested first so that a category shorter than the prefix is skipped; the
            // prefix must match level by level, so Foodstuff does not count as Food.
            if (levels.size() < prefix.size() || levels.mid(0, prefix.size()) != prefix)
                continue;
            const bool deeper = levels.size() > prefix.size();
            // The slice is named after the level just below the prefix. A line that ends at the
            // prefix takes the prefix's last level, and with no prefix it has no category at all.
            const QString name = deeper ? levels.at(prefix.size())
                : !prefix.isEmpty()     ? prefix.last()
                                        : QStringLiteral("Uncategorized");
            auto slice
                = std::find_if(made.begin(), made.end(), [&](const auto& s) { return s.name == name; });
            if (slice == made.end())
                slice = made.insert(made.end(), RegisterChart::Slice {name, 0, 0, false});
            // Subtracting turns spending into a positive figure and lets a refund lower it.
            slice->cents -= item.amountCents;
            ++slice->count;
            slice->drillable = slice->drillable || deeper;
        }
        // This has to wait until the lines are summed: a refund may come before the spending it
        // offsets, and dropping the slice early would lose it.
        made.removeIf([](const RegisterChart::Slice& slice) { return slice.cents <= 0; });
        // A stable sort keeps slices of equal size in the order their first lines came in, which
        // the exact comparison of the lists depends on.
        std::stable_sort(
            made.begin(), made.end(), [](const auto& a, const auto& b) { return a.cents > b.cents; });
        return made;
    }

    // Both ends of the period must be set, as they are dereferenced unchecked. Buckets are filled
    // up to the end of the period, with no regard to today.
    static QList<RegisterChart::Bucket> buckets(
        const QList<ReportItem>& items, const DayBounds& period, bool byMonth)
    {
        // A month's bucket is keyed by its first day, so the loop below runs from first to first
        // and takes in the last month whole.
        const auto key
            = [byMonth](const QDate& date) { return byMonth ? QDate(date.year(), date.month(), 1) : date; };
        // The map keeps its keys in date order, so the values come out from earliest to latest
        // whatever the order of the items.
        QMap<QDate, RegisterChart::Bucket> byDate;
        for (QDate date = key(QDate::fromString(*period.from, Qt::ISODate));
             date <= key(QDate::fromString(*period.to, Qt::ISODate));
             date = byMonth ? date.addMonths(1) : date.addDays(1))
            byDate.insert(date, {date, 0, 0});
        for (const ReportItem& item : items) {
            const QDate date = QDate::fromString(item.date, QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid())
                continue;
            // The insert puts back the bucket already there, or a new empty one for a date outside
            // the period, and hands out a reference to the stored value so the sum lands in the
            // map.
            RegisterChart::Bucket& bucket
                = byDate.insert(key(date), byDate.value(key(date), {key(date), 0, 0})).value();
            (item.amountCents >= 1 ? bucket.income : bucket.expenses)
                += double(std::abs(item.amountCents)) / 100.0;
        }
        return byDate.values();
    }
};

class RegisterChartOfABook : public test::StoreFixture {
protected:
    // As a member of the fixture, the clock is in place before SetUp and the test body run and
    // lasts until after TearDown.
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
};

TEST_F(RegisterChartOfABook, SlicesAndBucketsAsThePlainWayDoes)
{
    // A fatal failure inside the helper would return from the helper alone; this wrapper stops the
    // test as well, before it compares an unfinished book.
    ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 4000}));
    const ReportItems items = reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const QList<ReportItem> plain = items.toList();
    // Guards against a hollow pass, since two empty results would also compare equal.
    ASSERT_GT(plain.size(), 3000);
    const QList<RegisterChart::Slice> top = RegisterChart::slices(*store, items, {}, {});
    ASSERT_GT(top.size(), 3);
    // Compares the top level and then the inside of the largest slice, each with and without a
    // search word. The word is in lower case, as PlainChart needs.
    for (const QStringList& prefix : {QStringList(), QStringList {top.first().name}}) {
        for (const QString& word : {QString(), QStringLiteral("a")}) {
            SCOPED_TRACE((prefix.join(u':') + " / " + word).toStdString());
            EXPECT_EQ(RegisterChart::slices(*store, items, prefix, word),
                PlainChart::slices(*store, plain, prefix, word));
        }
    }
    // Both periods below end on this day. PlainChart fills to the end of the period and the chart
    // only to today, so an earlier day here would make them differ.
    const QDate today(2025, 6, 30);
    // PlainChart is told the bucket size, while the chart works it out from the span: a year gives
    // months and thirty days give days.
    const struct {
        DayBounds period;
        bool byMonth;
    } periods[] = {{{QString("2024-07-01"), QString("2025-06-30")}, true},
        {{QString("2025-06-01"), QString("2025-06-30")}, false}};
    for (const auto& [period, byMonth] : periods) {
        const QList<RegisterChart::Bucket> made = RegisterChart::buckets(items, period, today);
        EXPECT_EQ(made, PlainChart::buckets(plain, period, byMonth)) << period.from->toStdString();
    }
}

TEST(RegisterChartChoose, OnlyASliceWithDeeperLinesDrillsIn)
{
    using S = RegisterChart::Slice;
    // Choosing a slice appends its name to the current path; a slice that cannot be drilled into
    // gives no path, which differs from the empty path of the top level.
    EXPECT_EQ(RegisterChart::choose(S {"Food", 7000, 2, true}, {}), (QStringList {"Food"}));
    EXPECT_EQ(
        RegisterChart::choose(S {"Groceries", 5000, 1, true}, {"Food"}), (QStringList {"Food", "Groceries"}));
    // The spending on Food itself, and lines without a category, open nothing deeper.
    EXPECT_EQ(RegisterChart::choose(S {"Food", 2000, 1, false}, {"Food"}), std::nullopt);
    EXPECT_EQ(RegisterChart::choose(S {"Uncategorized", 1000, 1, false}, {}), std::nullopt);
}

class RegisterChartBalance : public test::StoreFixture { };

TEST_F(RegisterChartBalance, TheSeriesStartsAtTheOpeningAndOwedBalancesAreDrawnPositive)
{
    const qint64 house = makeAccount("House", "asset");
    const qint64 loan = makeAccount("Loan", "mortgage");
    for (const test::LedgerRow& row :
        {test::LedgerRow {.account = house, .date = "2024-03-10", .cents = 30000000},
            test::LedgerRow {.account = house, .date = "2024-05-02", .cents = 100000},
            test::LedgerRow {.account = house, .date = "2024-05-02", .cents = 50000},
            test::LedgerRow {.account = loan, .date = "2024-04-01", .cents = -25000000},
            test::LedgerRow {.account = loan, .date = "2024-05-01", .cents = 100000}})
        test::addRow(*store->db(), row);
    store->reload();
    const DayBounds may {QString("2024-05-01"), QString("2024-05-31")};

    // The 300000 from March is the opening, placed on the first day of the period. The two rows of
    // 2 May make one point: 300000 + 1000 + 500 = 301500.
    EXPECT_EQ(RegisterChart::balanceSeries(*store, *store->account(house), may),
        (QList<RegisterChart::BalancePoint> {{QDate(2024, 5, 1), 300000.0}, {QDate(2024, 5, 2), 301500.0}}));
    // The debt of -250000 is drawn as 250000, and the payment of 1000 brings it to 249000. Because
    // that row falls on the first day, the opening and the day's own balance are two points with
    // the same date.
    EXPECT_EQ(RegisterChart::balanceSeries(*store, *store->account(loan), may),
        (QList<RegisterChart::BalancePoint> {{QDate(2024, 5, 1), 250000.0}, {QDate(2024, 5, 1), 249000.0}}));
    // With no row from June on, the opening balance alone remains; the end of the period may be
    // left unset.
    EXPECT_TRUE(
        RegisterChart::balanceSeries(*store, *store->account(loan), {QString("2024-06-01"), {}}).size() == 1);
    // An account with no rows gets no points, not an opening of zero.
    const qint64 empty = makeAccount("Land", "asset");
    EXPECT_TRUE(RegisterChart::balanceSeries(*store, *store->account(empty), {}).isEmpty());
}

} // namespace

namespace {

TEST(RegisterChartCompact, ThousandsAndMillionsKeepOneDecimalSmallAmountsAreCut)
{
    test::ScratchSettings settings;
    // Unlike the labels of GraphFormat, thousands keep a decimal here and smaller amounts are cut,
    // not rounded: 999.9 reads $999. The sign comes from the value before the cut, so -0.5 reads
    // -$0.
    const std::pair<double, const char*> cases[] = {
        {1234567, "$1.2M"},
        {-2000, "-$2.0K"},
        {2500, "$2.5K"},
        {999.9, "$999"},
        {-0.5, "-$0"},
        {0, "$0"},
        {1000000, "$1.0M"},
    };
    for (const auto& [units, label] : cases)
        EXPECT_EQ(RegisterChart::compact(units), QString::fromUtf8(label)) << units;
}

TEST(RegisterChartPrefs, MissingOrMistypedKeysReadAsTheirDefaults)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(RegisterChartPrefs::visible());
    EXPECT_EQ(RegisterChartPrefs::kind(), "trend");
    EXPECT_EQ(RegisterChartPrefs::period(), "This Month");

    // A text where a yes or no belongs, and a number where a text belongs, are ignored in favour
    // of the defaults.
    AppSettings::setValue("registerChartVisible", QStringLiteral("no"));
    AppSettings::setValue("registerChartKind", 3);
    EXPECT_TRUE(RegisterChartPrefs::visible());
    EXPECT_EQ(RegisterChartPrefs::kind(), "trend");

    RegisterChartPrefs::setVisible(false);
    RegisterChartPrefs::setKind("donut");
    RegisterChartPrefs::setPeriod("Year to Date");
    // Reading the raw keys as well pins their names and types, which a round trip through the
    // setters and getters alone would not show.
    EXPECT_EQ(AppSettings::boolValue("registerChartVisible"), false);
    EXPECT_EQ(AppSettings::textValue("registerChartKind"), "donut");
    EXPECT_EQ(AppSettings::textValue("registerChartPeriod"), "Year to Date");
    EXPECT_FALSE(RegisterChartPrefs::visible());
    EXPECT_EQ(RegisterChartPrefs::period(), "Year to Date");
}

} // namespace
