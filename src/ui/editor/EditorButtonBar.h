#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vesmor {

class AppStore;
class AttachmentMenu;
class ValidationMessageView;

// The row of commands under an inline editor: Clear all splits (split transactions only),
// Cancel, Save, EDIT DETAILS, the attachment menu, a warning on reconciled transactions and
// the message of a failed save. Alt with the underlined letter presses a button from the
// keyboard.
class EditorButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit EditorButtonBar(AppStore& store, QWidget* parent = nullptr);

    void showState(bool isSplit, bool reconciled, const QString& errorText, bool expanded);
    // The account the row is saved in, for a register of several accounts, where the selected
    // row decides it and the list's Account column may have given way; "" shows none.
    void showAccount(const QString& name);
    QLabel* accountLabel() const { return account_; }

    QPushButton* clearSplitsButton() const { return clearSplits_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* detailsButton() const { return details_; }
    AttachmentMenu* attachmentMenu() const { return attachment_; }
    QWidget* reconciledWarning() const { return reconciled_; }
    ValidationMessageView* errorMessage() const { return error_; }

Q_SIGNALS:
    void clearSplitsClicked();
    void cancelClicked();
    void saveClicked();
    void detailsClicked();

private:
    QWidget* buildReconciledWarning();
    void paintChevron();

    QPushButton* clearSplits_;
    QPushButton* cancel_;
    QPushButton* save_;
    QPushButton* details_;
    AttachmentMenu* attachment_;
    QWidget* reconciled_;
    QLabel* account_;
    ValidationMessageView* error_;
    bool expanded_ = false;
};

} // namespace vesmor
