/*
 * Puts together a cash-flow page of scope and range pickers, chart and summary, and keeps it in
 * step with the store. Each choice is written to the request first, and the body is then asked to
 * reload if needed. The body gets a key made from the request and the store's revision, together
 * with the function that rebuilds the page. A rebuild hands the same data to the chart and the
 * summary, or shows the reading state when the data is not at hand.
 */
#include "graphs/CashflowGraphView.h"

#include "graphs/CashflowChart.h"
#include "graphs/CashflowSummary.h"
#include "graphs/GraphBody.h"
#include "store/AppStore.h"
#include "widgets/SegmentedPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vesmor {

CashflowGraphView::CashflowGraphView(AppStore& store, GraphKind kind, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("cashflowGraphView"));
    // Set before the body is told to follow the store, since both the key and the rebuild read the
    // request.
    request_.kind = kind;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* pickers = new QWidget(this);
    auto* pickerRow = new QHBoxLayout(pickers);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    scopePicker_ = new QComboBox(this);
    scopePicker_->setObjectName(QStringLiteral("scopePicker"));
    scopePicker_->setAccessibleName(QStringLiteral("Accounts included"));
    scopePicker_->setFixedWidth(190);
    for (ScopeChoice choice : ScopeChoices::all())
        scopePicker_->addItem(ScopeChoices::rawValue(choice));
    // Items are added in the order of ScopeChoices::all(), so an index in the box is also an index
    // in that list, here and in setScope().
    scopePicker_->setCurrentIndex(int(ScopeChoices::all().indexOf(request_.scope)));
    // QComboBox sends activated for a user's choice alone, so the setCurrentIndex() call in
    // setScope() does not come back here.
    connect(scopePicker_, &QComboBox::activated, this,
        [this](int index) { setScope(ScopeChoices::all().value(index, ScopeChoice::banking)); });
    pickerRow->addWidget(scopePicker_);
    rangePicker_ = graphRangePicker(request_.range, this);
    connect(rangePicker_, &SegmentedPicker::chosen, this,
        [this](int index) { setRange(GraphRanges::all().at(index)); });
    pickerRow->addWidget(rangePicker_);
    column->addWidget(graphHeading(GraphKinds::title(kind), pickers, this));

    body_ = new GraphBody(QStringLiteral("Nothing to show for this period."), this);
    // Chart and summary are made as children of the body's drawn part, not of this page.
    chart_ = new CashflowChart(body_->drawn());
    summary_ = new CashflowSummary(body_->drawn());
    body_->place(chart_, summary_, 12);
    column->addWidget(body_, 1);

    body_->follow(
        store_, [this] { return Cashflow::reloadKey(request_, store_.revision()); }, [this] { rebuild(); });
}

void CashflowGraphView::setRange(GraphRange range)
{
    // The request must change before reloadIfNeeded(), because the key is worked out from it.
    request_.range = range;
    rangePicker_->setCurrent(int(GraphRanges::all().indexOf(range)));
    body_->reloadIfNeeded();
}

void CashflowGraphView::setScope(ScopeChoice scope)
{
    request_.scope = scope;
    scopePicker_->setCurrentIndex(int(ScopeChoices::all().indexOf(scope)));
    body_->reloadIfNeeded();
}

bool CashflowGraphView::showsChart() const
{
    return body_->showsChart();
}

bool CashflowGraphView::reading() const
{
    return body_->showsReading();
}

int CashflowGraphView::rebuildCount() const
{
    return body_->rebuildCount();
}

void CashflowGraphView::rebuild()
{
    std::optional<CashflowData> data = Cashflow::buildAtHand(store_, request_);
    if (!data) {
        body_->showReading();
        // Returns with data_, chart and summary untouched; they keep what the last finished build
        // gave them.
        return;
    }
    data_ = std::move(*data);
    chart_->setData(data_, request_.kind);
    summary_->setData(data_, request_.kind);
    // Chosen last, once both widgets hold the new data. Without bars the body is told not to show
    // the chart.
    body_->showChart(!data_.bars.isEmpty());
}

} // namespace vesmor
