/*
 * Shows one block per cost type: a header, a usage bar with a pace marker, the amounts spent and
 * remaining and, when opened, a table of its categories. setResult, toggle and a theme change all
 * end in rebuild, which discards the blocks and makes new ones from result_. Which types are open
 * is kept in expanded_ by raw value, so it outlasts the widgets. Choosing a table line passes its
 * budget row to the onSelect callback.
 */
#include "budget/BudgetTypeSummaryView.h"

#include "budget/BudgetFigures.h"
#include "budget/BudgetPaint.h"
#include "core/Money.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/FittedTreeView.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>

namespace vesmor {

namespace {

// The sign moves into the wording: -5000 reads as 5000 cents over, in the negative colour. Exactly
// 0 still counts as remaining.
QLabel* remainingLabel(qint64 remaining, QWidget* parent)
{
    auto* label
        = new QLabel(remaining < 0 ? Money::formatWithSymbol(-remaining) + QStringLiteral(" over")
                                   : Money::formatWithSymbol(remaining) + QStringLiteral(" remaining"),
            parent);
    setTextRole(label, remaining < 0 ? TextRole::negative : TextRole::positive);
    return label;
}

QStandardItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

BudgetTypeBar::BudgetTypeBar(
    qint64 spent, qint64 budget, std::optional<double> pace, int height, QWidget* parent)
    : QWidget(parent)
    , spent_(spent)
    , budget_(budget)
    , pace_(pace)
    , height_(height)
{
    // Leaves 3 above and 3 below the bar for the pace marker to stand out, so a bar of height 10
    // makes a widget 16 high. paintEvent relies on the same numbers.
    setFixedHeight(height + 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
}

// Without a positive budget there is no ratio to take, so any spending fills the bar and none
// leaves it empty. Otherwise 15000 of 20000 gives 0.75, 25000 of 20000 is held at 1, and negative
// spending at 0.
double BudgetTypeBar::fillFraction(qint64 spent, qint64 budget)
{
    if (budget < 1)
        return spent >= 1 ? 1.0 : 0.0;
    return std::clamp(double(spent) / double(budget), 0.0, 1.0);
}

// A full bar looks the same at 100% and far beyond, so overspending shows through the colour. It
// is looked up at each paint and so follows the palette.
QColor BudgetTypeBar::fillColor() const
{
    switch (BudgetStatuses::of(spent_, budget_)) {
    case BudgetStatus::comfortable:
        return BudgetPaint::tone(BudgetTone::positive, palette());
    case BudgetStatus::approaching:
    case BudgetStatus::nearing:
        return BudgetPaint::tone(BudgetTone::warning, palette());
    case BudgetStatus::over:
        break;
    }
    return BudgetPaint::tone(BudgetTone::negative, palette());
}

void BudgetTypeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track(0, 3, width(), height_);
    BudgetPaint::paintBar(painter, track, fillFraction(spent_, budget_), fillColor(), palette());
    if (!pace_)
        return;
    // Centres the marker, 2 wide, on the elapsed share of the month: a pace of 0.5 on a width of
    // 200 covers 99 to 101.
    const qreal x = std::clamp(*pace_, 0.0, 1.0) * width() - 1;
    painter.fillRect(QRectF(x, 0, 2, height_ + 6), BudgetPaint::systemSecondary(palette(), 1.0));
}

BudgetTypeSummaryView::BudgetTypeSummaryView(bool compact, OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
    , compact_(compact)
    , onSelect_(std::move(onSelect))
{
    setObjectName(QStringLiteral("budgetTypeSummary"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(compact ? 12 : 16);
    // Colours of amounts and bars are read while building; a new theme builds anew.
    onThemeRestyle(this, [this](const Theme&) { rebuild(); });
}

void BudgetTypeSummaryView::setResult(const BudgetResult& result)
{
    result_ = result;
    rebuild();
}

void BudgetTypeSummaryView::toggle(BudgetCostType type)
{
    const QString raw = BudgetCostTypes::rawValue(type);
    // remove() returns false when the type wasn't open, so one call both tests and closes.
    if (!expanded_.remove(raw))
        expanded_.insert(raw);
    rebuild();
}

void BudgetTypeSummaryView::rebuild()
{
    // Taking an item from the layout leaves its widget alive as a child of this view, so item and
    // widget are disposed of separately.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // A rebuild can start from the click of a header inside one of these blocks. Deleting
            // it at once would destroy the button while it is still emitting, so deletion waits
            // for the event loop, and hide() takes the old block out of sight until then.
            widget->deleteLater();
        }
        delete item;
    }
    // Read once per rebuild, so the markers of all blocks stand at the same share.
    const std::optional<double> pace = result_.month.elapsedFraction();
    for (const BudgetTypeTotal& total : result_.typeTotals())
        column_->addWidget(block(total, pace));
}

QWidget* BudgetTypeSummaryView::block(const BudgetTypeTotal& total, std::optional<double> pace)
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("budgetTypeBlock-") + BudgetCostTypes::rawValue(total.type));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const BudgetMonthlyTotals figures = budgetMonthlyTotals(total.rows);
    // A compact view stays closed whatever expanded_ holds.
    const bool open = !compact_ && expanded_.contains(BudgetCostTypes::rawValue(total.type));
    // typeHeader and details create their widgets as children of the view; adding them to this
    // layout moves them under the block, so they go when it is deleted.
    column->addWidget(typeHeader(total, figures.budgetCents, open));
    column->addWidget(new BudgetTypeBar(figures.spentCents, figures.budgetCents, pace, 10, block));

