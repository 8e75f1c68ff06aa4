#include "graphs/CustomGraphData.h"

#include "budget/RememberedMonths.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "graphs/CustomGraph.h"
#include "reports/LineCategories.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesmor {

QString CustomGraphData::Cell::id() const
{
    const qint64 seconds = period.startOfDay().toSecsSinceEpoch();
    return QString::number(double(seconds), 'f', 1) + QLatin1Char('|') + series;
}

namespace CustomGraphs {

namespace {

enum class Measure { expenses, income, net, both, other };

Measure measureOf(const QString& text)
{
    if (text == QLatin1String("expenses"))
        return Measure::expenses;
    if (text == QLatin1String("income"))
        return Measure::income;
    if (text == QLatin1String("net"))
        return Measure::net;
    if (text == QLatin1String("both"))
        return Measure::both;
    return Measure::other;
}

enum class Breakdown { none, category, payee, account, tag, both };

Breakdown breakdownOf(Measure measure, const QString& groupBy)
{
    if (measure == Measure::both)
        return Breakdown::both;
    if (groupBy == QLatin1String("category"))
        return Breakdown::category;
    if (groupBy == QLatin1String("payee"))
        return Breakdown::payee;
    if (groupBy == QLatin1String("account"))
        return Breakdown::account;
    if (groupBy == QLatin1String("tag"))
        return Breakdown::tag;
    return Breakdown::none;
}

unsigned columnsFor(Breakdown breakdown)
{
    unsigned columns = dateColumn | categoryColumn;
    if (breakdown == Breakdown::payee)
        columns |= payeeColumn;
    if (breakdown == Breakdown::tag)
        columns |= tagColumn;
    return columns;
}

// The size of an amount for ordering, without the overflow of negating the smallest one.
quint64 magnitude(qint64 cents)
{
    return cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
}

// Largest magnitude first; equal magnitudes by name, so that the cut and the order never
// depend on the order in which the lines came.
bool ranksBefore(const QString& nameA, qint64 a, const QString& nameB, qint64 b)
{
    if (magnitude(a) != magnitude(b))
        return magnitude(a) > magnitude(b);
    return nameA < nameB;
}

QDate periodStart(const QString& key, bool yearly)
{
    const QString day = key + (yearly ? QStringLiteral("-01-01") : QStringLiteral("-01"));
    if (day.size() != 10)
        return {};
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
}

QDate advanced(const QDate& period, bool yearly)
{
    return yearly ? period.addYears(1) : period.addMonths(1);
}

int unitsBetween(const QDate& first, const QDate& last, bool yearly)
{
    const int years = last.year() - first.year();
    const int units = yearly ? years : years * 12 + last.month() - first.month();
    return std::max(units, 0);
}

// One month of a graph: its series' sums and how many lines it had.
struct GraphMonth {
    QHash<QString, qint64> series; // a series met with a sum of 0 too
    qint64 lines = 0;
};
using GraphMonths = RememberedMonths<GraphMonth>::Months;

// Sums the lines of one graph into series by period, each text of a line's pools looked at
// once however many lines carry it.
class Sums {
public:
    // With `byMonth`, into months whatever the graph's period, as they are kept.
    Sums(const CategoryKinds& kinds, const ReportTexts& texts, const CustomGraph& graph, bool byMonth = false)
        : texts_(texts)
        , categories_(kinds, texts.categories)
        , measure_(measureOf(graph.measure))
        , breakdown_(breakdownOf(measure_, graph.groupBy))
        , yearly_(isYearly(graph) && !byMonth)
    {
    }

    void add(const PackedLine& line);
    // Adds a kept month. Throws ReportOverflow.
    void addMonth(const BudgetMonth& month, const GraphMonth& sums);
    // The months summed by month: nothing when a period's key is not a plain month's ("2024-5-"),
    // since such lines count in the totals only.
    std::optional<GraphMonths> months() const;
    qint64 lineCount() const { return std::accumulate(lines_.begin(), lines_.end(), qint64(0)); }
    CustomGraphData finish(int lineCount, bool lines) const;

private:
    struct Folded {
        QStringList names; // kept names, then the folded rest when there is one
        std::vector<int> target; // series → position in names
        QString rest;
    };

