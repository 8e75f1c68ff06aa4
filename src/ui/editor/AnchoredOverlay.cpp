/*
 * Keeps a floating child of the anchor's window in step with the anchor. showBeside() moves the
 * overlay into that window, filters the events of the anchor and its ancestors, then sizes, places
 * and raises it. eventFilter() asks placement() again when one of them moves or changes size, and
 * hideAway() takes the filters off.
 */
#include "editor/AnchoredOverlay.h"

#include <QEvent>

namespace vesmor {

AnchoredOverlay::AnchoredOverlay(QWidget* anchor)
    : QWidget(nullptr)
    , anchor_(anchor)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    // An overlay lives in the window, not in the field: it must go with the field.
    connect(anchor, &QObject::destroyed, this, &QObject::deleteLater);
}

AnchoredOverlay::~AnchoredOverlay()
{
    unwatchAncestors();
}

void AnchoredOverlay::showBeside()
{
    if (!anchor_ || !anchor_->isVisible())
        return hideAway();
    QWidget* window = anchor_->window();
    if (parentWidget() != window) {
        // setParent() also hides the widget, so show() must come later. The old filters belong to
        // the former chain of ancestors and are dropped.
        setParent(window);
        unwatchAncestors();
    }
    if (watched_.isEmpty())
        watchAncestors();
    adjustSize();
    move(placement(size()));
    raise();
    show();
}

void AnchoredOverlay::hideAway()
{
    unwatchAncestors();
    hide();
}

void AnchoredOverlay::watchAncestors()
{
    for (QWidget* widget = anchor_; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_ << widget;
        if (widget->isWindow())
            break;
    }
}

void AnchoredOverlay::unwatchAncestors()
{
    for (const QPointer<QWidget>& widget : std::as_const(watched_)) {
        // A watched widget may have been destroyed since, which leaves its QPointer null.
        if (widget)
            widget->removeEventFilter(this);
    }
    watched_.clear();
}

bool AnchoredOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        if (isVisible())
            move(placement(size()));
        break;
    case QEvent::Hide:
        // The window's own hiding already takes its children along, so the filters stay for its
        // return.
        if (watched != parentWidget())
            hideAway();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesmor
