/*
 * Shows rows of report cells in a read-only Qt table. The model translates a cell into the usual
 * roles plus three of its own for look, indent and weight, and the delegate reads those three back
 * when it prepares a cell for drawing. reportTable joins both and sizes the columns;
 * prepareReportList does the styling alone, for a table whose model comes from elsewhere.
 */
#include "reports/ReportTable.h"

#include "core/Money.h"
#include "reports/ReportStyle.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vesmor {

namespace {

// Gives each cell its look: the indent before its text, its font and its colour.
class ReportCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first and the changes go on top of it. A model that leaves
    // out one of the extra roles yields 0 or false, which means plain look, no indent and normal
    // weight.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto look = ReportCell::Look(index.data(LookRole).toInt());
        const bool bold = index.data(BoldRole).toBool();
        // Moves only the left edge: an indent of 16 turns a cell spanning 100 to 199 into 116 to
        // 199, and right-aligned amounts stay in line.
        option->rect.adjust(index.data(IndentRole).toInt(), 0, 0, 0);
        // A picture without text (a mark) sits in the middle of its cell.
        if (option->text.isEmpty())
            option->decorationAlignment = Qt::AlignCenter;
        if (look == ReportCell::Look::headline)
            option->font = styledFont(option->font, TextStyle::headline);
        // Comes after the headline font, which replaces the whole font and would undo the weight.
        // Bold wins over medium when a cell asks for both.
        if (bold || look == ReportCell::Look::medium)
            option->font.setWeight(bold ? QFont::DemiBold : QFont::Medium);
        // The base class has already put the model's foreground colour into the palette, so these
        // two looks override it.
        if (look == ReportCell::Look::secondary || look == ReportCell::Look::medium)
            option->palette.setColor(
                QPalette::Text, PaintedText::secondaryInk(ThemeStore::shared().effective(), option->palette));
    }
};

} // namespace

// Every row must hold a cell for each column, because data looks cells up by position without
// checking the row's length.
ReportTableModel::ReportTableModel(
    QList<ReportColumnSpec> columns, QList<QList<ReportCell>> rows, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , rows_(std::move(rows))
{
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ReportCell& shown = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // An amount takes precedence: a cell with cents ignores its text.
        return shown.cents ? Money::format(*shown.cents) : shown.text;
    case Qt::ToolTipRole:
        // A text may be elided in its column, so the tooltip shows it whole; amounts get none.
        return shown.cents ? QVariant() : QVariant(shown.text);
    case Qt::TextAlignmentRole:
        return shown.cents || shown.trailing ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return shown.cents ? ReportStyle::moneyForeground(*shown.cents) : QVariant();
    case LookRole:
        return int(shown.look);
    case IndentRole:
        return shown.indent;
    case BoldRole:
        return shown.bold;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_.at(section).title;
    // Titles align by the column's width, right for a fixed one and left for a stretching one,
    // while the cells below align by their own content.
    if (role == Qt::TextAlignmentRole)
        return columns_.at(section).width > 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QAbstractItemDelegate* newReportCellDelegate(QObject* parent)
{
    return new ReportCellDelegate(parent);
}

void prepareReportList(QTableView* table)
{
    // A view does not own its delegate, so the table is made its parent and deletes it.
    table->setItemDelegate(new ReportCellDelegate(table));
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setFrameShape(QFrame::NoFrame);
    table->setFocusPolicy(Qt::TabFocus);
    table->verticalHeader()->hide();
    // Every row is as high as the first: long lists are laid out without measuring each row.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
}

QTableView* reportTable(ReportTableModel* model, bool showHeader, QWidget* parent)
{
    auto* table = new QTableView(parent);
    // setModel does not take ownership either; with this the caller can hand over a new model and
    // forget it.
    model->setParent(table);
    table->setModel(model);
    prepareReportList(table);
    table->setAlternatingRowColors(showHeader);
    QHeaderView* header = table->horizontalHeader();
    header->setVisible(showHeader);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    // The model has to be set by now, since the header has no sections to size before that. With
    // widths 0, 100 and 80 in a space of 500, the first column stretches to 320.
    for (int column = 0; column < model->columns().size(); ++column) {
        const int width = model->columns().at(column).width;
        header->setSectionResizeMode(column, width > 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (width > 0)
            header->resizeSection(column, width);
    }
    return table;
}

} // namespace vesmor
