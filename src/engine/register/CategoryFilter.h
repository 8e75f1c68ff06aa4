#pragma once

#include "core/Models.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace vesmor {

class AppStore;
class RegisterRows;

// The test a register row passes to belong to the category subtree of a drill path (one
// category level per element), as the chart above a register narrows it. An unsplit row counts
// by its own category, never as a transfer; a split row counts when one of its split lines lies
// in the subtree. The path "Uncategorized" alone keeps the unsplit rows without category or
// transfer; an empty path keeps everything. Comparisons are exact, case included.
class CategoryPathFilter {
public:
    // Reads the split lines of the subtree once, when the path needs them.
    CategoryPathFilter(const AppStore& store, const QStringList& categoryPath);

    bool keepsEverything() const { return kind_ == Kind::everything; }
    bool passes(qint64 id, int splitCount, const QString& transferAccount, const QString& category) const;

private:
    enum class Kind { everything, uncategorized, subtree };
    Kind kind_ = Kind::everything;
    QString path_;
    QString prefix_;
    QSet<qint64> splitIDs_;
};

// The rows of the subtree, in their given order.
QList<Txn> filterTransactions(const AppStore& store, const QList<Txn>& rows, const QStringList& categoryPath);
// The same, in place, for the rows a register holds.
void filterTransactions(const AppStore& store, RegisterRows& rows, const QStringList& categoryPath);

// The transactions with at least one split line in the category or below it; empty without an
// open file or when the look-up fails (nothing is reported).
QSet<qint64> transactionIDsWithSplits(const AppStore& store, const QString& category);

} // namespace vesmor
