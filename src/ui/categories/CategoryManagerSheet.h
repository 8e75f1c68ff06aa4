#pragma once

#include "categories/CategoryEditSheet.h"
#include "categories/CategoryManagement.h"
#include "categories/ManagerParts.h"

#include <QSet>

#include <optional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vesmor {

class CategoryListModel;
class CategoryListView;
class MovableSheet;
class TopLevelDropBar;

// The dialog that manages the whole category tree: a filterable, collapsible list in which a
// category is dragged onto its new parent (or onto the bar for the top level), with buttons
// for new, edit and delete. It writes nothing itself: every change goes through the category
// operations, and the list is read again at every revision of the store.
class CategoryManagerSheet : public ManagerParts::ListManager<CategoryRow> {
    Q_OBJECT
public:
    using EditorMode = CategoryEditorMode;

    explicit CategoryManagerSheet(AppStore& store, QWidget* parent = nullptr);
    ~CategoryManagerSheet() override;

    QList<CategoryRow> shown() const;
    const QSet<QString>& collapsed() const { return collapsed_; }

    void select(const QString& name);
    void setCollapsed(const QString& name, bool collapsed);
    void collapseAll();
    void expandAll();

    // A drop of `dropped` onto the row `target`; true when it was taken.
    bool dropOnRow(const QString& target, const QString& dropped);
    // A drop onto the top-level bar.
    bool dropOnTopLevel(const QString& dropped);

    // The row's context menu: "Make Top-Level Category" and "Move Under".
    QMenu* contextMenu(const QString& name, QWidget* parent);

    void openEditor(const EditorMode& mode);
    void confirmDelete();

private:
    void load();
    void refreshList();
    void refreshButtons();
    QWidget* buildEditor();
    QWidget* buildDeleteDialog();
    void moveTo(const QString& name, const std::optional<QString>& parent);

    QSet<QString> collapsed_;
    std::optional<EditorMode> editor_;

    QLineEdit* filter_;
    CategoryListModel* model_;
    CategoryListView* list_;
    TopLevelDropBar* topBar_;
    QPushButton* newSub_;
    QPushButton* edit_;
    QPushButton* delete_;
    MovableSheet* editorSheet_;
    MovableSheet* deleteSheet_;
};

} // namespace vesmor
