#include "reports/SpendingBreakdown.h"

#include "core/Blanks.h"
#include "core/LargeBlock.h"
#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "reports/LineCategories.h"
#include "store/AppStore.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vesmor {

namespace {

// Small spending is folded into "Other" only below this many cents.
constexpr qint64 otherLimit = 100000;

struct Acc {
    MoneyTotal cents;
    int count = 0;
    bool drillable = false;
};

void sortLargestFirst(QList<ReportGroup>& groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const ReportGroup& a, const ReportGroup& b) { return a.cents > b.cents; });
}

} // namespace

SpendingBreakdown::SpendingBreakdown(ReportKind kind)
    : kind_(kind)
{
}

QString SpendingBreakdown::otherID()
{
    return QStringLiteral("\u0001other");
}

QStringList SpendingBreakdown::components(const QString& category)
{
    const QString trimmed = Blanks::trimmed(category);
    if (trimmed.isEmpty())
        return {QStringLiteral("Uncategorized")};
    return trimmed.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

SpendingBreakdown::Positions SpendingBreakdown::positionsOfKind(
    const CategoryKinds& kinds, ReportKind kind, const ReportItems& items)
{
    // A book has a few hundred categories; a period may hold a million items.
    PerDistinctText<bool> isIncome(items, ReportItems::Text::category);
    const auto decide = [&kinds](const QString& category) {
        return !category.isEmpty() && isIncomeCategory(kinds.income, category, kinds.known);
    };
    Positions positions;
    positions.reserve(size_t(items.size()));
    for (qsizetype position = 0; position < items.size(); ++position) {
        if (isIncome(position, decide) == (kind == ReportKind::income))
            positions.push_back(position);
    }
    return positions;
}

ReportItems SpendingBreakdown::itemsOfKind(const AppStore& store, ReportKind kind, const ReportItems& items)
{
    ReportItems kept;
    for (const qsizetype position : positionsOfKind(CategoryKinds::of(store), kind, items))
        kept.append(items.at(position));
    return kept;
}

bool SpendingBreakdown::periodIsLong(const DayBounds& bounds)
{
    if (!bounds.from || !bounds.to)
        return true;
    const QDate first = QDate::fromString(*bounds.from, Qt::ISODate);
    const QDate last = QDate::fromString(*bounds.to, Qt::ISODate);
    if (!first.isValid() || !last.isValid())
        return true;
    return first.daysTo(last) + 1 > 363;
}

void SpendingBreakdown::setItems(const ReportItems& kindItems, bool periodIsLong)
{
    items_ = kindItems;
    kindPositions_.resize(size_t(kindItems.size()));
    std::iota(kindPositions_.begin(), kindPositions_.end(), 0);
    periodIsLong_ = periodIsLong;
    rebuild();
}

void SpendingBreakdown::setPeriodItems(const AppStore& store, const ReportItems& items, bool periodIsLong)
{
    setPeriodItems(CategoryKinds::of(store), items, periodIsLong);
}

void SpendingBreakdown::setPeriodItems(
    const CategoryKinds& kinds, const ReportItems& items, bool periodIsLong)
{
    items_ = items;
    kindPositions_ = positionsOfKind(kinds, kind_, items);
    periodIsLong_ = periodIsLong;
    rebuild();
}

void SpendingBreakdown::setSearch(const QString& search)
{
    search_ = search;
    rebuild();
}

void SpendingBreakdown::setPath(const QStringList& path)
{
    path_ = path;
    showOtherMembers_ = false;
    rebuild();
}

bool SpendingBreakdown::matchesSearch(const ReportItem& item, const QStringList& words) const
{
    if (words.isEmpty())
        return true;
    const QString text = QStringList {item.payee, item.memo, item.category, item.tag, item.account,
        Money::format(item.amountCents)}
                             .join(QLatin1Char(' '))
                             .toLower();
    return std::all_of(
        words.cbegin(), words.cend(), [&text](const QString& word) { return text.contains(word); });
}

void SpendingBreakdown::rebuild()
{
    QStringList words;
    for (const QString& word : search_.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.append(word.toLower());
    PerDistinctText<bool> onPath(items_, ReportItems::Text::category);
    const auto isOnPath = [this](const QString& category) {
        const QStringList itemLevels = components(category);
        return itemLevels.size() >= path_.size()
            && std::equal(path_.cbegin(), path_.cend(), itemLevels.cbegin());
    };
    Positions listed;
    listed.reserve(kindPositions_.size());
    for (const qsizetype position : kindPositions_) {
        if (!path_.isEmpty() && !onPath(position, isOnPath))
            continue;
        if (words.isEmpty() || matchesSearch(items_.at(position), words))
            listed.push_back(position);
    }
    sortNewestFirst(listed);
    // The list is the period's items and the positions chosen: a million items are not copied.
    listItems_ = ListedItems(items_, std::move(listed));
    group(listItems_);
}

void SpendingBreakdown::sortNewestFirst(Positions& positions) const
{
    // Sorting the items themselves compared day texts a million times over. The few distinct
    // days are ranked once and the positions dealt out to their day's place, newest day first;
    // within a day the later read comes first, and an item's id is its place in the period's
    // items.
    // A day is known by the number of its text among the distinct days of the items.
    constexpr ReportItems::Text date = ReportItems::Text::date;
    std::vector<int, LargeAllocator<int>> dayOf;
    dayOf.reserve(positions.size());
    // One pass over the items, which a million of them make the slow part.
    for (const qsizetype position : positions)
        dayOf.push_back(items_.textIndex(position, date));
    // Equal day texts kept apart (their bytes differ, not their characters) take one rank; rank 0
    // is the newest day.
    QMap<QString, int> rankOfDay;
    for (int day = 0; day < items_.distinctTexts(date); ++day)
        rankOfDay.insert(items_.distinctText(date, day), 0);
    int rank = int(rankOfDay.size());
    for (int& dayRank : rankOfDay)
        dayRank = --rank;
    std::vector<int> rankOfSlot;
    rankOfSlot.reserve(size_t(items_.distinctTexts(date)));
    for (int day = 0; day < items_.distinctTexts(date); ++day)
        rankOfSlot.push_back(rankOfDay.value(items_.distinctText(date, day)));
    // Where each day's items start, newest day first.
    std::vector<size_t> start(size_t(rankOfDay.size()) + 1, 0);
    for (int& day : dayOf) {
        day = rankOfSlot[size_t(day)];
        ++start[size_t(day) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    Positions placed(positions.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < positions.size(); ++i)
        placed[next[size_t(dayOf[i])]++] = positions[i];
    // The positions come in rising order, so a day's items only need turning round.
    for (size_t day = 0; day + 1 < start.size(); ++day)
        std::reverse(placed.begin() + qsizetype(start[day]), placed.begin() + qsizetype(start[day + 1]));
    positions = std::move(placed);
}

void SpendingBreakdown::group(const ListedItems& listed)
{
    // Summed by category first, a few hundred of them, then by the group each falls in, in the
    // order of their first items.
    struct CategorySum {
        const QString* category;
        MoneyTotal cents;
        int count = 0;
    };
    std::vector<CategorySum> categories;
    const ReportItems& items = listed.periodItems();
    PerDistinctText<size_t> slot(items, ReportItems::Text::category);
    MoneyTotal listTotal;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qsizetype position = listed.position(i);
        const qint64 cents = items.amountCents(position);
        listTotal += cents;
        const size_t index = slot(position, [&categories](const QString& category) {
            categories.push_back({&category, {}, 0});
            return categories.size() - 1;
        });
        if (kind_ == ReportKind::spending)
            categories[index].cents -= cents;
        else
            categories[index].cents += cents;
        categories[index].count += 1;
    }
    listTotal_ = listTotal.value();
    QHash<QString, Acc> sums;
    QStringList order; // first appearance, so that equal totals keep a stable order
    const qsizetype depth = path_.size();
    for (const CategorySum& category : categories) {
        const QStringList itemLevels = components(*category.category);
        const bool deeper = itemLevels.size() > depth;
        const QString name = deeper ? itemLevels.at(depth)
            : depth == 0            ? QStringLiteral("Uncategorized")
                                    : path_.last() + QStringLiteral(" (no subcategory)");
        if (!sums.contains(name))
            order.append(name);
        Acc& acc = sums[name];
        acc.cents += category.cents;
        acc.count += category.count;
        // Only a level below the group's own makes it worth opening: a leaf would open onto a
        // ring of one slice, itself.
        acc.drillable = acc.drillable || itemLevels.size() > depth + 1;
    }
    QList<ReportGroup> positives;
    inflows_.clear();
    // A group whose sum amounts cannot hold is left out, and the total then reads as too large.
    bool leftOut = false;
    for (const QString& name : std::as_const(order)) {
        const Acc& acc = sums.value(name);
        const int sign = acc.cents.sign();
        const std::optional<qint64> magnitude = (sign < 0 ? -acc.cents : acc.cents).value();
        if (!magnitude)
            leftOut = true;
        else if (sign > 0)
            positives.append(ReportGroup {name, name, *magnitude, acc.count, acc.drillable, {}});
        else if (sign < 0)
            inflows_.append(ReportGroup {name, name, *magnitude, acc.count, acc.drillable, {}});
    }
    sortLargestFirst(positives);
    sortLargestFirst(inflows_);

    if (kind_ == ReportKind::spending && path_.isEmpty() && periodIsLong_) {
        QList<ReportGroup> large;
        QList<ReportGroup> small;
        for (const ReportGroup& group : std::as_const(positives))
            (group.cents < otherLimit ? small : large).append(group);
        if (small.size() >= 2) {
            ReportGroup other {otherID(), QStringLiteral("Other"), 0, 0, false, small};
            // Every member is below the limit, so a few hundred of them never reach the bound.
            for (const ReportGroup& member : std::as_const(small)) {
                other.cents += member.cents;
                other.count += member.count;
            }
            large.append(other);
            positives = large;
        }
    }
    groups_ = positives;
    MoneyTotal total;
    for (const ReportGroup& group : std::as_const(groups_))
        total += group.cents;
    totalCents_ = leftOut ? std::nullopt : total.value();
}

const ReportGroup* SpendingBreakdown::group(const QString& groupID) const
{
    for (const QList<ReportGroup>* list : {&groups_, &inflows_}) {
        for (const ReportGroup& group : *list) {
            if (group.id == groupID)
                return &group;
        }
    }
    for (const ReportGroup& group : groups_) {
        for (const ReportGroup& member : group.members) {
            if (member.id == groupID)
                return &member;
        }
    }
    return nullptr;
}

bool SpendingBreakdown::drill(const QString& groupID)
{
    for (const ReportGroup& group : std::as_const(groups_)) {
        if (group.id == groupID && !group.members.isEmpty()) {
            showOtherMembers_ = !showOtherMembers_;
            return true;
        }
    }
    const ReportGroup* found = group(groupID);
    if (!found)
        return false;
    if (found->drillable)
        setPath(path_ + QStringList {found->name});
    return true;
}

qint64 SpendingBreakdown::share(qint64 cents) const
{
    if (!totalCents_ || *totalCents_ < 1)
        return 0;
    return qint64(std::round(double(cents) / double(*totalCents_) * 100.0));
}

std::array<QString, 3> SpendingBreakdown::tooltip(const QString& groupID) const
{
    for (const ReportGroup& group : groups_) {
        if (group.id == groupID) {
            return {group.name,
                Money::formatWithSymbol(group.cents) + QStringLiteral(" (")
                    + QString::number(share(group.cents)) + QStringLiteral("%)"),
                QString::number(group.count) + QStringLiteral(" Transactions & Splits")};
        }
    }
    return {groupID, QString(), QString()};
}

QString SpendingBreakdown::spoken(const ReportGroup& group, bool hasColor) const
{
    QString text = group.name + QStringLiteral(", ") + Money::formatWithSymbol(group.cents);
    if (hasColor && totalCents_ > 0)
        text += QStringLiteral(", ") + QString::number(share(group.cents))
            + QStringLiteral(" percent of total");
    if (group.count > 0)
        text += QStringLiteral(", ") + QString::number(group.count) + QStringLiteral(" transactions");
    return text;
}

} // namespace vesmor
