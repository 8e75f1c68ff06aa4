#include "reports/SpendingBreakdown.h"

#include "core/Blanks.h"
#include "core/Money.h"
#include "store/AppStore.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// Small spending is folded into "Other" only below this many cents.
constexpr qint64 otherLimit = 100000;

struct Acc {
    qint64 cents = 0;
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

QList<ReportItem> SpendingBreakdown::itemsOfKind(
    const AppStore& store, ReportKind kind, const QList<ReportItem>& items)
{
    const QStringList& names = store.categoryNames();
    const QSet<QString> known(names.cbegin(), names.cend());
    QList<ReportItem> kept;
    for (const ReportItem& item : items) {
        const bool income = !item.category.isEmpty() && isIncomeCategory(store, item.category, known);
        if (income == (kind == ReportKind::income))
            kept.append(item);
    }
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

void SpendingBreakdown::setItems(const QList<ReportItem>& kindItems, bool periodIsLong)
{
    kindItems_ = kindItems;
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

qint64 SpendingBreakdown::listTotal() const
{
    qint64 total = 0;
    for (const ReportItem& item : listItems_)
        total += item.amountCents;
    return total;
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
    listItems_.clear();
    for (const ReportItem& item : std::as_const(kindItems_)) {
        const QStringList levels = components(item.category);
        if (levels.size() < path_.size() || levels.mid(0, path_.size()) != path_)
            continue;
        if (matchesSearch(item, words))
            listItems_.append(item);
    }
    std::sort(listItems_.begin(), listItems_.end(), [](const ReportItem& a, const ReportItem& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.id > b.id;
    });
    group(listItems_);
}

void SpendingBreakdown::group(const QList<ReportItem>& items)
{
    QHash<QString, Acc> sums;
    QStringList order; // first appearance, so that equal totals keep a stable order
    const qsizetype depth = path_.size();
    for (const ReportItem& item : items) {
        const QStringList levels = components(item.category);
        const bool deeper = levels.size() > depth;
        const QString name = deeper ? levels.at(depth)
            : depth == 0            ? QStringLiteral("Uncategorized")
                                    : path_.last() + QStringLiteral(" (no subcategory)");
        if (!sums.contains(name))
            order.append(name);
        Acc& acc = sums[name];
        acc.cents += kind_ == ReportKind::spending ? -item.amountCents : item.amountCents;
        acc.count += 1;
        // Only a level below the group's own makes it worth opening: a leaf would open onto a
        // ring of one slice, itself.
        acc.drillable = acc.drillable || levels.size() > depth + 1;
    }
    QList<ReportGroup> positives;
    inflows_.clear();
    for (const QString& name : std::as_const(order)) {
        const Acc& acc = sums.value(name);
        if (acc.cents > 0)
            positives.append(ReportGroup {name, name, acc.cents, acc.count, acc.drillable, {}});
        else if (acc.cents < 0)
            inflows_.append(ReportGroup {name, name, -acc.cents, acc.count, acc.drillable, {}});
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
            for (const ReportGroup& member : std::as_const(small)) {
                other.cents += member.cents;
                other.count += member.count;
            }
            large.append(other);
            positives = large;
        }
    }
    groups_ = positives;
    totalCents_ = 0;
    for (const ReportGroup& group : std::as_const(groups_))
        totalCents_ += group.cents;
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
    if (totalCents_ < 1)
        return 0;
    return qint64(std::round(double(cents) / double(totalCents_) * 100.0));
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
