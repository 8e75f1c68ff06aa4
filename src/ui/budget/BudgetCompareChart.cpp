/*
 * Compares two months by category, with one widget that paints the bars and another that holds the
 * switch, the titles and the empty text around it. setMonths() and setMeasure() store their input
 * and end in refresh(), which derives the entries for the chosen measure and passes them to the
 * bars. The bars widget turns the entries into a category list, a spoken description and a fixed
 * height, and paints from what it stored. Painting relies on the order of the entries: two in a
 * row for each category, the previous month first.
 */
#include "budget/BudgetCompareChart.h"

#include "budget/BudgetPaint.h"
#include "core/Money.h"
#include "graphs/AxisTicks.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

BudgetCompareBars::BudgetCompareBars(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetCompareBars"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BudgetCompareBars::setEntries(
    const QList<BudgetCompareEntry>& entries, const QString& previousTitle, const QString& currentTitle)
{
    entries_ = entries;
    previousTitle_ = previousTitle;
    currentTitle_ = currentTitle;
    categories_.clear();
    QStringList spoken;
    for (const BudgetCompareEntry& entry : entries) {
        // Keeps each category once, in order of first appearance, so that position i here belongs
        // to entries 2i and 2i + 1.
        if (!categories_.contains(entry.category))
            categories_.append(entry.category);
        spoken.append(entry.category + QStringLiteral(", ") + entry.series + QStringLiteral(": ")
            + Money::formatWithSymbol(entry.cents));
    }
    setAccessibleName(QStringLiteral("Budget categories, ") + previousTitle
        + QStringLiteral(" compared with ") + currentTitle);
    // The bars are painted and not made of child widgets, so this text is what carries their
    // values to assistive technology.
    setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    // Depends on categories_, so it must come after the loop that fills it.
    setFixedHeight(chartHeight());
    update();
}

int BudgetCompareBars::chartHeight() const
{
    // Four categories would need 184 and get the minimum of 200; five get 230.
    return std::max(200, int(categories_.size()) * 46);
}

void BudgetCompareBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont small = styledFont(font(), TextStyle::caption);
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    const QColor secondary = BudgetPaint::secondaryText(palette());
    QColor previousColor = secondary;
    previousColor.setAlphaF(previousColor.alphaF() * 0.55f);
    const QColor currentColor = BudgetPaint::tone(BudgetTone::accent, palette());

    // Both limits start at zero, so the range handed to axisTicks() includes zero, from which each
    // bar is drawn, even if all amounts have the same sign.
    double low = 0;
    double high = 0;
    for (const BudgetCompareEntry& entry : entries_) {
        low = std::min(low, double(entry.cents) / 100);
        high = std::max(high, double(entry.cents) / 100);
    }
    const QList<double> ticks = axisTicks(low, high);
    // Names get 30 percent of the width up to 180: a width of 500 gives 150, and from 600 on it
    // stays at 180.
    const qreal nameWidth = std::min<qreal>(width() * 0.3, 180);
    const qreal legendHeight = metrics.height() + 6;
    // Leaves 8 between the names and the plot and 16 at the right edge, and keeps space below for
    // the tick labels and the legend.
    const QRectF plot(
        nameWidth + 8, 0, width() - nameWidth - 24, height() - metrics.height() - legendHeight - 8);
    const double left = ticks.first();
    const double span = ticks.last() - ticks.first();
    // Maps an amount in whole currency units to a horizontal position, and needs the first and
    // last tick to differ. At a width of 600 the plot starts at 188 and is 396 wide, so with ticks
    // from 0 to 200 an amount of 50 lands at 188 + 0.25 * 396 = 287.
    const auto xOf = [&](double units) { return plot.left() + (units - left) / span * plot.width(); };

    QColor grid = secondary;
    grid.setAlphaF(0.25f);
    for (const double tick : ticks) {
        const qreal x = xOf(tick);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(secondary);
        painter.drawText(QRectF(x - 40, plot.bottom() + 3, 80, metrics.height()), Qt::AlignCenter,
            GraphFormat::tick(tick));
    }
    // Must come before the row height, which divides by the number of categories. The grid is
    // already painted by then; names, bars and legend are left out.
    if (categories_.isEmpty())
        return;
    const qreal row = plot.height() / categories_.size();
    // A bar is 14 high unless the row is lower than 34. A row of 30 gives 30 / 2 - 3 = 12, so the
    // pair still fits with its gap.
    const qreal bar = std::min<qreal>(14, row / 2 - 3);
    for (qsizetype i = 0; i < categories_.size(); ++i) {
        const qreal mid = plot.top() + row * (i + 0.5);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(0, mid - metrics.height() / 2, nameWidth, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(categories_[i], Qt::ElideRight, nameWidth));
    }
    // Entries come in pairs, last month's bar above this month's.
    for (qsizetype j = 0; j < entries_.size(); ++j) {
        const bool isPrevious = j % 2 == 0;
        // The integer division gives both entries of a pair the same row: j = 2 and j = 3 both
        // yield 1, the second category. An unpaired entry would shift all later bars away from
        // their names.
        const qreal mid = plot.top() + row * (j / 2 + 0.5);
        const qreal top = isPrevious ? mid - bar - 1 : mid + 1;
        const qreal from = xOf(0);
        const qreal to = xOf(double(entries_[j].cents) / 100);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isPrevious ? previousColor : currentColor);
        // A negative amount ends left of zero, so the smaller position becomes the left edge and
        // the width is taken without its sign.
        painter.drawRoundedRect(QRectF(std::min(from, to), top, std::abs(to - from), bar), 2, 2);
    }
    qreal x = plot.left();
    const qreal legendTop = height() - legendHeight + 3;
    for (const auto& [name, color] :
        {std::pair {previousTitle_, previousColor}, std::pair {currentTitle_, currentColor}}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(x, legendTop + metrics.height() / 2 - 4, 8, 8));
        painter.setPen(secondary);
        painter.drawText(QPointF(x + 12, legendTop + metrics.ascent()), name);
        // Moves past the dot and its space, 12 together, the name, and another 12 before the next
        // entry.
        x += 24 + metrics.horizontalAdvance(name);
    }
}

