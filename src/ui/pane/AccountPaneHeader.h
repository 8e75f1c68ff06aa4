#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace vesmor {

class AppStore;
class ElidedLabel;

// The top of an account page: the account's name and last statement, what remains to pay or
// to spend, today's balance, and the page's actions. Drawn again from the store at every
// change, so that it always shows the loaded account; for all accounts, or an account that is
// gone, it shows the title "All Transactions" alone.
class AccountPaneHeader : public QWidget {
    Q_OBJECT
public:
    AccountPaneHeader(AppStore& store, std::optional<qint64> accountID, QWidget* parent = nullptr);

    QLabel* title() const;
    QLabel* lastReconciled() const;
    QWidget* remainingBlock() const { return remainingBlock_; }
    QLabel* remainingTitle() const { return remainingTitle_; }
    QLabel* remainingAmount() const { return remainingAmount_; }
    QWidget* balanceBlock() const { return balanceBlock_; }
    QLabel* balance() const { return balance_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* reconcileButton() const { return reconcile_; }

    void refresh();

Q_SIGNALS:
    void reconcileRequested();
    void addTransactionRequested();

private:
    QWidget* figureBlock(QLabel*& caption, QLabel*& amount);
    void paintBalance(qint64 cents);

    AppStore& store_;
    std::optional<qint64> accountID_;
    ElidedLabel* title_;
    ElidedLabel* lastReconciled_;
    QWidget* remainingBlock_;
    QLabel* remainingTitle_ = nullptr;
    QLabel* remainingAmount_ = nullptr;
    QWidget* balanceBlock_;
    QLabel* balanceTitle_ = nullptr;
    QLabel* balance_ = nullptr;
    QPushButton* add_;
    QPushButton* reconcile_;
};

} // namespace vesmor
