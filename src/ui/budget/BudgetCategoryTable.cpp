/*
 * Shows either an empty state with two buttons or a filled state with the budget lines and a
 * foldable list of unbudgeted spending. setContents() is the entry point: it stores the result,
 * picks the state, feeds the model, restores the folds and refills the unbudgeted list. Clicks and
 * menu actions travel the other way and leave as signals, without changing the budget here. The
 * stored result_ is shared by the refill and the click handler of the unbudgeted list, so the rows
 * of that list must stay in the order of result_.unbudgeted.
 */
#include "budget/BudgetCategoryTable.h"

#include "budget/BudgetPaint.h"
#include "budget/BudgetTableDelegate.h"
#include "budget/BudgetTableModel.h"
#include "budget/BudgetWidgets.h"
#include "budget/BudgetFigures.h"
#include "core/Money.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/FittedTreeView.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

using Column = BudgetTableModel::Column;
using Kind = BudgetTableModel::Kind;

// The last of the three columns of the unbudgeted list; it has to agree with the order in which
// fillUnbudgeted() appends the items.
constexpr int unbudgetedAddColumn = 2;

} // namespace

BudgetCategoryTable::BudgetCategoryTable(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetCategoryTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ = new QWidget(this);
    empty_->setMinimumHeight(90);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    emptyText_ = new QLabel(empty_);
    emptyText_->setAlignment(Qt::AlignCenter);
    setTextRole(emptyText_, TextRole::secondary);
    emptyColumn->addWidget(emptyText_);
    auto* emptyButtons = new QHBoxLayout;
    emptyButtons->addStretch();
    auto* add = new QPushButton(QStringLiteral("Add Budget Category"), empty_);
    add->setObjectName(QStringLiteral("budgetEmptyAdd"));
    setProminent(add);
    auto* copy = new QPushButton(QStringLiteral("Copy Last Month's Budget"), empty_);
    copy->setObjectName(QStringLiteral("budgetEmptyCopy"));
    emptyButtons->addWidget(add);
    emptyButtons->addWidget(copy);
    emptyButtons->addStretch();
    emptyColumn->addLayout(emptyButtons);
    emptyColumn->addStretch();
    column->addWidget(empty_);
    // Both values are empty because no category line was clicked here, unlike in the unbudgeted
    // list, which passes a category and an amount.
    connect(add, &QPushButton::clicked, this, [this] { Q_EMIT addRequested(std::nullopt, std::nullopt); });
    connect(copy, &QPushButton::clicked, this, &BudgetCategoryTable::copyLastMonthRequested);

    filled_ = new QWidget(this);
    auto* filledColumn = new QVBoxLayout(filled_);
    filledColumn->setContentsMargins(0, 0, 0, 0);
    filledColumn->setSpacing(6);
    column->addWidget(filled_);
    // buildTable() and buildUnbudgeted() parent their widgets to filled_ and set table_ and
    // unbudgeted_, so each must run after filled_ exists and before its widget is added to the
    // layout.
    buildTable();
    filledColumn->addWidget(table_);
    buildUnbudgeted();
    filledColumn->addWidget(unbudgeted_);
    // The tints of the unbudgeted part sit in a palette, an icon pixmap and item foregrounds,
    // which do not follow a theme by themselves. Filling it again renews all three.
    onThemeRestyle(this, [this](const Theme&) { fillUnbudgeted(); });
}

