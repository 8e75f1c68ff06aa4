#pragma once

#include <QWidget>

#include <optional>

namespace vesmor {

class AppStore;
class RegisterView;
class SummaryCards;

// The transactions of one account, or of all accounts, as a page: the summary strip (for one
// account, when the theme shows it) above the register.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    RegisterPage(AppStore& store, std::optional<qint64> accountID, QWidget* parent = nullptr);

    RegisterView* registerView() const { return register_; }
    SummaryCards* summaryCards() const { return cards_; }

private:
    void refreshCards();

    AppStore& store_;
    std::optional<qint64> accountID_;
    SummaryCards* cards_ = nullptr;
    RegisterView* register_;
};

} // namespace vesmor
