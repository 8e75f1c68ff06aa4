#pragma once

#include "categories/CategoryManagement.h"

#include <QAbstractListModel>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>

namespace vesmor {

// The categories the manager shows, with what their rows paint: the selection, the row under a
// drag and which branches are collapsed. A dragged row carries its full name as plain text.
class CategoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { rowRole = Qt::UserRole + 1, hasChildrenRole, collapsedRole, selectedRole, dropTargetRole };

    explicit CategoryListModel(QObject* parent = nullptr);

    void setRows(
        const QList<CategoryRow>& rows, const QSet<QString>& parents, const QSet<QString>& collapsed);
    void setSelection(const QString& name);
    void setDropTarget(const QString& name);
    const QList<CategoryRow>& rows() const { return rows_; }
    // The row of the category with this full name, or -1.
    int rowOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    void repaintRow(const QString& name);

    QList<CategoryRow> rows_;
    QSet<QString> parents_;
    QSet<QString> collapsed_;
    QString selection_;
    QString dropTarget_;
};

// One category row: indentation by depth, the disclosure chevron of a parent, the leaf, the
// description, the type and the tax form.
class CategoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int indentPerLevel = 18;
    static constexpr int chevronSize = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the disclosure chevron of a row at `depth` stands.
    static QRect chevronRect(const QRect& row, int depth);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The manager's list: rows are dragged by their full name and take drops of category names; the
// chevron of a parent toggles its branch. What a drop or a toggle does is the manager's.
class CategoryListView : public QListView {
    Q_OBJECT
public:
    // Given the target's full name and the dropped text; true when the drop is taken.
    using OnDrop = std::function<bool(const QString& target, const QString& dropped)>;

    CategoryListView(CategoryListModel* model, OnDrop onDrop, QWidget* parent = nullptr);

Q_SIGNALS:
    void toggled(const QString& name);
    void picked(const QString& name);
    void opened(const QString& name);
    void menuRequested(const QString& name, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString nameAt(const QPoint& pos) const;

    CategoryListModel* model_;
    OnDrop onDrop_;
    // The row a left press landed on, which a move far enough starts to drag.
    QString pressedName_;
    QPoint pressedAt_;
};

// The first dropped string item, or nothing when the drag carries no text.
std::optional<QString> droppedName(const QMimeData* mime);

} // namespace vesmor
