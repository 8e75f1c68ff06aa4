#include "schedule/BoxedList.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Slices short enough that the window answers between them, even on a loaded machine.
constexpr qint64 kMeasureSliceMs = 15;
// A list this short is measured at once, as its page expects; a longer one from the next turn of
// the event loop on, so that the slices of several long lists on one page never add up.
constexpr int kRowsMeasuredAtOnce = 50;
constexpr int kRowsPerBatch = 32;

} // namespace

FittedListView::FittedListView(QWidget* parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    // The view lays its rows out in batches between events too, each row measured once: the
    // delegates keep a row's size until the rows or the width change.
    setLayoutMode(QListView::Batched);
    setBatchSize(kRowsPerBatch);
    measureTimer_.setSingleShot(true);
    measureTimer_.setInterval(0);
    connect(&measureTimer_, &QTimer::timeout, this, &FittedListView::measureOn);
    setMouseTracking(true);
    // The box behind the rows shows through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void FittedListView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::dataChanged, this, &FittedListView::fit);
    fit();
}


QSize FittedListView::sizeHint() const
{
    // Measured once per change: layouts ask for the size again and again, and measuring every
    // row of a list of thousands each time kept the window busy for seconds.
    return {QListView::sizeHint().width(), fittedHeight_};
}

void FittedListView::fit()
{
    // Rows may rewrap for the new width, so the view lays them out again before measuring.
    scheduleDelayedItemsLayout();
    measuredRows_ = 0;
    measuredHeight_ = 0;
    if (model() && model()->rowCount() > kRowsMeasuredAtOnce)
        measureTimer_.start();
    else
        measureOn();
}

void FittedListView::measureOn()
{
    const int rows = model() ? model()->rowCount() : 0;
    QElapsedTimer slice;
    slice.start();
    while (measuredRows_ < rows) {
        measuredHeight_ += sizeHintForRow(measuredRows_++);
        if (slice.elapsed() >= kMeasureSliceMs)
            break;
    }
    const bool done = measuredRows_ >= rows;
    // While rows that rewrap are measured again, the list keeps its height rather than shrink
    // under the reader and grow back.
    fittedHeight_ = done ? measuredHeight_ : std::max(measuredHeight_, fittedHeight_);
    setFixedHeight(fittedHeight_);
    updateGeometry();
    if (done)
        measureTimer_.stop();
    else
        measureTimer_.start();
}

void FittedListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (event->size().width() != lastWidth_) {
        lastWidth_ = event->size().width();
        fit();
    }
}

BoxedList::BoxedList(QWidget* header, FittedListView* list, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (header) {
        column->addWidget(header);
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setFixedHeight(1);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
    }
    list->setParent(this);
    column->addWidget(list);
}

void BoxedList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = palette().color(QPalette::PlaceholderText);
    outline.setAlphaF(0.3);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(box, 6, 6);
}

} // namespace vesmor
