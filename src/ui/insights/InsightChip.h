#pragma once

#include "home/Insight.h"

#include <QWidget>

namespace vesmor {

// One count of the Insights page's chip row: the kind's picture in its colour, its label and
// how many insights of that kind there are, on a capsule that fades when there are none.
class InsightChip : public QWidget {
    Q_OBJECT
public:
    InsightChip(InsightKind kind, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InsightKind kind_;
    int count_ = 0;
};

} // namespace vesmor
