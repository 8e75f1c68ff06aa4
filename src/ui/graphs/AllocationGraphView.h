#pragma once

#include "graphs/AllocationData.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class DonutChart;
class SegmentedPicker;

// How the assets are spread over account kinds or over single accounts: a ring of the shares
// with the total in its middle, and a list of the same shares. Follows every change of the
// store's accounts.
class AllocationGraphView : public QWidget {
    Q_OBJECT
public:
    explicit AllocationGraphView(AppStore& store, QWidget* parent = nullptr);

    bool byType() const { return byType_; }
    void setByType(bool byType);
    const QList<AllocationSlice>& slices() const { return slices_; }

    SegmentedPicker* groupingPicker() const { return picker_; }
    DonutChart* chart() const { return chart_; }
    // Whether the ring and list are shown rather than the empty text.
    bool showsChart() const;
    QString centreText() const;
    // The name, percentage and amount of one entry of the list.
    QStringList entryTexts(int entry) const;
    int entryCount() const;

private:
    void refresh();
    void rebuildList(qint64 total);

    AppStore& store_;
    bool byType_ = true;
    QList<AllocationSlice> slices_;
    SegmentedPicker* picker_;
    QStackedWidget* body_;
    QLabel* empty_;
    DonutChart* chart_;
    QLabel* total_;
    QWidget* list_;
    QVBoxLayout* entries_;
};

} // namespace vesmor
