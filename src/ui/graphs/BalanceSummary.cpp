/*
 * Draws the table of figures under the balance chart, one row for each line of the graph. New
 * series are copied in and the whole grid is made again from that copy, with the heading in grid
 * row 0, a divider in row 1 and the first series in row 2. A palette change takes the same path
 * without new data, because the colours are worked out while the cells are made.
 */
#include "graphs/BalanceSummary.h"

#include "core/Money.h"
#include "graphs/BalanceGraph.h"
#include "graphs/GraphFormat.h"
#include "graphs/SummaryGrid.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace vesmor {

namespace {

// Name, start, now, change and percent. The heading list in rebuild() must keep this many titles,
// as the divider, the note and rowTexts() all span this count.
constexpr int columns = 5;

// The full amount where the column has room for it, its compact form on a narrow page.
// A change past what amounts hold reads as such rather than wrapped round.
QLabel* moneyCell(std::optional<qint64> cents, QWidget* parent)
{
    if (!cents)
        return new QLabel(Money::formatTotal(cents), parent);
    auto* cell = new ElidedLabel(GraphFormat::dollars(*cents), parent);
    // Cents become units for the compact form, so 1234500 cents are passed on as 12345.0.
    cell->setShortText(GraphFormat::compact(double(*cents) / 100.0));
    return cell;
}

qint64 firstCents(const GraphSeries& series)
{
    // A series without points starts at zero rather than reading past the end of an empty list.
    return series.points.isEmpty() ? 0 : series.points.first().cents;
}

qint64 lastCents(const GraphSeries& series)
{
    return series.points.isEmpty() ? 0 : series.points.last().cents;
}

} // namespace

BalanceSummary::BalanceSummary(QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("balanceSummary"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(18);
    grid_->setVerticalSpacing(6);
}

void BalanceSummary::setSeries(const QList<GraphSeries>& series, bool withNote)
{
    series_ = series;
    withNote_ = withNote;
    rebuild();
}

QStringList BalanceSummary::rowTexts(int row) const
{
    // Callers count from the first series, while the grid has two rows above it: row 0 here is
    // grid row 2.
    return SummaryGrid::rowTexts(grid_, row + 2, columns);
}

void BalanceSummary::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cells carry colours of their own, fixed when they were made, so a new palette reaches
    // them only through a rebuild.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void BalanceSummary::rebuild()
{
    clearLayout(grid_);
    const Theme& theme = ThemeStore::shared().effective();
    SummaryGrid::addHeading(grid_,
        {QString(), QStringLiteral("Start"), QStringLiteral("Now"), QStringLiteral("Change"),
            QStringLiteral("%")},
        this);
    SummaryGrid::addDivider(grid_, 1, columns, this);

    for (qsizetype i = 0; i < series_.size(); ++i) {
        const GraphSeries& series = series_.at(i);
        // Skips the heading and the divider, so the third series (i = 2) sits in grid row 4.
        const int row = int(i) + 2;
        SummaryGrid::addName(grid_, row, ThemePaint::paletteColor(int(i)), series.name, this);
        const std::optional<qint64> change = series.change();
        // The trend compares the two ends instead of reading the change, which may have no value.
        // A line from 10000 to 9000 cents takes the negative colour; an unchanged or empty one
        // takes the positive.
        const QColor trend = lastCents(series) < firstCents(series) ? ThemePaint::negative(theme)
                                                                     : ThemePaint::positive(theme);
        // In column order: column 1 reads entry 0 and column 3 entry 2. The last column is the
        // percentage and has no entry here.
        const std::optional<qint64> amounts[] = {firstCents(series), series.now(), change};
        for (int column = 1; column < columns; ++column) {
            QLabel* cell = column < columns - 1
                ? moneyCell(amounts[column - 1], this)
                : new QLabel(BalanceGraph::percentText(series.percent()), this);
            // Just the change and its percentage take the trend colour.
            if (column >= 3) {
                QPalette colours = cell->palette();
                colours.setColor(QPalette::WindowText, ThemePaint::readableText(trend, palette()));
                cell->setPalette(colours);
            }
            grid_->addWidget(cell, row, column, Qt::AlignRight);
        }
    }
    if (withNote_) {
        auto* note = new QLabel(
            QStringLiteral("Includes deposits and withdrawals, not just investment growth."), this);
        setTextStyle(note, TextStyle::caption);
        setTextRole(note, TextRole::secondary);
        // The note follows the last series: with three series in rows 2 to 4 it lands in row 5.
        grid_->addWidget(note, int(series_.size()) + 2, 0, 1, columns);
    }
}

} // namespace vesmor
