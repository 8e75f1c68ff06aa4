#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

namespace vesmor::test {

// Clicks the button of the box that reads `text`; false when there is no box or no such button,
// so a test that expected a confirmation fails where it was missing.
inline bool clickButton(QMessageBox* box, const QString& text)
{
    if (!box)
        return false;
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace vesmor::test
