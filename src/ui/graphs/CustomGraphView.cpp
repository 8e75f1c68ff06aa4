/*
 * Runs the page of one custom graph: it holds the graph and its saved flag, and keeps header,
 * chart, totals and export name in step with them. Edits from the header and the customize sheet
 * go through changeTo, which announces the graph and asks the body to reload; the body was given
 * reloadKey and rebuild for that. The page stores nothing itself: it emits saveRequested, and
 * learns through setSaved whether the graph counts as saved.
 */
#include "graphs/CustomGraphView.h"

#include "core/Blanks.h"
#include "graphs/CustomGraphChart.h"
#include "graphs/CustomGraphHeader.h"
#include "graphs/CustomGraphTotals.h"
#include "graphs/GraphBody.h"
#include "reports/ReportCustomizeSheet.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/PictureExport.h"

#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesmor {

CustomGraphView::CustomGraphView(AppStore& store, const CustomGraph& graph, bool isSaved, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , graph_(graph)
    , isSaved_(isSaved)
{
    setObjectName(QStringLiteral("customGraphView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    header_ = new CustomGraphHeader(this);
    column->addWidget(header_);

    body_ = new GraphBody(QString(), this);
    chart_ = new CustomGraphChart(body_->drawn());
    totals_ = new CustomGraphTotals(body_->drawn());
    body_->place(chart_, totals_, 10);
    empty_ = body_->emptyLabel();
    empty_->setWordWrap(true);
    column->addWidget(body_, 1);

    export_ = new PictureExport(this, store_, exportName(graph_));

    connect(header_, &CustomGraphHeader::edited, this, &CustomGraphView::setGraph);
    connect(header_, &CustomGraphHeader::backRequested, this, &CustomGraphView::backRequested);
    connect(header_, &CustomGraphHeader::customizeRequested, this, &CustomGraphView::openCustomize);
    connect(header_, &CustomGraphHeader::saveRequested, this, &CustomGraphView::openSaveAlert);
    refreshHeader();
    // Connected last, because rebuild uses the chart, the totals and the empty label created
    // above.
    body_->follow(
        store_, [this] { return reloadKey(); }, [this] { rebuild(); });
}

QString CustomGraphView::exportName(const CustomGraph& graph)
{
    return graph.config.title.isEmpty() ? QString::fromLatin1(defaultCustomGraphTitle) : graph.config.title;
}

void CustomGraphView::setGraph(const CustomGraph& graph)
{
    // An unchanged graph ends here, so it causes neither a reload nor another save.
    if (graph == graph_)
        return;
    changeTo(graph);
    if (isSaved_)
        Q_EMIT saveRequested(graph_);
}

// Only the config is replaced; measure, breakdown, period and style stay as they are. An unsaved
// graph that keeps the default title changes on the page alone, while giving it another title, say
// "Groceries", also asks for a save. A graph already saved asks for one even when nothing changed.
void CustomGraphView::applyCustomization(const ReportConfig& config)
{
    CustomGraph customized = graph_;
    customized.config = config;
    if (customized != graph_)
        changeTo(customized);
    // One save for the whole change: the rule for saved graphs does not run a second time.
    if (isSaved_ || config.title != QLatin1String(defaultCustomGraphTitle))
        Q_EMIT saveRequested(graph_);
}

void CustomGraphView::changeTo(const CustomGraph& graph)
{
    // Assigned first, since the header, the export name and reloadKey all read graph_.
    graph_ = graph;
    Q_EMIT graphChanged(graph_);
    refreshHeader();
    export_->setName(exportName(graph_));
    body_->reloadIfNeeded();
}

// The flag affects the header but not the drawing, so nothing is reloaded.
void CustomGraphView::setSaved(bool saved)
{
    if (saved == isSaved_)
        return;
    isSaved_ = saved;
    refreshHeader();
}

QInputDialog* CustomGraphView::saveAlert() const
{
    return saveAlert_;
}

void CustomGraphView::openSaveAlert()
{
    if (saveAlert_)
        return;
    auto* alert = nameAlert(this, QStringLiteral("Save Graph"),
        QStringLiteral("Give this graph a name. It is kept under Custom Graphs, with all of its settings."),
        exportName(graph_), QStringLiteral("Graph name"));
    alert->setObjectName(QStringLiteral("saveGraphAlert"));
    // With the suggested name selected, typing replaces it at once.
    if (auto* field = alert->findChild<QLineEdit*>())
        field->selectAll();
    connect(alert, &QInputDialog::textValueSelected, this, [this](const QString& name) { saveGraph(name); });
    saveAlert_ = alert;
    // open() returns at once, so the name arrives later through the signal connected above, and
    // only if the alert is accepted.
    alert->open();
}

// A blank name keeps the present title. Either way the title is then settled against the stored
// graphs, so the header and export name are refreshed only afterwards. This path does not emit
// graphChanged, and isSaved_ waits for setSaved.
void CustomGraphView::saveGraph(const QString& name)
{
    const QString trimmed = Blanks::trimmed(name);
    if (!trimmed.isEmpty())
        graph_.config.title = trimmed;
    graph_.config.title = freeCustomGraphTitle(graph_, CustomGraphStore::load());
    refreshHeader();
    export_->setName(exportName(graph_));
    Q_EMIT saveRequested(graph_);
}

MovableSheet* CustomGraphView::customizeSheet() const
{
    return sheet_;
}

void CustomGraphView::openCustomize()
{
    // A closed sheet lingers until its deferred deletion; it must not block the next one.
    if (sheet_ && sheet_->isPresented())
        return;
    // Copied into the callback by value, so the sheet starts from the config as it was when asked
    // for.
    const ReportConfig original = graph_.config;
    sheet_ = movableSheet(this, [this, original] {
        auto* sheet = new ReportCustomizeSheet(store_, original, false,
            [this](const ReportConfig& customized) { applyCustomization(customized); });
        sheet->nameAsGraph();
        return sheet;
    });
}

void CustomGraphView::refreshHeader()
{
    header_->setGraph(graph_, isSaved_);
}

// The whole graph, as it is kept, names what the page shows: any change of it draws again.
QString CustomGraphView::reloadKey() const
{
    // The store's revision is part of the key, so a new revision changes it even when the graph
    // stays the same.
    return QString::fromUtf8(QJsonDocument(graph_.toJson()).toJson(QJsonDocument::Compact)) + QLatin1Char('|')
        + QString::number(store_.revision());
}

bool CustomGraphView::reading() const
{
    return body_->showsReading();
}

int CustomGraphView::rebuildCount() const
{
    return body_->rebuildCount();
}

// Ends in one of three states: still reading, with the earlier data_ kept; a message in place of
// the chart; or chart and totals filled.
void CustomGraphView::rebuild()
{
    std::optional<CustomGraphData> data = CustomGraphs::buildAtHand(store_, graph_);
    if (!data) {
        // A big book's months are read beside the window.
        body_->showReading();
        return;
    }
    data_ = std::move(*data);
    if (data_.cells.isEmpty()) {
        chart_->setData(data_, graph_);
        // A line count above zero means transactions matched but gave no amounts to draw; zero
        // means none matched.
        empty_->setText(data_.lineCount != 0 ? QStringLiteral("Nothing to show for these choices.")
                                             : QStringLiteral("No transactions match these choices."));
        body_->showChart(false);
        return;
    }
    // Shown before it is filled: a chart filled while hidden is built again, whole, at the size
    // showing first gives it.
    body_->showChart(true);
    chart_->setData(data_, graph_);
    totals_->setData(data_, graph_);
}

} // namespace vesmor
