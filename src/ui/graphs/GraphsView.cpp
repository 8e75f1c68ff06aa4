#include "graphs/GraphsView.h"

#include "graphs/AllocationGraphView.h"
#include "graphs/BalanceGraphView.h"
#include "graphs/CashflowGraphView.h"
#include "widgets/PictureExport.h"

#include <QVBoxLayout>

namespace vesmor {

namespace {

QWidget* graphFor(AppStore& store, GraphKind kind, QWidget* parent)
{
    switch (kind) {
    case GraphKind::accountBalance:
        return new BalanceGraphView(store, BalanceGraphMode::accounts, parent);
    case GraphKind::netWorth:
        return new BalanceGraphView(store, BalanceGraphMode::netWorth, parent);
    case GraphKind::assetAllocation:
        return new AllocationGraphView(store, parent);
    case GraphKind::expenses:
    case GraphKind::income:
    case GraphKind::incomeExpenses:
        break;
    }
    return new CashflowGraphView(store, kind, parent);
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
    export_ = new PictureExport(graph_, store, exportName(kind));
}

QString GraphsView::exportName(GraphKind kind)
{
    return GraphKinds::title(kind) + QStringLiteral(" Graph");
}

} // namespace vesmor
