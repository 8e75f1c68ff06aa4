#pragma once

#include "graphs/CashflowData.h"

#include <QWidget>

class QComboBox;

namespace vesmor {

class AppStore;
class CashflowChart;
class CashflowSummary;
class GraphBody;
class SegmentedPicker;

// The expenses, income, or income and expenses graph: monthly bars over a chosen range of the
// accounts of a scope, with a summary of the period. Rebuilt whenever what it shows or the data
// file changes.
class CashflowGraphView : public QWidget {
    Q_OBJECT
public:
    CashflowGraphView(AppStore& store, GraphKind kind, QWidget* parent = nullptr);

    const CashflowRequest& request() const { return request_; }
    const CashflowData& data() const { return data_; }
    void setRange(GraphRange range);
    void setScope(ScopeChoice scope);

    CashflowChart* chart() const { return chart_; }
    CashflowSummary* summary() const { return summary_; }
    QComboBox* scopePicker() const { return scopePicker_; }
    SegmentedPicker* rangePicker() const { return rangePicker_; }
    // Whether the chart and summary are shown rather than the empty text.
    bool showsChart() const;
    int rebuildCount() const;
    // Whether a big book's months are being read beside the window, the page telling so.
    bool reading() const;

private:
    void rebuild();

    AppStore& store_;
    CashflowRequest request_;
    CashflowData data_;
    QComboBox* scopePicker_;
    SegmentedPicker* rangePicker_;
    GraphBody* body_;
    CashflowChart* chart_;
    CashflowSummary* summary_;
};

} // namespace vesmor
