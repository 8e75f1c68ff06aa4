/*
 * Sorts report lines into spending and income and shapes each side into a tree of categories.
 * CategorySums adds lines up by the index of their category text, cents() turns the indexes into
 * tidy paths, and trees() has TreeBuilder link the paths into nodes. Spending is held with its
 * sign turned, so money spent is positive on that side. The sums of separate ranges can be merged
 * with CategoryCents::add before the trees are made.
 */
#include "reports/CategoryReport.h"

#include "reports/LineCategories.h"
#include "reports/ReportNames.h"
#include "reports/ReportSums.h"
#include "store/CategoryParents.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace vesmor {

namespace {

const QString uncategorized = QStringLiteral("Uncategorized");

// Marks the leaf that carries a parent's own amount; no category path can hold it.
const QString ownLeafMark = QStringLiteral("\u0001own");

// The constructor notes each path's own amount and each parent's list of children; nodesBelow then
// builds the nodes from these maps, recursively from the empty parent down.
class TreeBuilder {
public:
    explicit TreeBuilder(const QHash<QString, qint64>& cents)
    {
        for (auto it = cents.cbegin(); it != cents.cend(); ++it) {
            // Amounts of a path typed untidily count where the tidy path points.
            QString path = tidyCategoryPath(it.key());
            if (path.isEmpty())
                path = uncategorized;
            // Adds rather than assigns, since several keys can tidy to one path: 500 on "Food :
            // Groceries" and 300 on "Food:Groceries" make 800.
            addCents(own_[path], it.value());
            for (const QString& level : categoryAncestry(path)) {
                // A level shared by several paths may be listed under its parent only once, or its
                // subtree would be counted twice. Top levels have no colon and are listed under
                // the empty string.
                if (!paths_.contains(level)) {
                    paths_.insert(level);
                    const qsizetype colon = level.lastIndexOf(QLatin1Char(':'));
                    children_[colon < 0 ? QString() : level.left(colon)].append(level);
                }
            }
        }
    }

    QList<CatNode> nodesBelow(const QString& parent) const
    {
        QList<CatNode> nodes;
        for (const QString& path : children_.value(parent)) {
            CatNode node;
            node.id = path;
            // Skips the parent and the colon after it: "Food:Groceries" below "Food" is cut at 5
            // and leaves "Groceries".
            node.name = parent.isEmpty() ? path : path.mid(parent.size() + 1);
            node.own = own_.value(path, 0);
            // The children are finished first because the total rests on theirs: an own amount of
            // 200 with children of 500 and 300 gives 1000.
            node.children = nodesBelow(path);
            node.total = node.own;
            for (const CatNode& child : std::as_const(node.children))
                addCents(node.total, child.total);
            nodes.append(node);
        }
        // Equal totals come by name, so the tree reads the same every time.
        ReportNames::sortBy(nodes, [](const CatNode& node) -> const QString& { return node.name; });
        std::stable_sort(
            nodes.begin(), nodes.end(), [](const CatNode& a, const CatNode& b) { return a.total > b.total; });
        return nodes;
    }

private:
    QHash<QString, qint64> own_;
    QSet<QString> paths_;
    QHash<QString, QStringList> children_;
};

qint64 sumOfTotals(const QList<CatNode>& nodes)
{
    qint64 sum = 0;
    for (const CatNode& node : nodes)
        addCents(sum, node.total);
    return sum;
}

} // namespace

bool CatNode::operator==(const CatNode& other) const
{
    // The four-iterator form also compares the lengths, and each child is compared by this same
    // operator, so whole subtrees must match in order.
    return id == other.id && name == other.name && own == other.own && total == other.total
        && std::equal(children.begin(), children.end(), other.children.begin(), other.children.end());
}

std::optional<QList<CatNode>> CatNode::optionalChildren() const
{
    if (children.isEmpty())
        return std::nullopt;
    if (own == 0)
        return children;
    QList<CatNode> shown;
    shown.reserve(children.size() + 1);
    // With this leaf the shown children add up to the parent's total: "Food" with 200 of its own
    // and 800 below shows 200 and 800. The mark in the id keeps the leaf distinct from its parent,
    // whose path it would otherwise repeat.
    shown.append({id + ownLeafMark, name + QStringLiteral(" (no subcategory)"), own, {}, own});
    shown.append(children);
    return shown;
}

qint64 CategoryTrees::spendingTotal() const
{
    return sumOfTotals(spending);
}

qint64 CategoryTrees::incomeTotal() const
{
    return sumOfTotals(income);
}

qint64 CategoryTrees::net() const
{
    return minusCents(incomeTotal(), spendingTotal());
}

QList<CatNode> buildTree(const QHash<QString, qint64>& cents)
{
    return TreeBuilder(cents).nodesBelow(QString());
}

CategorySums::CategorySums(const AppStore& store, const ReportTexts& texts)
    : categories_(store, texts.categories)
{
}

CategorySums::CategorySums(const CategoryKinds& kinds, const ReportTexts& texts)
    : categories_(kinds, texts.categories)
{
}

void CategorySums::add(const PackedLine& line)
{
    if (categories_.path(line.category).isEmpty()) {
        // Without a category only the sign can choose the side, and a zero amount goes to
        // spending. The sums are optional so that "Uncategorized" appears once such a line was
        // met, even if its sum is zero.
        std::optional<qint64>& side = line.cents > 0 ? uncategorizedEarned_ : uncategorizedSpent_;
        if (!side)
            side = 0;
        addCents(*side, line.cents > 0 ? line.cents : negatedCents(line.cents));
    } else if (categories_.isIncome(line.category)) {
        earned_.add(line.category, line.cents);
    } else {
        // The category, not the sign, chooses the side here, so a refund of 300 in a spending
        // category enters as -300 and lowers the spending.
        spent_.add(line.category, negatedCents(line.cents));
    }
}

CategoryCents CategorySums::cents()
{
    CategoryCents cents;
    const auto gather = [this](const SumsByIndex& side, QHash<QString, qint64>& sums) {
        // Differently typed texts have indexes of their own but may share a path, so their sums
        // are added together here.
        side.forEach(
            [&](qint32 category, qint64 cents) { addCents(sums[categories_.path(category)], cents); });
    };
    gather(spent_, cents.spending);
    gather(earned_, cents.income);
    // Added, not assigned: a category actually named "Uncategorized" may already have a sum under
    // this key.
    if (uncategorizedSpent_)
        addCents(cents.spending[uncategorized], *uncategorizedSpent_);
    if (uncategorizedEarned_)
        addCents(cents.income[uncategorized], *uncategorizedEarned_);
    return cents;
}

void CategoryCents::add(const CategoryCents& other)
{
    const auto addSide = [](QHash<QString, qint64>& sums, const QHash<QString, qint64>& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            addCents(sums[it.key()], it.value());
    };
    addSide(spending, other.spending);
    addSide(income, other.income);
}

CategoryTrees CategoryCents::trees() const
{
    CategoryTrees trees {buildTree(spending), buildTree(income)};
    // The result is dropped on purpose: totals too large to add up are met here, while the trees
    // are made, and not later in a caller asking for the net.
    trees.net();
    return trees;
}

CategoryTrees buildCategories(const AppStore& store, const ReportLineList& lines)
{
    CategorySums sums(store, lines.storage());
    lines.feed([&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

} // namespace vesmor
