/*
 * Connects the rules in ScrollMemory to live scroll areas: it reads their sizes and offsets, hands
 * these over and carries out the moves that come back. Showing the page or a changed key leads to
 * begin, which starts a repeating tick that runs until the rules report the restore finished or
 * the page is hidden. Scrolling by the user goes through watch and scrolled to record, which runs
 * after a pause. The rules know an area only by its index in scrollAreas, so tick and record must
 * both number areas by that walk.
 */
#include "widgets/ScrollMemoryProbe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vesmor {

namespace {

// Slack in pixels on each side of the page, so an area that overhangs its edge by one or two still
// counts as inside.
constexpr int grownBy = 2;
constexpr int narrowest = 80;
constexpr int lowest = 40;

ScrollMemory::Clock::time_point now()
{
    return ScrollMemory::Clock::now();
}

// Scroll bar positions are the scroll area's offsets; item views may count them in rows
// rather than pixels, which is the same unit for restoring and recording.
QPointF offsetOf(const QAbstractScrollArea* scrollArea)
{
    const QScrollBar* across = scrollArea->horizontalScrollBar();
    const QScrollBar* down = scrollArea->verticalScrollBar();
    return {double(across->value() - across->minimum()), double(down->value() - down->minimum())};
}

ScrollMemory::Area areaOf(const QAbstractScrollArea* scrollArea)
{
    const QScrollBar* across = scrollArea->horizontalScrollBar();
    const QScrollBar* down = scrollArea->verticalScrollBar();
    ScrollMemory::Area area;
    const auto* plain = qobject_cast<const QScrollArea*>(scrollArea);
    // A QScrollArea can exist before its widget is set and then has nothing to scroll; other kinds
    // count as having a document from the start.
    area.hasDocument = !plain || plain->widget();
    area.visibleSize = QSizeF(across->pageStep(), down->pageStep());
    // A scroll bar's range leaves out the page in view, so it is added back: a range of 0 to 700
    // with a page step of 300 means a document of 1000.
    area.documentSize = QSizeF(across->maximum() - across->minimum() + across->pageStep(),
        down->maximum() - down->minimum() + down->pageStep());
    return area;
}

// Appends an area before descending into it, which gives the parent-first numbering. Children are
// visited even when the area itself was too small or out of bounds. Both rectangles are in the
// window's coordinates, so they can be compared at any depth.
void collect(QWidget* widget, const QRect& bounds, QWidget* window, QList<QAbstractScrollArea*>& found)
{
    if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget)) {
        const QRect rect(scrollArea->mapTo(window, QPoint(0, 0)), scrollArea->size());
        if (rect.width() > narrowest && rect.height() > lowest && bounds.contains(rect))
            found.append(scrollArea);
    }
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
            collect(childWidget, bounds, window, found);
    }
}

} // namespace

ScrollMemoryProbe::ScrollMemoryProbe(QWidget* area, QObject* parent)
    : QObject(parent)
    , area_(area)
{
    restoreTimer_.setInterval(int(ScrollMemory::restoreInterval.count()));
    connect(&restoreTimer_, &QTimer::timeout, this, &ScrollMemoryProbe::tick);
    recordTimer_.setSingleShot(true);
    recordTimer_.setInterval(int(ScrollMemory::recordDelay.count()));
    connect(&recordTimer_, &QTimer::timeout, this, &ScrollMemoryProbe::record);
    area_->installEventFilter(this);
    // Scroll areas a page adds later (rows that arrive, a tab switched) are watched as they show.
    qApp->installEventFilter(this);
}

ScrollMemoryProbe::~ScrollMemoryProbe()
{
    // qApp is null once the application object is gone, which the probe may outlive.
    if (qApp)
        qApp->removeEventFilter(this);
}

void ScrollMemoryProbe::update(const std::optional<QString>& key, PageMemory* memory)
{
    if (rules_.update(key, memory))
        begin();
}

bool ScrollMemoryProbe::isOnScreen() const
{
    return area_ && area_->isVisible();
}

