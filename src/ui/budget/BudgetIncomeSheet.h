#pragma once

#include "budget/BudgetIncome.h"
#include "budget/BudgetSheetModes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesmor {

class AppStore;
class ValidationMessageView;

// The dialog that adds an income source to the budget or changes one from the shown month on:
// its name, the income category whose deposits count as received, a payee text that counts
// matching deposits wherever they are entered, how often it pays and how much. It stays open
// while the input cannot be taken or the write fails.
class BudgetIncomeSheet : public QWidget {
    Q_OBJECT
public:
    BudgetIncomeSheet(AppStore& store, const BudgetIncomeSheetMode& mode, const BudgetMonth& month,
        const QStringList& categories, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QComboBox* categoryPicker() const { return category_; }
    QLineEdit* payeeField() const { return payee_; }
    QComboBox* frequencyPicker() const { return freq_; }
    QLineEdit* amountField() const { return amount_; }
    QLabel* hintLabel() const { return hint_; }
    ValidationMessageView* validation() const { return validation_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    IncomeSourceFields fields() const;

private:
    void save();
    void refreshHint();

    AppStore& store_;
    BudgetIncomeSheetMode mode_;
    BudgetMonth month_;
    QLineEdit* name_;
    QComboBox* category_;
    QLineEdit* payee_;
    QComboBox* freq_;
    QLineEdit* amount_;
    QLabel* hint_;
    ValidationMessageView* validation_;
    QPushButton* cancel_;
    QPushButton* save_;
};

} // namespace vesmor
