/*
 * Shows planned income sources and unplanned income in one table, with expected income, planned
 * expenses and the projected surplus below. setResult() keeps a copy of the result and fill()
 * rebuilds everything from it, also after a theme change. Each cell carries its source's index in
 * result_.incomeRows, and clicks and the context menu find the source by that index, so the table
 * and result_ must change together. Requests to add, edit or remove income leave as signals.
 */
#include "budget/BudgetIncomeCard.h"

#include "budget/BudgetIncome.h"
#include "budget/BudgetLineDelegate.h"
#include "budget/BudgetPaint.h"
#include "budget/BudgetWidgets.h"
#include "core/Money.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/FittedTreeView.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int sourceRole = Qt::UserRole + 60; // int: index into incomeRows, or -1

// The default alignment suits amounts. Vertical centring is added here, so callers pass only the
// horizontal part.
QStandardItem* cell(
    const QString& text, const QString& caption = {}, Qt::Alignment alignment = Qt::AlignRight)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setData(caption, BudgetLineDelegate::captionRole);
    return item;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// Builds the fixed parts and makes the connections. Rows, totals and the empty text get their
// content in fill().
BudgetIncomeCard::BudgetIncomeCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetIncomeCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    model_ = new QStandardItemModel(0, columnCount_, this);
    // Creates the header items that the alignment calls below fetch; without it
    // horizontalHeaderItem() would return null.
    model_->setHorizontalHeaderLabels({QStringLiteral("Source"), QStringLiteral("Expected"),
        QStringLiteral("Received"), QStringLiteral("Difference")});
    lines_ = new FittedTreeView(this);
    lines_->setObjectName(QStringLiteral("budgetIncomeLines"));
    lines_->setModel(model_);
    lines_->setItemDelegate(new BudgetLineDelegate(lines_));
    lines_->setRootIsDecorated(false);
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines_->setContextMenuPolicy(Qt::CustomContextMenu);
    lines_->viewport()->setAutoFillBackground(false);
    QHeaderView* header = lines_->header();
    header->setStretchLastSection(false);
    // The other columns are fixed at 96 pixels and the source column takes what is left: with four
    // columns in a view 700 wide, that is 700 - 3 * 96 = 412.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(source, QHeaderView::Stretch);
    for (int section = expected; section < columnCount_; ++section) {
        header->resizeSection(section, 96);
        model_->horizontalHeaderItem(section)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    model_->horizontalHeaderItem(source)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont headerFont = styledFont(header->font(), TextStyle::caption);
    headerFont.setWeight(QFont::DemiBold);
    header->setFont(headerFont);
    setTextRole(header, TextRole::secondary);
    column->addWidget(lines_);

    empty_ = new QLabel(this);
    empty_->setWordWrap(true);
    setTextRole(empty_, TextRole::secondary);
    column->addWidget(empty_);

    add_ = new QPushButton(QStringLiteral("Add Income Source"), this);
    add_->setObjectName(QStringLiteral("budgetAddIncome"));
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 2, 0, 0);
    addRow->addWidget(add_);
    addRow->addStretch();
    column->addLayout(addRow);
    column->addWidget(divider(this));

    auto* totals = new QVBoxLayout;
    totals->setSpacing(4);
    const QString labels[] = {QStringLiteral("Expected income"), QStringLiteral("− Planned expenses"),
        QStringLiteral("= Projected surplus")};
    // The position in this loop ties a label to its amount: fill() writes its three amounts in the
    // same order, with the surplus last and in bold here.
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(labels[i], this);
        auto* amount = new QLabel(this);
        amount->setObjectName(QStringLiteral("budgetFormulaAmount"));
        if (i == 2) {
            QFont bold = label->font();
            bold.setWeight(QFont::DemiBold);
            label->setFont(bold);
            amount->setFont(bold);
        }
        row->addWidget(label);
        row->addStretch();
        row->addWidget(amount);
        totals->addLayout(row);
        formulaLabels_.append(label);
        formulaAmounts_.append(amount);
    }
    // Created once with a fixed text; fill() decides whether it is shown.
    periodicNote_ = new QLabel(
        QStringLiteral(
            "Yearly and quarterly income counts as an even share each month (a twelfth, or a third)."),
        this);
    periodicNote_->setWordWrap(true);
    setTextStyle(periodicNote_, TextStyle::caption);
    setTextRole(periodicNote_, TextRole::secondary);
    totals->addWidget(periodicNote_);
    column->addLayout(totals);

    connect(add_, &QPushButton::clicked, this, &BudgetIncomeCard::addRequested);
    connect(lines_, &FittedTreeView::chosen, this, &BudgetIncomeCard::lineChosen);
    connect(lines_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        popupRowMenu(lines_, position, lineActions(lines_->indexAt(position)));
    });
    // The rows have to be filled again as well, because their colours are stored in the items and
    // do not follow the palette.
    onThemeRestyle(this, [this](const Theme&) {
        add_->setIcon(QIcon(Glyphs::pixmap(
            QStringLiteral("plus"), palette().color(QPalette::ButtonText), 12, devicePixelRatioF())));
        fill();
    });
    add_->setIcon(QIcon(Glyphs::pixmap(
        QStringLiteral("plus"), palette().color(QPalette::ButtonText), 12, devicePixelRatioF())));
}

// The copy is needed after this call returns, by clicks, menus and theme changes.
void BudgetIncomeCard::setResult(const BudgetResult& result)
{
    result_ = result;
    fill();
}

