/*
 * Builds two password dialogs from the same small helpers for the title, the masked field and the
 * frame. Each constructor first fills a column with its title, text and fields, then hands it to
 * the frame helper, which sets it beside the lock, adds the buttons and returns the accepting one.
 * Nothing here judges what was typed: accepting closes the dialog even with empty fields, and the
 * caller reads the text through the accessors while the dialog still exists.
 */
#include "app/PasswordDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int fieldWidth = 280;

QLabel* boldTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLineEdit* passwordField(const QString& placeholder, const QString& accessibleName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(accessibleName);
    field->setFixedWidth(fieldWidth);
    return field;
}

// The dialog's frame: the lock at the left, the given column at the right, the buttons under it.
QPushButton* frame(QDialog* dialog, QVBoxLayout* column, const QString& button)
{
    auto* row = new QHBoxLayout(dialog);
    row->setContentsMargins(20, 20, 20, 16);
    row->setSpacing(16);
    auto* lock = new QLabel(dialog);
    lock->setPixmap(lockPicture(48, dialog->palette().color(QPalette::WindowText)));
    lock->setAccessibleName(QStringLiteral("Locked"));
    lock->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(lock, 0, Qt::AlignTop);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* accept = buttons->addButton(button, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Enter pressed in a password field then accepts the dialog.
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addSpacing(4);
    column->addWidget(buttons);
    row->addLayout(column, 1);
    dialog->setSizeGripEnabled(false);
    // The dialog keeps to its size hint, so it grows with a longer wrapped text and cannot be
    // resized by hand.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return accept;
}

} // namespace

// All measures are fractions of the size, so the lock keeps its proportions at any size; the
// background stays transparent.
QPixmap lockPicture(int size, const QColor& color)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPen shackle(color, s * 0.1);
    shackle.setCapStyle(Qt::FlatCap);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    const QRectF arc(s * 0.3, s * 0.1, s * 0.4, s * 0.44);
    QPainterPath loop;
    // The legs end below the top of the body, so the flat pen ends leave no gap: at size 48 they
    // reach down to about 22.1, while the body starts at about 20.2.
    loop.moveTo(arc.left(), s * 0.46);
    loop.lineTo(arc.left(), arc.center().y());
    // Qt counts angles counter-clockwise from three o'clock: 180 is the left end, where the first
    // leg arrives, and the negative sweep runs over the top to the right.
    loop.arcTo(arc, 180, -180);
    loop.lineTo(arc.right(), s * 0.46);
    painter.drawPath(loop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(s * 0.18, s * 0.42, s * 0.64, s * 0.5), s * 0.08, s * 0.08);
    return picture;
}

NewPasswordDialog::NewPasswordDialog(
    const QString& title, const QString& explanation, const QString& button, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(boldTitle(title, this));
    explanation_ = new QLabel(explanation, this);
    explanation_->setWordWrap(true);
    explanation_->setFixedWidth(fieldWidth + 40);
    column->addWidget(explanation_);
    column->addSpacing(4);
    first_ = passwordField(QStringLiteral("Password"), QStringLiteral("New password"), this);
    second_ = passwordField(
        QStringLiteral("Enter it again"), QStringLiteral("Enter the new password again"), this);
    column->addWidget(first_);
    column->addWidget(second_);
    accept_ = frame(this, column, button);
    first_->setFocus();
}

QString NewPasswordDialog::first() const
{
    return first_->text();
}

QString NewPasswordDialog::second() const
{
    return second_->text();
}

ExistingPasswordDialog::ExistingPasswordDialog(
    const QString& fileName, const QString& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Password Required"));
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(boldTitle(QStringLiteral("Password Required"), this));
    message_ = new QLabel(message, this);
    message_->setWordWrap(true);
    message_->setFixedWidth(fieldWidth + 40);
    column->addWidget(message_);
    column->addSpacing(4);
    // The file name goes only into the accessible name; to be seen in the dialog it must be part
    // of the message.
    field_ = passwordField(QStringLiteral("Password"), QStringLiteral("Password for ") + fileName, this);
    column->addWidget(field_);
    accept_ = frame(this, column, QStringLiteral("Open"));
    field_->setFocus();
}

QString ExistingPasswordDialog::password() const
{
    return field_->text();
}

} // namespace vesmor
