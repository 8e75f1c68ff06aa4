#pragma once

#include <QString>

#include <functional>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace vesmor {

// Confirmations and alerts: message boxes modal to the window of `parent`, opened without a
// nested event loop; the answer arrives through the callbacks. The title is always shown
// (as the box's main text as well as its window title). Each box deletes itself when answered.

// Asks before a destructive action: a destructive button named `action` and "Cancel".
QMessageBox* confirmDestructive(QWidget* parent, const QString& title, const QString& message,
    const QString& action, std::function<void()> onConfirm, std::function<void()> onCancel = {});

// Tells the user something; `onClose` runs after "OK".
QMessageBox* showAlert(
    QWidget* parent, const QString& title, const QString& message, std::function<void()> onClose = {});

// Asks for the name that a page's settings are saved under, the field holding `name`; "Save"
// hands the typed text to the dialog's textValueSelected. Not yet opened, so the caller can
// connect to it first.
QInputDialog* nameAlert(QWidget* parent, const QString& title, const QString& message, const QString& name,
    const QString& fieldName);

} // namespace vesmor
