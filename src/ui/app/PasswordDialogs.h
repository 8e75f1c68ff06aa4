#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesmor {

// The lock picture the password dialogs show, in the palette's text colour.
QPixmap lockPicture(int size, const QColor& color);

// Asks for a new password, typed twice. One round only: the rules (length, both entries the
// same) are checked by the caller, which shows the dialog again with its reason.
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    NewPasswordDialog(
        const QString& title, const QString& explanation, const QString& button, QWidget* parent = nullptr);

    QString first() const;
    QString second() const;

    QLabel* explanationLabel() const { return explanation_; }
    QLineEdit* firstField() const { return first_; }
    QLineEdit* secondField() const { return second_; }
    QPushButton* acceptButton() const { return accept_; }

private:
    QLabel* explanation_;
    QLineEdit* first_;
    QLineEdit* second_;
    QPushButton* accept_;
};

// Asks for the password of an existing protected file.
class ExistingPasswordDialog : public QDialog {
    Q_OBJECT
public:
    ExistingPasswordDialog(const QString& fileName, const QString& message, QWidget* parent = nullptr);

    QString password() const;

    QLabel* messageLabel() const { return message_; }
    QLineEdit* field() const { return field_; }
    QPushButton* acceptButton() const { return accept_; }

private:
    QLabel* message_;
    QLineEdit* field_;
    QPushButton* accept_;
};

} // namespace vesmor
