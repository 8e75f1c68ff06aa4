/*
 * Builds a small form with one name field and two buttons, and hands the typed name to the store.
 * The Rename button and Return in the field run the same slot, which dismisses the sheet after a
 * successful update and otherwise leaves it open with its text. Button state follows the field
 * through a text watcher.
 */
#include "accounts/RenameAccountSheet.h"

#include "accounts/AccountManagement.h"
#include "accounts/AddAccountSheet.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

RenameAccountSheet::RenameAccountSheet(AppStore& store, const Account& account, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , account_(account)
{
    setObjectName(QStringLiteral("renameAccountSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(QStringLiteral("Rename “") + account.name + QStringLiteral("”"), this);
    // Account names are typed by the user; without plain text, QLabel would guess the format and a
    // name holding HTML tags would lose them.
    title->setTextFormat(Qt::PlainText);
    setTextStyle(title, TextStyle::title3);
    column->addWidget(title);

    name_ = new QLineEdit(account.name, this);
    name_->setObjectName(QStringLiteral("accountName"));
    name_->setPlaceholderText(QStringLiteral("Name"));
    name_->selectAll();
    column->addWidget(name_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    rename_ = new QPushButton(QStringLiteral("Rename"), this);
    rename_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(rename_);
    column->addLayout(buttons);
    setFixedWidth(380);

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(rename_, &QPushButton::clicked, this, &RenameAccountSheet::rename);
    // Return in the field renames even an emptied name, so that the store says why it cannot.
    connect(name_, &QLineEdit::returnPressed, this, &RenameAccountSheet::rename);
    // The test is on the trimmed name, so a field holding just spaces keeps the button disabled.
    auto refresh = [this] { rename_->setEnabled(!AddAccountSheet::trimmedName(name_->text()).isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, refresh);
    // The text given to the field's constructor came before the connection, so the first state is
    // set by hand.
    refresh();
    setFocusProxy(name_);
}

bool RenameAccountSheet::rename()
{
    // Details read afresh, so that only the name changes whatever happened meanwhile.
    const AccountDetails details = accountDetails(store_, account_.id);
    if (!updateAccount(store_, account_.id, name_->text(), account_.kind, details))
        return false;
    dialogDismiss(this);
    return true;
}

} // namespace vesmor
