#pragma once

#include <QStringList>

// What a category or payee field offers while the user types: names from a pool, best first.
namespace vesmor::CategoryCompletion {

// How well a lower-case name fits a lower-case query: 0 it begins with it, 1 one of its
// ":"-separated levels does, 2 it holds it elsewhere, 3 not at all.
int rank(const QString& name, const QString& query);

// The names an open completion list shows for the typed text. A blank text lists the first
// twelve names of the pool; a text that already names an entry (in any capitals) lists none;
// otherwise at most ten names that hold the text, by rank, then alphabetically, then in pool
// order.
QStringList matches(const QStringList& pool, const QString& text);

// Whether the text names something the pool does not hold: not blank, not a transfer in
// square brackets, and equal to no entry in any capitals.
bool isNewCategory(const QStringList& pool, const QString& text);

} // namespace vesmor::CategoryCompletion
