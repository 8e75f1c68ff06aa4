/*
 * Adds up lines by period and by top-level category, then turns the sums into period totals and
 * the points of a stacked chart. add() gives each period and top category a small number on first
 * meeting it and remembers that number for each date and category text, so repeated texts cost
 * only a lookup. finish() puts the periods in order, ranks the categories over the whole range and
 * writes the points period by period. It changes no sums.
 */
#include "reports/OverTimeReport.h"

#include "reports/BalanceReports.h"
#include "reports/LineCategories.h"
#include "reports/ReportNames.h"
#include "reports/ReportSums.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesmor {

namespace {

// Categories beyond this many largest ones share the "Other" segment of each bar.
constexpr int shownCategories = 7;

} // namespace

// Cuts the key out of a day text that starts with year and month: "2024-05-17" gives "2024" for a
// year, "2024 Q2" for a quarter and "2024-05" for any other period. The year comes first so that
// keys sorted as text are in order of time.
QString periodKey(const QString& day, const QString& period)
{
    const QString year = day.left(4);
    if (period == QLatin1String("year"))
        return year;
    if (period == QLatin1String("quarter")) {
        bool ok = false;
        int month = day.mid(5, 2).toInt(&ok);
        // A month that cannot be read counts as January, which puts the day in the first quarter.
        if (!ok)
            month = 1;
        // Whole-number division groups the months by three: May gives (5 - 1) / 3 + 1 = 2,
        // December 11 / 3 + 1 = 4.
        return year + QStringLiteral(" Q") + QString::number((month - 1) / 3 + 1);
    }
    return day.left(7);
}

OverTimeSums::OverTimeSums(const AppStore& store, const ReportTexts& texts, const QString& period)
    : texts_(texts)
    , period_(period)
    , categories_(store, texts.categories)
{
}

OverTimeSums::OverTimeSums(const CategoryKinds& kinds, const ReportTexts& texts, const QString& period)
    : texts_(texts)
    , period_(period)
    , categories_(kinds, texts.categories)
{
}

void OverTimeSums::add(const PackedLine& line)
{
    const int period = periodOf(line.date);
    const QString& path = categories_.path(line.category);
    // A zero amount without a category counts as spending, the same side CategorySums gives it.
    const bool income = path.isEmpty() ? line.cents >= 1 : categories_.isIncome(line.category);
    if (income) {
        income_.add(period, line.cents);
        return;
    }
    const qint64 spent = negatedCents(line.cents);
    spending_.add(period, spent);
    // topOf() may append to top_, so the reference is taken after it has run and is not kept
    // beyond this call.
    TopCategory& top = top_[size_t(topOf(line.category))];
    top.byPeriod.add(period, spent);
    addCents(top.total, spent);
}

OverTimeReport OverTimeSums::finish() const
{
    OverTimeReport report;
    const std::vector<int> order = periodOrder();
    for (int period : order) {
        report.periods.append(
            {keys_.at(period), periodLabel(keys_.at(period)), spending_.at(period), income_.at(period)});
    }
    const std::vector<int> ranked = rankedCategories();
    for (int period : order)
        appendPoints(report.points, period, ranked);
    return report;
}

int OverTimeSums::periodOf(qint32 date)
{
    // -1 marks a date whose period is not worked out yet; real numbers start at 0.
    if (size_t(date) >= periodOfDate_.size())
        periodOfDate_.resize(size_t(texts_.dates.size()), -1);
    int& period = periodOfDate_[size_t(date)];
    if (period < 0) {
        const QString key = periodKey(texts_.dates.text(date), period_);
        // An unknown key gets the next free number, the present count of keys, which is how the
        // next test knows it is new. Days of one month thus share a number when the period is a
        // month.
        period = keyIndex_.value(key, int(keys_.size()));
        if (period == keys_.size()) {
            keys_.append(key);
            keyIndex_.insert(key, period);
        }
    }
    return period;
}

int OverTimeSums::topOf(qint32 category)
{
    if (size_t(category) >= topOfCategory_.size())
        topOfCategory_.resize(size_t(texts_.categories.size()), -1);
    int& top = topOfCategory_[size_t(category)];
    if (top < 0) {
        const QString& name = categories_.top(category);
        // Lines without a category share the entry of a top category that is really called
        // "Uncategorized".
        const QString shown = name.isEmpty() ? QStringLiteral("Uncategorized") : name;
        top = topIndex_.value(shown, int(top_.size()));
        if (size_t(top) == top_.size()) {
            top_.push_back({shown, 0, {}});
            topIndex_.insert(shown, top);
        }
    }
    return top;
}

std::vector<int> OverTimeSums::periodOrder() const
{
    // Periods are numbered as the lines happen to bring them, so they are sorted by key before
    // they are shown.
    std::vector<int> order(size_t(keys_.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return keys_.at(a) < keys_.at(b); });
    return order;
}

// Largest total first; equal totals by name, so that the seventh place is always the same.
std::vector<int> OverTimeSums::rankedCategories() const
{
    std::vector<int> ranked(top_.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    std::stable_sort(ranked.begin(), ranked.end(),
        [this](int a, int b) { return ReportNames::less(top_[size_t(a)].name, top_[size_t(b)].name); });
    // This second sort must be stable to keep the name order among equals: B 500, A 500 and C 900
    // become A, B, C by name and then C, A, B.
    std::stable_sort(ranked.begin(), ranked.end(),
        [this](int a, int b) { return top_[size_t(a)].total > top_[size_t(b)].total; });
    return ranked;
}

void OverTimeSums::appendPoints(QList<SeriesPoint>& points, int period, const std::vector<int>& ranked) const
{
    const QString label = periodLabel(keys_.at(period));
    qint64 other = 0;
    for (size_t rank = 0; rank < ranked.size(); ++rank) {
        const TopCategory& top = top_[size_t(ranked[rank])];
        const qint64 amount = top.byPeriod.at(period);
        // Ranks 0 to 6 get a segment of their own and the rest are summed for this period. The
        // ranking covers the whole range, so a category is either named in every bar or part of
        // "Other" in every bar, however large it is in one period.
        if (rank >= size_t(shownCategories))
            addCents(other, amount);
        else if (amount != 0)
            points.append({QUuid::createUuid(), label, top.name, double(amount) / 100.0});
    }
    // Left out when the remaining categories have nothing here or cancel out, as with 500 and
    // -500. Amounts leave as whole units, 1250 cents as 12.5.
    if (other != 0)
        points.append({QUuid::createUuid(), label, QStringLiteral("Other"), double(other) / 100.0});
}

OverTimeReport buildOverTime(const AppStore& store, const ReportLineList& lines, const QString& period)
{
    OverTimeSums sums(store, lines.storage(), period);
    lines.feed([&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

} // namespace vesmor
