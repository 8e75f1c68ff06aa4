#pragma once

#include "core/LargeBlock.h"
#include "reports/ListedItems.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vesmor {

class AppStore;
struct CategoryKinds;

// What the Spending or the Income tab of an account page shows at the category level it is
// drilled into: the items of that level that match the search, newest first, and the groups of
// the next level, those that add up to spending (or income) for the ring chart and the legend,
// and those that run the other way.
class SpendingBreakdown {
public:
    explicit SpendingBreakdown(ReportKind kind);

    // The identifier of the group small spending is folded into; never a category's name.
    static QString otherID();
    // A category's levels: split at ":" after trimming blanks, empty pieces dropped; an empty
    // category is the one level "Uncategorized".
    static QStringList components(const QString& category);
    // The items, in their order, that belong to the kind's page: income categories (or their
    // subcategories) to Income, everything else, uncategorised items included, to Spending.
    static ReportItems itemsOfKind(const AppStore& store, ReportKind kind, const ReportItems& items);
    // A period counts as long when it is open at either end, its days do not read, or it spans
    // at least 364 days.
    static bool periodIsLong(const DayBounds& bounds);

    ReportKind kind() const { return kind_; }

    // The kind's items of the period; the level and the search stay.
    void setItems(const ReportItems& kindItems, bool periodIsLong);
    // The period's items of every kind, of which those of the breakdown's kind count (see
    // itemsOfKind); the list is kept as it is given, not copied.
    void setPeriodItems(const AppStore& store, const ReportItems& items, bool periodIsLong);
    // The same with the store's categories copied, for work beside the window.
    void setPeriodItems(const CategoryKinds& kinds, const ReportItems& items, bool periodIsLong);
    void setSearch(const QString& search);
    const QString& search() const { return search_; }
    // A new level, top level first; it hides the members of "Other" again.
    void setPath(const QStringList& path);
    const QStringList& path() const { return path_; }

    const ListedItems& listItems() const { return listItems_; }
    const QList<ReportGroup>& groups() const { return groups_; }
    const QList<ReportGroup>& inflows() const { return inflows_; }
    // The chart's total; nothing when it, or a group of it, is past what amounts hold (such a
    // group is left out of the chart rather than shown wrapped round).
    std::optional<qint64> totalCents() const { return totalCents_; }
    // The signed sum of the listed items; nothing when it is past what amounts hold.
    std::optional<qint64> listTotal() const { return listTotal_; }
    bool showOtherMembers() const { return showOtherMembers_; }

    // Opens the group one level deeper when it can be opened, or shows or hides the members of
    // "Other". False when no group has that identifier.
    bool drill(const QString& groupID);
    // A group of the chart, of the inflows or among the members of "Other".
    const ReportGroup* group(const QString& groupID) const;

    // The group's whole-number share of the chart's total; 0 while that total is below a cent.
    qint64 share(qint64 cents) const;
    // The group's name, "$412.75 (18%)" and "23 Transactions & Splits"; the identifier alone for
    // a group that is not in the chart.
    std::array<QString, 3> tooltip(const QString& groupID) const;
    // "Groceries, $1,050.20, 42 percent of total, 61 transactions".
    QString spoken(const ReportGroup& group, bool hasColor) const;

private:
    // Positions in the period's items, for lists of a million of them.
    using Positions = ListedItems::Positions;

    void rebuild();
    bool matchesSearch(const ReportItem& item, const QStringList& words) const;
    void group(const ListedItems& listed);
    // Positions of listed items, given in rising order, put newest first, the later read first
    // within a day.
    void sortNewestFirst(Positions& positions) const;

    // The positions in `items` of those that belong to the page of `kind`.
    static Positions positionsOfKind(const CategoryKinds& kinds, ReportKind kind, const ReportItems& items);

    ReportKind kind_;
    ReportItems items_;
    Positions kindPositions_;
    bool periodIsLong_ = true;
    QString search_;
    QStringList path_;
    bool showOtherMembers_ = false;
    ListedItems listItems_;
    QList<ReportGroup> groups_;
    QList<ReportGroup> inflows_;
    std::optional<qint64> totalCents_ = 0;
    std::optional<qint64> listTotal_ = 0; // summed with the groups, in the one pass over the listed items
};

} // namespace vesmor
