#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vesmor {

class AppStore;

// The page of an open file that holds no accounts yet: what the program is, and the two ways
// to begin, adding an account or importing a QIF/QMTF file. It also shows the status line,
// which the window's toast leaves to it while there are no accounts.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeView(AppStore& store, QWidget* parent = nullptr);

    QPushButton* addButton() const { return add_; }
    QPushButton* importButton() const { return import_; }
    QLabel* statusLabel() const { return status_; }

Q_SIGNALS:
    void addAccountRequested();
    void importRequested();

private:
    void showStatus(const QString& text);

    QPushButton* add_;
    QPushButton* import_;
    QLabel* status_;
};

} // namespace vesmor
