#pragma once

#include "reports/ReportFilters.h"
#include "reports/SpendingSelection.h"

#include <QAbstractTableModel>

#include <optional>

namespace vesmor {

// The lines of a spending or income level, newest first, in the eight columns of the list. One
// row can stand empty under an inline editor: in place of a line, or as an extra row above one.
class SpendingItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, check, payee, category, tags, amount, account, memo, columnCount_ };
    // True on the rows of selected lines.
    static constexpr int selectedRole = Qt::UserRole + 1;
    // The tag text, drawn as a capsule by the list's delegate.
    static constexpr int tagRole = Qt::UserRole + 2;

    explicit SpendingItemsModel(QObject* parent = nullptr);

    // The storage keys of the columns: "date", "check", … "memo".
    static QString key(int column);
    static QString title(int column);

    void setItems(const ListedItems& items);
    const ListedItems& items() const { return items_; }
    void setSelection(const SpendingSelection* selection);
    void selectionChanged();

    // The line on a row; nothing on the editor's extra row.
    std::optional<ReportItem> item(const QModelIndex& index) const;
    std::optional<ReportItem> item(int row) const;
    int rowOf(int itemIndex) const;

    // Where an editor stands: over the line `itemIndex`, or on a new row before it; none clears.
    // The row is left blank for the editor drawn over it.
    struct EditorSlot {
        int itemIndex = -1;
        bool insertBefore = false;
    };
    void setEditorSlot(const std::optional<EditorSlot>& slot);
    std::optional<int> editorRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant text(const ReportItem& item, int column) const;

    ListedItems items_;
    const SpendingSelection* selection_ = nullptr;
    std::optional<EditorSlot> editor_;
};

} // namespace vesmor
