/*
 * Shows category rows and turns mouse, keyboard and drag input into signals and drop calls that
 * carry full category names. The model holds the rows together with the selection, the drop target
 * and the collapsed branches; the delegate paints from these, and the view reads them to tell what
 * was hit. Qt's own selection is switched off, so a picked row is highlighted only once the
 * receiver calls setSelection(). Moving or collapsing a category changes nothing here until the
 * owner passes in new rows.
 */
#include "categories/CategoryList.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kTypeWidth = 60;
constexpr int kGap = 8;

const QString kPlainText = QStringLiteral("text/plain");

QColor accentAt(const QPalette& palette, double opacity)
{
    QColor color = ThemePaint::accent(ThemeStore::shared().effective(), palette);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

std::optional<QString> droppedName(const QMimeData* mime)
{
    if (!mime || !mime->hasText())
        return std::nullopt;
    // Several dragged items arrive as lines; the first one counts.
    const QString text = mime->text();
    // “Food\nRent” gives “Food”. Text without a line break comes back whole, and an empty text
    // gives an empty string rather than nullopt.
    return text.section(QLatin1Char('\n'), 0, 0);
}

CategoryListModel::CategoryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void CategoryListModel::setRows(
    const QList<CategoryRow>& rows, const QSet<QString>& parents, const QSet<QString>& collapsed)
{
    // The three values change inside one reset, so a view never pairs new rows with old branches.
    // The selection and drop target are kept as names, not positions, and so outlast the reset.
    beginResetModel();
    rows_ = rows;
    parents_ = parents;
    collapsed_ = collapsed;
    endResetModel();
}

void CategoryListModel::setSelection(const QString& name)
{
    // The new name is stored before the repaints, because data() compares against it: the old row
    // loses its highlight and the new one gains it.
    const QString old = std::exchange(selection_, name);
    repaintRow(old);
    repaintRow(name);
}

void CategoryListModel::setDropTarget(const QString& name)
{
    // Drag moves arrive over and over on the same row; this spares them two searches and two
    // repaints.
    if (name == dropTarget_)
        return;
    const QString old = std::exchange(dropTarget_, name);
    repaintRow(old);
    repaintRow(name);
}

int CategoryListModel::rowOf(const QString& name) const
{
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name == name)
            return i;
    }
    return -1;
}

void CategoryListModel::repaintRow(const QString& name)
{
    const int row = rowOf(name);
    // An empty name, or one whose row is filtered out or collapsed away, is not found and repaints
    // nothing.
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

int CategoryListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const CategoryRow& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.leaf();
    case Qt::ToolTipRole:
        return row.name;
    case rowRole:
        return QVariant::fromValue(index.row());
    case hasChildrenRole:
        return parents_.contains(row.name);
    case collapsedRole:
        return collapsed_.contains(row.name);
    case selectedRole:
        return row.name == selection_;
    case dropTargetRole:
        // An empty drop target means that no row is under a drag, so it must not match.
        return !dropTarget_.isEmpty() && row.name == dropTarget_;
    default:
        return {};
    }
}

Qt::ItemFlags CategoryListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space outside the rows.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList CategoryListModel::mimeTypes() const
{
    return {kPlainText};
}

QMimeData* CategoryListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto* mime = new QMimeData;
    // Only the first index is carried, by its full name, since a leaf may occur under several
    // parents.
    mime->setText(rows_[indexes.first().row()].name);
    return mime;
}

QRect CategoryRowDelegate::chevronRect(const QRect& row, int depth)
{
    // Painting and hit testing both use this rectangle, so the clickable area follows the drawn
    // chevron. At depth 2 in a row starting at 0, left is 10 + 2 * 18 = 46. In a row 26 high at
    // top 0, center().y() is 12 and the top is 12 - 8 + 1 = 5, which leaves 5 pixels above and
    // below.
    const int left = row.left() + kPadX + depth * indentPerLevel;
    return {left, row.center().y() - chevronSize / 2 + 1, chevronSize, chevronSize};
}

QSize CategoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(option.font);
    // The chevron sets the least height: a font 12 high gives 16 + 10 = 26, one 18 high gives 28.
    return {200, std::max(metrics.height(), chevronSize) + 2 * kPadY};
}

void CategoryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row is read straight from the model's list, so an index of another model, a proxy for
    // example, paints nothing.
    const auto* model = qobject_cast<const CategoryListModel*>(index.model());
    if (!model)
        return;
    const CategoryRow& row = model->rows()[index.row()];
    const QPalette& palette = option.palette;
    const Theme theme = ThemeStore::shared().effective();
    const QColor secondary = ThemePaint::secondaryText(theme, palette);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The drop target is tested first, so its stronger tint wins on a row that is also selected.
    if (index.data(CategoryListModel::dropTargetRole).toBool())
        painter->fillRect(option.rect, accentAt(palette, 0.6));
    else if (index.data(CategoryListModel::selectedRole).toBool())
        painter->fillRect(option.rect, accentAt(palette, 0.35));

    // Computed for rows without children too, so that leaves on the same depth line up whether or
    // not a chevron is drawn.
    const QRect chevron = chevronRect(option.rect, row.depth());
    if (index.data(CategoryListModel::hasChildrenRole).toBool()) {
        const bool collapsed = index.data(CategoryListModel::collapsedRole).toBool();
        Glyphs::paint(*painter, QRectF(chevron).adjusted(3, 3, -3, -3),
            collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), secondary);
    }

    // QRect::right() is the last pixel inside, hence the + 1; the 4 is the gap. In a row starting
    // at 0 with depth 0 the chevron covers 10 to 25 and the rest begins at 30.
    QRect rest = option.rect.adjusted(chevron.right() + 1 + 4 - option.rect.left(), 0, -kPadX, 0);
    QFont caption = styledFont(option.font, TextStyle::caption);

    // Right to left: tax form, type, description; the leaf takes what is left.
    if (row.isTax) {
        const QFontMetrics metrics(caption);
        // A little slack: eliding to the exact advance cuts a text that fits.
        const int width = std::min(metrics.horizontalAdvance(row.taxForm) + 4, 140);
        QRect form(rest.right() - width + 1, rest.top(), width, rest.height());
        painter->setFont(caption);
        painter->setPen(secondary);
        painter->drawText(
            form, Qt::AlignVCenter | Qt::AlignRight, metrics.elidedText(row.taxForm, Qt::ElideRight, width));
        const QRect icon(form.left() - 16, rest.center().y() - 6, 12, 12);
        if (Glyphs::has(QStringLiteral("doc.text")))
            Glyphs::paint(*painter, icon, QStringLiteral("doc.text"), secondary);
        // The icon's place is given up even when the glyph is missing. Each column drawn from the
        // right shortens the rest for the next one.
        rest.setRight(icon.left() - kGap);
    }
    const QRect type(rest.right() - kTypeWidth + 1, rest.top(), kTypeWidth, rest.height());
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(type, Qt::AlignVCenter | Qt::AlignRight,
        row.isIncome ? QStringLiteral("Income") : QStringLiteral("Expense"));
    rest.setRight(type.left() - kGap);

    QFont nameFont = option.font;
    nameFont.setWeight(row.depth() == 0 ? QFont::DemiBold : QFont::Normal);
    // Measured after the weight is set, as the heavier top-level font runs wider.
    const QFontMetrics nameMetrics(nameFont);
    const int nameWidth = std::min(nameMetrics.horizontalAdvance(row.leaf()) + 4, rest.width());
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(rest.left(), rest.top(), nameWidth, rest.height()),
        Qt::AlignVCenter | Qt::AlignLeft, nameMetrics.elidedText(row.leaf(), Qt::ElideRight, nameWidth));

    if (!row.description.isEmpty()) {
        // With 300 pixels left and a name width of 100, the description starts 108 pixels in and
        // gets 192.
        const QRect desc(
            rest.left() + nameWidth + kGap, rest.top(), rest.width() - nameWidth - kGap, rest.height());
        painter->setFont(option.font);
        painter->setPen(secondary);
        painter->drawText(desc, Qt::AlignVCenter | Qt::AlignRight,
            QFontMetrics(option.font).elidedText(row.description, Qt::ElideRight, desc.width()));
    }
    painter->restore();
}

CategoryListView::CategoryListView(CategoryListModel* model, OnDrop onDrop, QWidget* parent)
    : QListView(parent)
    , model_(model)
    , onDrop_(std::move(onDrop))
{
    setModel(model);
    setItemDelegate(new CategoryRowDelegate(this));
    // sizeHint() depends on the font alone, not on the row, which is what makes uniform sizes
    // valid.
    setUniformItemSizes(true);
    // The highlight comes from selectedRole instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Drags start here (see mouseMoveEvent): the view's own drag needs a selection, which the
    // manager keeps itself.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDefaultDropAction(Qt::CopyAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QString CategoryListView::nameAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    // An empty string means that no row is there; the callers test for it.
    return index.isValid() ? model_->rows()[index.row()].name : QString();
}

void CategoryListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const CategoryRow& row = model_->rows()[index.row()];
        const QRect chevron = CategoryRowDelegate::chevronRect(visualRect(index), row.depth());
        // A press on the chevron returns before picked is emitted, so toggling a branch leaves the
        // selection alone.
        if (index.data(CategoryListModel::hasChildrenRole).toBool()
            && chevron.contains(event->position().toPoint())) {
            Q_EMIT toggled(row.name);
            return;
        }
        // row refers into the model's list and is read again below, so a handler of picked must
        // not replace the rows.
        Q_EMIT picked(row.name);
        pressedName_ = row.name;
        pressedAt_ = event->position().toPoint();
    }
    QListView::mousePressEvent(event);
}

void CategoryListView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: from (20, 20) to (26, 25) is 11, enough for a start
    // distance of 10.
    if ((event->buttons() & Qt::LeftButton) && !pressedName_.isEmpty()
        && (event->position().toPoint() - pressedAt_).manhattanLength()
            >= QApplication::startDragDistance()) {
        startDrag(Qt::CopyAction);
        // Cleared only afterwards, because startDrag() finds its row by this name. Once cleared,
        // further moves of the same press start no second drag.
        pressedName_.clear();
        return;
    }
    QListView::mouseMoveEvent(event);
}

// Arrow keys pick the row they move to; the current row that focus alone sets picks nothing.
// Return opens the row as a double click does, instead of passing on to the sheet's Done.
void CategoryListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        // A copy, since a handler of picked or opened may replace the rows.
        const QString name = model_->rows()[currentIndex().row()].name;
        Q_EMIT picked(name);
        Q_EMIT opened(name);
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    // A key that leaves the current row in place, such as Down on the last row, picks nothing.
    if (after.isValid() && after != before)
        Q_EMIT picked(model_->rows()[after.row()].name);
}

void CategoryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QString name = nameAt(event->position().toPoint());
    if (!name.isEmpty() && event->button() == Qt::LeftButton) {
        // picked goes out first, so the selection is already on the row when it opens.
        Q_EMIT picked(name);
        Q_EMIT opened(name);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void CategoryListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QString name = nameAt(event->pos());
    // The menu is for the row under the pointer; the selection does not move to it.
    if (!name.isEmpty())
        Q_EMIT menuRequested(name, event->globalPos());
}

void CategoryListView::startDrag(Qt::DropActions)
{
    // Looked up again by name, because the rows may have changed since the press; a row no longer
    // listed starts no drag.
    const int position = model_->rowOf(pressedName_);
    if (position < 0)
        return;
    const QModelIndex index = model_->index(position);
    const CategoryRow row = model_->rows()[position];
    auto* drag = new QDrag(this);
    drag->setMimeData(model_->mimeData({index}));

    // The preview: the leaf on an accent-tinted rounded plate.
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(row.leaf()) + 16, metrics.height() + 6);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn in logical ones: 80 x 22 at a ratio of 2
    // takes 160 x 44.
    QPixmap preview(size * ratio);
    preview.setDevicePixelRatio(ratio);
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
    painter.fillPath(plate, accentAt(palette(), 0.5));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, row.leaf());
    // Painting has to end before the pixmap is handed to the drag.
    painter.end();
    drag->setPixmap(preview);
    // The result is not used: the view removes no row after a move, as changing the categories is
    // up to whoever takes the drop.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void CategoryListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts text as such; whether a row is under the pointer is decided on each move. Without
    // acceptance here no move events would follow.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryListView::dragMoveEvent(QDragMoveEvent* event)
{
    const QString target = nameAt(event->position().toPoint());
    model_->setDropTarget(target);
    if (target.isEmpty() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CategoryListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // No further move event comes to clear the highlight after the drag leaves; dropEvent() clears
    // it for the same reason.
    model_->setDropTarget({});
    QListView::dragLeaveEvent(event);
}

void CategoryListView::dropEvent(QDropEvent* event)
{
    const QString target = nameAt(event->position().toPoint());
    model_->setDropTarget({});
    const std::optional<QString> dropped = droppedName(event->mimeData());
    // onDrop_ runs last, only with both a target and a text, and its refusal is passed back to the
    // drag source.
    if (target.isEmpty() || !dropped || !onDrop_(target, *dropped)) {
        event->ignore();
        return;
    }
    // Reports a copy whatever the source proposed, so that a source offering a move does not take
    // its own text away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace vesmor