BudgetCompareChart::BudgetCompareChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetCompareChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    header_ = new QLabel(this);
    setTextStyle(header_, TextStyle::caption);
    setTextRole(header_, TextRole::secondary);
    top->addWidget(header_);
    top->addStretch();
    measures_ = new QButtonGroup(this);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const auto& [measure, title] : {std::pair {BudgetCompareMeasure::spent, QStringLiteral("Spent")},
             std::pair {BudgetCompareMeasure::budget, QStringLiteral("Budget")}}) {
        auto* button = new QPushButton(title, this);
        button->setCheckable(true);
        button->setFixedWidth(85);
        button->setAccessibleDescription(QStringLiteral("Measure"));
        // The measure's number serves as the button's id, which lets the click handler and
        // measureButton() convert between the two without a table.
        measures_->addButton(button, int(measure));
        segments->addWidget(button);
    }
    measures_->button(int(measure_))->setChecked(true);
    top->addLayout(segments);
    column->addLayout(top);
    empty_ = new QLabel(this);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(90);
    setTextRole(empty_, TextRole::secondary);
    column->addWidget(empty_);
    bars_ = new BudgetCompareBars(this);
    column->addWidget(bars_);
    // idClicked comes from clicks and not from setChecked(), so setMeasure() can check a button
    // without being called again.
    connect(
        measures_, &QButtonGroup::idClicked, this, [this](int id) { setMeasure(BudgetCompareMeasure(id)); });
    refresh();
}

QPushButton* BudgetCompareChart::measureButton(BudgetCompareMeasure measure) const
{
    return qobject_cast<QPushButton*>(measures_->button(int(measure)));
}

void BudgetCompareChart::setMonths(
    const BudgetResult& current, const BudgetResult& previous, const QHash<QString, qint64>& previousSpent)
{
    current_ = current;
    previous_ = previous;
    previousSpent_ = previousSpent;
    refresh();
}

void BudgetCompareChart::setMeasure(BudgetCompareMeasure measure)
{
    measure_ = measure;
    // Does nothing after a click, which has already checked the button, but keeps the switch in
    // step when the measure is set from code.
    measures_->button(int(measure))->setChecked(true);
    refresh();
}

void BudgetCompareChart::refresh()
{
    const QString previousTitle = previous_.month.title();
    const QString currentTitle = current_.month.title();
    header_->setText(previousTitle + QStringLiteral(" compared with ") + currentTitle);
    const QList<BudgetCompareEntry> entries
        = budgetCompareEntries(current_, previous_, previousSpent_, measure_);
    const QString emptyText = budgetCompareEmptyText(previous_, entries, measure_);
    empty_->setText(emptyText);
    // The text alone decides which of the two widgets shows: exactly one of them is made visible.
    // The bars get their entries even while hidden, so entries() matches the current months and
    // measure.
    empty_->setVisible(!emptyText.isEmpty());
    bars_->setVisible(emptyText.isEmpty());
    bars_->setEntries(entries, previousTitle, currentTitle);
}

} // namespace vesmor
