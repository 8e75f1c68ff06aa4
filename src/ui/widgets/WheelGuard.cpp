#include "widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace vesmor {

namespace {

// A scroll bar is a slider too, but it is how the page and its lists scroll: a list turns the
// wheel over its rows into a wheel over its scroll bar, so guarding it would stop every list.
bool takesWheel(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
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
