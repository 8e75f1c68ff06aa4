#pragma once

#include "graphs/CustomGraph.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace vesmor {

class SegmentedPicker;

// The two rows over a custom graph: back, title and filter summary, "Customize…" and saving;
// then the four display choices. A choice hands the changed graph on; the header itself keeps
// nothing but what it was last shown.
class CustomGraphHeader : public QWidget {
    Q_OBJECT
public:
    explicit CustomGraphHeader(QWidget* parent = nullptr);

    void setGraph(const CustomGraph& graph, bool isSaved);

    QToolButton* backButton() const { return back_; }
    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    QPushButton* customizeButton() const { return customize_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* savedLabel() const { return saved_; }
    QComboBox* measurePicker() const { return measure_; }
    QComboBox* breakdownPicker() const { return groupBy_; }
    SegmentedPicker* periodPicker() const { return period_; }
    SegmentedPicker* stylePicker() const { return style_; }

Q_SIGNALS:
    void edited(const vesmor::CustomGraph& graph);
    void backRequested();
    void customizeRequested();
    void saveRequested();

private:
    QWidget* titleRow();
    QWidget* controlRow();
    void restyle();
    void choose(QString CustomGraph::*field, const QString& value);

    CustomGraph graph_;
    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* customize_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* saved_ = nullptr;
    QLabel* savedMark_ = nullptr;
    QComboBox* measure_ = nullptr;
    QComboBox* groupBy_ = nullptr;
    SegmentedPicker* period_ = nullptr;
    SegmentedPicker* style_ = nullptr;
};

} // namespace vesmor
