#pragma once

#include "graphs/BalanceGraph.h"
#include "graphs/GraphPrefs.h"

#include <QWidget>

namespace vesmor {

class AppStore;
class BalanceChart;
class BalanceSummary;
class GraphAccountPicker;
class GraphBody;
class MovableSheet;
class SegmentedPicker;

// The balance graphs: the ticked accounts (summed or one line each) or net worth with assets
// and debts, over a chosen range, with a summary of each line. Rebuilt whenever what it shows
// or the data file changes.
class BalanceGraphView : public QWidget {
    Q_OBJECT
public:
    BalanceGraphView(AppStore& store, BalanceGraphMode mode, QWidget* parent = nullptr);

    const BalanceGraphRequest& request() const { return request_; }
    const BalanceGraphData& data() const { return data_; }
    void setRange(GraphRange range);
    void setCombine(bool combine);
    void setSelectedNames(const QSet<QString>& names);
    // Saves the ticked names under the typed name; false when the name is empty.
    bool commitGroup(const QString& typed);
    void openSaveGroup();

    BalanceChart* chart() const { return chart_; }
    BalanceSummary* summary() const { return summary_; }
    GraphAccountPicker* picker() const { return picker_; }
    int rebuildCount() const;
    // Whether a big book's balances are being read beside the window, the page telling so.
    bool reading() const;

private:
    void rebuild();

    AppStore& store_;
    BalanceGraphRequest request_;
    BalanceGraphData data_;
    GraphAccountPicker* picker_ = nullptr;
    SegmentedPicker* combinePicker_ = nullptr;
    SegmentedPicker* rangePicker_;
    GraphBody* body_;
    BalanceChart* chart_;
    BalanceSummary* summary_;
    MovableSheet* saveSheet_ = nullptr;
};

} // namespace vesmor
