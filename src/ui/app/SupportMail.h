#pragma once

#include "app/BugReport.h"

#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

// Hands the bug-report and support mails to the user's mail program. When none takes the link,
// the mail's text goes to the clipboard and an alert says where to paste it.
namespace vesmor::SupportMail {

// What opens a mailto link; true when something took it. The desktop's opener unless replaced.
using Opener = std::function<bool(const QUrl&)>;
// Replaces the opener (an empty one restores the desktop's); for tests.
void setOpener(Opener opener);

// Help > Report a Bug… and Help > Contact Support…; the alert, if any, belongs to `parent`'s
// window.
void reportBug(QWidget* parent);
void contactSupport(QWidget* parent);

// Opens one prepared mail; false when it went to the clipboard instead.
bool send(const BugReport::MailDraft& mail, QWidget* parent);

// The clipboard alert while it is shown.
QMessageBox* fallbackAlert();

} // namespace vesmor::SupportMail
