#pragma once

#include "reports/ListedItems.h"
#include "reports/ReportFilters.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vesmor {

// The selected lines of a spending or income list. Item numbers are only positions within one
// load, so a line is known by its transaction and, for a split line, by what the line holds:
// after a reload the selection (and the Delete key) still stands on the same transactions.
class SpendingSelection {
public:
    static QString keyOf(const ReportItem& item);

    bool contains(const ReportItem& item) const { return keys_.contains(keyOf(item)); }
    bool isEmpty() const { return keys_.isEmpty(); }
    const std::optional<QString>& anchor() const { return anchor_; }

    // A click on a listed line: Shift selects the range from the anchor (or from a selected
    // line when there is none), Command adds or removes the line, a plain click selects it alone.
    void click(const ListedItems& listed, const ReportItem& item, bool shift, bool command);
    // The line alone, as the anchor.
    void selectOnly(const ReportItem& item);
    // Exactly these lines; the anchor stays.
    void selectExactly(const QList<ReportItem>& items);
    void clear();
    // Drops what is no longer listed.
    void keepListed(const ListedItems& listed);

    // The selected lines in list order.
    QList<ReportItem> selectedItems(const ListedItems& listed) const;
    // What a row's command acts on: the selection when the row is in it, else the row alone.
    QList<ReportItem> targets(const ListedItems& listed, const ReportItem& clicked) const;

private:
    QSet<QString> keys_;
    std::optional<QString> anchor_;
};

namespace SpendingRowTexts {

// The transactions of the items, each once, in the order they first appear.
QList<qint64> txnIDs(const QList<ReportItem>& items);
// "Delete Transaction" / "Delete 3 Transactions".
QString deleteCommand(qsizetype count);
// "Set Status of Selected Transaction to" / "… Transactions to".
QString statusMenu(qsizetype count);
// The confirmation's title and message.
QString confirmTitle(qsizetype count);
QString confirmMessage(qsizetype count);

} // namespace SpendingRowTexts

} // namespace vesmor
