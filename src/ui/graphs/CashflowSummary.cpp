/*
 * Builds the figures under the cash-flow chart in one of two forms: three fixed rows for income,
 * expenses and net, or a row for each category with a total below. Both forms fill the same grid
 * inside a scroll area, whose height is then fitted to the new content. While filling it they
 * record the grid row and colour of each row of figures, and the row accessors answer from those
 * records. New data rebuilds at once, a palette change only after control returns to the event
 * loop.
 */
#include "graphs/CashflowSummary.h"

#include "core/Money.h"
#include "graphs/GraphFormat.h"
#include "graphs/SummaryGrid.h"
#include "themes/ThemeEditor.h"
#include "themes/ThemePaint.h"
#include "themes/ThemedText.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The most height the breakdown takes before it scrolls; the next constant is how far a short
// window may press it.
constexpr int breakdownHeight = 220;
constexpr int breakdownLeast = 100;

// Figures are right-aligned in their column; the desktop fonts' digits are of one width.
QLabel* figure(const QString& text, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    if (bold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// A total past what amounts hold reads as such rather than wrapped round.
QString dollarsOrTooLarge(const std::optional<qint64>& cents)
{
    return cents ? GraphFormat::dollars(*cents) : Money::formatTotal(cents);
}

std::optional<qint64> perMonth(const std::optional<qint64>& cents, int monthCount)
{
    // A missing total stays missing, so the monthly figure also reads as too large instead of as
    // an average of nothing.
    return cents ? std::optional<qint64>(Cashflow::perMonth(*cents, monthCount)) : std::nullopt;
}

void colour(QLabel* label, const QColor& ink)
{
    QPalette colours = label->palette();
    // The ink is adjusted against the label's own palette, which has to be read before it is
    // replaced.
    colours.setColor(QPalette::WindowText, ThemePaint::readableText(ink, label->palette()));
    label->setPalette(colours);
}

} // namespace

CashflowSummary::CashflowSummary(QWidget* parent)
    : QWidget(parent)
    , scroll_(new QScrollArea(this))
    , content_(new QWidget)
    , grid_(new QGridLayout(content_))
{
    setObjectName(QStringLiteral("cashflowSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of content_, which was made without a parent. The grid is
    // already its layout by then.
    scroll_->setWidget(content_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the background filling of its widget on. With it
    // off here and on the viewport, the page shows through.
    content_->setAutoFillBackground(false);
    column->addWidget(scroll_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(24);
}

void CashflowSummary::setData(const CashflowData& data, GraphKind kind)
{
    data_ = data;
    kind_ = kind;
    rebuild();
}

int CashflowSummary::rowCount() const
{
    return int(figureRows_.size());
}

QStringList CashflowSummary::rowTexts(int row) const
{
    // Rows of figures and grid rows differ by more than a fixed offset: with three categories in
    // grid rows 2 to 4, the divider takes row 5 and the total, row 3 here, is in grid row 6. An
    // unknown row gives an empty list.
    const int gridRow = figureRows_.value(row, -1);
    if (gridRow < 0)
        return {};
    return SummaryGrid::rowTexts(grid_, gridRow, columns_);
}

QColor CashflowSummary::rowColor(int row) const
{
    // An index out of range gives an invalid colour, as does the total row of the breakdown.
    return rowColors_.value(row);
}

void CashflowSummary::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The application hands a new palette to every widget from a list of them: the cells are
    // made anew once it is done, not while it may still reach the old ones.
    if (event->type() == QEvent::PaletteChange && !restylePending_) {
        // Further palette changes before the queued call runs are covered by that one rebuild.
        restylePending_ = true;
        // Queued with this widget as its context, so the call is dropped if the widget is
        // destroyed first. The flag is cleared before rebuilding, so a palette change from then on
        // can queue another.
        QMetaObject::invokeMethod(this, [this] {
            restylePending_ = false;
            rebuild();
        }, Qt::QueuedConnection);
    }
}

void CashflowSummary::clearGrid()
{
    // The two lists describe the cells being removed and have to go with them: entry n of each
    // belongs to the same row of figures.
    clearLayout(grid_);
    figureRows_.clear();
    rowColors_.clear();
}

void CashflowSummary::rebuild()
{
    clearGrid();
    if (kind_ == GraphKind::incomeExpenses)
        buildTotals();
    else
        buildBreakdown();
    // New cells of a shown grid would appear only later and count for nothing in its height.
    for (QWidget* cell : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        cell->show();
    // The totals grid is short; the breakdown scrolls beyond its height, and on a short window in
    // less of it rather than run over the chart.
    const int wanted = content_->sizeHint().height();
    const bool totals = kind_ == GraphKind::incomeExpenses;
    scroll_->setVerticalScrollBarPolicy(totals ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A breakdown that wants 300 pixels may take from 100 to 220 and scrolls; one that wants 60 is
    // held at 60. The totals are fixed at the height they want, which is why their scroll bar can
    // stay off.
    scroll_->setMinimumHeight(totals ? wanted : std::min(wanted, breakdownLeast));
    scroll_->setMaximumHeight(totals ? wanted : std::min(wanted, breakdownHeight));
}

void CashflowSummary::addHeading(const QStringList& titles)
{
    // The number of titles sets the width of the form. addDivider() and rowTexts() use it, so the
    // heading has to be added before either.
    columns_ = int(titles.size());
    SummaryGrid::addHeading(grid_, titles, content_);
}

void CashflowSummary::addDivider(int row)
{
    SummaryGrid::addDivider(grid_, row, columns_, content_);
}

void CashflowSummary::buildTotals()
{
    grid_->setVerticalSpacing(6);
    addHeading({QString(), QStringLiteral("Total"), QStringLiteral("Per month")});
    addDivider(1);
    // Plain green and red here, whatever the theme draws the two series in.
    const QColor green = ThemePaint::platformColor(ThemeEditor::PlatformColor::green, palette());
    const QColor red = ThemePaint::platformColor(ThemeEditor::PlatformColor::red, palette());
    // Net may have no value. Its colour below therefore compares the two totals instead of looking
    // at the sign of net; equal totals count as green.
    const std::optional<qint64> net = Money::difference(data_.incomeTotal, data_.expenseTotal);
    const struct {
        QString label;
        std::optional<qint64> cents;
        QColor color;
    } rows[] = {
        {QStringLiteral("Income"), data_.incomeTotal, green},
        {QStringLiteral("Expenses"), data_.expenseTotal, red},
        {QStringLiteral("Net"), net, data_.incomeTotal < data_.expenseTotal ? red : green},
    };
    int gridRow = 2;
    for (const auto& row : rows) {
        grid_->addWidget(new QLabel(row.label, content_), gridRow, 0, Qt::AlignLeft);
        QLabel* total = figure(dollarsOrTooLarge(row.cents), content_);
        colour(total, row.color);
        grid_->addWidget(total, gridRow, 1, Qt::AlignRight);
        grid_->addWidget(figure(dollarsOrTooLarge(perMonth(row.cents, data_.monthCount)), content_), gridRow, 2, Qt::AlignRight);
        // Recorded together with the colour, one entry in each list for every row added.
        figureRows_.append(gridRow);
        rowColors_.append(row.color);
        ++gridRow;
    }
    // The empty column after the last one takes the spare width, so the figures stay together on
    // the left.
    grid_->setColumnStretch(3, 1);
}

void CashflowSummary::buildBreakdown()
{
    grid_->setVerticalSpacing(5);
    addHeading({QStringLiteral("Category"), QStringLiteral("Total"), QStringLiteral("Per month"),
        QStringLiteral("%")});
    addDivider(1);
    const std::optional<qint64> total = data_.breakdownTotal();
    int gridRow = 2;
    for (qsizetype i = 0; i < data_.breakdown.size(); ++i) {
        const CashflowRow& row = data_.breakdown.at(i);
        const qsizetype position = data_.seriesNames.indexOf(row.name);
        // The dot follows the name's place among the chart's series, so it matches the bars even
        // where the breakdown is in another order. A category without a series falls back to its
        // own row number.
        const QColor dot = ThemePaint::paletteColor(int(position >= 0 ? position : i));
        SummaryGrid::addName(grid_, gridRow, dot, row.name, content_);
        grid_->addWidget(figure(GraphFormat::dollars(row.cents), content_), gridRow, 1, Qt::AlignRight);
        grid_->addWidget(figure(GraphFormat::dollars(Cashflow::perMonth(row.cents, data_.monthCount)), content_),
            gridRow, 2, Qt::AlignRight);
        // Without a total the share is worked out against 0, so shareText() has to cope with a
        // zero whole.
        grid_->addWidget(figure(Cashflow::shareText(row.cents, total.value_or(0)), content_), gridRow, 3,
            Qt::AlignRight);
        figureRows_.append(gridRow);
        rowColors_.append(dot);
        ++gridRow;
    }
    // The divider uses up a grid row but is not recorded, so rowTexts() and rowCount() pass over
    // it.
    addDivider(gridRow++);
    auto* label = new QLabel(QStringLiteral("Total"), content_);
    QFont bold = label->font();
    bold.setWeight(QFont::DemiBold);
    label->setFont(bold);
    grid_->addWidget(label, gridRow, 0, Qt::AlignLeft);
    grid_->addWidget(figure(dollarsOrTooLarge(total), content_, true), gridRow, 1, Qt::AlignRight);
    grid_->addWidget(figure(dollarsOrTooLarge(perMonth(total, data_.monthCount)), content_), gridRow, 2, Qt::AlignRight);
    // An empty cell in the percent column gives the total row as many cells as the rows above it.
    grid_->addWidget(new QLabel(QString(), content_), gridRow, 3);
    figureRows_.append(gridRow);
    // The total has no dot; the invalid colour keeps this list as long as figureRows_.
    rowColors_.append(QColor());
    grid_->setColumnStretch(4, 1);
}

} // namespace vesmor