void BudgetIncomeCard::fill()
{
    // Only the rows are removed; clear() would take the header labels and their alignment with it.
    model_->removeRows(0, model_->rowCount());
    const QPalette& colors = palette();
    for (qsizetype i = 0; i < result_.incomeRows.size(); ++i) {
        const BudgetIncomeRow& row = result_.incomeRows[i];
        const BudgetIncomeLine line = budgetIncomeLine(row);
        const QString name = row.source.name;
        QStandardItem* title = cell(name, line.subtitle, Qt::AlignLeft);
        title->setToolTip(line.subtitle);
        QStandardItem* expectedCell
            = cell(Money::formatWithSymbol(row.expectedCents), IncomeFreqs::perWord(row.source.freq));
        // Marks the one column that lineChosen() reacts to.
        expectedCell->setData(true, BudgetLineDelegate::linkRole);
        expectedCell->setToolTip(QStringLiteral("Change ") + name);
        // A screen reader gets the source's name along with the amount: "Expected Pension:"
        // followed by the amount and the word for its frequency.
        expectedCell->setData(QStringLiteral("Expected ") + name + QStringLiteral(": ") + expectedCell->text()
                + QLatin1Char(' ') + IncomeFreqs::perWord(row.source.freq),
            Qt::AccessibleTextRole);
        // Without a source on the line, both the received amount and the difference are shown as a
        // dash.
        QStandardItem* receivedCell = line.hasSource
            ? cell(Money::formatWithSymbol(row.actualCents), IncomeFreqs::periodWord(row.source.freq))
            : cell(QStringLiteral("—"));
        QStandardItem* differenceCell = line.hasSource
            ? cell(Money::formatWithSymbol(line.differenceCents), line.note)
            : cell(QStringLiteral("—"));
        // Waiting goes before any tone, so such a line is shown in the secondary colour. With
        // neither set, the cell keeps the default colour.
        if (line.waiting)
            differenceCell->setForeground(BudgetPaint::secondaryText(colors));
        else if (line.differenceTone)
            differenceCell->setForeground(BudgetPaint::tone(*line.differenceTone, colors));
        // Each column gets the index, so the context menu works wherever in the row it is opened.
        for (QStandardItem* item : {title, expectedCell, receivedCell, differenceCell})
            item->setData(int(i), sourceRole);
        model_->appendRow({title, expectedCell, receivedCell, differenceCell});
    }
    // Nothing was expected here, so the whole amount is also the difference: 50.00 received
    // appears under both columns, the second time in the positive colour. The index -1 keeps these
    // rows from being edited or removed.
    for (const BudgetCategoryAmount& unplanned : result_.unplannedIncome) {
        QStandardItem* positive = cell(Money::formatWithSymbol(unplanned.cents));
        positive->setForeground(BudgetPaint::tone(BudgetTone::positive, colors));
        QList<QStandardItem*> cells {
            cell(unplanned.category, QStringLiteral("Not in your plan"), Qt::AlignLeft),
            cell(QStringLiteral("—")), cell(Money::formatWithSymbol(unplanned.cents)), positive};
        for (QStandardItem* item : cells)
            item->setData(-1, sourceRole);
        model_->appendRow(cells);
    }

    // Unplanned income alone already gives the table rows, so the empty text needs both lists to
    // be empty.
    const bool none = result_.incomeRows.isEmpty() && result_.unplannedIncome.isEmpty();
    empty_->setVisible(none);
    empty_->setText(QStringLiteral("No income planned for ") + result_.month.title()
        + QStringLiteral(". Add your paychecks, Social Security, pensions and other income."));

    // A surplus past what amounts hold reads as such rather than wrapped round.
    const std::optional<qint64> surplus = Money::difference(result_.expectedIncomeCents, result_.plannedCents);
    const std::optional<qint64> amounts[] = {result_.expectedIncomeCents, result_.plannedCents, surplus};
    // An amount without a value has nothing to format as money, so its text comes from
    // formatTotal().
    for (int i = 0; i < 3; ++i)
        formulaAmounts_[i]->setText(amounts[i] ? Money::formatWithSymbol(*amounts[i]) : Money::formatTotal(amounts[i]));
    // Zero counts as positive. Expected 300000 and planned 320000 cents give -20000, which takes
    // the negative role.
    setTextRole(formulaAmounts_[2], surplus >= 0 ? TextRole::positive : TextRole::negative);
    // One periodic source is enough to show the note.
    bool periodic = false;
    for (const BudgetIncomeRow& row : result_.incomeRows)
        periodic = periodic || row.isPeriodic();
    periodicNote_->setVisible(periodic);
}

// Only the expected column opens the editor. Rows of unplanned income carry -1 and fail the range
// check, and an invalid index has column -1, so it does not match either.
void BudgetIncomeCard::lineChosen(const QModelIndex& index)
{
    const int row = index.data(sourceRole).toInt();
    if (index.column() == expected && row >= 0 && row < result_.incomeRows.size())
        Q_EMIT editRequested(result_.incomeRows[row].source);
}

QList<QAction*> BudgetIncomeCard::lineActions(const QModelIndex& index)
{
    // Validity is checked first, because a missing value turns into 0 in toInt() and would stand
    // for the first source.
    const int row = index.isValid() ? index.data(sourceRole).toInt() : -1;
    if (row < 0 || row >= result_.incomeRows.size())
        return {};
    // Copied, so the actions keep the source they were made for even if setResult() replaces the
    // rows before one is chosen.
    const BudgetIncomeSource source = result_.incomeRows[row].source;
    auto* edit = new QAction(QStringLiteral("Edit Income…"), this);
    connect(edit, &QAction::triggered, this, [this, source] { Q_EMIT editRequested(source); });
    auto* remove = new QAction(QStringLiteral("Remove From Plan…"), this);
    connect(remove, &QAction::triggered, this, [this, source] { Q_EMIT removeRequested(source); });
    return {edit, remove};
}

} // namespace vesmor
