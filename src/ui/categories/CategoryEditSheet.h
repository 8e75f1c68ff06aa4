#pragma once

#include "categories/CategoryManagement.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vesmor {

class AppStore;

// What the edit sheet is opened for: a new category (under `parent`, or at the top level) or
// the listed category `row`.
struct CategoryEditorMode {
    std::optional<QString> parent;
    std::optional<CategoryRow> row;

    static CategoryEditorMode create(const std::optional<QString>& parent) { return {parent, std::nullopt}; }
    static CategoryEditorMode edit(const CategoryRow& row) { return {std::nullopt, row}; }

    // "new:" + parent, or "edit:" + the full name.
    QString id() const;
    QString title() const;
};

// Creates a category or subcategory, or edits one's name, description, type and tax details.
// Closes itself only once the store took the change; otherwise the store's alert explains and
// everything typed stays.
class CategoryEditSheet : public QWidget {
    Q_OBJECT
public:
    CategoryEditSheet(AppStore& store, const CategoryEditorMode& mode, QWidget* parent = nullptr);

    // Saves; true when the store took it.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void refresh();

    AppStore& store_;
    CategoryEditorMode mode_;
    QLineEdit* name_;
    QLineEdit* description_;
    QRadioButton* expense_;
    QRadioButton* income_;
    QCheckBox* tax_;
    QLabel* taxFormLabel_;
    QLineEdit* taxForm_;
    QPushButton* ok_;
};

} // namespace vesmor