    bool isIncome(const PackedLine& line);
    int periodOf(qint32 date);
    int periodOfKey(const QString& key);
    int seriesNamed(const QString& name);
    const std::vector<int>& seriesOf(const PackedLine& line, bool income);
    const std::vector<int>& cachedSeries(
        std::vector<std::vector<int>>& cache, qint32 index, const std::function<QStringList()>& names);
    QStringList namesOfCategory(qint32 index);
    QString singleName() const;

    std::vector<qint64> seriesTotals(std::vector<bool>& met) const;
    Folded fold(const std::vector<qint64>& totals, const std::vector<bool>& met) const;
    std::vector<int> displayOrder(const Folded& folded) const;
    std::vector<std::pair<QDate, int>> datedPeriods() const;

    const ReportTexts& texts_;
    LineCategories categories_;
    Measure measure_;
    Breakdown breakdown_;
    bool yearly_;

    std::vector<int> periodOfDate_;
    QStringList periodKeys_;
    QHash<QString, int> periodIndex_;
    QStringList series_;
    QHash<QString, int> seriesIndex_;
    std::vector<std::vector<int>> seriesOfText_;
    std::vector<std::vector<int>> seriesOfAccount_;
    std::vector<int> fixedSeries_[2]; // for a break-down that does not look at the line's texts
    std::vector<SumsByIndex> sums_; // by period, then by series
    std::vector<qint64> lines_; // by period
};

bool Sums::isIncome(const PackedLine& line)
{
    if (categories_.path(line.category).isEmpty())
        return line.cents > 0;
    return categories_.isIncome(line.category);
}

void Sums::add(const PackedLine& line)
{
    const int period = periodOf(line.date);
    ++lines_[size_t(period)];
    const bool income = isIncome(line);
    qint64 amount = line.cents;
    switch (measure_) {
    case Measure::expenses:
        if (income)
            return;
        amount = negatedCents(line.cents);
        break;
    case Measure::income:
        if (!income)
            return;
        break;
    case Measure::both:
        if (!income)
            amount = negatedCents(line.cents);
        break;
    case Measure::net:
    case Measure::other:
        break;
    }
    SumsByIndex& sums = sums_[size_t(period)];
    for (int series : seriesOf(line, income))
        sums.add(series, amount);
}

void Sums::addMonth(const BudgetMonth& month, const GraphMonth& sums)
{
    const int period = periodOfKey(month.key().left(yearly_ ? 4 : 7));
    lines_[size_t(period)] += sums.lines;
    for (auto it = sums.series.cbegin(); it != sums.series.cend(); ++it)
        sums_[size_t(period)].add(seriesNamed(it.key()), it.value());
}

std::optional<GraphMonths> Sums::months() const
{
    GraphMonths months;
    for (int period = 0; period < periodKeys_.size(); ++period) {
        const std::optional<BudgetMonth> month = BudgetMonth::fromKey(periodKeys_.at(period));
        if (yearly_ || !month || month->key() != periodKeys_.at(period))
            return std::nullopt;
        GraphMonth& kept = months[month->index];
        kept.lines = lines_[size_t(period)];
        sums_[size_t(period)].forEach(
            [&](qint32 series, qint64 cents) { kept.series.insert(series_.at(series), cents); });
    }
    return months;
}

int Sums::periodOf(qint32 date)
{
    if (size_t(date) >= periodOfDate_.size())
        periodOfDate_.resize(size_t(texts_.dates.size()), -1);
    int& period = periodOfDate_[size_t(date)];
    if (period < 0)
        period = periodOfKey(texts_.dates.text(date).left(yearly_ ? 4 : 7));
    return period;
}

int Sums::periodOfKey(const QString& key)
{
    const int period = periodIndex_.value(key, int(periodKeys_.size()));
    if (period == periodKeys_.size()) {
        periodKeys_.append(key);
        periodIndex_.insert(key, period);
        sums_.emplace_back();
        lines_.push_back(0);
    }
    return period;
}

int Sums::seriesNamed(const QString& name)
{
    int index = seriesIndex_.value(name, int(series_.size()));
    if (index == series_.size()) {
        series_.append(name);
        seriesIndex_.insert(name, index);
    }
    return index;
}

const std::vector<int>& Sums::cachedSeries(
    std::vector<std::vector<int>>& cache, qint32 index, const std::function<QStringList()>& names)
{
    if (size_t(index) >= cache.size())
        cache.resize(size_t(index) + 1);
    std::vector<int>& series = cache[size_t(index)];
    if (series.empty()) {
        for (const QString& name : names())
            series.push_back(seriesNamed(name));
    }
    return series;
}

QStringList Sums::namesOfCategory(qint32 index)
{
    const QString& top = categories_.top(index);
    return {top.isEmpty() ? QStringLiteral("Uncategorized") : top};
}

QString Sums::singleName() const
{
    if (measure_ == Measure::net)
        return QStringLiteral("Net");
    if (measure_ == Measure::income)
        return QStringLiteral("Income");
    return QStringLiteral("Expenses");
}

const std::vector<int>& Sums::seriesOf(const PackedLine& line, bool income)
{
    switch (breakdown_) {
    case Breakdown::category:
        return cachedSeries(seriesOfText_, line.category, [&] { return namesOfCategory(line.category); });
    case Breakdown::payee:
        return cachedSeries(seriesOfText_, line.payee, [&] {
            const QString& payee = texts_.payees.text(line.payee);
            return QStringList {payee.isEmpty() ? QStringLiteral("(no payee)") : payee};
        });
    case Breakdown::tag:
        return cachedSeries(
            seriesOfText_, line.tag, [&] { return customGraphTagNames(texts_.tags.text(line.tag)); });
    case Breakdown::account:
        return cachedSeries(seriesOfAccount_, line.account,
            [&] { return QStringList {texts_.accounts.at(line.account).name}; });
    case Breakdown::both: {
        std::vector<int>& series = fixedSeries_[income ? 1 : 0];
        if (series.empty())
            series.push_back(seriesNamed(income ? QStringLiteral("Income") : QStringLiteral("Expenses")));
        return series;
    }
    case Breakdown::none:
        break;
    }
    std::vector<int>& series = fixedSeries_[0];
    if (series.empty())
        series.push_back(seriesNamed(singleName()));
    return series;
}

std::vector<qint64> Sums::seriesTotals(std::vector<bool>& met) const
{
    std::vector<qint64> totals(size_t(series_.size()), 0);
    met.assign(size_t(series_.size()), false);
    for (const SumsByIndex& period : sums_) {
        period.forEach([&](qint32 series, qint64 cents) {
            addCents(totals[size_t(series)], cents);
            met[size_t(series)] = true;
        });
    }
    return totals;
}

Sums::Folded Sums::fold(const std::vector<qint64>& totals, const std::vector<bool>& met) const
{
    std::vector<int> order;
    for (size_t series = 0; series < totals.size(); ++series) {
        if (met[series])
            order.push_back(int(series));
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return ranksBefore(series_.at(a), totals[size_t(a)], series_.at(b), totals[size_t(b)]);
    });
    const bool capped = breakdown_ != Breakdown::none && breakdown_ != Breakdown::both;
    const size_t kept = capped && order.size() > size_t(keptSeries) ? size_t(keptSeries) : order.size();