QList<QAbstractScrollArea*> ScrollMemoryProbe::scrollAreas() const
{
    QList<QAbstractScrollArea*> found;
    if (!isOnScreen())
        return found;
    QWidget* window = area_->window();
    const QRect bounds = QRect(area_->mapTo(window, QPoint(0, 0)), area_->size())
                             .adjusted(-grownBy, -grownBy, grownBy, grownBy);
    collect(area_, bounds, window, found);
    return found;
}

void ScrollMemoryProbe::begin()
{
    // Stopping first drops a scroll still waiting for its pause, which would otherwise be recorded
    // under the key that has just been set.
    stop();
    if (!isOnScreen() || !rules_.begin(now()))
        return;
    // Watching starts here rather than at the first tick, so scrolling in between is noticed.
    for (QAbstractScrollArea* scrollArea : scrollAreas())
        watch(scrollArea);
    restoreTimer_.start();
}

void ScrollMemoryProbe::stop()
{
    restoreTimer_.stop();
    recordTimer_.stop();
    pending_ = nullptr;
}

void ScrollMemoryProbe::tick()
{
    if (!rules_.isOn() || !isOnScreen())
        return;
    // The list is kept for the whole tick because each move names its area by index into it; areas
    // is filled in the same order.
    const QList<QAbstractScrollArea*> found = scrollAreas();
    QList<ScrollMemory::Area> areas;
    for (QAbstractScrollArea* scrollArea : found) {
        watch(scrollArea);
        areas.append(areaOf(scrollArea));
    }
    const ScrollMemory::Tick step = rules_.tick(areas, now());
    // setValue emits valueChanged before it returns, so this flag is what keeps scrolled from
    // taking the restore for the user's own scrolling.
    applying_ = true;
    for (const ScrollMemory::Move& move : step.moves) {
        QAbstractScrollArea* scrollArea = found.at(move.index);
        QScrollBar* across = scrollArea->horizontalScrollBar();
        QScrollBar* down = scrollArea->verticalScrollBar();
        across->setValue(across->minimum() + qRound(move.offset.x()));
        down->setValue(down->minimum() + qRound(move.offset.y()));
    }
    applying_ = false;
    if (step.finished)
        restoreTimer_.stop();
}

void ScrollMemoryProbe::watch(QAbstractScrollArea* scrollArea)
{
    // tick passes the same areas again and again; without this check each pass would add another
    // set of connections.
    if (watched_.contains(scrollArea))
        return;
    watched_.insert(scrollArea);
    // The pointer serves only as a key. Left in the set, it would make a new area at the same
    // address look already watched.
    connect(scrollArea, &QObject::destroyed, this, [this](QObject* gone) { watched_.remove(gone); });
    const QPointer<QAbstractScrollArea> guarded(scrollArea);
    for (QScrollBar* bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, guarded] {
            if (guarded)
                scrolled(guarded);
        });
    }
}

void ScrollMemoryProbe::scrolled(QAbstractScrollArea* scrollArea)
{
    if (applying_)
        return;
    pending_ = scrollArea;
    // Every movement starts the pause again, so nothing is recorded while scrolling goes on.
    recordTimer_.start();
}

void ScrollMemoryProbe::record()
{
    if (!rules_.isOn() || !pending_)
        return;
    QAbstractScrollArea* scrollArea = pending_;
    pending_ = nullptr;
    // The index is looked up now rather than when the scroll happened, as areas may have come or
    // gone during the pause. An area that is hidden or out of bounds by then gives -1, and its
    // position is dropped.
    const int index = int(scrollAreas().indexOf(scrollArea));
    if (index < 0)
        return;
    rules_.record(index, offsetOf(scrollArea), now());
}

bool ScrollMemoryProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_) {
        if (event->type() == QEvent::Show)
            begin();
        else if (event->type() == QEvent::Hide)
            stop();
    } else if (event->type() == QEvent::Show && area_ && watched->isWidgetType()) {
        // The application-wide filter sees every widget being shown, so only scroll areas inside
        // the page are let through.
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(watched);
        if (scrollArea && area_->isAncestorOf(scrollArea))
            watch(scrollArea);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesmor
