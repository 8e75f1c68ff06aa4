// The compact list of report items: what goes in comes out, and copies stay as they were when
// the list they came from changes.

#include "reports/ReportItems.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

ReportItem line(qint64 txnID, const char* category, qint64 cents, bool isSplit = false)
{
    return ReportItem {0, txnID, "2024-05-0" + QString::number(txnID % 10), "", "Cafe", category,
        isSplit ? "work" : "", cents, "Checking", "", isSplit};
}

QList<ReportItem> numbered(QList<ReportItem> items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i].id = int(i);
    return items;
}

TEST(ReportItemsList, GivesBackItsItemsNumberedByTheirPlace)
{
    QList<ReportItem> given {line(1, "Food", -100), line(2, "Rent", -900, true), line(3, "Food", -50, true)};
    given[0].id = 7; // an id given is not kept: the place is
    const ReportItems items(given);
    EXPECT_EQ(items.toList(), numbered(given));
    // Equal texts share one string: a pass over a million items tells them apart by its data.
    EXPECT_EQ(items.category(0).constData(), items.category(2).constData());
    EXPECT_EQ(items.amountCents(1), -900);
    EXPECT_TRUE(items.isSplit(2));
}

TEST(ReportItemsList, ACopyKeepsItsItemsWhenTheOtherTakesInChanges)
{
    const QList<ReportItem> given {line(1, "Food", -100), line(2, "Rent", -900), line(3, "Fuel", -50)};
    ReportItems kept(given);
    const ReportItems shown = kept;
    kept.replaceTransactions({2, 9}, ReportItems {line(2, "Rent:Deposit", -1000), line(2, "Fees", -5, true)});
    EXPECT_EQ(shown.toList(), numbered(given));
    EXPECT_EQ(kept.toList(),
        numbered({line(1, "Food", -100), line(3, "Fuel", -50), line(2, "Rent:Deposit", -1000),
            line(2, "Fees", -5, true)}));
}

} // namespace