    Folded folded;
    folded.target.assign(totals.size(), -1);
    for (size_t rank = 0; rank < kept; ++rank) {
        folded.target[size_t(order[rank])] = int(folded.names.size());
        folded.names.append(series_.at(order[rank]));
    }
    if (kept < order.size()) {
        folded.rest = foldedName(folded.names);
        for (size_t rank = kept; rank < order.size(); ++rank)
            folded.target[size_t(order[rank])] = int(folded.names.size());
        folded.names.append(folded.rest);
    }
    return folded;
}

std::vector<int> Sums::displayOrder(const Folded& folded) const
{
    std::vector<int> order(size_t(folded.names.size()));
    std::iota(order.begin(), order.end(), 0);
    if (breakdown_ == Breakdown::both) {
        // Income before expenses, whatever their sizes.
        std::stable_partition(order.begin(), order.end(),
            [&](int slot) { return folded.names.at(slot) == QLatin1String("Income"); });
    }
    return order;
}

std::vector<std::pair<QDate, int>> Sums::datedPeriods() const
{
    std::vector<std::pair<QDate, int>> periods;
    for (int period = 0; period < periodKeys_.size(); ++period) {
        const QDate start = periodStart(periodKeys_.at(period), yearly_);
        if (start.isValid())
            periods.emplace_back(start, period);
    }
    std::sort(periods.begin(), periods.end());
    return periods;
}

CustomGraphData Sums::finish(int lineCount, bool lines) const
{
    CustomGraphData data;
    data.lineCount = lineCount;
    std::vector<bool> met;
    const Folded folded = fold(seriesTotals(met), met);
    const size_t width = size_t(folded.names.size());
    std::vector<std::vector<qint64>> amounts(sums_.size(), std::vector<qint64>(width, 0));
    std::vector<qint64> totals(width, 0);
    for (size_t period = 0; period < sums_.size(); ++period) {
        sums_[period].forEach([&](qint32 series, qint64 cents) {
            const size_t slot = size_t(folded.target[size_t(series)]);
            addCents(amounts[period][slot], cents);
            addCents(totals[slot], cents);
        });
    }
    const std::vector<int> order = displayOrder(folded);
    for (int slot : order) {
        data.names.append(folded.names.at(slot));
        data.totals.append({folded.names.at(slot), totals[size_t(slot)]});
    }

    const std::vector<std::pair<QDate, int>> periods = datedPeriods();
    if (periods.empty())
        return data;
    const QDate first = periods.front().first;
    const QDate last = periods.back().first;
    data.periodCount = unitsBetween(first, last, yearly_) + 1;
    const auto addCells = [&](const QDate& start, int period, bool withZeros) {
        for (int slot : order) {
            const qint64 cents = period < 0 ? 0 : amounts[size_t(period)][size_t(slot)];
            if (cents != 0 || withZeros)
                data.cells.append({start, folded.names.at(slot), cents});
        }
    };
    if (!lines) {
        for (const auto& [start, period] : periods)
            addCells(start, period, false);
        return data;
    }
    size_t next = 0;
    QDate start = first;
    for (int walked = 0; walked < linePeriodLimit && start.isValid() && start <= last; ++walked) {
        int period = -1;
        if (next < periods.size() && periods[next].first == start)
            period = periods[next++].second;
        addCells(start, period, true);
        start = advanced(start, yearly_);
    }
    return data;
}

CustomGraphData overflowed(AppStore& store, const ReportOverflow& overflow, int lineCount)
{
    store.setErrorMessage(overflow.message());
    CustomGraphData empty;
    empty.lineCount = lineCount;
    return empty;
}

// The page builds its graph again after every change of the store. A graph broken down by
// account sums by the accounts' names.
RememberedMonths<GraphMonth>& rememberedMonths()
{
    static RememberedMonths<GraphMonth> remembered(AccountNames::kept);
    return remembered;
}

// What the sums of a graph's month depend on besides its transactions: the filter, what is summed
// and how it is broken down, today (for ranges that end today), the accounts (their lines count
// once the account exists) and the categories (what is income).
QStringList keptKey(const AppStore& store, const CustomGraph& graph)
{
    QStringList income(store.incomeCategories().cbegin(), store.incomeCategories().cend());
    income.sort();
    QStringList accounts;
    for (const Account& account : store.accounts())
        accounts.append(QString::number(account.id));
    const QString filter
        = QString::fromUtf8(QJsonDocument(graph.config.toJsonObject()).toJson(QJsonDocument::Compact));
    const QStringList choices {filter, graph.measure, graph.groupBy, DateUtil::todayISO(),
        QString::number(income.size()), QString::number(accounts.size())};
    return choices + income + accounts + store.categoryNames();
}

// From this many months on (the last of them up to this month counted from the first), a big
// book's months are read beside the window. A graph starts as a year of months, which read at
// once would keep the window waiting; the month or two an edit touches still read at once.
constexpr qint64 besideMonths = 2;

// What a reading of a graph's months needs of the store, copied, so that it may run beside the
// window.
struct MonthsReading {
    CustomGraph graph;
    DayBounds range;
    QList<ReportAccount> accounts;
    CategoryKinds kinds;
};

// The graph's lines from `firstDay` on (all with nothing) summed by month, read on `db`. Nothing
// when a read fails, a day names no month or sums go beyond 64 bits.
std::optional<GraphMonths> readMonths(
    Database& db, const MonthsReading& reading, const std::optional<QString>& firstDay)
{
    const CustomGraph& graph = reading.graph;
    ReportTexts texts;
    Sums sums(reading.kinds, texts, graph, true);
    try {
        scanReportLinesOn(db, graph.config, reading.accounts, reading.range,
            columnsFor(breakdownOf(measureOf(graph.measure), graph.groupBy)), texts, firstDay,
            [&sums](const PackedLine& line) { sums.add(line); });
    } catch (const Database::Error&) {
        return std::nullopt;
    } catch (const ReportOverflow&) {
        return std::nullopt;
    }
    return sums.months();
}

// The graph's sums by month: the months no change touched since an earlier reading are taken
// from it, only the others are read (with `mayReadBeside`, on a big book, beside the window when
// they are a year's or more: `reading` meanwhile). Nothing when the graph must be read whole: no
// mark of the change log (inside a transaction, say), a day that names no month, a failed read or
// sums beyond 64 bits.
RememberedMonths<GraphMonth>::AtHand keptMonths(AppStore& store, const CustomGraph& graph, bool mayReadBeside)
{
    Database* db = store.db();
    if (!db)
        return {};
    const DayBounds range = graph.config.bounds();
    // An open end reaches as far as a month can.
    const std::optional<BudgetMonth> first
        = range.from ? BudgetMonth::fromKey(range.from->left(7)) : std::optional(BudgetMonth(0));
    const std::optional<BudgetMonth> last
        = range.to ? BudgetMonth::fromKey(range.to->left(7)) : std::optional(BudgetMonth::of(9999, 12));
    if (!first || !last || *last < *first)
        return {};
    // The lines from the first month not kept on, to the graph's last day.
    const auto readOn
        = [reading = MonthsReading {graph, range, reportAccounts(store), CategoryKinds::of(store)},
              first = *first](Database& on, const BudgetMonth& readFirst, const BudgetMonth&) {
              return readMonths(
                  on, reading, readFirst.index > first.index ? std::optional(readFirst.key()) : std::nullopt);
          };
    return rememberedMonths().obtainEitherWay(
        *db, keptKey(store, graph), *first, *last, readOn, mayReadBeside, besideMonths);
}

// The graph from its kept months: nothing when it must be read whole, or while its months are
// read beside the window (`reading`).
struct KeptGraph {
    std::optional<CustomGraphData> data;
    bool reading = false;
};

KeptGraph fromKeptMonths(AppStore& store, const CustomGraph& graph, bool mayReadBeside)
{
    const RememberedMonths<GraphMonth>::AtHand kept = keptMonths(store, graph, mayReadBeside);
    if (!kept.months)
        return {std::nullopt, kept.reading};
    const ReportTexts none;
    Sums sums(CategoryKinds::of(store), none, graph);
    try {
        for (auto month = kept.months->cbegin(); month != kept.months->cend(); ++month)
            sums.addMonth(BudgetMonth(month.key()), *month);
        return {sums.finish(int(sums.lineCount()), isLines(graph))};
    } catch (const ReportOverflow&) {
        return {};
    }
}

// The graph read whole, at once.
CustomGraphData buildWhole(AppStore& store, const CustomGraph& graph)
{
    ReportTexts texts;
    Sums sums(CategoryKinds::of(store), texts, graph);
    int lineCount = 0;
    try {
        scanReportLines(store, graph.config, columnsFor(breakdownOf(measureOf(graph.measure), graph.groupBy)),
            texts, [&](const PackedLine& line) {
                ++lineCount;
                sums.add(line);
            });
        return sums.finish(lineCount, isLines(graph));
    } catch (const ReportOverflow& overflow) {
        return overflowed(store, overflow, lineCount);
    }
}

} // namespace

