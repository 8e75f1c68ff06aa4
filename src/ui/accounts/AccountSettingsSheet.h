#pragma once

#include "accounts/AccountManagement.h"
#include "core/Models.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vesmor {

class AccountTypeMenu;
class AppStore;
class ValidationMessageView;

// Everything about one account in one dialog: name, description, kind, credit limit, notes and
// hiding. It writes only on Save and closes only when the store took the change; a credit
// limit it cannot read keeps it open with a message, so that a slip never clears the limit.
class AccountSettingsSheet : public QWidget {
    Q_OBJECT
public:
    AccountSettingsSheet(AppStore& store, const Account& account, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QLineEdit* descriptionField() const { return description_; }
    AccountTypeMenu* typeMenu() const { return type_; }
    QLineEdit* limitField() const { return limit_; }
    QLabel* limitLabel() const { return limitLabel_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QCheckBox* hideInLists() const { return hideLists_; }
    QCheckBox* hideInReports() const { return hideReports_; }
    const QList<QRadioButton*>& scheduleOptions() const { return scheduleOptions_; }
    ValidationMessageView* validation() const { return validation_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Writes the sheet through the store; true when it was taken (and the sheet closed).
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* scheduleGroup();
    QWidget* hidingControls();
    void refresh();
    void showProblem(const QString& text);

    AppStore& store_;
    Account account_;
    AccountDetails details_;
    QLineEdit* name_;
    QLineEdit* description_;
    AccountTypeMenu* type_;
    QLabel* limitLabel_;
    QLineEdit* limit_;
    QPlainTextEdit* notes_;
    QList<QRadioButton*> scheduleOptions_;
    QCheckBox* hideLists_ = nullptr;
    QCheckBox* hideReports_ = nullptr;
    ValidationMessageView* validation_;
    QPushButton* cancel_;
    QPushButton* save_;
};

} // namespace vesmor
