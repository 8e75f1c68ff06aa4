#pragma once

#include "categories/ManagerParts.h"
#include "categories/TagManagement.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vesmor {

class MovableSheet;
class TagListModel;
class TagListView;

// The dialog that manages tags: every tag with its use count, a filter, and buttons to add,
// rename (or merge) and delete tags. It keeps only the list it last read, read again at every
// revision of the store, and the user's choices.
class TagManagerSheet : public ManagerParts::ListManager<TagRow> {
    Q_OBJECT
public:
    explicit TagManagerSheet(AppStore& store, QWidget* parent = nullptr);
    ~TagManagerSheet() override;

    QList<TagRow> shown() const;

    void select(const QString& name);
    // Opens the name sheet: a rename of `original`, or a new tag without one.
    void openNaming(const std::optional<QString>& original);
    void confirmDelete();

private:
    void load();
    void refresh();
    void refreshButtons();
    QWidget* buildNameSheet();
    QWidget* buildDeleteDialog();

    std::optional<QString> naming_;

    QLineEdit* filter_;
    TagListModel* model_;
    TagListView* list_;
    QLabel* empty_;
    QStackedWidget* listStack_;
    QPushButton* rename_;
    QPushButton* delete_;
    MovableSheet* nameSheet_;
    MovableSheet* deleteSheet_;
};

} // namespace vesmor
