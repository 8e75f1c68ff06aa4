#include "widgets/Alerts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace vesmor {

namespace {

// Room a title bar keeps beside its title: the window's buttons and the title's margins.
constexpr int titleBarRoom = 160;

// A box narrower than its title gets a title bar that cuts it in the middle ("Delete t…saction?");
// the box is made as wide as its title needs, measured in the bold font title bars use.
void fitTitle(QMessageBox* box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    QFont font = box->font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(title) + titleBarRoom;
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
        1, grid->columnCount());
}

QMessageBox* makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message)
{
    auto* box
        = new QMessageBox(icon, title, title, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box->setInformativeText(message);
    // After the text: setting it lays the box out anew.
    fitTitle(box, title);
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
