/*
 * Sorts a month's report items into the groups of one drill-down level and moves between levels.
 * The level is held in anchor_ and path_: the constructor sets them, drill(), goBack() and
 * follow() change them, and rebuild() derives groups_, listItems_ and totalCents_ from them. The
 * constructor does not rebuild, so there are no groups until setItems() has run. A new way of
 * moving has to end in rebuild() too, or the groups shown belong to the level before.
 */
#include "budget/BudgetDrill.h"

#include "budget/BudgetActuals.h"
#include "core/Blanks.h"
#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "store/AppStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vesmor {

QList<ReportItem> budgetDrillItems(AppStore& store, const BudgetMonth& month)
{
    const ReportItems all = reportItems(
        store, std::nullopt, ScopeChoices::kinds(ScopeChoice::banking), month.startISO(), month.lastDayISO());
    const QSet<QString> known(store.categoryNames().cbegin(), store.categoryNames().cend());
    QList<ReportItem> spending;
    for (const ReportItem& item : all) {
        // Both signs pass, so a refund in a spending category stays in the list and later lowers
        // its group's sum.
        if (!item.category.isEmpty() && !isIncomeCategory(store, item.category, known))
            spending.append(item);
    }
    return spending;
}

// A target with a category starts on that category's own level: "Food:Dining" gives the path
// {"Food", "Dining"}. Without one, anchor_ is unset and the path empty, which is the section
// level.
BudgetDrill::BudgetDrill(const BudgetDrillTarget& target, const QList<BudgetSection>& sections)
    : target_(target)
    , sections_(sections)
    , anchor_(target.category)
    , path_(target.category ? components(*target.category) : QStringList())
{
}

