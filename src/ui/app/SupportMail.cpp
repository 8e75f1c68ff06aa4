/*
 * Offers a prepared mail to an opener as a mailto link, and falls back to the clipboard and an
 * alert when there is no link or nothing takes it. Both menu actions build a draft and pass it to
 * send().
 */
#include "app/SupportMail.h"

#include "widgets/Alerts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>

namespace vesmor::SupportMail {

namespace {

Opener& opener()
{
    static Opener current;
    return current;
}

QPointer<QMessageBox>& alert()
{
    static QPointer<QMessageBox> shown;
    return shown;
}

bool open(const QUrl& url)
{
    // An empty std::function tests false, which is how the desktop's opener is chosen.
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

} // namespace

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

bool send(const BugReport::MailDraft& mail, QWidget* parent)
{
    if (const std::optional<QUrl> link = mail.mailtoURL(); link && open(*link))
        return true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(mail.clipboardText());
    if (QWidget* window = parent ? parent->window() : nullptr) {
        window->raise();
        window->activateWindow();
    }
    // Kept in a QPointer, so fallbackAlert() gives null once the box is destroyed.
    alert() = showAlert(parent, mail.alertTitle, mail.alertText);
    return false;
}

void reportBug(QWidget* parent)
{
    send(BugReport::bugReportMail(BugReport::readSystemSources()), parent);
}

void contactSupport(QWidget* parent)
{
    send(BugReport::supportMail(BugReport::readSystemSources()), parent);
}

QMessageBox* fallbackAlert()
{
    return alert();
}

} // namespace vesmor::SupportMail
