#pragma once

#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"

#include <QPointer>
#include <QWidget>

class QInputDialog;
class QLabel;

namespace vesmor {

class AppStore;
class CustomGraphChart;
class CustomGraphHeader;
class GraphBody;
class CustomGraphTotals;
class MovableSheet;
class PictureExport;

// One open custom graph: its header and choices, then its chart over its totals, or a line
// saying why there is nothing to draw. Drawn again whenever the graph or the data file
// changes. A graph that is already saved is saved again with each change, once.
class CustomGraphView : public QWidget {
    Q_OBJECT
public:
    CustomGraphView(AppStore& store, const CustomGraph& graph, bool isSaved, QWidget* parent = nullptr);

    const CustomGraph& graph() const { return graph_; }
    bool isSaved() const { return isSaved_; }
    // The graph as changed by a choice of the header; nothing when it is the same.
    void setGraph(const CustomGraph& graph);
    void setSaved(bool saved);
    // "Save Graph": asks for the name the graph is kept under.
    void openSaveAlert();
    QInputDialog* saveAlert() const;
    // Keeps the graph under `name` (its current title when blank), made unlike the names of
    // the other saved graphs.
    void saveGraph(const QString& name = {});
    // The customise sheet's result: the new filter and title. Saves the graph when it was
    // saved already or now has a name of its own.
    void applyCustomization(const ReportConfig& config);
    void openCustomize();

    const CustomGraphData& data() const { return data_; }
    // Whether the graph's months are being read beside the window (a moving bar in its place).
    bool reading() const;
    int rebuildCount() const;
    CustomGraphHeader* header() const { return header_; }
    CustomGraphChart* chart() const { return chart_; }
    CustomGraphTotals* totals() const { return totals_; }
    QLabel* emptyMessage() const { return empty_; }
    PictureExport* exporter() const { return export_; }
    MovableSheet* customizeSheet() const;
    // The name pictures of the page are exported under.
    static QString exportName(const CustomGraph& graph);

Q_SIGNALS:
    void graphChanged(const vesmor::CustomGraph& graph);
    void saveRequested(const vesmor::CustomGraph& graph);
    void backRequested();

private:
    void changeTo(const CustomGraph& graph);
    void refreshHeader();
    QString reloadKey() const;
    void rebuild();

    AppStore& store_;
    CustomGraph graph_;
    bool isSaved_;
    CustomGraphData data_;
    CustomGraphHeader* header_;
    GraphBody* body_;
    CustomGraphChart* chart_;
    CustomGraphTotals* totals_;
    QLabel* empty_;
    PictureExport* export_;
    QPointer<MovableSheet> sheet_;
    QPointer<QInputDialog> saveAlert_;
};

} // namespace vesmor
