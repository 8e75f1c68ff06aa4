#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vesmor {

class AppStore;
class BankFileWork;

// The sheet shown while a bank file is read and compared with the book beside the window, or while
// its reviewed import is written: the file's name, how far the work has come, and Cancel, which
// stops it with nothing imported.
class BankFileProgressView : public QWidget {
    Q_OBJECT
public:
    BankFileProgressView(
        AppStore& store, std::shared_ptr<BankFileWork> work, QWidget* parent = nullptr);

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    AppStore& store_;
    std::shared_ptr<BankFileWork> work_;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vesmor
