#pragma once

#include "window/ReturnTargets.h"

#include <QHash>
#include <QWidget>

class QPushButton;

namespace vesmor {

class ContentView;

// The page column while one account is shown: a bar leading back to each page that opened
// the account (home, scheduled, calendar, insights, in that order), above the account's page.
class AccountPage : public QWidget {
    Q_OBJECT
public:
    AccountPage(ContentView& window, qint64 accountID, QWidget* parent = nullptr);

    qint64 accountID() const { return accountID_; }
    QWidget* pane() const { return pane_; }
    // The bar of a target, shown only while the target names this account.
    QWidget* backBar(ReturnTarget target) const { return bars_.value(target); }

private:
    void refresh();

    ContentView& window_;
    qint64 accountID_;
    QHash<ReturnTarget, QWidget*> bars_;
    QWidget* pane_;
};

} // namespace vesmor
