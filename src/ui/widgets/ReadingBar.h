#pragma once

#include <QWidget>

namespace vesmor {

// A bar that moves without an end, centred where a chart will be: a page reading a big book beside
// the window shows it until the reading is in.
class ReadingBar : public QWidget {
    Q_OBJECT
public:
    explicit ReadingBar(QWidget* parent = nullptr);
};

} // namespace vesmor
