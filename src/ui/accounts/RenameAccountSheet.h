#pragma once

#include "core/Models.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vesmor {

class AppStore;

// Changes an account's name and nothing else. Closes only when the store took the new name; a
// refusal (no name, a name in use) comes through the window's error alert and keeps the text.
class RenameAccountSheet : public QWidget {
    Q_OBJECT
public:
    RenameAccountSheet(AppStore& store, const Account& account, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPushButton* renameButton() const { return rename_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Writes the name; true when the store took it (and the sheet closed).
    bool rename();

private:
    AppStore& store_;
    Account account_;
    QLineEdit* name_;
    QPushButton* cancel_;
    QPushButton* rename_;
};

} // namespace vesmor
