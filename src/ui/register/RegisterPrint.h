#pragma once

#include "core/Models.h"
#include "register/RegisterTexts.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vesmor {

// The register as printed: a plain monospaced table of the rows shown, in their order, with the
// title and day above it and the maker's line below it. Texts longer than their column are cut.
namespace RegisterPrint {

struct Printout {
    QString title; // the account's name, or "All Transactions"
    AmountTitles amountTitles;
    bool showBalance = false;
    QList<Txn> rows;
    QHash<qint64, qint64> balances;
    QString today; // "yyyy-MM-dd"
};

QString text(const Printout& printout);

// Shows the print dialog and prints the text in landscape with half-inch margins; cancelling
// prints nothing. The program's default page settings stay as they were.
void print(const Printout& printout, QWidget* parent);

} // namespace RegisterPrint

} // namespace vesmor