void BudgetCategoryTable::buildTable()
{
    model_ = new BudgetTableModel(this);
    table_ = new FittedTreeView(filled_);
    table_->setObjectName(QStringLiteral("budgetCategoryLines"));
    table_->setModel(model_);
    // A view does not take ownership of its delegate, so the table is given as its parent to
    // delete it.
    table_->setItemDelegate(new BudgetTableDelegate(table_));
    table_->setRootIsDecorated(false);
    table_->setIndentation(0);
    table_->setItemsExpandable(false);
    table_->setExpandsOnDoubleClick(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMouseTracking(true);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->viewport()->setAutoFillBackground(false);
    QHeaderView* header = table_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The call without an index sets every section, so the exception for the category column must
    // come after it. Both need the model to be set already, because the header gets its sections
    // from the model.
    header->setSectionResizeMode(Column::category, QHeaderView::Stretch);
    // The column widths depend on the table's own width, so its resize events are watched here and
    // answered in eventFilter().
    table_->installEventFilter(this);
    fitColumns();
    QFont headerFont = styledFont(header->font(), TextStyle::caption);
    headerFont.setWeight(QFont::DemiBold);
    header->setFont(headerFont);
    setTextRole(header, TextRole::secondary);
    connect(table_, &FittedTreeView::chosen, this, &BudgetCategoryTable::lineChosen);
    connect(table_, &QWidget::customContextMenuRequested, this, &BudgetCategoryTable::showMenu);
}

// Works out the width of each column but the category, which stretches over what is left. It
// starts from the full widths on every call, so columns that were narrowed or hidden come back
// when the table grows again.
void BudgetCategoryTable::fitColumns()
{
    const QFont font = table_->font();
    const QFontMetrics metrics(font);
    const QFontMetrics caption(styledFont(font, TextStyle::caption));
    // Where there is room, every column at its own width; in less, the figures and the status
    // narrow to what their texts need, and then the usage bar goes (the status and what remains
    // say as much), so that a category keeps about 16 letters beside its cost-type pill.
    int widths[] = {0, 104, 104, 104, 150, 138, 24};
    // Room for about 16 average letters plus 100 for the rest of the cell. With an average letter
    // of 7 this gives 7 * 16 + 100 = 212.
    const int nameWidth = metrics.averageCharWidth() * 16 + 100;
    int statusWidth = 0;
    // Measures all four labels and not just those on show, so the column keeps its width when a
    // line changes its status.
    for (const BudgetStatus status :
        {BudgetStatus::comfortable, BudgetStatus::approaching, BudgetStatus::nearing, BudgetStatus::over})
        statusWidth = std::max(statusWidth, caption.horizontalAdvance(budgetStatusLook(status).label));
    statusWidth += 30; // the glyph, the space after it and the cell's insets
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("-$00,000.00")) + 12;
    // Read while the table is being resized, before its viewport follows.
    const int room = table_->contentsRect().width();
    // Captures widths by reference, so each call counts the narrowing done so far and the second
    // test below sees the result of the first.
    const auto left = [&] {
        int taken = 0;
        for (int column = Column::budget; column < BudgetTableModel::columnCount_; ++column)
            taken += widths[column];
        return room - taken;
    };
    // The full widths add up to 624. With a nameWidth of 212, a room of 836 leaves them as they
    // are, while 835 leaves 211 for the name and starts the narrowing.
    if (left() < nameWidth) {
        // The minimum means this step can shrink a column but not widen it: with a large font,
        // where amountWidth exceeds 104, the column stays at 104.
        for (const int column : {Column::budget, Column::spent, Column::remaining})
            widths[column] = std::min(widths[column], amountWidth);
        widths[Column::status] = std::min(widths[Column::status], statusWidth);
    }
    if (left() < nameWidth)
        widths[Column::used] = 0;
    QHeaderView* header = table_->header();
    // Set on each pass in both directions, so the usage column reappears once its width is no
    // longer 0. The loop below skips a zero width and leaves the hidden section's size alone.
    header->setSectionHidden(Column::used, widths[Column::used] == 0);
    for (int column = Column::budget; column < BudgetTableModel::columnCount_; ++column) {
        if (widths[column] > 0)
            header->resizeSection(column, widths[column]);
    }
}

