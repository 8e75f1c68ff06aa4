#pragma once

#include "core/AccountKind.h"

#include <QPushButton>

namespace vesmor {

// A pop-up button for choosing the kind of an account: titled with the chosen kind, offering
// the everyday kinds at the top level and the loans and investments in submenus.
class AccountTypeMenu : public QPushButton {
    Q_OBJECT
public:
    explicit AccountTypeMenu(AccountKind kind, QWidget* parent = nullptr);

    AccountKind kind() const { return kind_; }
    void setKind(AccountKind kind);

    // The menu item that chooses `kind`, or nullptr when the menu does not offer it.
    QAction* actionFor(AccountKind kind) const;

Q_SIGNALS:
    void kindChanged(vesmor::AccountKind kind);

private:
    AccountKind kind_;
};

} // namespace vesmor
