#pragma once

#include <QStringList>

class QColor;
class QGridLayout;
class QWidget;

// The parts the figures under the balance and cash-flow charts are built of: a grid whose first
// column names a line and whose other columns hold its figures, under a row of captions and a
// divider. The cells are made as children of `parent`.
namespace vesmor::SummaryGrid {

// Captions across row 0: the first to the left, the figures' to the right.
void addHeading(QGridLayout* grid, const QStringList& titles, QWidget* parent);
// A sunken line across all `columns` of `row`.
void addDivider(QGridLayout* grid, int row, int columns, QWidget* parent);
// A line's name after a dot of its colour, in column 0 of `row`.
void addName(QGridLayout* grid, int row, const QColor& dot, const QString& name, QWidget* parent);
// The texts of the first `columns` cells of `row`; a name cell gives its name.
QStringList rowTexts(const QGridLayout* grid, int row, int columns);

} // namespace vesmor::SummaryGrid
