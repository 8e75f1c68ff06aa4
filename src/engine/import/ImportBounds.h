#pragma once

#include "import/BankStatement.h"

#include <QList>

namespace vesmor {

class Database;

// Every line of a bank file is within the bound of one amount, yet enough of them add up to
// more than 64 bits hold, and a book whose balances cannot be summed cannot be shown. While
// the magnitudes of all the book's transactions add up to less than that, no balance, total
// or partial sum of them can leave the range, whatever it covers and in whatever order.

// Throws UserError when lines of these magnitudes (in cents, summed by the caller or by
// magnitudeOf) would take the book's transactions past that bound.
void checkImportFits(Database& db, double linesMagnitude);

// The magnitudes of the lines of the statements, added up.
double magnitudeOf(const QList<ImportedStatement>& statements);

// Whether an import, or its undo, of `lines` lines is a bulk one: past 20,000 lines. It takes
// seconds, so it runs beside the window on a connection of its own, which the change logs of the
// store's connection do not follow (following a million lines took longer than writing them, and
// a register reads its rows again after a few thousand changes anyway): what was read before is
// read again whole, the store's summary from a reading that connection makes once it has committed.
bool isBulkImport(qsizetype lines);

} // namespace vesmor
