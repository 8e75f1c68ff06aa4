#include "widgets/FittedScrollArea.h"

#include <QEvent>
#include <QScrollBar>

namespace vesmor {

QSize FittedScrollArea::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    // Room for the scroll bar, so that showing it in a short window never cuts the content's side.
    const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
    return {content.width() + bar + 2 * frameWidth(), content.height() + 2 * frameWidth()};
}

bool FittedScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // Content that grows (a section shown) asks its window for the room again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vesmor
