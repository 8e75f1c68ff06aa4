#include "import/ImportBounds.h"

#include "core/UserError.h"
#include "database/Database.h"

#include <cmath>

namespace vesmor {

namespace {

// A little below 2^63 cents, so that the rounding of sums of doubles cannot let a total past
// it that an exact sum would refuse.
constexpr double largestTotal = 9.2e18;

} // namespace

void checkImportFits(Database& db, double linesMagnitude)
{
    // As REAL, because ABS of the smallest 64-bit integer fails, and TOTAL never overflows.
    const double book = db.query<double>("SELECT TOTAL(ABS(CAST(amount_cents AS REAL))) FROM transactions",
                              {}, [](const Database::Row& row) { return row.real(0); })
                            .value(0);
    if (book + linesMagnitude < largestTotal)
        return;
    throw UserError(QStringLiteral(
        "That bank file can't be imported: its amounts are so large that, together with the transactions "
        "already recorded, they would carry balances and totals beyond the largest amount Vesmor can keep."));
}

double magnitudeOf(const QList<ImportedStatement>& statements)
{
    double total = 0;
    for (const ImportedStatement& statement : statements) {
        for (qsizetype i = 0; i < statement.txns.size(); ++i)
            total += std::fabs(double(statement.txns.cents(i)));
    }
    return total;
}

bool isBulkImport(qsizetype lines)
{
    constexpr qsizetype bulkLines = 20000;
    return lines > bulkLines;
}

} // namespace vesmor
