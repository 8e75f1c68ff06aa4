/*
 * Answers the store's questions with dialogs that run in exec() until the user is done. A question
 * first gets its parent window from dialogParent(), then builds a dialog on the stack, runs it and
 * turns the outcome into a plain value: a button's index, or an optional that is empty after a
 * cancel. The two file choosers share prepare() for the common settings and addAccessory() for the
 * extra row under the file list. The store reference is the only state kept between calls.
 */
#include "app/WidgetPrompts.h"

#include "app/PasswordDialogs.h"
#include "app/ProgressWait.h"
#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vesmor {

const char* const protectCheckboxTitle = "Protect with a password (encrypts the file)";
const char* const protectCheckboxDescription
    = "Protect with a password. Encrypts the file so it can't be read without the password.";

namespace {

QMessageBox::Icon iconOf(UserPrompts::AlertStyle style)
{
    // The warning case leaves the switch and shares the final return, so a value outside the
    // enumeration also gives a warning icon.
    switch (style) {
    case UserPrompts::AlertStyle::informational:
        return QMessageBox::Information;
    case UserPrompts::AlertStyle::critical:
        return QMessageBox::Critical;
    case UserPrompts::AlertStyle::warning:
        break;
    }
    return QMessageBox::Warning;
}

// The panel's message and, when asked for, the protection checkbox, under the file list.
QCheckBox* addAccessory(QFileDialog& dialog, const UserPrompts::FilePanel& panel)
{
    // Qt's own file dialog arranges its parts in a grid, which this relies on, so prepare() must
    // have turned the native dialog off first. With another layout, or nothing to add, no row is
    // made. Null means that there is no checkbox to read.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid || (panel.message.isEmpty() && !panel.protectCheckbox))
        return nullptr;
    auto* accessory = new QWidget(&dialog);
    auto* column = new QVBoxLayout(accessory);
    column->setContentsMargins(0, 6, 0, 0);
    if (!panel.message.isEmpty()) {
        auto* message = new QLabel(panel.message, accessory);
        message->setObjectName(QStringLiteral("panelMessage"));
        message->setWordWrap(true);
        column->addWidget(message);
    }
    QCheckBox* box = nullptr;
    if (panel.protectCheckbox) {
        box = new QCheckBox(QString::fromUtf8(protectCheckboxTitle), accessory);
        box->setObjectName(QStringLiteral("protectCheckbox"));
        box->setAccessibleDescription(QString::fromUtf8(protectCheckboxDescription));
        box->setChecked(panel.protectInitially);
        column->addWidget(box);
    }
    // rowCount() is the index of the first row after those in use, and the accessory spans the
    // full width of the grid.
    grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void prepare(QFileDialog& dialog, const UserPrompts::FilePanel& panel)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(panel.title);
    // Without a folder from the caller the dialog starts in the user's documents folder.
    QString folder = panel.startFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(folder);
    if (!panel.nameFilters.isEmpty())
        dialog.setNameFilters(panel.nameFilters);
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (!panel.proposedName.isEmpty())
        dialog.selectFile(panel.proposedName);
}

} // namespace

WidgetPrompts::WidgetPrompts(AppStore& store)
    : store_(store)
{
}

// Tries four sources in turn: the window the store names as dialog owner, or the store's active
// window when it names none; then the active window if it is one of the program's; then the first
// registered window; and at last nullptr, which gives a dialog without a parent. A null ID is not
// compared, so it can't match a view by chance.
QWidget* WidgetPrompts::dialogParent() const
{
    const QUuid owner = store_.dialogOwner().isNull() ? store_.activeWindowID() : store_.dialogOwner();
    const QList<QWidget*> windows = WindowRegistry::shared().windows();
    for (QWidget* window : windows) {
        auto* view = qobject_cast<ContentView*>(window);
        if (view && !owner.isNull() && view->windowID() == owner)
            return window;
    }
    if (QWidget* active = QApplication::activeWindow();
        active && WindowRegistry::shared().isVesmorWindow(active))
        return active;
    return windows.isEmpty() ? nullptr : windows.first();
}

// Returns the position of the pressed button in the list of titles, whatever order the box shows
// them in. For a destructive alert with "Delete" and "Cancel", Delete is 0 and Cancel is both the
// default and the escape button, so Enter and Escape both give 1. An empty list shows a single OK,
// which gives 0.
int WidgetPrompts::alert(const Alert& alert)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(QStringLiteral("Vesmor"));
    box.setIcon(iconOf(alert.style));
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    QList<QAbstractButton*> buttons;
    const QStringList titles = alert.buttons.isEmpty() ? QStringList {QStringLiteral("OK")} : alert.buttons;
    // A destructive first button gives the default to the one after it.
    const int defaultIndex = alert.destructive && titles.size() > 1 ? 1 : 0;
    for (int i = 0; i < titles.size(); ++i) {
        // Cancel is recognised by this exact title; any other wording is treated as an ordinary
        // action.
        const bool cancel = titles[i] == QLatin1String("Cancel");
        QMessageBox::ButtonRole role = cancel ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        // The first button's role replaces the one chosen above, even if its title is Cancel.
        if (i == 0)
            role = alert.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(titles[i], role);
        if (i == defaultIndex)
            box.setDefaultButton(button);
        // A destructive alert escapes to its default button unless a later Cancel takes over. In
        // other alerts without a Cancel no button is named, and QMessageBox looks for one itself,
        // such as the only button.
        if (cancel || (alert.destructive && i == defaultIndex))
            box.setEscapeButton(button);
        buttons << button;
    }
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<UserPrompts::SaveChoice> WidgetPrompts::chooseSaveLocation(const FilePanel& panel)
{
    QFileDialog dialog(dialogParent());
    prepare(dialog, panel);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(panel.chooseFolders ? QFileDialog::Directory : QFileDialog::AnyFile);
    QCheckBox* box = addAccessory(dialog, panel);
    // Leaving the dialog and accepting it without a selection both count as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The box belongs to the dialog, so it is read before the dialog goes out of scope. Without a
    // checkbox the choice is unprotected.
    return SaveChoice {dialog.selectedFiles().constFirst(), box && box->isChecked()};
}

std::optional<QString> WidgetPrompts::chooseFileToOpen(const FilePanel& panel)
{
    QFileDialog dialog(dialogParent());
    prepare(dialog, panel);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.chooseFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Only the added row matters here: the result is a path alone, so the checkbox's pointer is
    // not kept.
    addAccessory(dialog, panel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<UserPrompts::NewPasswordEntries> WidgetPrompts::newPasswordDialog(
    const QString& title, const QString& explanation, const QString& button)
{
    NewPasswordDialog dialog(title, explanation, button, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Both entries go back to the caller without being compared here.
    return NewPasswordEntries {dialog.first(), dialog.second()};
}

std::optional<QString> WidgetPrompts::existingPasswordDialog(const QString& fileName, const QString& message)
{
    ExistingPasswordDialog dialog(fileName, message, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty password is still an answer; only a dismissed dialog gives an empty optional.
    return dialog.password();
}

void WidgetPrompts::activateApplication()
{
    if (QWidget* window = dialogParent()) {
        // Raising a minimized window does not restore it, so that comes first.
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

void WidgetPrompts::showProgressUntil(const QString& label, const std::function<bool()>& finished)
{
    waitWithProgress(dialogParent(), label, finished);
}

} // namespace vesmor
