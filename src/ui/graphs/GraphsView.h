#pragma once

#include "graphs/GraphKind.h"

#include <QWidget>

namespace vesmor {

class AppStore;
class PictureExport;

// The page of one graph of the sidebar's graph list: the view that draws that kind.
class GraphsView : public QWidget {
    Q_OBJECT
public:
    GraphsView(AppStore& store, GraphKind kind, QWidget* parent = nullptr);

    GraphKind kind() const { return kind_; }
    QWidget* graph() const { return graph_; }
    // The window's "Export" menu while the page is shown: picture, PDF, copy and print.
    PictureExport* pictureExport() const { return export_; }
    // "Net Worth Graph": the name of the page's pictures and printouts.
    static QString exportName(GraphKind kind);

private:
    GraphKind kind_;
    QWidget* graph_;
    PictureExport* export_;
};

} // namespace vesmor