bool BudgetCategoryTable::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards and not consumed, so the table still carries out its own
    // resize.
    if (watched == table_ && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void BudgetCategoryTable::buildUnbudgeted()
{
    unbudgeted_ = new QWidget(filled_);
    auto* column = new QVBoxLayout(unbudgeted_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    unbudgetedToggle_ = new QToolButton(unbudgeted_);
    unbudgetedToggle_->setObjectName(QStringLiteral("budgetUnbudgetedToggle"));
    unbudgetedToggle_->setCheckable(true);
    unbudgetedToggle_->setAutoRaise(true);
    unbudgetedToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(unbudgetedToggle_);

    unbudgetedModel_ = new QStandardItemModel(0, 3, this);
    unbudgetedList_ = new FittedTreeView(unbudgeted_);
    unbudgetedList_->setObjectName(QStringLiteral("budgetUnbudgetedLines"));
    unbudgetedList_->setModel(unbudgetedModel_);
    unbudgetedList_->setHeaderHidden(true);
    unbudgetedList_->setRootIsDecorated(false);
    unbudgetedList_->setFrameShape(QFrame::NoFrame);
    unbudgetedList_->setSelectionMode(QAbstractItemView::SingleSelection);
    unbudgetedList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    unbudgetedList_->viewport()->setAutoFillBackground(false);
    QHeaderView* header = unbudgetedList_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(unbudgetedAddColumn, QHeaderView::ResizeToContents);
    unbudgetedList_->hide();
    column->addWidget(unbudgetedList_);

    // The refill is needed for the arrow on the toggle, which is a pixmap chosen from the checked
    // state; the rows are rebuilt along with it.
    connect(unbudgetedToggle_, &QToolButton::toggled, this, [this](bool open) {
        unbudgetedList_->setVisible(open);
        fillUnbudgeted();
    });
    // The whole line offers "Add Budget…": a click on the link, or Return on the line.
    connect(unbudgetedList_, &FittedTreeView::chosen, this, [this](const QModelIndex& index) {
        // The row number is used as an index into result_.unbudgeted, so an invalid index or a row
        // beyond the list is dropped before the lookup.
        if (!index.isValid() || index.row() >= result_.unbudgeted.size())
            return;
        const BudgetCategoryAmount& line = result_.unbudgeted.at(index.row());
        // Proposes the amount spent as the new budget, but no less than zero. A line of 4200 cents
        // proposes 4200, and one of -1250 cents proposes 0.
        Q_EMIT addRequested(line.category, std::max<qint64>(line.cents, 0));
    });
}

void BudgetCategoryTable::setContents(
    const BudgetResult& result, const QHash<QString, int>& subcategories, const QSet<QString>& collapsed)
{
    // Kept beyond this call because a theme change, the toggle and a click on an unbudgeted line
    // read the result later.
    result_ = result;
    collapsed_ = collapsed;
    const bool empty = result.sections.isEmpty();
    empty_->setVisible(empty);
    filled_->setVisible(!empty);
    emptyText_->setText(
        QStringLiteral("No categories are budgeted for ") + result.month.title() + QLatin1Char('.'));
    // The model must have its new rows before applyFolds(), which walks them to expand or collapse
    // each section.
    model_->setContents(result, subcategories, collapsed);
    applyFolds();
    fillUnbudgeted();
}

void BudgetCategoryTable::applyFolds()
{
    // Visits the top-level rows and skips those for which the model returns no section. A section
    // is open unless its name is in collapsed_, so a name not seen before starts open.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row, 0);
        if (const BudgetSection* section = model_->section(index))
            table_->setExpanded(index, !collapsed_.contains(section->name));
    }
}

// Rebuilds the toggle's text, colours and arrow and all rows from result_. It runs for new
// contents, for a toggle and for a theme change, so it must give the same outcome however often it
// is called.
void BudgetCategoryTable::fillUnbudgeted()
{
    const qsizetype count = result_.unbudgeted.size();
    // Hides the toggle together with the list when there is nothing to report. The list's open
    // state stays in the toggle, so it is kept for the next month with unbudgeted spending.
    unbudgeted_->setVisible(count > 0);
    const QString text = QStringLiteral("Spending without a budget: ")
        + Money::formatWithSymbol(result_.unbudgetedCents) + QStringLiteral(" in ") + QString::number(count)
        + QLatin1Char(' ') + (count == 1 ? QStringLiteral("category") : QStringLiteral("categories"));
    unbudgetedToggle_->setText(text);
    const QColor warning = BudgetPaint::tone(BudgetTone::warning, palette());
    QPalette tinted = unbudgetedToggle_->palette();
    tinted.setColor(QPalette::ButtonText, warning);
    tinted.setColor(QPalette::WindowText, warning);
    unbudgetedToggle_->setPalette(tinted);
    unbudgetedToggle_->setIcon(QIcon(Glyphs::pixmap(
        unbudgetedToggle_->isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        warning, 10, devicePixelRatioF())));

    // Removing the rows also deletes their items, which the model owns; without this each refill
    // would append the same lines again.
    unbudgetedModel_->removeRows(0, unbudgetedModel_->rowCount());
    const QColor link = BudgetPaint::tone(BudgetTone::accent, palette());
    for (const BudgetCategoryAmount& line : result_.unbudgeted) {
        auto* name = new QStandardItem(line.category);
        auto* amount = new QStandardItem(Money::formatWithSymbol(line.cents));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* add = new QStandardItem(QStringLiteral("Add Budget…"));
        add->setForeground(link);
        add->setToolTip(QStringLiteral("Add a budget for ") + line.category);
        for (QStandardItem* item : {name, amount, add})
            item->setEditable(false);
        unbudgetedModel_->appendRow({name, amount, add});
    }
}

// Turns a chosen cell into a request. A section line asks for its fold to be toggled but does not
// fold here: the table follows when setContents() brings the new collapsed set. The total line
// does nothing.
void BudgetCategoryTable::lineChosen(const QModelIndex& index)
{
    switch (model_->kind(index)) {
    case Kind::section:
        Q_EMIT foldToggled(model_->section(index)->name);
        return;
    case Kind::total:
        return;
    case Kind::row:
        break;
    }
    // Relies on the model giving a row for every index of kind Kind::row. The column then decides:
    // the budget and action cells ask for an edit, the other cells for the transactions of the
    // category.
    const BudgetRow& row = *model_->row(index);
    if (index.column() == Column::budget || index.column() == Column::action)
        Q_EMIT editRequested(row.item, row.budgetCents);
    else
        Q_EMIT drillRequested(row.item.category);
}

QList<QAction*> BudgetCategoryTable::rowActions(const QModelIndex& index)
{
    const BudgetRow* row = model_->row(index);
    if (!row)
        return {};
    // A copy, because the actions may be triggered after setContents() has replaced the model's
    // rows, when the pointer would no longer hold.
    const BudgetRow line = *row;
    auto* show = new QAction(QStringLiteral("Show Transactions…"), this);
    connect(show, &QAction::triggered, this, [this, line] { Q_EMIT drillRequested(line.item.category); });
    auto* edit = new QAction(QStringLiteral("Edit Budget…"), this);
    connect(
        edit, &QAction::triggered, this, [this, line] { Q_EMIT editRequested(line.item, line.budgetCents); });
    auto* remove = new QAction(QStringLiteral("Remove From Budget…"), this);
    connect(remove, &QAction::triggered, this, [this, line] { Q_EMIT removeRequested(line.item); });
    return {show, edit, remove};
}

void BudgetCategoryTable::showMenu(const QPoint& position)
{
    // The position is in viewport coordinates, as indexAt() expects. Where the index has no budget
    // row, the list of actions is empty.
    popupRowMenu(table_, position, rowActions(table_->indexAt(position)));
}

} // namespace vesmor
