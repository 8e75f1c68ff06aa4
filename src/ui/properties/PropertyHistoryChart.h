#pragma once

#include "properties/Properties.h"

#include <QWidget>

namespace vesmor {

// The daily averages of a property as a line with a dot per update, oldest on the left. The
// value scale fits the data and need not reach zero.
class PropertyHistoryChart : public QWidget {
    Q_OBJECT
public:
    explicit PropertyHistoryChart(QWidget* parent = nullptr);

    void setHistory(const QList<HomeSnapshot>& history);
    const QList<HomeSnapshot>& history() const { return history_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<HomeSnapshot> history_;
};

} // namespace vesmor
