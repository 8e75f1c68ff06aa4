#pragma once

#include <QObject>

class QWidget;

namespace vesmor {

// Keeps the mouse wheel for scrolling in a page of controls: a wheel turned over a slider, a
// spin box or a pop-up list that does not have the keyboard focus scrolls the page around it
// instead of changing the value under the pointer. A control the user has clicked or tabbed
// into takes the wheel as usual. Scroll bars, and so the lists and pages they scroll, always take
// it.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards every such control inside `page` now.
    static void install(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace vesmor
