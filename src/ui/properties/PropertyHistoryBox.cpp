/*
 * Shows the saved updates of one property as a chart above a table. setHistory() receives them
 * oldest first and gives the same list to both; the model keeps a reversed copy, so a table row is
 * not an index into the list passed in. A click on the trash column and the Delete key both turn a
 * row into its date and emit deleteRequested(). Nothing is removed here: the row stays until the
 * owner calls setHistory() again.
 */
#include "properties/PropertyHistoryBox.h"

#include "core/Money.h"
#include "properties/PropertyHistoryChart.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

// The full reset also drops the view's selection and current row, so after a deletion a second
// press of Delete does nothing until a row is chosen again.
void PropertyHistoryModel::setHistory(const QList<HomeSnapshot>& history)
{
    beginResetModel();
    newestFirst_ = QList<HomeSnapshot>(history.crbegin(), history.crend());
    endResetModel();
}

void PropertyHistoryModel::setPalette(const QPalette& palette)
{
    palette_ = palette;
    // Announcing every cell as changed makes the view ask for colours and pictures again. With
    // three rows the range runs from (0, 0) to (2, 3); with none there is no valid corner to name,
    // hence the test.
    if (!newestFirst_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

// A row out of range yields the date of a default HomeSnapshot instead of an assertion, because
// value() is used rather than at().
QString PropertyHistoryModel::dateAt(int row) const
{
    return newestFirst_.value(row).date;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int PropertyHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(newestFirst_.size());
}

int PropertyHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

// Colours and the trash picture are worked out on each request from the theme in force and
// palette_, so nothing painted is stored and dataChanged is enough to renew them.
QVariant PropertyHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= newestFirst_.size())
        return {};
    const HomeSnapshot& update = newestFirst_.at(index.row());
    const Theme theme = ThemeStore::shared().effective();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case dateColumn:
            return update.date;
        case averageColumn:
            return Money::format(update.averageCents);
        case countColumn:
            return QStringLiteral("(%1)").arg(estimateCount(update.count));
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == deleteColumn)
            return Glyphs::pixmap(
                QStringLiteral("trash"), ThemePaint::secondaryText(theme, palette_), 16, 2.0);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == countColumn)
            return ThemePaint::secondaryText(theme, palette_);
        return {};
    case Qt::TextAlignmentRole:
        // The flags are returned as a plain int, a form the item delegate reads for this role.
        return int((index.column() == averageColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (index.column() == deleteColumn)
            return QStringLiteral("Delete this update");
        return {};
    // The delete cell has a picture and no text, so a screen reader gets a phrase with the date,
    // which also tells the rows apart.
    case Qt::AccessibleTextRole:
        if (index.column() == deleteColumn)
            return QStringLiteral("Delete the %1 update").arg(update.date);
        return {};
    default:
        return {};
    }
}

PropertyHistoryBox::PropertyHistoryBox(QWidget* parent)
    : QGroupBox(QStringLiteral("History"), parent)
    , chart_(new PropertyHistoryChart(this))
    , table_(new QTableView(this))
    , model_(new PropertyHistoryModel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(10);
    column->addWidget(chart_);
    column->addWidget(table_);

    // The model has to be set before the column widths below, since the header has no sections
    // until it knows the columns.
    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Updates"));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both scroll bars can stay off because setHistory() makes the table as high as its rows.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->horizontalHeader()->resizeSection(PropertyHistoryModel::dateColumn, 110);
    table_->horizontalHeader()->resizeSection(PropertyHistoryModel::averageColumn, 140);
    // The count column takes the spare width, which pushes the trash column to the right edge.
    table_->horizontalHeader()->setSectionResizeMode(PropertyHistoryModel::countColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->resizeSection(PropertyHistoryModel::deleteColumn, 36);
    // The filter sees key presses before the table handles them.
    table_->installEventFilter(this);
    model_->setPalette(table_->palette());
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == PropertyHistoryModel::deleteColumn)
            Q_EMIT deleteRequested(model_->dateAt(index.row()));
    });
}

void PropertyHistoryBox::setHistory(const QList<HomeSnapshot>& history)
{
    chart_->setHistory(history);
    chart_->setVisible(history.size() >= 2);
    model_->setHistory(history);
    // The page scrolls as a whole, so the list shows every row instead of scrolling itself.
    const int rowHeight = table_->verticalHeader()->defaultSectionSize();
    // The hidden vertical header still sets the row height. At 30 pixels a row, four updates give
    // 30 * 4 + 2 = 122 pixels; the height must be set again whenever the number of rows changes.
    table_->setFixedHeight(rowHeight * int(history.size()) + 2);
}

void PropertyHistoryBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        model_->setPalette(table_->palette());
    QGroupBox::changeEvent(event);
}

// Returning true consumes the key once the request is sent. Without a current row, the key goes on
// to the table as usual.
bool PropertyHistoryBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = table_->currentIndex();
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && current.isValid()) {
            Q_EMIT deleteRequested(model_->dateAt(current.row()));
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace vesmor
