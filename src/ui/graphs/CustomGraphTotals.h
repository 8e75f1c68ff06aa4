#pragma once

#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"

#include <QScrollArea>

class QGridLayout;

namespace vesmor {

// The table under a custom graph's chart: each series' total, its average per period and its
// share of the grand total, then the total line. It scrolls within 200 points.
class CustomGraphTotals : public QScrollArea {
    Q_OBJECT
public:
    explicit CustomGraphTotals(QWidget* parent = nullptr);

    void setData(const CustomGraphData& data, const CustomGraph& graph);

    // The texts of the grid, row by row, as a reader sees them ("" for an empty cell);
    // dividers are left out.
    QList<QStringList> rowsText() const;

private:
    void rebuild();

    CustomGraphData data_;
    CustomGraph graph_;
    QWidget* grid_ = nullptr;
};

} // namespace vesmor
