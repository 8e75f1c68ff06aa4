#include "widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace vesmor {

namespace {

bool takesWheel(const QWidget* widget)
{
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget);
}

} // namespace

void WheelGuard::install(QWidget* page)
{
    auto* guard = new WheelGuard(page);
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (takesWheel(widget)) {
            // Clicking still gives the focus that lets the wheel change the value.
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            widget->installEventFilter(guard);
        }
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->hasFocus())
        return false;
    // Left unaccepted, the wheel goes on to the parents: the scroll area of the page.
    event->ignore();
    return true;
}

} // namespace vesmor
