#pragma once

#include "reports/LineCategories.h"
#include "reports/ReportLines.h"
#include "reports/ReportSums.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// A category of a report tree with the amount booked on it and below it.
struct CatNode {
    QString id; // the full path, levels joined by ":"
    QString name; // the node's own level
    qint64 own = 0; // booked on exactly this path
    QList<CatNode> children; // largest total first
    qint64 total = 0; // own plus the totals of the children

    // Written out: a list of its own type cannot take part in a defaulted comparison.
    bool operator==(const CatNode& other) const;

    // The children as an outline shows them: nothing for a leaf; for a parent with an amount of
    // its own, a leading leaf "Name (no subcategory)" that carries it.
    std::optional<QList<CatNode>> optionalChildren() const;
};

struct CategoryTrees {
    QList<CatNode> spending; // money spent positive
    QList<CatNode> income; // money received positive

    qint64 spendingTotal() const;
    qint64 incomeTotal() const;
    // Income minus spending.
    qint64 net() const;
};

// The tree of a map from category path to cents: every level of every path is a node, parents
// without an amount of their own included; each level ordered by total, largest first.
QList<CatNode> buildTree(const QHash<QString, qint64>& cents);

// The sums of the two sides by category path, before they are made trees: sums of parts of a
// range (its months, say) add up to those of the whole.
struct CategoryCents {
    QHash<QString, qint64> spending; // money spent positive
    QHash<QString, qint64> income; // money received positive

    // Throws ReportOverflow.
    void add(const CategoryCents& other);
    // Throws ReportOverflow.
    CategoryTrees trees() const;
};

// The lines divided into spending and income by their categories' income flags; lines without a
// category go to "Uncategorized" on the side their sign says.
CategoryTrees buildCategories(const AppStore& store, const ReportLineList& lines);

// The same, line by line, as a scan hands them out.
class CategorySums {
public:
    CategorySums(const AppStore& store, const ReportTexts& texts);
    CategorySums(const CategoryKinds& kinds, const ReportTexts& texts);
    void add(const PackedLine& line);
    CategoryCents cents();
    CategoryTrees finish() { return cents().trees(); }

private:
    LineCategories categories_;
    // By the category's text: a hash of the path for every line would cost more.
    SumsByIndex spent_;
    SumsByIndex earned_;
    std::optional<qint64> uncategorizedSpent_;
    std::optional<qint64> uncategorizedEarned_;
};

} // namespace vesmor
