/*
 * Keeps a chosen kind, the button's title and a nested menu in step. The constructor gives each
 * kind's action a handler that calls setKind and a property holding the kind, which actionFor
 * searches for. After construction only setKind changes the kind, and it signals only a real
 * change.
 */
#include "accounts/AccountTypeMenu.h"

#include <QMenu>

namespace vesmor {

namespace {

const char* const kindProperty = "vesmorAccountKind";

} // namespace

AccountTypeMenu::AccountTypeMenu(AccountKind kind, QWidget* parent)
    : QPushButton(parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("accountTypeMenu"));
    auto* menu = new QMenu(this);
    const auto addKinds = [this](QMenu* into, const QList<AccountKind>& kinds) {
        for (AccountKind each : kinds) {
            QAction* action
                = into->addAction(AccountKinds::menuLabel(each), this, [this, each] { setKind(each); });
            action->setProperty(kindProperty, int(each));
        }
    };
    addKinds(menu, AccountKinds::menuTop());
    addKinds(menu->addMenu(QStringLiteral("Loans")), AccountKinds::menuLoans());
    addKinds(menu->addMenu(QStringLiteral("Investments")), AccountKinds::menuInvestments());
    setMenu(menu);
    setText(AccountKinds::title(kind_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AccountTypeMenu::setKind(AccountKind kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    setText(AccountKinds::title(kind_));
    Q_EMIT kindChanged(kind_);
}

QAction* AccountTypeMenu::actionFor(AccountKind kind) const
{
    // The search is recursive, so it also finds actions inside the submenus. The entries that open
    // the submenus carry no kind; without the isValid test they would read as 0.
    const QList<QAction*> actions = menu()->findChildren<QAction*>();
    for (QAction* action : actions) {
        const QVariant stored = action->property(kindProperty);
        if (stored.isValid() && AccountKind(stored.toInt()) == kind)
            return action;
    }
    return nullptr;
}

} // namespace vesmor
