/*
 * Shows tags as a flat list with a use count on each row and reports what the user picks. The
 * model holds a copy of the rows and the selected name, the delegate paints from the model's
 * roles, and the view turns mouse and key events into signals. The highlight follows the model's
 * selected name, not Qt's selection, so a pick becomes visible only once the receiver calls
 * setSelection.
 */
#include "categories/TagList.h"

#include "categories/TagListing.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vesmor {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 5;

} // namespace

void TagListModel::setRows(const QList<TagRow>& rows, const QString& selection)
{
    // A reset invalidates the view's indexes and its current row, which is why a mere change of
    // highlight goes through setSelection instead.
    beginResetModel();
    rows_ = rows;
    selection_ = selection;
    endResetModel();
}

void TagListModel::setSelection(const QString& selection)
{
    // The new name is stored before the signals, so repainted rows already compare against it:
    // going from "food" to "rent", the first reads false and the second true. A name without a row
    // gives -1 and is skipped.
    const QString old = std::exchange(selection_, selection);
    for (const QString& name : {old, selection}) {
        const int row = rowOf(name);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    }
}

int TagListModel::rowOf(const QString& name) const
{
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name == name)
            return i;
    }
    return -1;
}

int TagListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TagListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const TagRow& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case usesRole:
        return row.uses;
    case selectedRole:
        return row.name == selection_;
    default:
        return {};
    }
}

QSize TagRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {200, QFontMetrics(option.font).height() + 2 * kPadY};
}

void TagRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& palette = option.palette;
    painter->save();
    if (index.data(TagListModel::selectedRole).toBool()) {
        QColor highlight = ThemePaint::accent(theme, palette);
        highlight.setAlphaF(0.35f);
        painter->fillRect(option.rect, highlight);
    }
    const QRect inner = option.rect.adjusted(kPadX, 0, -kPadX, 0);
    const QFont caption = styledFont(option.font, TextStyle::caption);
    const QString uses = TagListing::usesText(index.data(TagListModel::usesRole).toInt());
    const int usesWidth = QFontMetrics(caption).horizontalAdvance(uses);
    painter->setFont(caption);
    painter->setPen(ThemePaint::secondaryText(theme, palette));
    painter->drawText(inner, Qt::AlignVCenter | Qt::AlignRight, uses);
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::Text));
    // The name gets what the count leaves: in a 300 px row the inner width is 280, and a 40 px
    // count with the 12 px gap leaves 228 before the name is elided.
    const QRect nameRect = inner.adjusted(0, 0, -(usesWidth + 12), 0);
    painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideRight, nameRect.width()));
    painter->restore();
}

TagListView::TagListView(TagListModel* model, QWidget* parent)
    : QListView(parent)
    , model_(model)
{
    setModel(model);
    setItemDelegate(new TagRowDelegate(this));
    // One measured row stands for the whole list, which holds as long as sizeHint depends on the
    // font and not on the index.
    setUniformItemSizes(true);
    // Qt's own selection is off so that it does not compete with selectedRole; the current index
    // still moves, and the arrow keys rely on it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TagListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT picked(model_->rows()[index.row()].name);
    QListView::mousePressEvent(event);
}

// Arrow keys pick the row they move to; the current row that focus alone sets picks nothing.
void TagListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before)
        Q_EMIT picked(model_->rows()[after.row()].name);
}

void TagListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        // A copy, so the name outlives a model reset made by a slot of the first signal. The pick
        // goes first, so the tag is already selected when it is opened.
        const QString name = model_->rows()[index.row()].name;
        Q_EMIT picked(name);
        Q_EMIT opened(name);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

} // namespace vesmor
