/*
 * Builds message boxes and a name dialog that are modal to a window. makeBox() sets up what the
 * message boxes share; its callers add buttons, connect finished to the callbacks and call open(),
 * which returns at once. The callbacks run after the caller has moved on, so whatever they capture
 * has to live until then.
 */
#include "widgets/Alerts.h"

#include "widgets/AlertTitle.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace vesmor {

namespace {

QMessageBox* makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message)
{
    // The title goes in twice, as window title and as main text, which is what fitTitle() counts
    // on.
    auto* box
        = new QMessageBox(icon, title, title, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box->setInformativeText(message);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    fitTitle(box);
    return box;
}

} // namespace

QMessageBox* confirmDestructive(QWidget* parent, const QString& title, const QString& message,
    const QString& action, std::function<void()> onConfirm, std::function<void()> onCancel)
{
    QMessageBox* box = makeBox(parent, QMessageBox::Warning, title, message);
    QPushButton* destroy = box->addButton(action, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // A stray Return must not destroy anything.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Closing the box with Escape also ends in finished, with the escape button as the clicked
    // one, so any ending but the destructive button takes the onCancel branch.
    QObject::connect(box, &QMessageBox::finished, box, [box, destroy, onConfirm, onCancel] {
        if (box->clickedButton() == destroy) {
            if (onConfirm)
                onConfirm();
        } else if (onCancel) {
            onCancel();
        }
    });
    box->open();
    return box;
}

QMessageBox* showAlert(
    QWidget* parent, const QString& title, const QString& message, std::function<void()> onClose)
{
    QMessageBox* box = makeBox(parent, QMessageBox::Warning, title, message);
    box->addButton(QMessageBox::Ok);
    QObject::connect(box, &QMessageBox::finished, box, [onClose] {
        if (onClose)
            onClose();
    });
    box->open();
    return box;
}

QInputDialog* nameAlert(QWidget* parent, const QString& title, const QString& message, const QString& name,
    const QString& fieldName)
{
    // The parent is used without a check, so it must not be null here, whereas makeBox() accepts
    // null.
    auto* alert = new QInputDialog(parent->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(title);
    alert->setLabelText(message);
    alert->setTextValue(name);
    alert->setOkButtonText(QStringLiteral("Save"));
    alert->setCancelButtonText(QStringLiteral("Cancel"));
    // QInputDialog has no accessor for its line edit, so the field is looked up among its
    // children.
    if (auto* field = alert->findChild<QLineEdit*>()) {
        field->setPlaceholderText(fieldName);
        field->setAccessibleName(fieldName);
    }
    return alert;
}

} // namespace vesmor
