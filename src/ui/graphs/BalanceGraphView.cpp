/*
 * Shows either the balances of chosen accounts or the net worth, as a chart with a summary. All
 * choices live in request_: each setter changes it, brings its picker into line and asks body_ to
 * reload if needed. body_ is given a key made from the request and the store's revision, and a
 * callback to rebuild, which fetches the data and picks what the page shows. The account list and
 * the line picker exist only in accounts mode, so the setters check for them.
 */
#include "graphs/BalanceGraphView.h"

#include "graphs/BalanceChart.h"
#include "graphs/BalanceSummary.h"
#include "graphs/GraphAccountPicker.h"
#include "graphs/GraphBody.h"
#include "graphs/SaveGroupSheet.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/WrapRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vesmor {

BalanceGraphView::BalanceGraphView(AppStore& store, BalanceGraphMode mode, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("balanceGraphView"));
    request_.mode = mode;
    const bool accounts = mode == BalanceGraphMode::accounts;
    if (accounts)
        request_.selectedNames = GraphPrefs::selected();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (accounts) {
        picker_ = new GraphAccountPicker(store_, this);
        picker_->setFixedWidth(270);
        // The saved selection and groups go in before the signals are connected. Were it the other
        // way round, a signal sent while loading could reach setSelectedNames, which uses body_
        // before it has been made.
        picker_->setSelected(request_.selectedNames);
        picker_->setGroups(GraphPrefs::groups());
        row->addWidget(picker_);
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::VLine);
        divider->setFrameShadow(QFrame::Sunken);
        row->addWidget(divider);
        connect(picker_, &GraphAccountPicker::selectedChanged, this, &BalanceGraphView::setSelectedNames);
        connect(picker_, &GraphAccountPicker::saveGroupRequested, this, &BalanceGraphView::openSaveGroup);
    }

    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 16, 16, 16);
    right->setSpacing(12);
    // Beside the account list the pickers also move below each other on a narrow page.
    auto* pickers = new QWidget(this);
    auto* pickerRow = new WrapRow(8, pickers);
    if (accounts) {
        combinePicker_ = new SegmentedPicker(
            QStringLiteral("Lines"), {QStringLiteral("Combined"), QStringLiteral("Separate")}, this);
        combinePicker_->setObjectName(QStringLiteral("combinePicker"));
        combinePicker_->setFixedWidth(180);
        combinePicker_->setCurrent(0);
        pickerRow->setLeading(combinePicker_);
        connect(
            combinePicker_, &SegmentedPicker::chosen, this, [this](int index) { setCombine(index == 0); });
    }
    rangePicker_ = graphRangePicker(request_.range, this);
    pickerRow->setTrailing(rangePicker_);
    // The picker's index is a position in GraphRanges::all(), and setRange maps the range back
    // through the same list.
    connect(rangePicker_, &SegmentedPicker::chosen, this,
        [this](int index) { setRange(GraphRanges::all().at(index)); });
    right->addWidget(graphHeading(
        accounts ? QStringLiteral("Account Balance") : QStringLiteral("Net Worth"), pickers, this));

    body_ = new GraphBody(accounts ? QStringLiteral("Check one or more accounts to graph them.")
                                   : QStringLiteral("No data yet."),
        this);
    chart_ = new BalanceChart(body_->drawn());
    summary_ = new BalanceSummary(body_->drawn());
    body_->place(chart_, summary_, 4);
    right->addWidget(body_, 1);
    row->addLayout(right, 1);

    // Set up after the chart and summary, since rebuild writes to both. The key is worked out from
    // request_ at each call, so it reflects whatever the setters last stored.
    body_->follow(
        store_, [this] { return BalanceGraph::reloadKey(request_, store_.revision()); },
        [this] { rebuild(); });
}

void BalanceGraphView::setRange(GraphRange range)
{
    request_.range = range;
    rangePicker_->setCurrent(int(GraphRanges::all().indexOf(range)));
    body_->reloadIfNeeded();
}

void BalanceGraphView::setCombine(bool combine)
{
    request_.combine = combine;
    if (combinePicker_)
        combinePicker_->setCurrent(combine ? 0 : 1);
    body_->reloadIfNeeded();
}

void BalanceGraphView::setSelectedNames(const QSet<QString>& names)
{
    request_.selectedNames = names;
    GraphPrefs::saveSelected(names);
    // A selection that came from the list itself is not written back to it; one from another
    // caller is.
    if (picker_ && picker_->selected() != names)
        picker_->setSelected(names);
    body_->reloadIfNeeded();
}

bool BalanceGraphView::commitGroup(const QString& typed)
{
    // Adds the current selection to the groups under the typed name. If withGroup yields nothing,
    // nothing is saved or shown and false goes back to the sheet. On success the groups are stored
    // first and then shown in the list.
    const QList<SavedGroup> current = picker_ ? picker_->groups() : GraphPrefs::groups();
    const std::optional<QList<SavedGroup>> groups
        = GraphPrefs::withGroup(current, typed, request_.selectedNames);
    if (!groups)
        return false;
    GraphPrefs::saveGroups(*groups);
    if (picker_)
        picker_->setGroups(*groups);
    return true;
}

void BalanceGraphView::openSaveGroup()
{
    // One sheet object is made on first use and kept. Its content comes from the factory, so the
    // number of selected accounts is the one at the time the factory runs, not when the sheet
    // object was made.
    if (!saveSheet_) {
        saveSheet_ = new MovableSheet(this, [this]() -> QWidget* {
            return new SaveGroupSheet(int(request_.selectedNames.size()),
                [this](const QString& typed) { return commitGroup(typed); });
        });
    }
    saveSheet_->setPresented(true);
}

bool BalanceGraphView::reading() const
{
    return body_->showsReading();
}

int BalanceGraphView::rebuildCount() const
{
    return body_->rebuildCount();
}

void BalanceGraphView::rebuild()
{
    std::optional<BalanceGraphData> data = BalanceGraph::buildAtHand(store_, request_);
    // The data is not at hand yet: the page shows that it is reading, while data_, chart and
    // summary stay as they were.
    if (!data) {
        body_->showReading();
        return;
    }
    data_ = std::move(*data);
    // Combining applies to accounts mode only, so the net worth is drawn without a shaded area
    // whatever request_.combine holds.
    const bool combined = request_.mode == BalanceGraphMode::accounts && request_.combine;
    if (data_.hasPoints()) {
        chart_->setData(data_, combined);
        summary_->setSeries(data_.series, combined);
        body_->showChart(true);
    } else {
        // Clears the old lines and, through setData, hides the tooltip, so nothing of the previous
        // graph remains behind the empty text.
        chart_->setData({}, false);
        body_->showChart(false);
    }
}

} // namespace vesmor
