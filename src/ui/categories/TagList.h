#pragma once

#include "categories/TagManagement.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace vesmor {

// The tags the manager shows, and which of them is selected.
class TagListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { usesRole = Qt::UserRole + 1, selectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<TagRow>& rows, const QString& selection);
    // Repaints the rows whose highlight changes, keeping the list where it is.
    void setSelection(const QString& selection);
    const QList<TagRow>& rows() const { return rows_; }
    int rowOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TagRow> rows_;
    QString selection_;
};

// One tag row: the name, and its use count on the right in the secondary colour.
class TagRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The tag list: a click picks a tag, a double click asks to rename it.
class TagListView : public QListView {
    Q_OBJECT
public:
    explicit TagListView(TagListModel* model, QWidget* parent = nullptr);

Q_SIGNALS:
    void picked(const QString& name);
    void opened(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TagListModel* model_;
};

} // namespace vesmor
