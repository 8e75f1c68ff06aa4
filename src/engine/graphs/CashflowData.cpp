#include "graphs/CashflowData.h"

#include "budget/BudgetMonth.h"
#include "budget/RememberedMonths.h"
#include "core/DateUtil.h"
#include "core/MoneyTotal.h"
#include "core/TextPool.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "graphs/FoldedRest.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesmor {

namespace {

const QString incomeSeries = QStringLiteral("Income");
const QString expenseSeries = QStringLiteral("Expenses");

// The items summed by month key and category as they are read. A big book gives a million
// items over a hundred-odd months, so a month is found by its packed key bytes and a category
// by its index in a pool, without making a text of either per item.
class ItemSums {
public:
    struct Month {
        QString key; // the first seven characters of the day: "yyyy-MM"
        SumsByIndex byCategory;
    };

    void take(QByteArrayView day, QByteArrayView category, qint64 cents)
    {
        const quint64 packed = pack(day);
        if (packed != lastPacked_ || lastSlot_ < 0) {
            lastPacked_ = packed;
            lastSlot_ = slotOf(packed, day);
        }
        months_[size_t(lastSlot_)].byCategory.add(categories_.intern(category), cents);
    }

    const std::vector<Month>& months() const { return months_; }
    const TextPool& categories() const { return categories_; }

private:
    static quint64 pack(QByteArrayView day)
    {
        const qsizetype length = std::min<qsizetype>(day.size(), 7);
        quint64 packed = quint64(length) << 56;
        for (qsizetype i = 0; i < length; ++i)
            packed |= quint64(quint8(day[i])) << (8 * i);
        return packed;
    }

    int slotOf(quint64 packed, QByteArrayView day)
    {
        const auto found = slots_.constFind(packed);
        if (found != slots_.cend())
            return found.value();
        const int slot = int(months_.size());
        months_.push_back({QString::fromUtf8(day).left(7), {}});
        slots_.insert(packed, slot);
        return slot;
    }

    TextPool categories_;
    std::vector<Month> months_;
    QHash<quint64, int> slots_;
    quint64 lastPacked_ = 0;
    int lastSlot_ = -1;
};

// Month key ("yyyy-MM", the first seven characters of the day) → category → cents.
using MonthKeySums = QMap<QString, QHash<QString, qint64>>;

// Throws ReportOverflow.
MonthKeySums byMonthKey(const ItemSums& sums)
{
    MonthKeySums months;
    for (const ItemSums::Month& month : sums.months()) {
        QHash<QString, qint64>& categories = months[month.key];
        // Category bytes that are not UTF-8 may read as the same text.
        month.byCategory.forEach([&](qint32 category, qint64 cents) {
            addCents(categories[sums.categories().text(category)], cents);
        });
    }
    return months;
}

// The sums by month index, as they are kept; nothing when a month key is not a plain month's
// ("2024-5-"): its items count in the totals only, which a month index cannot tell.
std::optional<MonthlySums> asKept(const MonthKeySums& months)
{
    MonthlySums kept;
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        const std::optional<BudgetMonth> index = BudgetMonth::fromKey(month.key());
        if (!index || index->key() != month.key())
            return std::nullopt;
        kept.insert(index->index, month.value());
    }
    return kept;
}

MonthKeySums fromKept(const MonthlySums& kept)
{
    MonthKeySums months;
    for (auto month = kept.cbegin(); month != kept.cend(); ++month)
        months.insert(BudgetMonth(month.key()).key(), month.value());
    return months;
}

// Throws UserError: a failing query, or sums beyond 64 bits.
MonthKeySums readMonthsOn(Database& db, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const QString& to)
{
    ItemSums sums;
    scanReportItemsOn(
        db, kinds, from, to, [&sums](QByteArrayView day, QByteArrayView category, qint64 cents) {
            sums.take(day, category, cents);
        });
    return byMonthKey(sums);
}

std::optional<MonthKeySums> readMonths(AppStore& store, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const QString& to)
{
    Database* db = store.db();
    if (!db)
        return MonthKeySums();
    try {
        return readMonthsOn(*db, kinds, from, to);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return std::nullopt;
    }
}

