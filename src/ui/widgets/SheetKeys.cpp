/*
 * Turns a Return or Enter key event into a click on the given button, if that is visible and
 * enabled and no line edit has the focus.
 */
#include "widgets/SheetKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace vesmor {

bool pressDefaultOnReturn(QKeyEvent* event, QAbstractButton* button)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (!button || !button->isVisible() || !button->isEnabled()
        || qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return false;
    button->click();
    event->accept();
    return true;
}

} // namespace vesmor
