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

// Whether an import, or its undo, of `lines` lines is a bulk one: past 20,000 lines. The change
// logs do not follow it, and a bulk import is written beside the window.
bool isBulkImport(qsizetype lines);

// Inside the transaction of an import, or of its undo, of `lines` lines: past 20,000 of them the
// connection's change logs stop following it, and what was read before is read again whole
// (logging a million lines took longer than writing them, and a register reads its rows again
// after a few thousand changes anyway). Throws Database errors.
void stopFollowingBulkImport(Database& db, qsizetype lines);

} // namespace vesmor
