#pragma once

#include "properties/Properties.h"
#include "properties/PropertyValueView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace vesmor {

class AppStore;

// The Properties page: a picker of the user's properties with Add and Remove, and below it the
// editor of the chosen property, or an invitation to add the first one.
class HomeValueView : public QWidget {
    Q_OBJECT
public:
    explicit HomeValueView(AppStore& store, QWidget* parent = nullptr);

    const QList<PropertyRec>& props() const { return props_; }
    std::optional<qint64> selected() const { return selected_; }

    void select(qint64 id);
    void add(const QString& name);
    // Shows the removal confirmation; answered through its buttons.
    QMessageBox* confirmRemove();
    void removeSelected();

    // --- the parts, for tests
    QComboBox* picker() const { return picker_; }
    QLabel* title() const { return title_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QWidget* emptyState() const { return empty_; }
    QPushButton* emptyAddButton() const { return emptyAdd_; }
    PropertyValueView* editor() const { return editor_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildEmptyState();
    void showIcons();
    void refresh(std::optional<qint64> select = std::nullopt);
    void showList();
    void showEditor();

    AppStore& store_;
    QList<PropertyRec> props_;
    std::optional<qint64> selected_;

    QComboBox* picker_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QWidget* empty_ = nullptr;
    QPushButton* emptyAdd_ = nullptr;
    QLabel* emptySymbol_ = nullptr;
    QPointer<PropertyValueView> editor_;
};

} // namespace vesmor
