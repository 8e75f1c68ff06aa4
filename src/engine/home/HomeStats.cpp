#include "home/HomeStats.h"

#include "budget/RememberedMonths.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "home/DebtPayments.h"
#include "reports/ReportConfig.h"
#include "reports/ReportQueries.h"
#include "store/AppStore.h"

#include <map>
#include <utility>
#include <vector>

namespace vesmor {

namespace {

ReportConfig summaryOver(DateOption option)
{
    ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
    config.setDateOption(option);
    return config;
}

// One month of the figures, as they are kept from one reading to the next.
struct HomeMonth {
    CategoryCents categories;
    qint64 debtPayments = 0;
};
using HomeMonths = RememberedMonths<HomeMonth>::Months;

// The page reads its figures again after every change of the store; a change mostly touches the
// last month or two of the twelve.
RememberedMonths<HomeMonth>& rememberedMonths()
{
    static RememberedMonths<HomeMonth> remembered;
    return remembered;
}

// What the kept months depend on besides the transactions: the days of the twelve months (they
// move with today), which accounts count and which are debts, and which categories are income.
QStringList keptKey(AppStore& store, const DayBounds& range, const QList<ReportAccount>& accounts)
{
    QStringList key {range.from.value_or(QString()), range.to.value_or(QString())};
    key += reportAccountsKey(accounts);
    QStringList income(store.incomeCategories().cbegin(), store.incomeCategories().cend());
    income.sort();
    key.append(QString::number(income.size()));
    return key + income + store.categoryNames();
}

// The lines summed by the month of their day; they come in no particular order.
class MonthlyCategorySums {
public:
    MonthlyCategorySums(const CategoryKinds& kinds, const ReportTexts& texts)
        : kinds_(kinds)
        , texts_(texts)
    {
    }

    // False for a line whose day names no month: such lines cannot be kept by month.
    bool add(const PackedLine& line)
    {
        const qint64 month = monthOf(line.date);
        if (month < 0)
            return false;
        auto sums = months_.find(month);
        if (sums == months_.end())
            sums = months_.try_emplace(month, kinds_, texts_).first;
        sums->second.add(line);
        return true;
    }

    // Throws ReportOverflow.
    HomeMonths months()
    {
        HomeMonths months;
        for (auto& [month, sums] : months_)
            months[month].categories = sums.cents();
        return months;
    }

private:
    qint64 monthOf(qint32 date)
    {
        // Each day text is looked at once, however many lines carry it.
        while (size_t(date) >= monthOfDate_.size()) {
            const std::optional<BudgetMonth> month
                = BudgetMonth::ofDay(texts_.dates.text(qint32(monthOfDate_.size())).toUtf8());
            monthOfDate_.push_back(month ? month->index : -1);
        }
        return monthOfDate_[size_t(date)];
    }

    const CategoryKinds& kinds_;
    const ReportTexts& texts_;
    std::map<qint64, CategorySums> months_;
    std::vector<qint64> monthOfDate_;
};

// What a reading of the months needs of the store, copied, so that it may run beside the window.
struct MonthsReading {
    ReportConfig twelveMonths;
    DayBounds range;
    QList<ReportAccount> accounts;
    CategoryKinds kinds;
    QDate today;

