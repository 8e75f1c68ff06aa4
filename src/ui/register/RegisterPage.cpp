/*
 * Stacks an optional strip of summary cards above a register, and shows or hides the strip as the
 * accounts or the theme change. The strip is created only for a page with an account; otherwise
 * the register stands alone.
 */
#include "register/RegisterPage.h"

#include "accounts/SummaryCards.h"
#include "register/RegisterView.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include <QVBoxLayout>

namespace vesmor {

RegisterPage::RegisterPage(AppStore& store, std::optional<qint64> accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
    , register_(new RegisterView(store, accountID, this))
{
    setObjectName(QStringLiteral("registerPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (accountID_) {
        cards_ = new SummaryCards(store_, *accountID_, this);
        // Room above the strip, which stands at the top of the page.
        cards_->setContentsMargins(0, 10, 0, 0);
        column->addWidget(cards_);
        connect(&store_, &AppStore::accountsChanged, this, &RegisterPage::refreshCards);
        onThemeRestyle(this, [this](const Theme&) { refreshCards(); });
    }
    // The stretch gives the register all the height the strip leaves, and the whole page when the
    // strip is hidden.
    column->addWidget(register_, 1);
    refreshCards();
}

void RegisterPage::refreshCards()
{
    // Having cards also means having an account id, so this check guards the dereference below.
    if (!cards_)
        return;
    const bool shown = SummaryCards::shownFor(ThemeStore::shared().effective(), store_.account(*accountID_));
    cards_->setVisible(shown);
}

} // namespace vesmor
