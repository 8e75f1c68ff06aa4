#pragma once

#include "budget/BudgetItemDraft.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class CalcField;
class CategoryChooser;
class ValidationMessageView;

// The dialog that adds a budget line or edits one: category, frequency, section and cost type,
// what the user usually spends there with a one-click amount, and for a category with
// subcategories the choice between one amount for all of them and a line each. It closes only
// once everything was written.
class BudgetItemSheet : public QWidget {
    Q_OBJECT
public:
    using Context = BudgetItemDraft::Context;

    BudgetItemSheet(
        AppStore& store, const BudgetItemSheetMode& mode, Context context, QWidget* parent = nullptr);

    const BudgetItemDraft& draft() const { return draft_; }

    // Nothing in edit mode, where the category is fixed.
    CategoryChooser* categoryChooser() const { return category_; }
    QComboBox* repeatsPicker() const { return repeats_; }
    QLineEdit* sectionField() const { return section_; }
    QComboBox* costTypePicker() const { return costType_; }
    CalcField* amountField() const { return amount_; }
    QLabel* calcHintLabel() const { return calcHint_; }
    QLabel* averageLabel() const { return average_; }
    QPushButton* useButton() const { return use_; }
    QList<QPushButton*> windowButtons() const { return windowButtons_; }
    QRadioButton* separateChoice() const { return separate_; }
    QWidget* linesBox() const { return linesBox_; }
    QLabel* linesTotalLabel() const { return linesTotal_; }
    QLabel* monthlyNoteLabel() const { return monthlyNote_; }
    QRadioButton* thisMonthOnlyChoice() const { return thisMonthOnly_; }
    ValidationMessageView* validation() const { return validation_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The amount field of a line of the separate mode, and its tick.
    CalcField* lineField(const QString& id) const;
    QCheckBox* lineTick(const QString& id) const;

    // The width the dialog takes: the widest category label and room for the controls.
    static int dialogWidth(const BudgetItemDraft& draft, const QFont& font);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildSubcategoryChoice();
    QWidget* buildSuggestion();
    QWidget* buildLines();
    QWidget* buildAppliesTo();
    void syncView();
    void syncSuggestion();
    void syncLines();
    void save();

    AppStore& store_;
    BudgetItemDraft draft_;
    bool syncing_ = false;

    CategoryChooser* category_ = nullptr;
    QLabel* categoryText_ = nullptr;
    QComboBox* repeats_ = nullptr;
    QLineEdit* section_ = nullptr;
    QComboBox* costType_ = nullptr;
    QLabel* costTypeNote_ = nullptr;
    QWidget* subcategoryChoice_ = nullptr;
    QLabel* subcategoryTitle_ = nullptr;
    QRadioButton* combined_ = nullptr;
    QRadioButton* separate_ = nullptr;
    QLabel* combinedNote_ = nullptr;
    QWidget* suggestion_ = nullptr;
    QList<QPushButton*> windowButtons_;
    QLabel* average_ = nullptr;
    QPushButton* use_ = nullptr;
    QLabel* subcategoriesNote_ = nullptr;
    QLabel* separateNote_ = nullptr;
    QWidget* amountBox_ = nullptr;
    CalcField* amount_ = nullptr;
    QLabel* calcHint_ = nullptr;
    QWidget* linesBox_ = nullptr;
    QVBoxLayout* linesColumn_ = nullptr;
    QLabel* linesTotal_ = nullptr;
    QLabel* chooseFirst_ = nullptr;
    QLabel* monthlyNote_ = nullptr;
    QRadioButton* thisMonthOnly_ = nullptr;
    ValidationMessageView* validation_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace vesmor
