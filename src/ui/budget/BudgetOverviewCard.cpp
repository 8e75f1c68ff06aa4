/*
 * Shows a ring of spending with a legend, or a message when no section has spending. setResult
 * keeps the result and rebuilds ring, centre figure and legend from it, and a theme change runs it
 * again because colours are fixed into slices and dots. The chart holds the marked group for both
 * sides: legend rows write to it through eventFilter, and its change signal repaints the rows. A
 * sector chosen in the ring and a click or key press on a row both end in groupChosen.
 */
#include "budget/BudgetOverviewCard.h"

#include "budget/BudgetFigures.h"
#include "budget/BudgetPaint.h"
#include "core/Money.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemedText.h"
#include "widgets/DonutChart.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Marks a widget as a legend row and carries its section's name. eventFilter ignores widgets
// without it.
const char* const groupProperty = "budgetGroup";

// The legend dot of a group, in its sector's colour.
class Dot : public QWidget {
public:
    Dot(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , color_(color)
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

} // namespace

BudgetOverviewCard::BudgetOverviewCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    empty_ = new QLabel(this);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(150);
    setTextRole(empty_, TextRole::secondary);
    column->addWidget(empty_);

    filled_ = new QWidget(this);
    auto* row = new QHBoxLayout(filled_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    chart_ = new DonutChart(filled_);
    chart_->setFixedSize(190, 190);
    chart_->setInner(0.48);
    chart_->setTooltip([this](const QString& group) { return tooltip(group); });
    // The box lies over the whole chart, outside any layout, so its geometry has to match the
    // chart's fixed 190 by 190. It must let the mouse through, or the ring below would get neither
    // hover nor clicks.
    auto* centreBox = new QWidget(chart_);
    centreBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    centreBox->setGeometry(0, 0, 190, 190);
    auto* centreColumn = new QVBoxLayout(centreBox);
    centreColumn->setSpacing(0);
    centreColumn->addStretch();
    centre_ = new QLabel(centreBox);
    centre_->setAlignment(Qt::AlignCenter);
    QFont big = styledFont(centre_->font(), TextStyle::title2);
    big.setBold(true);
    centre_->setFont(big);
    auto* ofBudget = new QLabel(QStringLiteral("of budget"), centreBox);
    ofBudget->setAlignment(Qt::AlignCenter);
    setTextStyle(ofBudget, TextStyle::caption);
    setTextRole(ofBudget, TextRole::secondary);
    centreColumn->addWidget(centre_);
    centreColumn->addWidget(ofBudget);
    centreColumn->addStretch();
    row->addWidget(chart_, 0, Qt::AlignVCenter);
    legend_ = new QVBoxLayout;
    legend_->setSpacing(8);
    row->addLayout(legend_, 1);
    column->addWidget(filled_);

    connect(chart_, &DonutChart::selected, this, &BudgetOverviewCard::groupChosen);
    // Rows read the marked group from the chart while painting, so they need a repaint whichever
    // side changed it.
    connect(chart_, &DonutChart::hoveredChanged, this, [this] {
        for (QWidget* legendLine : legendRows())
            legendLine->update();
    });
    // The argument is the member itself, so the assignment in setResult is then a self-assignment.
    // Clearing result_ before that assignment would empty the argument too.
    onThemeRestyle(this, [this](const Theme&) { setResult(result_); });
}

void BudgetOverviewCard::setResult(const BudgetResult& result)
{
    result_ = result;
    QList<DonutSlice> slices;
    // Counts the slices drawn, not the sections: with spending of 50, 0 and 20 the first section
    // takes colour 0, the second is skipped and the third takes colour 1. rebuildLegend has to
    // skip and count the same way, or dots and sectors would differ in colour.
    int colour = 0;
    for (const BudgetSection& section : result.sections) {
        const BudgetMonthlyTotals totals = budgetMonthlyTotals(section.rows);
        if (totals.spentCents > 0)
            slices.append(
                DonutSlice {section.name, double(totals.spentCents), ThemePaint::paletteColor(colour++)});
    }
    chart_->setSlices(slices);
    empty_->setText(QStringLiteral("No spending recorded in budgeted categories for ") + result.month.title()
        + QStringLiteral(" yet."));
    empty_->setVisible(slices.isEmpty());
    filled_->setVisible(!slices.isEmpty());
    // The centre also counts unbudgeted spending: 30000 cents budgeted and 5000 unbudgeted against
    // 70000 planned is one half.
    centre_->setText(percentText(result.budgetedSpentCents + result.unbudgetedCents, result.plannedCents));
    rebuildLegend();
}

const std::optional<QString>& BudgetOverviewCard::hoveredGroup() const
{
    return chart_->hoveredID();
}

void BudgetOverviewCard::setHoveredGroup(const std::optional<QString>& group)
{
    chart_->setHoveredID(group);
}

QList<QWidget*> BudgetOverviewCard::legendRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < legend_->count(); ++i) {
        // The stretch at the end of the legend is a layout item without a widget and is passed
        // over.
        if (QWidget* row = legend_->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

void BudgetOverviewCard::rebuildLegend()
{
    // takeAt hands the item over, so it is deleted here, while its widget goes separately.
    // deleteLater keeps a row alive until control is back in the event loop, which matters if a
    // groupChosen handler sets a new result during that row's own event. Hiding it first keeps the
    // old row from showing beside the new ones meanwhile.
    while (QLayoutItem* item = legend_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    int colour = 0;
    for (const BudgetSection& section : result_.sections) {
        const BudgetMonthlyTotals totals = budgetMonthlyTotals(section.rows);
        if (totals.spentCents > 0)
            legend_->addWidget(legendRow(
                section, totals.spentCents, totals.budgetCents, ThemePaint::paletteColor(colour++)));
    }
    legend_->addStretch();
}

// Builds a row that works by mouse and keyboard without a class of its own: the property names the
// group, and the event filter supplies hover, activation and highlight.
QWidget* BudgetOverviewCard::legendRow(
    const BudgetSection& section, qint64 spent, qint64 planned, const QColor& color)
{
    auto* line = new QWidget(filled_);
    line->setProperty(groupProperty, section.name);
    line->setFocusPolicy(Qt::TabFocus);
    line->setAttribute(Qt::WA_Hover);
    line->installEventFilter(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(8);
    row->addWidget(new Dot(color, line));
    auto* name = new QLabel(section.name, line);
    // Without this QLabel would render a name that looks like markup as rich text.
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    row->addSpacing(8);
    row->addStretch();
    auto* amount = new QLabel(Money::formatWithSymbol(spent), line);
    row->addWidget(amount);
    auto* share = new QLabel(percentText(spent, planned), line);
    // A fixed width keeps the amounts to its left aligned from row to row, whatever the length of
    // the percentage.
    share->setFixedWidth(44);
    share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextRole(share, TextRole::secondary);
    row->addWidget(share);
    // Mouse events over the text then go straight to the row, which is what the filter watches.
    // The loop has to come after the last label is created, since it finds only existing children.
    for (QLabel* label : line->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAccessibleName(
        QStringList {section.name, amount->text(), share->text()}.join(QStringLiteral(", ")));
    line->setAccessibleDescription(QStringLiteral("Shows only the transactions in this section"));
    return line;
}

bool BudgetOverviewCard::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QWidget*>(watched);
    const QVariant group = line ? line->property(groupProperty) : QVariant();
    if (!group.isValid())
        return QWidget::eventFilter(watched, event);
    const QString name = group.toString();
    switch (event->type()) {
    case QEvent::Enter:
        setHoveredGroup(name);
        break;
    case QEvent::Leave:
        // Clears the mark only if it is still this row's, so that leaving does not wipe out a
        // group marked from elsewhere.
        if (hoveredGroup() == name)
            setHoveredGroup(std::nullopt);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Q_EMIT groupChosen(name);
        // The release ends here for every button, though only the left one chooses the group.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Q_EMIT groupChosen(name);
            return true;
        }
        break;
    }
    // The filter runs before the row's own painting, and the event then goes on as usual, so the
    // highlight lies behind the dot and the labels. Hover gives the wash and keyboard focus the
    // outline; a row can have both. Insetting by 1 keeps the 2-pixel pen, which is centred on the
    // edge, inside the widget.
    case QEvent::Paint:
        if (hoveredGroup() == name || line->hasFocus()) {
            QPainter painter(line);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor wash = BudgetPaint::tone(BudgetTone::accent, palette());
            wash.setAlphaF(0.12f);
            painter.setPen(
                line->hasFocus() ? QPen(BudgetPaint::tone(BudgetTone::accent, palette()), 2) : Qt::NoPen);
            painter.setBrush(hoveredGroup() == name ? wash : Qt::transparent);
            painter.drawRoundedRect(QRectF(line->rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Looks the group up by name, the key the slices and rows use as well, and the first match wins. A
// name not in the stored result gives zero amounts.
std::array<QString, 3> BudgetOverviewCard::tooltip(const QString& group) const
{
    for (const BudgetSection& section : result_.sections) {
        if (section.name == group) {
            const BudgetMonthlyTotals totals = budgetMonthlyTotals(section.rows);
            return {group, Money::formatWithSymbol(totals.spentCents),
                QStringLiteral("of ") + Money::formatWithSymbol(totals.budgetCents)
                    + QStringLiteral(" planned")};
        }
    }
    return {group, Money::formatWithSymbol(0),
        QStringLiteral("of ") + Money::formatWithSymbol(0) + QStringLiteral(" planned")};
}

} // namespace vesmor
