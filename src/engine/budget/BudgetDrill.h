#pragma once

#include "budget/BudgetResult.h"
#include "budget/BudgetSheetModes.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vesmor {

class AppStore;

// The month's spending items of the drill-down: every non-transfer transaction and split line
// of the banking and investing accounts shown in reports, from the first to the last day of the
// month, with a category that is not income.
QList<ReportItem> budgetDrillItems(AppStore& store, const BudgetMonth& month);

// Where the spending drill-down stands and what it shows there. At the section level there is
// one group per budgeted category of the section; at a category level (rooted at `anchor`, a
// budgeted category) one group per next category component, plus one for spending on the level
// itself. Every item counts toward its nearest budgeted category of the month.
class BudgetDrill {
public:
    // One step of the breadcrumb row: following it shows the level it names.
    struct Crumb {
        QString id;
        QString label;
        std::optional<QString> anchor;
        QStringList path;
    };

    BudgetDrill(const BudgetDrillTarget& target, const QList<BudgetSection>& sections);

    // A category name split at ":" into components trimmed of blanks, empty pieces dropped.
    static QStringList components(const QString& category);

    const BudgetDrillTarget& target() const { return target_; }
    const std::optional<QString>& anchor() const { return anchor_; }
    const QStringList& path() const { return path_; }
    bool atSectionLevel() const { return !anchor_; }

    // New items (after every change of the file); the level stays.
    void setItems(const QList<ReportItem>& items);
    const QList<ReportItem>& items() const { return items_; }

    // The groups of the level with positive spending, largest first, and their total.
    const QList<ReportGroup>& groups() const { return groups_; }
    // Nothing when it, or a group of it, is past what amounts hold (such a group is left out).
    std::optional<qint64> totalCents() const { return totalCents_; }
    // Every item of the level, newest first, refunds included.
    const QList<ReportItem>& listItems() const { return listItems_; }

    // One level deeper through a drillable group; anything else does nothing.
    void drill(const QString& groupID);
    bool canGoBack() const;
    void goBack();
    QList<Crumb> crumbs() const;
    void follow(const Crumb& crumb);

    // The group's name, "$1,234.50 (33%)" and "3 Transactions & Splits".
    std::array<QString, 3> tooltip(const QString& groupID) const;
    // The group's whole-number share of the total; 0 while the total is below a cent.
    qint64 share(qint64 cents) const;
    const ReportGroup* group(const QString& groupID) const;

private:
    QStringList allCategories() const;
    QStringList sectionCategories() const;
    void rebuild();

    BudgetDrillTarget target_;
    QList<BudgetSection> sections_;
    QList<ReportItem> items_;
    std::optional<QString> anchor_;
    QStringList path_;
    QList<ReportGroup> groups_;
    QList<ReportItem> listItems_;
    std::optional<qint64> totalCents_ = 0;
};

} // namespace vesmor
