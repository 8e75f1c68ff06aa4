/*
 * Serves the listed lines to a table view and leaves a row blank where an inline editor is drawn
 * over it. Lines are counted by item index and the view by row; the two part by one, from the slot
 * onward, while the editor stands on an extra row, and rowOf and item convert between them. The
 * selection is only pointed to, so whoever changes it has to call selectionChanged afterwards.
 * Cell contents are worked out on demand in data.
 */
#include "accounts/SpendingItemsModel.h"

#include "core/Money.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>

namespace vesmor {

namespace {

struct ColumnSpec {
    const char* key;
    const char* title;
};
// The order has to match the Column enum, because key and title index this table with the column
// number. An enum value added without an entry here would let them read past the end.
constexpr ColumnSpec columns[]
    = {{"date", "Date"}, {"check", "Check #"}, {"payee", "Payee"}, {"category", "Category"}, {"tags", "Tags"},
        {"amount", "Amount"}, {"account", "Account"}, {"memo", "Memo/Notes"}};

} // namespace

SpendingItemsModel::SpendingItemsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QString SpendingItemsModel::key(int column)
{
    return column >= 0 && column < columnCount_ ? QString::fromLatin1(columns[column].key) : QString();
}

QString SpendingItemsModel::title(int column)
{
    return column >= 0 && column < columnCount_ ? QString::fromLatin1(columns[column].title) : QString();
}

void SpendingItemsModel::setItems(const ListedItems& items)
{
    // The editor slot outlives the reset and its index then counts in the new lines, so a caller
    // whose lines have moved has to set the slot again.
    beginResetModel();
    items_ = items;
    endResetModel();
}

void SpendingItemsModel::setSelection(const SpendingSelection* selection)
{
    // The pointer is kept, not a copy, so the selection must live as long as the model uses it.
    // With null no row counts as selected.
    selection_ = selection;
    selectionChanged();
}

void SpendingItemsModel::selectionChanged()
{
    // Without rows there is no valid last index to announce. Naming selectedRole tells the view
    // that texts and fonts have not changed.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), {selectedRole});
}

int SpendingItemsModel::rowOf(int itemIndex) const
{
    // With an extra row before item 3, items 0 to 2 keep their rows and item 3 moves to row 4. An
    // editor in place of a line shifts nothing.
    if (editor_ && editor_->insertBefore && itemIndex >= editor_->itemIndex)
        return itemIndex + 1;
    return itemIndex;
}

std::optional<int> SpendingItemsModel::editorRow() const
{
    if (!editor_)
        return std::nullopt;
    return editor_->itemIndex;
}

std::optional<ReportItem> SpendingItemsModel::item(int row) const
{
    int itemIndex = row;
    // The reverse of rowOf: with the extra row at 3, row 2 is item 2, row 3 has no line and row 5
    // is item 4.
    if (editor_ && editor_->insertBefore && row >= editor_->itemIndex) {
        if (row == editor_->itemIndex)
            return std::nullopt;
        itemIndex = row - 1;
    }
    if (itemIndex < 0 || itemIndex >= items_.size())
        return std::nullopt;
    return items_.at(itemIndex);
}

std::optional<ReportItem> SpendingItemsModel::item(const QModelIndex& index) const
{
    return index.isValid() ? item(index.row()) : std::nullopt;
}

void SpendingItemsModel::setEditorSlot(const std::optional<EditorSlot>& slot)
{
    const auto same = [](const std::optional<EditorSlot>& a, const std::optional<EditorSlot>& b) {
        if (!a || !b)
            return !a && !b;
        return a->itemIndex == b->itemIndex && a->insertBefore == b->insertBefore;
    };
    if (same(editor_, slot))
        return;
    // Rows come and go one at a time, so that the list keeps its scroll position.
    if (editor_ && editor_->insertBefore) {
        // The slot is cleared between the begin and end calls because rowCount derives the extra
        // row from it, and the count has to drop exactly there.
        beginRemoveRows({}, editor_->itemIndex, editor_->itemIndex);
        editor_.reset();
        endRemoveRows();
    }
    if (slot && slot->insertBefore) {
        // The old extra row is gone by now, so the item index is also the row where the new one
        // goes in.
        beginInsertRows({}, slot->itemIndex, slot->itemIndex);
        editor_ = slot;
        endInsertRows();
    } else {
        editor_ = slot;
    }
    // A slot over an existing line changes no row count, so the cells that go blank or come back
    // have to be announced here, for every role.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

int SpendingItemsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(items_.size()) + (editor_ && editor_->insertBefore ? 1 : 0);
}

int SpendingItemsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SpendingItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return {};
    if (role == Qt::DisplayRole)
        return title(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant SpendingItemsModel::text(const ReportItem& line, int column) const
{
    switch (column) {
    case date:
        return line.displayDate();
    case check:
        return line.check;
    case payee:
        return line.payee;
    case category:
        // The word is for display only; the line's own category stays empty.
        return line.category.isEmpty() ? QStringLiteral("Uncategorized") : line.category;
    case tags:
        return line.tag;
    case amount:
        return Money::format(line.amountCents);
    case account:
        return line.account;
    case memo:
        return line.memo;
    default:
        return {};
    }
}

QVariant SpendingItemsModel::data(const QModelIndex& index, int role) const
{
    // Tested before the line is looked up, since item still returns the line under an editor that
    // stands in its place.
    const bool editorHere = editor_ && index.isValid() && index.row() == editor_->itemIndex;
    if (editorHere)
        return {};
    const std::optional<ReportItem> line = item(index);
    if (!line)
        return {};
    const Theme& theme = ThemeStore::shared().effective();
    switch (role) {
    case Qt::DisplayRole:
        // The tag text goes out through tagRole instead, so the view does not write it a second
        // time beneath the drawn capsule.
        return index.column() == tags ? QVariant() : text(*line, index.column());
    case Qt::ToolTipRole:
        return index.column() == tags ? QVariant(line->tag) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            (index.column() == amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (index.column() == date || index.column() == amount)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return {};
    case Qt::ForegroundRole:
        // The theme's green is a fill colour; as text on the list it is moved until it reads.
        if (index.column() == amount && line->amountCents > 0)
            return ThemePaint::readableText(
                ThemePaint::positive(theme), QApplication::palette("QAbstractItemView"));
        if (index.column() == memo)
            return ThemePaint::secondaryText(theme, QApplication::palette("QAbstractItemView"));
        return {};
    case Qt::DecorationRole:
        if (index.column() == category && line->isSplit) {
            const QColor ink = QApplication::palette("QAbstractItemView").color(QPalette::Text);
            return QIcon(Glyphs::pixmap(QStringLiteral("arrow.triangle.branch"), ink, 11, 2.0));
        }
        return {};
    case selectedRole:
        return selection_ && selection_->contains(*line);
    case tagRole:
        return line->tag;
    default:
        return {};
    }
}

} // namespace vesmor