// The page reads its months again after every change of the store, by scope and days.
RememberedCategoryMonths& rememberedMonths()
{
    static RememberedCategoryMonths remembered;
    return remembered;
}

// The months of a scope as read: nothing on a failed read, `reading` while they are read beside
// the window.
struct ReadMonths {
    std::optional<MonthKeySums> months;
    bool reading = false;
};

// The items of the scope's days from `from` (all before `to` when nothing) to `to`, summed by month
// and category: the months no change touched since an earlier reading are taken from it, only the
// others are read, on a big book beside the window when `mayReadBeside`.
ReadMonths monthSums(AppStore& store, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const QString& to, bool mayReadBeside)
{
    Database* db = store.db();
    const std::optional<BudgetMonth> last = BudgetMonth::fromKey(to.left(7));
    if (!db || !last)
        return {readMonths(store, kinds, from, to)};
    const QStringList key
        = QStringList {from.value_or(QString()), to} + kinds.value_or(QStringList {QStringLiteral("*")});
    // Without a first day the months reach back as far as a day can.
    const BudgetMonth first = from ? BudgetMonth::fromKey(from->left(7)).value_or(*last) : BudgetMonth(0);
    // The months from the first not kept on, to the last day: the items are grouped by the first
    // seven characters of their days, so a month's are all those from its key on. A failure reads
    // as nothing kept: the whole span is then read the plain way, which tells it.
    const auto readOn = [kinds, from, to, first](Database& on, const BudgetMonth& readFirst,
                            const BudgetMonth&) -> std::optional<MonthlySums> {
        try {
            return asKept(
                readMonthsOn(on, kinds, readFirst.index > first.index ? readFirst.key() : from, to));
        } catch (const UserError&) {
            return std::nullopt;
        }
    };
    const RememberedCategoryMonths::AtHand atHand
        = rememberedMonths().obtainEitherWay(*db, key, first, *last, readOn, mayReadBeside);
    if (atHand.reading)
        return {std::nullopt, true};
    if (atHand.months)
        return {fromKept(*atHand.months)};
    return {readMonths(store, kinds, from, to)};
}

// How one category counts: on which side and under which series.
struct CategoryRole {
    bool income = false;
    QString series;
};

QHash<QString, CategoryRole> rolesOf(const AppStore& store, const MonthKeySums& months)
{
    const QSet<QString> known(store.categoryNames().cbegin(), store.categoryNames().cend());
    QHash<QString, CategoryRole> roles;
    for (const QHash<QString, qint64>& month : months) {
        for (auto it = month.cbegin(); it != month.cend(); ++it) {
            const QString& path = it.key();
            if (!roles.contains(path))
                roles.insert(path,
                    {!path.isEmpty() && isIncomeCategory(store, path, known), Cashflow::seriesOf(path)});
        }
    }
    return roles;
}

// Month key to series to cents, for the items the kind counts; a month or series is in it once
// an item of it counted, even when its sum is 0.
using MonthTable = QMap<QString, QMap<QString, qint64>>;

MonthTable monthTable(
    const MonthKeySums& months, const QHash<QString, CategoryRole>& roles, GraphKind kind, CashflowData& data)
{
    MonthTable table;
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        for (auto it = month->cbegin(); it != month->cend(); ++it) {
            const CategoryRole& role = *roles.constFind(it.key());
            if (kind == GraphKind::expenses && role.income)
                continue;
            if (kind == GraphKind::income && !role.income)
                continue;
            const bool asIncome = role.income;
            const qint64 signedCents = asIncome ? it.value() : negatedCents(it.value());
            const QString& series
                = kind == GraphKind::incomeExpenses ? (asIncome ? incomeSeries : expenseSeries) : role.series;
            addCents(table[month.key()][series], signedCents);
            addCents(asIncome ? data.incomeTotal : data.expenseTotal, signedCents);
        }
    }
    return table;
}

bool largerThenByName(const QString& leftName, qint64 left, const QString& rightName, qint64 right)
{
    if (left != right)
        return left > right;
    return leftName < rightName;
}

