/*
 * Chooses the widget for one kind of graph when the page is built and lets it fill the page
 * without margins. The kind is fixed from then on, so another kind needs another page.
 */
#include "graphs/GraphsView.h"

#include "graphs/BalanceGraphView.h"
#include "widgets/PictureExport.h"
#include "widgets/Typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Returns a widget for every kind, so the caller can lay it out without a null check: the two
// balance kinds share one view class in different modes, and others get their title as centred
// text.
QWidget* graphFor(AppStore& store, GraphKind kind, QWidget* parent)
{
    switch (kind) {
    case GraphKind::accountBalance:
        return new BalanceGraphView(store, BalanceGraphMode::accounts, parent);
    case GraphKind::netWorth:
        return new BalanceGraphView(store, BalanceGraphMode::netWorth, parent);
    default:
        break;
    }
    // The cash-flow and allocation graphs are not drawn yet.
    auto* label = new QLabel(GraphKinds::title(kind), parent);
    label->setAlignment(Qt::AlignCenter);
    setTextStyle(label, TextStyle::title2);
    return label;
}

} // namespace

GraphsView::GraphsView(AppStore& store, GraphKind kind, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , graph_(graphFor(store, kind, this))
{
    setObjectName(QStringLiteral("graphsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(graph_);
    new PictureExport(graph_, store, exportName(kind));
}

QString GraphsView::exportName(GraphKind kind)
{
    return GraphKinds::title(kind) + QStringLiteral(" Graph");
}

} // namespace vesmor
