#pragma once

#include "themes/Theme.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace vesmor {

class ThemeStore;

// The themes of the Appearance tab as a list: the built-in ones, then (while there are any) the
// user's own, each section under its title row. Rows carry the theme's id; the theme drawn now
// carries the in-use sign.
class ThemeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, headerRole, inUseRole, swatchesRole };

    explicit ThemeListModel(ThemeStore& themes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row of the theme with this id, or an invalid index.
    QModelIndex indexOf(const QString& id) const;
    // The titles of the rows as shown, section titles included.
    QStringList titles() const;

    // Reads the store's lists and in-use sign again.
    void refresh();

private:
    struct Entry {
        bool header = false;
        QString title;
        Theme theme;
    };

    QList<Entry> entries() const;

    ThemeStore& themes_;
    QList<Entry> entries_;
};

// Draws a theme row (its first four chart colours, its name, the in-use sign) and a section's
// title row.
class ThemeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vesmor
