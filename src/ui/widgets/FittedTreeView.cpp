#include "widgets/FittedTreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace vesmor {

FittedTreeView::FittedTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setUniformRowHeights(false);
    // The focus ring goes round the whole current row: the rows' own painting draws none, and a
    // list reached with Tab would otherwise show no sign of having the keyboard.
    setAllColumnsShowFocus(true);
    connect(this, &QTreeView::expanded, this, &FittedTreeView::refit);
    connect(this, &QTreeView::collapsed, this, &FittedTreeView::refit);
    connect(this, &QTreeView::clicked, this, &FittedTreeView::chosen);
}

void FittedTreeView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT chosen(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FittedTreeView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &FittedTreeView::refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FittedTreeView::refit);
    // A list filled row by row sends one of these per row: measuring the whole list after each
    // made filling it quadratic.
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedTreeView::refitSoon);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedTreeView::refitSoon);
    connect(model, &QAbstractItemModel::dataChanged, this, &FittedTreeView::refitSoon);
    refit();
}

int FittedTreeView::fittedHeight() const
{
    int height = 2 * frameWidth();
    if (!header()->isHidden())
        height += header()->sizeHint().height();
    if (!model())
        return height;
    for (QModelIndex index = model()->index(0, 0, rootIndex()); index.isValid(); index = indexBelow(index))
        height += indexRowSizeHint(index);
    return height;
}

QSize FittedTreeView::sizeHint() const
{
    return QSize(QTreeView::sizeHint().width(), fitted_);
}

QSize FittedTreeView::minimumSizeHint() const
{
    return QSize(QTreeView::minimumSizeHint().width(), fitted_);
}

void FittedTreeView::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    if (fitSkippedWhileHidden_)
        refit();
}

void FittedTreeView::refit()
{
    // A list the user keeps folded away is measured when it is shown, not at every change.
    fitSkippedWhileHidden_ = isHidden();
    if (fitSkippedWhileHidden_)
        return;
    fitted_ = fittedHeight();
    setFixedHeight(fitted_);
    // Delegates may size a row by its column widths, which settle when the view lays out.
    QTimer::singleShot(0, this, [this] {
        fitted_ = fittedHeight();
        setFixedHeight(fitted_);
        verticalScrollBar()->setValue(0);
    });
}

void FittedTreeView::refitSoon()
{
    if (refitPending_)
        return;
    refitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refitPending_ = false;
        refit();
    });
}

} // namespace vesmor
