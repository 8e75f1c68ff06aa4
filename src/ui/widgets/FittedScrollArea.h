#pragma once

#include <QScrollArea>

namespace vesmor {

// A scroll area as tall and wide as its content wants, which gives way when its window is short
// and scrolls what no longer fits, instead of squeezing it: a plain one asks for a fixed size
// whatever it holds.
class FittedScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vesmor
