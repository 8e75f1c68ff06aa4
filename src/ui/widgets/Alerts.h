#pragma once

#include <QString>

#include <functional>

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

} // namespace vesmor