    static MonthsReading of(AppStore& store, const ReportConfig& twelveMonths)
    {
        return {twelveMonths, twelveMonths.bounds(), reportAccounts(store), CategoryKinds::of(store),
            DateUtil::today()};
    }
};

// The months of the twelve from `from` on, read on `db`. Nothing when a read fails, sums overflow
// or a day names no month: the figures are then read whole.
std::optional<HomeMonths> readMonths(
    Database& db, const MonthsReading& reading, const BudgetMonth& first, const BudgetMonth& from)
{
    const bool fromLater = from.index > first.index;
    ReportTexts texts;
    MonthlyCategorySums sums(reading.kinds, texts);
    bool byMonth = true;
    try {
        scanReportLinesOn(db, reading.twelveMonths, reading.accounts, reading.range,
            categoryColumn | dateColumn, texts, fromLater ? std::optional(from.key()) : std::nullopt,
            [&](const PackedLine& line) { byMonth = sums.add(line) && byMonth; });
        const std::optional<QHash<qint64, qint64>> payments = debtPaymentsByMonthOn(
            db, fromLater ? from.startISO() : reading.range.from.value_or(QString()), reading.today);
        if (!byMonth || !payments)
            return std::nullopt;
        HomeMonths months = sums.months();
        for (auto month = payments->cbegin(); month != payments->cend(); ++month)
            months[month.key()].debtPayments = month.value();
        return months;
    } catch (const Database::Error&) {
        return std::nullopt;
    } catch (const ReportOverflow&) {
        return std::nullopt;
    }
}

struct KeptStats {
    std::optional<HomeStats> stats;
    bool reading = false;
};

// The figures from the kept months, those a change touched read again (with `mayReadBeside`, on
// a big book, beside the window when they are half a year's or more: `reading` meanwhile).
// Nothing when they must be read whole: no mark of the change log (inside a transaction, say), a
// failed read, sums beyond 64 bits.
KeptStats keptStats(AppStore& store, const ReportConfig& twelveMonths, bool mayReadBeside)
{
    Database* db = store.db();
    const DayBounds range = twelveMonths.bounds();
    const QString yearStart = summaryOver(DateOption::ytd).bounds().from.value_or(QString());
    const std::optional<BudgetMonth> first = BudgetMonth::ofDay(range.from.value_or(QString()).toUtf8());
    const std::optional<BudgetMonth> last = BudgetMonth::ofDay(range.to.value_or(QString()).toUtf8());
    const std::optional<BudgetMonth> firstOfYear = BudgetMonth::ofDay(yearStart.toUtf8());
    // The year to date must be whole months of the twelve.
    if (!db || !first || !last || !firstOfYear || yearStart != firstOfYear->startISO())
        return {};
    const MonthsReading reading = MonthsReading::of(store, twelveMonths);
    const QStringList key = keptKey(store, range, reading.accounts);
    const auto readOn = [reading, first = *first](Database& on, const BudgetMonth& from, const BudgetMonth&) {
        return readMonths(on, reading, first, from);
    };
    // The twelve months go beside the window however many whole months they span that day; a
    // change of the last month or two is read at once.
    constexpr qint64 besideSpan = 6;
    const RememberedMonths<HomeMonth>::AtHand atHand
        = rememberedMonths().obtainEitherWay(*db, key, *first, *last, readOn, mayReadBeside, besideSpan);
    if (atHand.reading)
        return {std::nullopt, true};
    const std::optional<HomeMonths>& months = atHand.months;
    if (!months)
        return {};
    CategoryCents yearToDate;
    CategoryCents year;
    qint64 debtPayments = 0;
    bool paymentsOverflow = false;
    try {
        for (auto month = months->cbegin(); month != months->cend(); ++month) {
            year.add(month->categories);
            if (month.key() >= firstOfYear->index)
                yearToDate.add(month->categories);
            paymentsOverflow = paymentsOverflow
                || __builtin_add_overflow(debtPayments, month->debtPayments, &debtPayments);
        }
        const CategoryTrees yearToDateTrees = yearToDate.trees();
        // A sum too big to hold is no sum, as a whole reading gives it.
        return {HomeStats {yearToDateTrees.spending, yearToDateTrees.income, year.trees().income,
            paymentsOverflow ? 0 : debtPayments}};
    } catch (const ReportOverflow&) {
        return {};
    }
}

// The two category summaries of the page. The year to date lies inside the last twelve months
// (both end today), so one pass over the twelve months' lines feeds both: on a big book the
// reading of the lines is what takes the time.
std::pair<CategoryTrees, CategoryTrees> yearToDateAndTwelveMonths(
    AppStore& store, const ReportConfig& twelveMonths)
{
    const QString yearStart = summaryOver(DateOption::ytd).bounds().from.value_or(QString());
    ReportTexts texts;
    CategorySums yearToDate(store, texts);
    CategorySums year(store, texts);
    scanReportLines(store, twelveMonths, categoryColumn | dateColumn, texts, [&](const PackedLine& line) {
        year.add(line);
        if (texts.dates.text(line.date) >= yearStart)
            yearToDate.add(line);
    });
    return {yearToDate.finish(), year.finish()};
}

// The figures read whole, at once.
HomeStats wholeStats(AppStore& store, const ReportConfig& twelveMonths)
{
    HomeStats stats;
    try {
        const auto [yearToDate, year] = yearToDateAndTwelveMonths(store, twelveMonths);
        stats.spendingYTD = yearToDate.spending;
        stats.incomeYTD = yearToDate.income;
        stats.income12 = year.income;
    } catch (const ReportOverflow&) {
        stats.tooLarge = true;
    }
    stats.debtPayments12
        = debtPayments(store, twelveMonths.bounds().from.value_or(QStringLiteral("0000-01-01")));
    return stats;
}

} // namespace

HomeStats homeStats(AppStore& store)
{
    const ReportConfig twelveMonths = summaryOver(DateOption::last12);
    if (std::optional<HomeStats> kept = keptStats(store, twelveMonths, false).stats)
        return *std::move(kept);
    return wholeStats(store, twelveMonths);
}

std::optional<HomeStats> homeStatsAtHand(AppStore& store)
{
    const ReportConfig twelveMonths = summaryOver(DateOption::last12);
    KeptStats kept = keptStats(store, twelveMonths, true);
    if (kept.reading)
        return std::nullopt;
    if (kept.stats)
        return std::move(kept.stats);
    return wholeStats(store, twelveMonths);
}

} // namespace vesmor
