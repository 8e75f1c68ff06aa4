#pragma once

#include "accounts/AccountSummary.h"
#include "core/Models.h"
#include "themes/Theme.h"

#include <QWidget>

class QLabel;

namespace vesmor {

class AppStore;

// The strip of four cards a theme can show at the top of an account page: the cleared balance,
// today's balance, and the money that came in and went out this month. The figures are read
// again whenever the data or the account changes (on a big book beside the window, the cards
// keeping their last figures meanwhile); until the first reading they show zero.
class SummaryCards : public QWidget {
    Q_OBJECT
public:
    SummaryCards(AppStore& store, qint64 accountID, QWidget* parent = nullptr);

    // Whether an account page shows the strip: the theme asks for it, and the page shows the
    // transactions of one known account whose balance is not a valuation.
    static bool shownFor(const Theme& theme, const std::optional<Account>& account);

    const AccountSummary& summary() const { return summary_; }
    // The card's title, amount and note labels, for the card at `index` (0 to 3).
    QList<QLabel*> card(int index) const;

private:
    void refresh();
    void showFigures();

    AppStore& store_;
    qint64 accountID_;
    QString key_;
    AccountSummary summary_;
    QList<QWidget*> cards_;
};

} // namespace vesmor