QString foldedName(const QStringList& kept)
{
    QString name = QStringLiteral("Other");
    for (int round = 1; kept.contains(name); ++round)
        name = round == 1 ? QStringLiteral("All others") : QStringLiteral("All others %1").arg(round);
    return name;
}

bool isYearly(const CustomGraph& graph)
{
    return graph.period == QLatin1String("year");
}

bool isLines(const CustomGraph& graph)
{
    return graph.style == QLatin1String("lines");
}

CustomGraphData build(AppStore& store, const CustomGraph& graph)
{
    if (std::optional<CustomGraphData> kept = fromKeptMonths(store, graph, false).data)
        return *std::move(kept);
    return buildWhole(store, graph);
}

std::optional<CustomGraphData> buildAtHand(AppStore& store, const CustomGraph& graph)
{
    KeptGraph kept = fromKeptMonths(store, graph, true);
    if (kept.data || kept.reading)
        return std::move(kept.data);
    return buildWhole(store, graph);
}

CustomGraphData build(AppStore& store, const ReportLineList& lines, const CustomGraph& graph)
{
    Sums sums(CategoryKinds::of(store), lines.storage(), graph);
    try {
        lines.feed([&sums](const PackedLine& line) { sums.add(line); });
        return sums.finish(int(lines.size()), isLines(graph));
    } catch (const ReportOverflow& overflow) {
        return overflowed(store, overflow, int(lines.size()));
    }
}

} // namespace CustomGraphs

} // namespace vesmor
