/*
 * Builds one row of widgets once, then rewrites their texts, visibility and colours from the store
 * and the theme in refresh(). The constructor lays out the titles, two figure blocks and two
 * buttons, and wires the store's account and revision signals and theme changes to refresh(), so
 * no state is kept here besides the account's id. The buttons do no work themselves: their clicks
 * leave as signals, which AccountPane turns into a new transaction or the statement sheet.
 */
#include "pane/AccountPaneHeader.h"

#include "accounts/AccountPaneRules.h"
#include "core/Money.h"
#include "register/ReconcileRules.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemeViews.h"
#include "themes/ThemedText.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Takes the system's fixed-width face but the size of the title3 style, so that digits keep equal
// widths while the figure still scales with the text styles.
QFont amountFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(styledFont(base, TextStyle::title3).pointSizeF());
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

AccountPaneHeader::AccountPaneHeader(AppStore& store, std::optional<qint64> accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
{
    setObjectName(QStringLiteral("accountPaneHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A long account name gives up width, ending in "…", before the figures and buttons do.
    title_ = new ElidedLabel(QString(), this, 120);
    title_->setObjectName(QStringLiteral("paneTitle"));
    setTextStyle(title_, TextStyle::title2);
    lastReconciled_ = new ElidedLabel(QString(), this, 120);
    lastReconciled_->setObjectName(QStringLiteral("lastReconciled"));
    setTextStyle(lastReconciled_, TextStyle::caption);
    setTextRole(lastReconciled_, TextRole::secondary);
    titles->addWidget(title_);
    titles->addWidget(lastReconciled_);
    row->addLayout(titles);
    // The stretch takes all spare width, which keeps the figures and buttons at the right edge
    // whether or not the remaining block is shown.
    row->addStretch(1);

    // Fills the two label members by reference, so they are null until this call and must not be
    // used before it.
    remainingBlock_ = figureBlock(remainingTitle_, remainingAmount_);
    row->addWidget(remainingBlock_, 0, Qt::AlignBottom);
    row->addSpacing(20);
    balanceBlock_ = figureBlock(balanceTitle_, balance_);
    balanceTitle_->setText(QStringLiteral("Today's Balance"));
    balance_->setObjectName(QStringLiteral("todaysBalance"));
    row->addWidget(balanceBlock_, 0, Qt::AlignBottom);

    row->addSpacing(12);
    add_ = new QPushButton(QStringLiteral("Add Transaction"), this);
    add_->setObjectName(QStringLiteral("addTransaction"));
    reconcile_ = new QPushButton(QStringLiteral("Reconcile…"), this);
    reconcile_->setObjectName(QStringLiteral("reconcile"));
    row->addWidget(add_, 0, Qt::AlignVCenter);
    row->addWidget(reconcile_, 0, Qt::AlignVCenter);

    connect(add_, &QPushButton::clicked, this, &AccountPaneHeader::addTransactionRequested);
    connect(reconcile_, &QPushButton::clicked, this, &AccountPaneHeader::reconcileRequested);
    // Either signal may arrive for the same change. That is harmless, because refresh() reads
    // everything anew and adds nothing to what is there.
    connect(&store_, &AppStore::accountsChanged, this, &AccountPaneHeader::refresh);
    connect(&store_, &AppStore::revisionChanged, this, &AccountPaneHeader::refresh);
    HeaderBannerSkin::install(this);
    onThemeRestyle(this, [this](const Theme&) { refresh(); });
    // Gives the labels and buttons their first content; until here they have neither amounts nor
    // their right visibility.
    refresh();
}

QLabel* AccountPaneHeader::title() const
{
    return title_;
}

QLabel* AccountPaneHeader::lastReconciled() const
{
    return lastReconciled_;
}

// Makes a small caption above a large amount, both right-aligned, and hands the labels back
// through the reference parameters. The returned block owns both labels, so hiding the block hides
// the pair.
QWidget* AccountPaneHeader::figureBlock(QLabel*& caption, QLabel*& amount)
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    caption = new QLabel(block);
    caption->setAlignment(Qt::AlignRight);
    setTextStyle(caption, TextStyle::caption);
    setTextRole(caption, TextRole::secondary);
    amount = new QLabel(block);
    amount->setAlignment(Qt::AlignRight);
    amount->setFont(amountFont(amount->font()));
    column->addWidget(caption);
    column->addWidget(amount);
    return block;
}

void AccountPaneHeader::refresh()
{
    // Looked up by id each time rather than kept, so a renamed account shows its new name and a
    // removed one falls back to the same branch as no account.
    const std::optional<Account> account = accountID_ ? store_.account(*accountID_) : std::nullopt;
    title_->setFullText(account ? account->name : QStringLiteral("All Transactions"));
    const std::optional<LastReconciliation> last
        = account ? lastReconciliation(store_, account->id) : std::nullopt;
    // An account without an earlier reconciliation gets an empty line that is also hidden, so the
    // name does not sit above a blank row.
    lastReconciled_->setFullText(last ? ReconcileRules::lastReconciledLine(*last) : QString());
    lastReconciled_->setVisible(last.has_value());

    const Theme& theme = ThemeStore::shared().effective();
    // A theme counts as having a banner exactly when it sets a header colour; both the buttons'
    // look and the presence of Add Transaction follow from this.
    const bool banner = theme.headerColor.has_value();
    const std::optional<AccountPaneRules::Remaining> remaining
        = account ? AccountPaneRules::remaining(store_, *account) : std::nullopt;
    // Some accounts have no remaining figure. The labels then keep their last texts, but the
    // hidden block keeps those out of sight.
    remainingBlock_->setVisible(remaining.has_value());
    if (remaining) {
        remainingTitle_->setText(remaining->title);
        remainingAmount_->setText(Money::formatTotal(remaining->cents));
    }
    balanceBlock_->setVisible(account.has_value());
    if (account)
        paintBalance(account->balanceCents);

    // A coloured header carries both actions as filled buttons; a plain one only Reconcile….
    add_->setVisible(account && banner);
    reconcile_->setVisible(account.has_value());
    if (banner) {
        setTinted(add_, ThemePaint::positive(theme));
        setTinted(reconcile_, ThemePaint::info(theme));
        add_->setIcon(plateIcon(add_, QStringLiteral("plus"), 14));
        reconcile_->setIcon(plateIcon(reconcile_, QStringLiteral("checkmark.circle"), 14));
    } else {
        add_->setIcon({});
        reconcile_->setIcon({});
        // Only Reconcile needs its tint removed after a change from a banner theme to a plain one,
        // since Add Transaction is hidden without a banner.
        setTinted(reconcile_, std::nullopt);
    }
}

void AccountPaneHeader::paintBalance(qint64 cents)
{
    // The sign alone picks the colour: -1 cent is drawn as negative, while 0 and above use the
    // primary text colour.
    balance_->setText(Money::format(cents));
    // The negative colour is made readable on the page, or on the banner's whole band.
    setTextRole(balance_, cents < 0 ? TextRole::negative : TextRole::primary);
}

} // namespace vesmor