// The up to eight series with the largest positive sums over the whole table.
QStringList leadingSeries(const MonthTable& table)
{
    QMap<QString, qint64> sums;
    for (const QMap<QString, qint64>& month : table) {
        for (auto it = month.cbegin(); it != month.cend(); ++it)
            addCents(sums[it.key()], it.value());
    }
    QStringList positive;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.value() > 0)
            positive.append(it.key());
    }
    std::sort(positive.begin(), positive.end(), [&sums](const QString& a, const QString& b) {
        return largerThenByName(a, sums.value(a), b, sums.value(b));
    });
    return positive.mid(0, Cashflow::leadingSeries);
}

struct Breakdown {
    QMap<QString, qint64> sums;
    std::optional<qint64> rest;
};

// Bars and breakdown sums month by month; a month key that is no real month is left out here
// (its amounts stay in the totals).
void fillBars(const MonthTable& table, GraphKind kind, const QStringList& leading, const QString& rest,
    CashflowData& data, Breakdown& breakdown)
{
    const bool folds = kind != GraphKind::incomeExpenses;
    const QStringList fixedOrder = {incomeSeries, expenseSeries};
    for (auto month = table.cbegin(); month != table.cend(); ++month) {
        const QDate date = QDate::fromString(month.key() + QStringLiteral("-01"), u"yyyy-MM-dd");
        if (!date.isValid())
            continue;
        data.months.append(date);
        const QMap<QString, qint64>& series = month.value();
        qint64 folded = 0;
        for (auto it = series.cbegin(); it != series.cend(); ++it) {
            if (folds && !leading.contains(it.key())) {
                addCents(folded, it.value());
                if (!breakdown.rest)
                    breakdown.rest = 0;
                addCents(*breakdown.rest, it.value());
            } else {
                addCents(breakdown.sums[it.key()], it.value());
            }
        }
        for (const QString& name : folds ? leading : fixedOrder) {
            const qint64 cents = series.value(name);
            if (cents != 0)
                data.bars.append({date, name, cents, false});
        }
        if (folded != 0)
            data.bars.append({date, rest, folded, true});
    }
}

QList<CashflowRow> breakdownRows(const Breakdown& breakdown, const QString& rest)
{
    QList<CashflowRow> rows;
    for (auto it = breakdown.sums.cbegin(); it != breakdown.sums.cend(); ++it)
        rows.append({it.key(), it.value(), false});
    std::sort(rows.begin(), rows.end(), [](const CashflowRow& a, const CashflowRow& b) {
        return largerThenByName(a.name, a.cents, b.name, b.cents);
    });
    if (breakdown.rest)
        rows.append({rest, *breakdown.rest, true});
    return rows;
}

QStringList seriesNamesOf(const CashflowData& data, GraphKind kind)
{
    if (kind == GraphKind::incomeExpenses)
        return {incomeSeries, expenseSeries};
    QStringList names;
    QString rest;
    for (const CashflowBar& bar : data.bars) {
        if (bar.folded)
            rest = bar.series;
        else if (!names.contains(bar.series))
            names.append(bar.series);
    }
    QHash<QString, qint64> totals;
    for (const QString& name : names)
        totals.insert(name, data.total(name));
    std::sort(names.begin(), names.end(), [&totals](const QString& a, const QString& b) {
        return largerThenByName(a, totals.value(a), b, totals.value(b));
    });
    if (!rest.isEmpty())
        names.append(rest);
    return names;
}

int wholeMonths(const QDate& from, const QDate& to)
{
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    // A month counts once its day has come round, with a short month's last day standing in.
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return months;
}

void assemble(AppStore& store, const MonthKeySums& months, GraphKind kind, CashflowData& data)
{
    const MonthTable table = monthTable(months, rolesOf(store, months), kind, data);
    const QStringList leading = kind == GraphKind::incomeExpenses ? QStringList() : leadingSeries(table);
    const QString rest = FoldedRest::name(leading, QStringLiteral("categories"));
    Breakdown breakdown;
    fillBars(table, kind, leading, rest, data, breakdown);
    data.breakdown = breakdownRows(breakdown, rest);
    data.seriesNames = seriesNamesOf(data, kind);
}

} // namespace

