#include "widgets/Alerts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace vesmor {

namespace {

// Window managers draw a title in bold beside the frame's icon and buttons and cut it short
// ("Someth…nt wrong") when the window is narrower; the box leaves them only 50 pixels. The main
// text, which repeats the title, is kept as wide as the bold title and the room of four such
// buttons. The box lays itself out again whenever its texts change, but keeps that label.
void keepTitleWhole(QMessageBox* box, const QString& title)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    label->setMinimumWidth(metrics.horizontalAdvance(title) + 4 * 2 * metrics.height());
}

QMessageBox* makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message)
{
    auto* box
        = new QMessageBox(icon, title, title, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box->setInformativeText(message);
    keepTitleWhole(box, title);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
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

} // namespace vesmor
