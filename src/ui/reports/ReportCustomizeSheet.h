#pragma once

#include "reports/ReportCustomization.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;
class QTreeView;

namespace vesmor {

class AccountChoiceModel;
class AppStore;
class CategoryChoiceModel;
class DateFilterMenu;
class TextChoiceModel;

// The sheet in which a report, a custom graph or the calendar chooses its name, dates,
// accounts, categories, tags and payees. It reads the lists it offers and writes nothing: OK
// hands the edited configuration to whoever opened it, then the sheet closes.
class ReportCustomizeSheet : public QWidget {
    Q_OBJECT
public:
    using OnApply = std::function<void(const ReportConfig&)>;

    // In calendar mode the top holds a fixed title and explanation instead of the name and dates.
    ReportCustomizeSheet(AppStore& store, const ReportConfig& original, bool calendarMode, OnApply onApply,
        QWidget* parent = nullptr);

    ReportCustomization& state() { return state_; }
    // Names what is customised as a custom graph, which is kept under Custom Graphs rather
    // than beside the saved reports.
    void nameAsGraph();

    // OK: hands the configuration over and closes. Cancel: closes.
    void apply();
    void cancel();

    QLineEdit* nameField() const { return name_; }
    QLabel* nameNote() const { return nameNote_; }
    DateFilterMenu* dateMenu() const { return dates_; }
    QTabBar* tabBar() const { return tabBar_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearSearchButton() const { return clear_; }
    QTreeView* accountsView() const { return accountsView_; }
    QTableView* categoriesView() const { return categoriesView_; }
    QListView* tagsView() const { return tagsView_; }
    QListView* payeesView() const { return payeesView_; }
    QComboBox* tagMatching() const { return tagMatching_; }
    QCheckBox* includeHiddenBox() const { return includeHidden_; }
    QPushButton* allButton() const { return all_; }
    QPushButton* noneButton() const { return none_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* header(bool calendarMode);
    QWidget* searchRow();
    QWidget* accountsTab();
    QWidget* categoriesTab();
    QWidget* tagsTab();
    QWidget* payeesTab();
    QListView* checkList(TextChoiceModel* model, QWidget* parent, QLabel** nothing);
    QWidget* bottomBar();
    void showTab(int position);
    void searchChanged();
    void refreshLists();
    void ticksChanged();

    ReportCustomization state_;
    OnApply onApply_;
    QLineEdit* name_ = nullptr;
    QLabel* nameNote_ = nullptr;
    DateFilterMenu* dates_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    AccountChoiceModel* accounts_ = nullptr;
    CategoryChoiceModel* categories_ = nullptr;
    TextChoiceModel* tags_ = nullptr;
    TextChoiceModel* payees_ = nullptr;
    QTreeView* accountsView_ = nullptr;
    QTableView* categoriesView_ = nullptr;
    QListView* tagsView_ = nullptr;
    QListView* payeesView_ = nullptr;
    QLabel* noTags_ = nullptr;
    QLabel* noPayees_ = nullptr;
    QComboBox* tagMatching_ = nullptr;
    QCheckBox* includeHidden_ = nullptr;
    QPushButton* all_ = nullptr;
    QPushButton* none_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vesmor