    auto* amounts = new QHBoxLayout;
    auto* spent = new QLabel(Money::formatWithSymbol(figures.spentCents) + QStringLiteral(" spent"), block);
    QFont semibold = spent->font();
    semibold.setWeight(QFont::DemiBold);
    spent->setFont(semibold);
    amounts->addWidget(spent);
    amounts->addStretch();
    amounts->addWidget(remainingLabel(figures.remainingCents(), block));
    column->addLayout(amounts);
    if (open) {
        QWidget* table = details(total);
        // 18 is the chevron's width of 12 plus the header's spacing of 6, which is where the title
        // above begins.
        table->setContentsMargins(18, 0, 0, 0);
        column->addWidget(table);
    }
    return block;
}

QWidget* BudgetTypeSummaryView::typeHeader(const BudgetTypeTotal& total, qint64 budget, bool open)
{
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("budgetTypeHeader"));
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The compact summary (on Home) only shows: its header neither folds nor takes the focus. It
    // stays enabled, since a disabled button greys its texts past reading.
    if (compact_) {
        header->setFocusPolicy(Qt::NoFocus);
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    if (!compact_) {
        auto* chevron = new QLabel(header);
        const QColor ink = palette().color(QPalette::WindowText);
        chevron->setPixmap(
            Glyphs::pixmap(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), ink, 10,
                devicePixelRatioF()));
        chevron->setFixedWidth(12);
        row->addWidget(chevron);
        header->setAccessibleDescription(
            open ? QStringLiteral("Hides the categories") : QStringLiteral("Shows the categories"));
    }
    auto* title = new QLabel(BudgetCostTypes::title(total.type), header);
    setTextStyle(title, TextStyle::headline);
    row->addWidget(title);
    row->addStretch();
    auto* amount = new QLabel(Money::formatWithSymbol(budget) + QStringLiteral(" budget"), header);
    setTextRole(amount, TextRole::secondary);
    row->addWidget(amount);
    header->setAccessibleName(BudgetCostTypes::title(total.type) + QStringLiteral(", ") + amount->text());
    // A tool button works out its size from its own text and icon, not from a layout inside it, so
    // the height has to come from the row. This must follow the last label added.
    header->setMinimumHeight(row->sizeHint().height());
    // The labels cover most of the button; letting the mouse through makes clicks and hovering on
    // them count for the header.
    for (QLabel* label : header->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Copied for the lambda, because total refers to an element that is gone once rebuild has
    // finished.
    const BudgetCostType type = total.type;
    connect(header, &QToolButton::clicked, this, [this, type] { toggle(type); });
    return header;
}

QWidget* BudgetTypeSummaryView::details(const BudgetTypeTotal& total)
{
    QList<BudgetRow> rows = total.rows;
    // Highest spending of the month first. Rows with equal spending keep the order they came in,
    // so the table doesn't reshuffle between rebuilds.
    std::stable_sort(rows.begin(), rows.end(),
        [](const BudgetRow& a, const BudgetRow& b) { return a.monthSpentCents > b.monthSpentCents; });

    auto* model = new QStandardItemModel(0, 4, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Category"), QStringLiteral("Spent"),
        QStringLiteral("Budget"), QStringLiteral("Left")});
    model->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QColor secondary = BudgetPaint::secondaryText(palette());
    for (const BudgetRow& row : rows) {
        // Compares the month's share of the budget with the month's spending, whatever the
        // frequency: 30000 against 45000 cents leaves -15000, shown in the negative tone.
        const std::optional<qint64> left = Money::difference(row.monthlyCents, row.monthSpentCents);
        QList<QStandardItem*> cells {cell(row.item.category, Qt::AlignLeft | Qt::AlignVCenter),
            cell(Money::formatWithSymbol(row.monthSpentCents)), cell(Money::formatWithSymbol(row.monthlyCents)),
            cell(left ? Money::formatWithSymbol(*left) : Money::formatTotal(left))};
        cells[2]->setForeground(secondary);
        cells[3]->setForeground(
            BudgetPaint::tone(left && *left < 0 ? BudgetTone::negative : BudgetTone::positive, palette()));
        for (QStandardItem* item : cells)
            item->setToolTip(QStringLiteral("Show the transactions behind ") + row.item.category);
        model->appendRow(cells);
    }

    auto* view = new FittedTreeView(this);
    view->setObjectName(QStringLiteral("budgetTypeDetails"));
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::StrongFocus);
    view->viewport()->setAutoFillBackground(false);
    QHeaderView* header = view->header();
    // A tree view's header stretches its last column by default. Turned off, the three amount
    // columns keep their width of 90 and the category column takes the rest.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, 90);
        model->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Holds its own copy of the sorted rows, so that line n of the table is rows[n]. Looking it up
    // in total.rows would give another category once sorting has moved anything. Without a
    // callback, choosing a line does nothing.
    const auto choose = [this, rows](const QModelIndex& index) {
        if (onSelect_ && index.isValid() && index.row() < rows.size())
            onSelect_(rows.at(index.row()));
    };
    connect(view, &FittedTreeView::chosen, this, choose);
    return view;
}

} // namespace vesmor
