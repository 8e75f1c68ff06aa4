/*
 * Gives a breakdown at once or hands it to a pool job, whose result a later call with the same
 * inputs collects. Unless that very job is still running, a call first settles the earlier one,
 * and only then works the breakdown out or starts a new job.
 */
#include "reports/BreakdownAtHand.h"

#include "reports/LineCategories.h"
#include "store/AppStore.h"

#include <QStringList>

namespace vesmor {

namespace {

// What the breakdown asked for depends on besides its items.
QString fullKey(const SpendingBreakdown& wanted, bool periodIsLong, const QString& key)
{
    // Path levels are joined by a different character than the fields, so a level boundary cannot
    // pass for a field boundary.
    return QStringList {key, QString::number(int(wanted.kind())), QString::number(periodIsLong),
        QString::number(wanted.showOtherMembers()), wanted.search(), wanted.path().join(QChar(0))}
        .join(QChar(1));
}

} // namespace

std::optional<SpendingBreakdown> BreakdownAtHand::breakdown(AppStore& store, const SpendingBreakdown& wanted,
    const ReportItems& items, bool periodIsLong, const QString& key)
{
    const QString asked = fullKey(wanted, periodIsLong, key);
    if (beside_.underway() && asked == besideKey_)
        return std::nullopt;
    std::optional<Worked> worked = beside_.take();
    beside_.drop();
    if (worked && asked == besideKey_ && worked->breakdown)
        return std::move(worked->breakdown);
    // A job for this same key that ended without a breakdown is not started again but redone on
    // the calling thread; otherwise a failing job could be restarted at every asking.
    const bool failedBeside = worked && asked == besideKey_;
    Database* db = store.db();
    if (db && !failedBeside && items.size() >= besideItems
        && beside_.start(*db, [wanted, kinds = CategoryKinds::of(store), items, periodIsLong](Database&) {
               SpendingBreakdown breakdown = wanted;
               breakdown.setPeriodItems(kinds, items, periodIsLong);
               return Worked {std::move(breakdown)};
           })) {
        besideKey_ = asked;
        return std::nullopt;
    }
    SpendingBreakdown breakdown = wanted;
    breakdown.setPeriodItems(store, items, periodIsLong);
    return breakdown;
}

} // namespace vesmor
