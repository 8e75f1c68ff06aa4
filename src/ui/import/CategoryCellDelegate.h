#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace vesmor {

// Edits a category cell of a table with a category chooser whose panel opens at once: with the
// typed letter as its search when a key started the edit. Choosing an entry writes it to the
// model; closing the panel otherwise leaves the cell as it was.
class CategoryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `choices` gives the category paths when an edit begins.
    CategoryCellDelegate(std::function<QStringList()> choices, QObject* parent = nullptr);

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<QStringList()> choices_;
};

} // namespace vesmor
