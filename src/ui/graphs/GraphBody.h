#pragma once

#include "graphs/GraphRange.h"

#include <QStackedWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class SegmentedPicker;

// What the graph pages show under their controls: the chart with its summary under it, or a line
// of text in their place when there is nothing to draw, or a moving bar while a big book is read
// beside the window. It also keeps the page's graph current.
class GraphBody : public QStackedWidget {
    Q_OBJECT
public:
    GraphBody(const QString& emptyText, QWidget* parent);

    // The parent for the chart and the summary, which are then placed with `spacing` between.
    QWidget* drawn() const { return drawn_; }
    void place(QWidget* chart, QWidget* summary, int spacing);

    // Says why there is no chart; its text may change with what the page shows.
    QLabel* emptyLabel() const { return empty_; }
    void showChart(bool shown) { setCurrentIndex(shown ? 0 : 1); }
    bool showsChart() const { return currentIndex() == 0; }
    void showReading() { setCurrentIndex(2); }
    bool showsReading() const { return currentIndex() == 2; }

    // `rebuild` runs now and again whenever `key` changes: the key names what the page shows
    // together with the data file's revision, so an edit elsewhere rebuilds the graph once and a
    // change of no concern to it not at all. It runs once more when a big book's reading beside
    // the window comes in while the moving bar stands in the chart's place.
    void follow(AppStore& store, std::function<QString()> key, std::function<void()> rebuild);
    // Rebuilds when the key changed since the last build: the page calls it after a choice.
    void reloadIfNeeded();
    int rebuildCount() const { return rebuilds_; }

private:
    void rebuild();

    QWidget* drawn_;
    QLabel* empty_;
    std::function<QString()> key_;
    std::function<void()> rebuild_;
    QString loadedKey_;
    int rebuilds_ = 0;
};

// A graph page's title with its pickers at the right, which move below the title on a narrow page
// rather than off its edge.
QWidget* graphHeading(const QString& title, QWidget* pickers, QWidget* parent);

// The picker of a graph's time range, every range in order, showing `current`.
SegmentedPicker* graphRangePicker(GraphRange current, QWidget* parent);

} // namespace vesmor