qint64 CashflowData::total(const QString& series) const
{
    qint64 sum = 0;
    for (const CashflowBar& bar : bars) {
        if (bar.series == series)
            addCents(sum, bar.cents);
    }
    return sum;
}

QList<CashflowBar> CashflowData::monthBars(const QDate& month) const
{
    QList<CashflowBar> result;
    for (const CashflowBar& bar : bars) {
        if (bar.month == month)
            result.append(bar);
    }
    std::stable_sort(result.begin(), result.end(),
        [](const CashflowBar& a, const CashflowBar& b) { return a.cents > b.cents; });
    return result;
}

std::optional<qint64> CashflowData::breakdownTotal() const
{
    MoneyTotal sum;
    for (const CashflowRow& row : breakdown)
        sum += row.cents;
    return sum.value();
}

namespace Cashflow {

QString reloadKey(const CashflowRequest& request, int revision)
{
    return QStringList {GraphKinds::title(request.kind), GraphRanges::title(request.range),
        ScopeChoices::rawValue(request.scope), QString::number(revision)}
        .join(QLatin1Char('|'));
}

namespace {

std::optional<CashflowData> build(AppStore& store, const CashflowRequest& request, bool mayReadBeside)
{
    const QDate today = DateUtil::today();
    const std::optional<QDate> start = GraphRanges::start(request.range, today);
    const std::optional<QString> from
        = start ? std::optional<QString>(DateUtil::iso(*start)) : std::nullopt;
    const ReadMonths months
        = monthSums(store, ScopeChoices::kinds(request.scope), from, DateUtil::iso(today), mayReadBeside);
    if (months.reading)
        return std::nullopt;
    CashflowData data;
    if (months.months) {
        try {
            assemble(store, *months.months, request.kind, data);
        } catch (const UserError& error) {
            store.setErrorMessage(error.message());
            data = {};
        }
    }
    data.monthCount = monthCount(request.range, today, data.months);
    return data;
}

} // namespace

CashflowData build(AppStore& store, const CashflowRequest& request)
{
    return *build(store, request, false);
}

std::optional<CashflowData> buildAtHand(AppStore& store, const CashflowRequest& request)
{
    return build(store, request, true);
}

QString seriesOf(const QString& category)
{
    for (const QStringView piece : QStringView(category).split(QLatin1Char(':'))) {
        if (!piece.isEmpty())
            return piece.toString();
    }
    return QStringLiteral("Uncategorized");
}

int monthCount(GraphRange range, const QDate& today, const QList<QDate>& months)
{
    const std::optional<QDate> start = GraphRanges::start(range, today);
    if (start && start->isValid())
        return std::max(1, wholeMonths(*start, today));
    if (months.isEmpty())
        return 1;
    const QDate first = *std::min_element(months.cbegin(), months.cend());
    return std::max(1, wholeMonths(first, today) + 1);
}

std::optional<QDate> nearestMonth(const QList<QDate>& months, const QDateTime& moment)
{
    const QDate day = moment.date();
    if (!day.isValid())
        return std::nullopt;
    const QDate own(day.year(), day.month(), 1);
    if (months.contains(own))
        return own;
    if (months.isEmpty())
        return std::nullopt;
    const auto distance = [&moment](const QDate& month) {
        return std::abs(month.startOfDay().msecsTo(moment));
    };
    QDate best = months.first();
    for (const QDate& month : months) {
        if (distance(month) < distance(best))
            best = month;
    }
    return best;
}

qint64 perMonth(qint64 cents, int monthCount)
{
    return cents / std::max(1, monthCount);
}

QString shareText(qint64 cents, qint64 total)
{
    if (total == 0)
        return QStringLiteral("\u2014");
    // A share that rounds to nothing has no sign: "-0%" reads as a loss where there is none.
    const double percent = std::round(double(cents) / double(total) * 100.0);
    return QString::asprintf("%.0f%%", percent == 0 ? 0.0 : percent);
}

} // namespace Cashflow

} // namespace vesmor
