#pragma once

#include "core/AccountKind.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesmor {

class AccountTypeMenu;
class AppStore;
class ValidationMessageView;

// The sheet that opens a new account with its opening balance: name, kind, and the opening (or,
// for an investment, current) balance as a plain amount or a calculation. It stays open, saying
// why, while the name is taken or the balance cannot be read.
class AddAccountSheet : public QWidget {
    Q_OBJECT
public:
    explicit AddAccountSheet(AppStore& store, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    AccountTypeMenu* typeMenu() const { return type_; }
    QLineEdit* balanceField() const { return balance_; }
    QLabel* balanceTitle() const { return balanceTitle_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }
    ValidationMessageView* validation() const { return validation_; }

    // The cents of the balance text for an account of `kind`: 0 when it is blank, nothing when it
    // cannot be read; for an owed kind the amount owed, stored negative.
    static std::optional<qint64> openingCents(const QString& text, AccountKind kind);
    // The name with spaces and tabs taken off both ends.
    static QString trimmedName(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add();
    void refresh();
    // Shows why the input cannot be taken; an empty text hides the message.
    void showProblem(const QString& text);

    AppStore& store_;
    QLineEdit* name_;
    AccountTypeMenu* type_;
    QLabel* balanceTitle_;
    QLineEdit* balance_;
    ValidationMessageView* validation_;
    QPushButton* cancel_;
    QPushButton* add_;
};

} // namespace vesmor