QStringList BudgetDrill::components(const QString& category)
{
    QStringList pieces;
    // "Food: Dining:" becomes {"Food", "Dining"}, so spacing around the colon makes no difference
    // when paths are compared.
    for (const QString& piece : category.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        pieces.append(Blanks::trimmed(piece));
    return pieces;
}

QStringList BudgetDrill::allCategories() const
{
    QStringList categories;
    for (const BudgetSection& section : sections_) {
        for (const BudgetRow& row : section.rows)
            categories.append(row.item.category);
    }
    return categories;
}

// The first section with the target's name is used; the list is empty when the target names no
// section or none matches.
QStringList BudgetDrill::sectionCategories() const
{
    if (!target_.section)
        return {};
    for (const BudgetSection& section : sections_) {
        if (section.name == *target_.section) {
            QStringList categories;
            for (const BudgetRow& row : section.rows)
                categories.append(row.item.category);
            return categories;
        }
    }
    return {};
}

void BudgetDrill::setItems(const QList<ReportItem>& items)
{
    items_ = items;
    rebuild();
}

void BudgetDrill::rebuild()
{
    // Owners are sought among the budgets of all sections, not just this one. With "Food" here and
    // "Food:Dining" in another section, dining spending belongs to the other and must not be
    // counted under "Food".
    const QStringList budgeted = allCategories();
    const QStringList sectionList = sectionCategories();
    const QSet<QString> inSection(sectionList.cbegin(), sectionList.cend());

    struct Acc {
        MoneyTotal cents;
        int count = 0;
        bool drillable = false;
    };
    QHash<QString, Acc> totals;
    QStringList order;
    listItems_.clear();
    for (const ReportItem& item : items_) {
        const std::optional<QString> owner = budgetBestMatch(item.category, budgeted);
        if (!owner)
            continue;
        // Below an anchor only items owned by the anchor itself count, so a subcategory with its
        // own budget does not appear under its parent.
        if (anchor_ ? *owner != *anchor_ : !inSection.contains(*owner))
            continue;
        const QStringList parts = components(item.category);
        // Whole components are compared, not text prefixes, so the path {"Food"} does not take in
        // "Foodstuff".
        if (parts.size() < path_.size() || parts.mid(0, path_.size()) != path_)
            continue;
        listItems_.append(item);
        // A group opens only onto a level below its own; a leaf would open onto a ring of one
        // slice, itself.
        QString key = *owner;
        bool drillable = false;
        if (!anchor_)
            drillable = parts.size() > components(*owner).size();
        else if (parts.size() > path_.size()) {
            // At the path {"Food"}, "Food:Dining:Lunch" falls into the group "Dining" and makes it
            // drillable (three parts, more than 1 + 1), while "Food:Dining" falls into the same
            // group without doing so.
            key = parts.at(path_.size());
            drillable = parts.size() > path_.size() + 1;
        } else {
            key = path_.isEmpty() ? *owner : path_.last();
        }
        // The hash has no dependable order; this list keeps first appearance, which the stable
        // sort below preserves among equal sums.
        if (!totals.contains(key))
            order.append(key);
        Acc& acc = totals[key];
        // Spending is stored as a negative amount, so subtracting makes it positive and lets
        // refunds reduce it.
        acc.cents -= item.amountCents;
        acc.count += 1;
        acc.drillable = acc.drillable || drillable;
    }
    std::sort(listItems_.begin(), listItems_.end(), [](const ReportItem& a, const ReportItem& b) {
        return a.date != b.date ? a.date > b.date : a.id > b.id;
    });
    groups_.clear();
    // A group whose sum amounts cannot hold is left out, and the total then reads as too large.
    bool leftOut = false;
    for (const QString& key : order) {
        const Acc& acc = totals[key];
        const std::optional<qint64> cents = acc.cents.value();
        leftOut = leftOut || !cents;
        // A group whose refunds cancel or exceed its spending is not shown and adds nothing to the
        // total, though its items stay in listItems_.
        if (cents && *cents > 0)
            groups_.append(ReportGroup {key, key, *cents, acc.count, acc.drillable, {}});
    }
    std::stable_sort(groups_.begin(), groups_.end(),
        [](const ReportGroup& a, const ReportGroup& b) { return a.cents > b.cents; });
    MoneyTotal total;
    for (const ReportGroup& group : groups_)
        total += group.cents;
    totalCents_ = leftOut ? std::nullopt : total.value();
}

// The pointer leads into groups_ and is valid only until the next rebuild().
const ReportGroup* BudgetDrill::group(const QString& groupID) const
{
    for (const ReportGroup& candidate : groups_) {
        if (candidate.id == groupID)
            return &candidate;
    }
    return nullptr;
}

void BudgetDrill::drill(const QString& groupID)
{
    const ReportGroup* chosen = group(groupID);
    if (!chosen || !chosen->drillable)
        return;
    // A group of the section level is a whole budgeted category and becomes the anchor; deeper
    // down its name is a single component and only lengthens the path. The name is read before
    // rebuild() clears the groups that `chosen` points into.
    if (!anchor_) {
        const QString name = chosen->name;
        anchor_ = name;
        path_ = components(name);
    } else {
        path_.append(chosen->name);
    }
    rebuild();
}

bool BudgetDrill::canGoBack() const
{
    return anchor_ && (path_.size() > components(*anchor_).size() || target_.section);
}

// Steps up one component until the path is the anchor's own, then back to the section if the
// drill-down began there. From "Food:Dining" with the path {"Food", "Dining", "Lunch"}, the first
// call drops "Lunch" and the second clears the anchor.
void BudgetDrill::goBack()
{
    const qsizetype depth = anchor_ ? components(*anchor_).size() : 0;
    if (path_.size() > depth) {
        path_.removeLast();
    } else if (target_.section) {
        anchor_.reset();
        path_.clear();
    } else {
        return;
    }
    rebuild();
}

QList<BudgetDrill::Crumb> BudgetDrill::crumbs() const
{
    QList<Crumb> crumbs;
    if (target_.section)
        crumbs.append(Crumb {QStringLiteral("root"), *target_.section, std::nullopt, {}});
    if (anchor_) {
        const QStringList anchorPath = components(*anchor_);
        crumbs.append(Crumb {QStringLiteral("anchor"), *anchor_, anchor_, anchorPath});
        // Ids follow the position in the path: below the anchor "Food:Dining" the first step is
        // "p2". Every crumb carries the anchor and path that follow() puts back.
        for (qsizetype i = anchorPath.size(); i < path_.size(); ++i)
            crumbs.append(
                Crumb {QStringLiteral("p") + QString::number(i), path_.at(i), anchor_, path_.mid(0, i + 1)});
    }
    return crumbs;
}

void BudgetDrill::follow(const Crumb& crumb)
{
    anchor_ = crumb.anchor;
    path_ = crumb.path;
    rebuild();
}

// Each share is rounded by itself, so shares need not add up to 100: three equal groups give 33
// each.
qint64 BudgetDrill::share(qint64 cents) const
{
    if (!totalCents_ || *totalCents_ < 1)
        return 0;
    return qint64(std::round(double(cents) / double(*totalCents_) * 100.0));
}

std::array<QString, 3> BudgetDrill::tooltip(const QString& groupID) const
{
    const ReportGroup* found = group(groupID);
    if (!found)
        return {groupID, QString(), QString()};
    return {found->name,
        Money::formatWithSymbol(found->cents) + QStringLiteral(" (") + QString::number(share(found->cents))
            + QStringLiteral("%)"),
        QString::number(found->count) + QStringLiteral(" Transactions & Splits")};
}

} // namespace vesmor
