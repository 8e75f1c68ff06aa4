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
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedTreeView::refit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedTreeView::refit);
    connect(model, &QAbstractItemModel::dataChanged, this, &FittedTreeView::refit);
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
    return QSize(QTreeView::sizeHint().width(), fittedHeight());
}

QSize FittedTreeView::minimumSizeHint() const
{
    return QSize(QTreeView::minimumSizeHint().width(), fittedHeight());
}

void FittedTreeView::refit()
{
    setFixedHeight(fittedHeight());
    // Delegates may size a row by its column widths, which settle when the view lays out.
    QTimer::singleShot(0, this, [this] {
        setFixedHeight(fittedHeight());
        verticalScrollBar()->setValue(0);
    });
}

} // namespace vesmor
