#pragma once

#include <QObject>

namespace vesmor {

class RegisterView;

// The register's Ctrl keys (N new, C copy, P paste, D duplicate, T schedule, A select all),
// which act wherever the focus is in the register's window, ahead of the menu bar's keys of the
// same letters. They step aside while an inline editor is open, while the window shows a dialog,
// and while the focus is in a text field; a key whose command is not available goes on to the
// rest of the program. Listens only while the register is shown.
class RegisterShortcuts : public QObject {
    Q_OBJECT
public:
    explicit RegisterShortcuts(RegisterView& view);

    void install();
    void remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The letter's key when the event is one of the register's, else 0.
    int registerKey(QObject* watched, QEvent* event) const;

    RegisterView& view_;
    bool installed_ = false;
};

} // namespace vesmor
